/*
 * Keeps the drawing state and passes each drawing call on to a device through a table of function
 * pointers copied when the painter is made. Setters store a value first and then, for colours and
 * line width, call the device's slot with the painter itself, so the device reads the new state
 * from there. Colour ids become components through two palette tables shared by the painters, and
 * the result is stored until the next mix. Calls in cells multiply by the cell size and continue
 * through the plain wrappers.
 */
#include "drawing/painter.h"

#include <cmath>

#include "drawing/line_clip.h"

OvTypeInfo painterType = OV_TYPE_INFO(Painter, nullptr, 0);

namespace {

// A new painter's geometry and font are those of a document's defaults: a Square cell of
// spacing 9, whose text rows lie two cells apart, and Courier.
constexpr double INITIAL_CELL_SIDE = 9;
constexpr int64_t INITIAL_ROW_PERIOD = 2;
constexpr int32_t INITIAL_FONT = 1;

// Both tables are borrowed, not copied, so the arrays must outlive every colour lookup. One count
// bounds both of them, so each needs at least that many entries.
const OvColor* paletteScreen = nullptr;
const OvColor* palettePrint = nullptr;
int32_t paletteCount = 0;

// A missing table or an id outside the count gives four zero components instead of reading past
// the end. With a count of 10, id 9 is looked up and id 10 gives zeros.
OvColor paletteValue(const OvColor* table, int32_t colorId) {
    if (!table || colorId < 0 || colorId >= paletteCount) return OvColor{0, 0, 0, 0};
    return table[colorId];
}

} // namespace

/*
 * A painter starts as a Square grid of spacing 9 with White fill and Black stroke; the two
 * colour calls at the end give every device its colours before the first beginDrawing.
 */
Painter* painterCreateWithOps(int32_t kind, const PainterOps* ops, void* createArgument,
                              bool useCMYK) {
    // Create is the one slot a device must have; the others are tested before each call. The null
    // test also covers painterCreate, which passes on the result of painterGetKindOps unchecked.
    if (kind < 0 || kind >= PAINTER_KIND_COUNT || !ops || !ops->create) return nullptr;
    void* device = ops->create(createArgument);
    if (!device) return nullptr;

    Painter* painter;
    {
        // Until the painter exists nothing else owns the device, so a failed allocation has to
        // destroy it here. The guard's scope ends right after the allocation, and from then on
        // painterDestroy is what releases the device.
        OvOnFailure dropDevice{[&] {
            if (ops->destroy) ops->destroy(device);
        }};
        painter = ovNewStructOf<Painter>(&painterType);
    }
    painter->kind = kind;
    // The table is copied by value, so later changes to the caller's table do not reach this
    // painter.
    painter->ops = *ops;
    painter->device = device;
    painter->cellWidth = INITIAL_CELL_SIDE;
    painter->cellHeight = INITIAL_CELL_SIDE;
    painter->rowPeriod = INITIAL_ROW_PERIOD;
    painter->scale = 1;
    painter->commentStyle = 0;
    painter->compressHeight = 1;
    painter->flags = useCMYK ? uint32_t{PAINTER_FLAG_CMYK} : uint32_t{0};
    painter->pixelScale = 1;
    // An empty rectangle means that lines are not clipped, see painterIsClipOff.
    painter->clip = OvRect{{0, 0}, {0, 0}};
    // Any width other than 0 counts as a stroke in painterIsStrokeActive, so a new painter can
    // stroke before a width is set. The field is written directly, so the device's line width slot
    // is not called here.
    painter->lineWidth = -1;
    painter->alphaFactor = 1;
    painter->extraWidth = 0;
    painter->invertBlack = 0;
    painter->strokeColorId = PAINTER_COLOR_BLACK;
    painter->highlightColorId = PAINTER_COLOR_NONE;
    painter->fillColorId = PAINTER_COLOR_WHITE;
    painter->symbolColorId = PAINTER_COLOR_BLACK;
    painter->font = INITIAL_FONT;
    painter->strokeColor = OvColor{0, 0, 0, 0};
    painter->fillColor = OvColor{0, 0, 0, 0};

    // The colours may be the first output of the device.
    OvOnFailure dropPainter{[&] { painterDestroy(painter); }};
    // These calls come after all the fields because mixing reads the flags, the highlight and the
    // alpha factor, and the device's slots receive the painter. The fill call also sets
    // PAINTER_FLAG_FILL, which the initial flags leave clear.
    painterSetFillColor(painter, PAINTER_COLOR_WHITE);
    painterSetStrokeColor(painter, PAINTER_COLOR_BLACK);
    return painter;
}

