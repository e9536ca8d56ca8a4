// The canvas ruler: grid-square numbers along the four edges of the view, drawn with the
// stroke font at a screen size that follows the ruler-size preference, not the zoom.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_internal.h"

namespace {

constexpr int32_t COLOR_HALO = 8; // White
constexpr int32_t COLOR_LABEL = 68;
constexpr double kHaloWidth = 2;
constexpr double kMinLabelDistance = 80; // points on the screen
// Label positions in units of the label transform, and the advance of one character: the
// glyphs are seven units wide and sit one unit left of the cell centre.
constexpr double kAboveBottom = 7;
constexpr double kBelowTop = 9;
constexpr double kAdvance = 8;
constexpr double kGlyphShift = 1;
// A quarter turn as the rest of the program stores it (a float).
constexpr double kQuarterTurn = 1.5707963705062866;
// More labels than any screen edge has room for means a broken view; nothing is drawn.
constexpr double kMaxLabels = 4096;
// Steps beyond this would overflow the label arithmetic.
constexpr int64_t kMaxStep = int64_t{1} << 52;

/*
 * One label, centred on x (points, in the frame of the edge), at height y (points): each
 * glyph drawn first as a white halo, then in the label colour on top, so the numbers stay
 * readable over the drawing.
 */
void drawLabel(Painter* painter, const char* text, double x, double y, double labelScale) {
    double unit = painterGetUnit(painter);
    size_t count = std::strlen(text);
    painterPushTransform(painter, x, y, 0, labelScale, labelScale);
    for (size_t i = 0; i < count; i++) {
        const Symbol* glyph = appGetGlyph(static_cast<unsigned char>(text[i]));
        if (!glyph) continue;
        double gx = (static_cast<double>(i) - (static_cast<double>(count) - 1) / 2) * kAdvance +
                    kGlyphShift;
        painterPushTransform(painter, gx * unit, 0, 0, 1, 1);
        painterSetStrokeColor(painter, COLOR_HALO);
        painterSetFillColor(painter, COLOR_HALO);
        painterSetExtraWidth(painter, kHaloWidth);
        symbolDraw(glyph, painter, false);
        painterSetExtraWidth(painter, 0);
        painterSetSymbolColor(painter, COLOR_LABEL);
        symbolDraw(glyph, painter, false);
        painterPopTransform(painter);
    }
    painterPopTransform(painter);
}

/*
 * The labels of one pair of opposite edges, in a frame where they run along x: visible is
 * the view in that frame, column the size of one cell along x. Labels reach a step beyond
 * both ends so that numbers sliding in at the edges are already there.
 */
void drawEdgeLabels(Painter* painter, OvRect visible, double column, int64_t step, int32_t gridType,
                    double u) {
    double start = visible.pos.x / column / 2,
           end = (visible.pos.x + visible.size.width) / column / 2;
    double k = static_cast<double>(step);
    double first = std::floor(start / k) * k - k, last = std::ceil(end / k) * k + 2 * k;
    if (!std::isfinite(first) || !std::isfinite(last) || (last - first) / k > kMaxLabels ||
        std::fabs(first) > 9e15 || std::fabs(last) > 9e15)
        return;
    double unit = painterGetUnit(painter);
    double bottom = visible.pos.y + kAboveBottom * unit / u;
    double top = visible.pos.y + visible.size.height - kBelowTop * unit / u;
    char text[24];
    for (auto m = static_cast<int64_t>(first); m <= static_cast<int64_t>(last); m += step) {
        canvasRulerLabel(text, m, gridType);
        double x = 2 * static_cast<double>(m) * column;
        drawLabel(painter, text, x, bottom, 1 / u);
        drawLabel(painter, text, x, top, 1 / u);
    }
}

} // namespace

int64_t canvasRulerStep(double cellWidth, double zoom) {
    double square = 2 * cellWidth * zoom; // one grid square on the screen
    if (!std::isfinite(square) || !(square > 0)) return 0;
    static const int64_t mantissas[3] = {1, 2, 5};
    for (int64_t decade = 1; decade <= kMaxStep; decade *= 10)
        for (int64_t mantissa : mantissas)
            if (static_cast<double>(mantissa * decade) * square >= kMinLabelDistance)
                return mantissa * decade;
    return 0;
}

void canvasRulerLabel(char* text, int64_t m, int32_t gridType) {
    std::snprintf(text, 24, "%lld",
                  static_cast<long long>(gridType == GRID_TYPE_CHECKERS ? 2 * m : m));
}

/*
 * Horizontal labels count along x at the bottom and top; the vertical ones, with the same
 * step, are the same labels in a frame turned a quarter counter-clockwise, where the view's
 * y runs along x and its right edge becomes the bottom.
 */
void canvasDrawRuler(Painter* painter, const GridSettings* grid, OvRect visible, double zoom,
                     double rulerSize) {
    OvSize cell = painterGetCellSize(painter);
    int64_t step = canvasRulerStep(cell.width, zoom);
    if (step == 0 || !(rulerSize > 0) || !(cell.height > 0) || !std::isfinite(cell.height)) return;
    double u = zoom / (0.5 * rulerSize);
    int32_t type = gridSettingsGetGridType(grid);
    drawEdgeLabels(painter, visible, cell.width, step, type, u);

    OvRect turned{{visible.pos.y, -(visible.pos.x + visible.size.width)},
                  {visible.size.height, visible.size.width}};
    painterPushTransform(painter, 0, 0, kQuarterTurn, 1, 1);
    drawEdgeLabels(painter, turned, cell.height, step, type, u);
    painterPopTransform(painter);
}
