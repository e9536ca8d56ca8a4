// Primitive records and their drawing through a painter.
#include "document/symbol_primitive.h"

#include "drawing/painter.h"

// Each create function below passes the type info of its own struct to ovNewStructOf. Drawing does
// not consult it: primitiveDraw goes by the kind field alone, so the two must agree on every
// record.
OvTypeInfo linePrimitiveType = OV_TYPE_INFO(LinePrimitive, nullptr, 0);
OvTypeInfo circlePrimitiveType = OV_TYPE_INFO(CirclePrimitive, nullptr, 0);
OvTypeInfo rectPrimitiveType = OV_TYPE_INFO(RectPrimitive, nullptr, 0);
OvTypeInfo trianglePrimitiveType = OV_TYPE_INFO(TrianglePrimitive, nullptr, 0);

namespace {

// Pi / 180, so 90 degrees become about 1.5708 radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;

/*
 * Width first, then the stroke, then (for triangles) the edge flags, then the fill: the
 * order in which the devices expect the state. In halo mode only the width changes, so that
 * the outline drawn behind a glyph keeps the colours its caller chose.
 */
void applyStyle(Painter* painter, double width, int32_t stroke, const int32_t* fill) {
    double unit = painterGetUnit(painter);
    double extra = painterGetExtraWidth(painter);
    // The extra width is added before scaling, so it counts in the same units as the primitive's
    // width: unit 2, extra 1.5 and width 0.5 set a line width of 4. The test is for exactly zero,
    // so a negative extra width takes the halo branch too.
    if (extra != 0) {
        painterSetLineWidth(painter, unit * (extra + width));
        return;
    }
    painterSetLineWidth(painter, unit * width);
    painterSetStrokeColor(painter, painterResolveColorId(painter, stroke));
    // Null comes from linePrimitiveDraw, as a line has no fill; the painter's fill colour is then
    // left alone.
    if (fill) painterSetFillColor(painter, painterResolveColorId(painter, *fill));
}

} // namespace

LinePrimitive* linePrimitiveCreate(int32_t color, double x1, double y1, double x2, double y2,
                                   double width) {
    auto* line = ovNewStructOf<LinePrimitive>(&linePrimitiveType);
    line->kind = PRIMITIVE_KIND_LINE;
    line->x1 = x1;
    line->y1 = y1;
    line->x2 = x2;
    line->y2 = y2;
    line->width = width;
    line->color = color;
    return line;
}

// The angles are converted but not reduced to one turn: 0 and 360 degrees are stored as 0 and
// about 6.2832 and stay different, while two equal inputs stay equal and so keep their meaning of
// a full circle.
CirclePrimitive* circlePrimitiveCreate(int32_t stroke, int32_t fill, double cx, double cy,
                                       double radius, double startDegrees, double endDegrees,
                                       double width) {
    auto* circle = ovNewStructOf<CirclePrimitive>(&circlePrimitiveType);
    circle->kind = PRIMITIVE_KIND_CIRCLE;
    circle->cx = cx;
    circle->cy = cy;
    circle->radius = radius;
    circle->width = width;
    circle->strokeColor = stroke;
    circle->fillColor = fill;
    circle->startAngle = startDegrees * kRadiansPerDegree;
    circle->endAngle = endDegrees * kRadiansPerDegree;
    return circle;
}

// The width comes before the four edges here, but after them in the record. All five are doubles,
// so the compiler accepts swapped arguments silently. The edges are stored as given, without
// sorting left against right or bottom against top.
RectPrimitive* rectPrimitiveCreate(int32_t stroke, int32_t fill, double width, double left,
                                   double right, double bottom, double top) {
    auto* rect = ovNewStructOf<RectPrimitive>(&rectPrimitiveType);
    rect->kind = PRIMITIVE_KIND_RECT;
    rect->left = left;
    rect->right = right;
    rect->bottom = bottom;
    rect->top = top;
    rect->width = width;
    rect->strokeColor = stroke;
    rect->fillColor = fill;
    return rect;
}