Painter* painterCreate(int32_t kind, void* createArgument, bool useCMYK) {
    return painterCreateWithOps(kind, painterGetKindOps(kind), createArgument, useCMYK);
}

// Null is accepted. The device is released first, since its pointer and its destroy slot are both
// held in the painter.
void painterDestroy(Painter* painter) {
    if (!painter) return;
    if (painter->ops.destroy) painter->ops.destroy(painter->device);
    ovDelete(painter);
}

// ---------------------------------------------------------------------------------------
// State.

int32_t painterGetKind(const Painter* painter) {
    return painter->kind;
}
void* painterGetDevice(const Painter* painter) {
    return painter->device;
}
OvSize painterGetCellSize(const Painter* painter) {
    return OvSize{painter->cellWidth, painter->cellHeight};
}
// A cell 9 wide gives 1 and one 18 wide gives 2; the cell's height plays no part.
double painterGetUnit(const Painter* painter) {
    return painter->cellWidth / 9;
}
int64_t painterGetRowPeriod(const Painter* painter) {
    return painter->rowPeriod;
}
double painterGetScale(const Painter* painter) {
    return painter->scale;
}
void painterSetScale(Painter* painter, double scale) {
    painter->scale = scale;
}
double painterGetPixelScale(const Painter* painter) {
    return painter->pixelScale;
}
void painterSetPixelScale(Painter* painter, double pixelScale) {
    // Zero is ignored and the former value stays.
    if (pixelScale != 0) painter->pixelScale = pixelScale;
}
int32_t painterGetCommentStyle(const Painter* painter) {
    return painter->commentStyle;
}
void painterSetCommentStyle(Painter* painter, int32_t style) {
    painter->commentStyle = style;
}
bool painterGetCompressHeight(const Painter* painter) {
    return painter->compressHeight != 0;
}
void painterSetCompressHeight(Painter* painter, bool compress) {
    painter->compressHeight = compress ? 1 : 0;
}
int32_t painterGetFont(const Painter* painter) {
    return painter->font;
}
double painterGetExtraWidth(const Painter* painter) {
    return painter->extraWidth;
}
void painterSetExtraWidth(Painter* painter, double width) {
    painter->extraWidth = width;
}
bool painterGetInvertBlack(const Painter* painter) {
    return painter->invertBlack != 0;
}
void painterSetInvertBlack(Painter* painter, bool invert) {
    painter->invertBlack = invert ? 1 : 0;
}
float painterGetAlphaFactor(const Painter* painter) {
    return painter->alphaFactor;
}
void painterSetAlphaFactor(Painter* painter, float factor) {
    painter->alphaFactor = factor;
}
double painterGetLineWidth(const Painter* painter) {
    return painter->lineWidth;
}

// The width is stored before the slot runs, so that the device can read it from the painter. A
// width of 0 is stored without telling the device, which is enough to make painterIsStrokeActive
// answer false.
void painterSetLineWidth(Painter* painter, double width) {
    painter->lineWidth = width;
    if (width != 0 && painter->ops.setLineWidth) painter->ops.setLineWidth(painter);
}

