// Vector primitives of a symbol: lines, circles and arcs, rectangles and triangles in symbol
// units around the cell centre (9 units to a cell, y up), with their colours and line width.
// Each is a pooled record owned by its symbol, drawn through a painter.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

struct Painter;

// Stored numbers, never renumbered.
enum PrimitiveKind : int32_t {
    PRIMITIVE_KIND_LINE = 0,     // "Line" in the Code text
    PRIMITIVE_KIND_CIRCLE = 1,   // "Circle"
    PRIMITIVE_KIND_RECT = 2,     // "Rect"
    PRIMITIVE_KIND_TRIANGLE = 3, // "Triangle"
};

// The head every primitive record begins with; the kind tells which record it is.
struct Primitive {
    int32_t kind; // PrimitiveKind
};

struct LinePrimitive {
    int32_t kind; // PRIMITIVE_KIND_LINE
    double x1;    // first end
    double y1;
    double x2; // second end
    double y2;
    double width;  // line width in symbol units
    int32_t color; // ColorId
};

struct CirclePrimitive {
    int32_t kind; // PRIMITIVE_KIND_CIRCLE
    double cx;    // centre
    double cy;
    double radius;
    double width;        // line width in symbol units
    int32_t strokeColor; // ColorId
    int32_t fillColor;   // ColorId
    double startAngle;   // radians, counter-clockwise; equal angles: the full circle
    double endAngle;
};

struct RectPrimitive {
    int32_t kind; // PRIMITIVE_KIND_RECT
    double left;
    double right;
    double bottom;
    double top;
    double width;        // line width in symbol units
    int32_t strokeColor; // ColorId
    int32_t fillColor;   // ColorId
};

struct TrianglePrimitive {
    int32_t kind; // PRIMITIVE_KIND_TRIANGLE
    double x1;    // first corner (the tip where a device cares)
    double y1;
    double x2;
    double y2;
    double x3;
    double y3;
    double width;        // line width in symbol units
    int32_t strokeColor; // ColorId
    int32_t fillColor;   // ColorId
    uint8_t edgeFlagA;   // handed to the painter's edge flags; not part of the Code text
    uint8_t edgeFlagB;
    uint8_t edgeFlagC;
};

extern OvTypeInfo linePrimitiveType;
extern OvTypeInfo circlePrimitiveType;
extern OvTypeInfo rectPrimitiveType;
extern OvTypeInfo trianglePrimitiveType;

// Constructors: new records (ovDelete them, or hand them to a symbol).
LinePrimitive* linePrimitiveCreate(int32_t color, double x1, double y1, double x2, double y2,
                                   double width);
// Angles in degrees, stored in radians.
CirclePrimitive* circlePrimitiveCreate(int32_t stroke, int32_t fill, double cx, double cy,
                                       double radius, double startDegrees, double endDegrees,
                                       double width);
RectPrimitive* rectPrimitiveCreate(int32_t stroke, int32_t fill, double width, double left,
                                   double right, double bottom, double top);
TrianglePrimitive* trianglePrimitiveCreate(int32_t stroke, int32_t fill, uint8_t edgeFlagA,
                                           uint8_t edgeFlagB, uint8_t edgeFlagC, double x1,
                                           double y1, double x2, double y2, double x3, double y3,
                                           double width);
void primitiveSetKind(Primitive* primitive, int32_t kind);

// Drawing under the painter's current transform (the caller moves it to the cell centre).
// Under a non-zero extra width (halo) the caller's colours stay and the width grows.
void primitiveDraw(const Primitive* primitive, Painter* painter); // other kinds draw nothing
void linePrimitiveDraw(const LinePrimitive* line, Painter* painter);
void circlePrimitiveDraw(const CirclePrimitive* circle, Painter* painter);
void rectPrimitiveDraw(const RectPrimitive* rect, Painter* painter);
void trianglePrimitiveDraw(const TrianglePrimitive* triangle, Painter* painter);