TrianglePrimitive* trianglePrimitiveCreate(int32_t stroke, int32_t fill, uint8_t edgeFlagA,
                                           uint8_t edgeFlagB, uint8_t edgeFlagC, double x1,
                                           double y1, double x2, double y2, double x3, double y3,
                                           double width) {
    auto* triangle = ovNewStructOf<TrianglePrimitive>(&trianglePrimitiveType);
    triangle->kind = PRIMITIVE_KIND_TRIANGLE;
    triangle->x1 = x1;
    triangle->y1 = y1;
    triangle->x2 = x2;
    triangle->y2 = y2;
    triangle->x3 = x3;
    triangle->y3 = y3;
    triangle->width = width;
    triangle->strokeColor = stroke;
    triangle->fillColor = fill;
    // The flag bytes are kept unchanged; only drawing reduces them to zero or non-zero.
    triangle->edgeFlagA = edgeFlagA;
    triangle->edgeFlagB = edgeFlagB;
    triangle->edgeFlagC = edgeFlagC;
    return triangle;
}

// Changes the tag only, neither the record's size nor its fields. Since primitiveDraw casts by
// this tag, it must keep naming the struct the record was created as, or the fields are read with
// the wrong layout.
void primitiveSetKind(Primitive* primitive, int32_t kind) {
    primitive->kind = kind;
}

// ---------------------------------------------------------------------------------------
// Drawing.

void linePrimitiveDraw(const LinePrimitive* line, Painter* painter) {
    applyStyle(painter, line->width, line->color, nullptr);
    double u = painterGetUnit(painter);
    painterDrawLineClipped(painter, u * line->x1, u * line->y1, u * line->x2, u * line->y2);
}

void circlePrimitiveDraw(const CirclePrimitive* circle, Painter* painter) {
    applyStyle(painter, circle->width, circle->strokeColor, &circle->fillColor);
    double u = painterGetUnit(painter);
    // The unit scales the centre and the radius; the angles are passed on as stored, in radians.
    painterDrawEllipse(painter, u * circle->cx, u * circle->cy, u * circle->radius,
                       circle->startAngle, circle->endAngle);
}

void rectPrimitiveDraw(const RectPrimitive* rect, Painter* painter) {
    applyStyle(painter, rect->width, rect->strokeColor, &rect->fillColor);
    double u = painterGetUnit(painter);
    // The painter takes the edges in the order left, right, bottom, top, not as corner points.
    painterDrawQuad(painter, u * rect->left, u * rect->right, u * rect->bottom, u * rect->top);
}

/*
 * The edge flags go to the painter between the stroke and the fill colour, and only outside
 * halo mode: the halo pass draws the same triangle again and must not change what the
 * following normal pass hands to the device.
 */
void trianglePrimitiveDraw(const TrianglePrimitive* triangle, Painter* painter) {
    // The style is set here rather than through applyStyle, which has no place for the edge flags
    // between its stroke and fill steps. A change to the width or halo rule there has to be
    // repeated here.
    double u = painterGetUnit(painter);
    if (painterGetExtraWidth(painter) != 0) {
        painterSetLineWidth(painter, u * (painterGetExtraWidth(painter) + triangle->width));
    } else {
        painterSetLineWidth(painter, u * triangle->width);
        painterSetStrokeColor(painter, painterResolveColorId(painter, triangle->strokeColor));
        painterSetEdgeFlagA(painter, triangle->edgeFlagA != 0);
        painterSetEdgeFlagB(painter, triangle->edgeFlagB != 0);
        painterSetEdgeFlagC(painter, triangle->edgeFlagC != 0);
        painterSetFillColor(painter, painterResolveColorId(painter, triangle->fillColor));
    }
    painterDrawTriangle(painter, u * triangle->x1, u * triangle->y1, u * triangle->x2,
                        u * triangle->y2, u * triangle->x3, u * triangle->y3);
}

void primitiveDraw(const Primitive* primitive, Painter* painter) {
    // The casts below rely on each record beginning with the same int32_t kind, which can
    // therefore be read before the record's struct is known.
    switch (primitive->kind) {
    case PRIMITIVE_KIND_LINE:
        linePrimitiveDraw(reinterpret_cast<const LinePrimitive*>(primitive), painter);
        break;
    case PRIMITIVE_KIND_CIRCLE:
        circlePrimitiveDraw(reinterpret_cast<const CirclePrimitive*>(primitive), painter);
        break;
    case PRIMITIVE_KIND_RECT:
        rectPrimitiveDraw(reinterpret_cast<const RectPrimitive*>(primitive), painter);
        break;
    case PRIMITIVE_KIND_TRIANGLE:
        trianglePrimitiveDraw(reinterpret_cast<const TrianglePrimitive*>(primitive), painter);
        break;
    default:
        break;
    }
}