// After the stroke is set to PAINTER_COLOR_NONE this still returns the colour mixed before, so ask
// painterIsStrokeActive whether there is a stroke at all.
OvColor painterGetStrokeRGBA(const Painter* painter) {
    return painter->strokeColor;
}
OvColor painterGetFillRGBA(const Painter* painter) {
    return painter->fillColor;
}
int32_t painterGetStrokeColorId(const Painter* painter) {
    return painter->strokeColorId;
}
int32_t painterGetFillColorId(const Painter* painter) {
    return painter->fillColorId;
}
bool painterUsesCMYK(const Painter* painter) {
    return (painter->flags & PAINTER_FLAG_CMYK) != 0;
}
// Either the colour id or a width of exactly 0 turns the stroke off; a negative width counts as
// on.
bool painterIsStrokeActive(const Painter* painter) {
    return painter->strokeColorId != PAINTER_COLOR_NONE && painter->lineWidth != 0;
}
bool painterIsFillActive(const Painter* painter) {
    return (painter->flags & PAINTER_FLAG_FILL) != 0;
}

namespace {

// The flags share one word with the CMYK and fill bits, so only the given bit may change.
void setFlag(Painter* painter, uint32_t flag, bool on) {
    if (on)
        painter->flags |= flag;
    else
        painter->flags &= ~flag;
}

} // namespace

bool painterGetEdgeFlagA(const Painter* painter) {
    return painter->flags & PAINTER_FLAG_EDGE_A;
}
bool painterGetEdgeFlagB(const Painter* painter) {
    return painter->flags & PAINTER_FLAG_EDGE_B;
}
bool painterGetEdgeFlagC(const Painter* painter) {
    return painter->flags & PAINTER_FLAG_EDGE_C;
}
bool painterGetEdgeFlagD(const Painter* painter) {
    return painter->flags & PAINTER_FLAG_EDGE_D;
}
void painterSetEdgeFlagA(Painter* painter, bool on) {
    setFlag(painter, PAINTER_FLAG_EDGE_A, on);
}
void painterSetEdgeFlagB(Painter* painter, bool on) {
    setFlag(painter, PAINTER_FLAG_EDGE_B, on);
}
void painterSetEdgeFlagC(Painter* painter, bool on) {
    setFlag(painter, PAINTER_FLAG_EDGE_C, on);
}
void painterSetEdgeFlagD(Painter* painter, bool on) {
    setFlag(painter, PAINTER_FLAG_EDGE_D, on);
}

// The rectangle is copied, and null turns the clip off.
void painterSetClipRect(Painter* painter, const OvRect* rect) {
    painter->clip = rect ? *rect : OvRect{{0, 0}, {0, 0}};
}

// One side of exactly 0 is enough: a clip of 100 by 0 lets lines through whole instead of hiding
// them.
bool painterIsClipOff(const Painter* painter) {
    return painter->clip.size.width == 0 || painter->clip.size.height == 0;
}

// ---------------------------------------------------------------------------------------
// Colours.

void painterSetPaletteColors(const OvColor* screen, const OvColor* print, int32_t count) {
    // Colours already mixed into painters stay as they are; a new table shows once a colour is set
    // or mixed again.
    paletteScreen = screen;
    palettePrint = print;
    paletteCount = count;
}

// PAINTER_COLOR_NONE leaves the old components in place, but the slot is still called so that the
// device hears of the change. PAINTER_COLOR_FOREGROUND is not resolved here; that is the work of
// painterResolveColorId.
void painterSetStrokeColor(Painter* painter, int32_t colorId) {
    painter->strokeColorId = colorId;
    if (colorId != PAINTER_COLOR_NONE) painterMixColor(painter, &painter->strokeColor, colorId);
    if (painter->ops.setStrokeColor) painter->ops.setStrokeColor(painter);
}

// The fill flag and the colour id change together here, because painterIsFillActive looks at the
// flag alone. Both are up to date before the device's slot runs.
void painterSetFillColor(Painter* painter, int32_t colorId) {
    painter->fillColorId = colorId;
    if (colorId == PAINTER_COLOR_NONE) {
        painter->flags &= ~PAINTER_FLAG_FILL;
    } else {
        painter->flags |= PAINTER_FLAG_FILL;
        painterMixColor(painter, &painter->fillColor, colorId);
    }
    if (painter->ops.setFillColor) painter->ops.setFillColor(painter);
}

// Takes effect at the next mix, so set the highlight before the colours it should tint. The same
// holds for the alpha factor.
void painterSetHighlightColor(Painter* painter, int32_t colorId) {
    painter->highlightColorId = colorId;
}

void painterSetSymbolColor(Painter* painter, int32_t colorId) {
    painter->symbolColorId = colorId;
}

int32_t painterResolveColorId(const Painter* painter, int32_t colorId) {
    if (colorId != PAINTER_COLOR_FOREGROUND) return colorId;
    // Only a Black symbol colour is inverted: with the inversion on, Black becomes White and any
    // other symbol colour is returned unchanged.
    if (painter->invertBlack == 1 && painter->symbolColorId == PAINTER_COLOR_BLACK)
        return PAINTER_COLOR_WHITE;
    return painter->symbolColorId;
}

/*
 * Print colours are taken as the palette has them: a highlight or a fading alpha has no
 * meaning on paper. Screen colours add the highlight's RGB (devices clamp when they make
 * bytes) and multiply the alphas, then the alpha factor fades them.
 */
void painterMixColor(const Painter* painter, OvColor* out, int32_t colorId) {
    if (painter->flags & PAINTER_FLAG_CMYK) {
        *out = paletteValue(palettePrint, colorId);
        return;
    }
    OvColor c = paletteValue(paletteScreen, colorId);
    if (painter->highlightColorId != PAINTER_COLOR_NONE) {
        // A highlight id outside the palette gives zeros, so it adds no colour but makes the
        // result fully transparent through its alpha.
        OvColor h = paletteValue(paletteScreen, painter->highlightColorId);
        // Sums are left above 1: red 0.8 with a highlight of 0.5 gives 1.3. Alphas of 1 and 0.5
        // give 0.5, which an alpha factor of 0.5 then brings to 0.25.
        c.red += h.red;
        c.green += h.green;
        c.blue += h.blue;
        c.alpha *= h.alpha;
    }
    c.alpha *= painter->alphaFactor;
    *out = c;
}

// Sends the stored colour again without mixing, so a changed highlight, alpha factor or palette is
// not picked up by this call itself.
void painterRefreshStrokeColor(Painter* painter) {
    if (painter->ops.setStrokeColor) painter->ops.setStrokeColor(painter);
}

void painterRefreshFillColor(Painter* painter) {
    if (painter->ops.setFillColor) painter->ops.setFillColor(painter);
}

// ---------------------------------------------------------------------------------------
// Drawing wrappers: an empty slot does nothing.

void painterBeginDrawing(Painter* painter, OvRect drawingRect) {
    if (painter->ops.beginDrawing) painter->ops.beginDrawing(painter, drawingRect);
}

void painterEndDrawing(Painter* painter) {
    if (painter->ops.endDrawing) painter->ops.endDrawing(painter);
}

void painterBeginPage(Painter* painter, const OvColor* clearColor, OvRect visibleRect) {
    if (painter->ops.beginPage) painter->ops.beginPage(painter, clearColor, visibleRect);
}

void painterEndPage(Painter* painter) {
    if (painter->ops.endPage) painter->ops.endPage(painter);
}

void painterPushTransform(Painter* painter, double x, double y, double angle, double scaleX,
                          double scaleY) {
    if (painter->ops.pushTransform)
        painter->ops.pushTransform(painter, x, y, angle, scaleX, scaleY);
}

void painterPopTransform(Painter* painter) {
    if (painter->ops.popTransform) painter->ops.popTransform(painter);
}

// The answer is also false when the device has no such slot.
bool painterWriteToFile(Painter* painter, OvFile* file) {
    return painter->ops.writeToFile && painter->ops.writeToFile(painter, file);
}

void painterAppendToBuffer(Painter* painter, OvBuffer* buffer) {
    if (painter->ops.appendToBuffer) painter->ops.appendToBuffer(painter, buffer);
}

void painterReadPixels(Painter* painter, PixelReadback* readback) {
    // The result is emptied first, so a device without the slot leaves null pixels and a size of 0
    // by 0. A pointer already in the struct is overwritten, not freed.
    readback->pixels = nullptr;
    readback->width = 0;
    readback->height = 0;
    readback->bytesPerPixel = 4;
    if (painter->ops.readPixels) painter->ops.readPixels(painter, readback);
}

void painterDrawEllipse(Painter* painter, double cx, double cy, double radius, double startAngle,
                        double endAngle) {
    if (painter->ops.drawEllipse)
        painter->ops.drawEllipse(painter, cx, cy, radius, startAngle, endAngle);
}

void painterDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    if (painter->ops.drawQuad) painter->ops.drawQuad(painter, left, right, bottom, top);
}

void painterDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                         double y3) {
    if (painter->ops.drawTriangle) painter->ops.drawTriangle(painter, x1, y1, x2, y2, x3, y3);
}

void painterDrawText(Painter* painter, const OvString* text) {
    if (painter->ops.drawText) painter->ops.drawText(painter, text);
}

// The coefficients are not scaled here; the OpenGL device, for one, multiplies the curve's points
// by the cell size itself.
void painterDrawCubicCurve(Painter* painter, const double coefficients[8]) {
    if (painter->ops.drawCubicCurve) painter->ops.drawCubicCurve(painter, coefficients);
}

/*
 * Only lines are clipped by the painter. An end that is not a finite number would give the
 * devices nothing sensible to draw (and integer conversions of it are undefined), so such a
 * line is dropped here whether or not the clip is on.
 */
void painterDrawLineClipped(Painter* painter, double x1, double y1, double x2, double y2) {
    if (!painter->ops.drawLine) return;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // The clip rectangle is compared with coordinates already multiplied by the cell size, so it
    // must be in those units and not in cells.
    if (!painterIsClipOff(painter)) {
        OvPos a{x1, y1};
        OvPos b{x2, y2};
        // The ends are moved in place, hence the copies; a false answer means that nothing of the
        // line is left to draw.
        if (!lineClipToRect(&a, &b, painter->clip, nullptr, nullptr)) return;
        x1 = a.x;
        y1 = a.y;
        x2 = b.x;
        y2 = b.y;
    }
    painter->ops.drawLine(painter, x1, y1, x2, y2);
}

// With cells 9 wide, x = 2 becomes 18. A product that overflows to infinity is caught by the
// finite test in painterDrawLineClipped.
void painterDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    painterDrawLineClipped(painter, x1 * painter->cellWidth, y1 * painter->cellHeight,
                           x2 * painter->cellWidth, y2 * painter->cellHeight);
}

void painterDrawQuadInCells(Painter* painter, double left, double right, double bottom,
                            double top) {
    // Goes straight to the device's slot, so the clip rectangle has no effect on it.
    painterDrawQuad(painter, left * painter->cellWidth, right * painter->cellWidth,
                    bottom * painter->cellHeight, top * painter->cellHeight);
}

void painterDrawTriangleInCells(Painter* painter, double x1, double y1, double x2, double y2,
                                double x3, double y3) {
    double w = painter->cellWidth;
    double h = painter->cellHeight;
    painterDrawTriangle(painter, x1 * w, y1 * h, x2 * w, y2 * h, x3 * w, y3 * h);
}

void painterDrawEllipseInCells(Painter* painter, double cx, double cy, double radius,
                               double startAngle, double endAngle) {
    // Only the centre is in cells. With cells of 9 by 9, a centre of (2, 3) becomes (18, 27),
    // while a radius of 4 stays 4.
    painterDrawEllipse(painter, cx * painter->cellWidth, cy * painter->cellHeight, radius,
                       startAngle, endAngle);
}
