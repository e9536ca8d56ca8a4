#include "editor/canvas_draw_grid.h"

#include <algorithm>
#include <cmath>

#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "drawing/painter.h"

namespace {

// Colours of the grid: main lines alone, main lines under subdivisions, subdivisions.
constexpr int32_t COLOR_GRID = 66;
constexpr int32_t COLOR_GRID_UNDER_SUBDIVISIONS = 65;
constexpr int32_t COLOR_GRID_SUBDIVISIONS = 67;
constexpr int32_t COLOR_CROSSHAIR = 60;

// Far beyond the layer's coordinate limit (2^31), near enough to zero that sums of a few
// coordinates and periods never overflow.
constexpr double kCellLimit = 1099511627776.0; // 2^40
// Subdivision counts beyond this give no line inside any range the grid can count.
constexpr int64_t kMaxSubdivisions = int64_t{1} << 40;

constexpr double kDotRadius = 2;
constexpr double kCrosshairReach = 10000;

/*
 * Floor division and remainder that keep working for negative coordinates.
 */
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}
/*
 * The first value at or above from that is congruent to residue modulo period.
 */
int64_t firstAtOrAbove(int64_t from, int64_t period, int64_t residue) {
    return from + floorMod(residue - from, period);
}

int64_t subdivisions(const GridSettings* settings) {
    return std::clamp<int64_t>(gridSettingsGetSubdivisionsCount(settings), 1, kMaxSubdivisions);
}

struct Range {
    int64_t x0, y0, x1, y1; // inclusive
};
Range rangeOf(CellRect cells) {
    return Range{cells.x, cells.y, cells.x + cells.width - 1, cells.y + cells.height - 1};
}

/*
 * Horizontal lines at y = residue (mod period), vertical ones likewise, across the range.
 */
void drawHorizontalLines(Painter* painter, const Range& r, int64_t period, int64_t residue) {
    for (int64_t y = firstAtOrAbove(r.y0, period, residue); y <= r.y1; y += period)
        painterDrawLine(painter, static_cast<double>(r.x0), static_cast<double>(y),
                        static_cast<double>(r.x1), static_cast<double>(y));
}
void drawVerticalLines(Painter* painter, const Range& r, int64_t period, int64_t residue) {
    for (int64_t x = firstAtOrAbove(r.x0, period, residue); x <= r.x1; x += period)
        painterDrawLine(painter, static_cast<double>(x), static_cast<double>(r.y0),
                        static_cast<double>(x), static_cast<double>(r.y1));
}

/*
 * The 45 degree diagonals (in cells) on which x - y (rising) or x + y (falling) is a multiple
 * of period, each cut to the range: a rising line x - y = c enters at x = max(x0, y0 + c) and
 * leaves at min(x1, y1 + c).
 */
void drawDiagonals(Painter* painter, const Range& r, int64_t period) {
    for (int64_t c = firstAtOrAbove(r.x0 - r.y1, period, 0); c <= r.x1 - r.y0; c += period) {
        int64_t a = std::max(r.x0, r.y0 + c), b = std::min(r.x1, r.y1 + c);
        if (a <= b)
            painterDrawLine(painter, static_cast<double>(a), static_cast<double>(a - c),
                            static_cast<double>(b), static_cast<double>(b - c));
    }
    for (int64_t c = firstAtOrAbove(r.x0 + r.y0, period, 0); c <= r.x1 + r.y1; c += period) {
        int64_t a = std::max(r.x0, c - r.y1), b = std::min(r.x1, c - r.y0);
        if (a <= b)
            painterDrawLine(painter, static_cast<double>(a), static_cast<double>(c - a),
                            static_cast<double>(b), static_cast<double>(c - b));
    }
}

/*
 * Combs: three lines meet at each node; the nodes of one column (Landscape) or row
 * (Portrait) repeat every six cells. The range is widened by the reach of the lines so that
 * combs rooted just outside still show their arms.
 */
void drawCombs(Painter* painter, const Range& r, bool landscape) {
    auto line = [painter](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        painterDrawLine(painter, static_cast<double>(x1), static_cast<double>(y1),
                        static_cast<double>(x2), static_cast<double>(y2));
    };
    if (landscape) {
        for (int64_t x = r.x0 - 1; x <= r.x1 + 1; x++)
            for (int64_t y = firstAtOrAbove(r.y0 - 2, 6, floorMod(2 - 3 * x, 6)); y <= r.y1 + 1;
                 y += 6) {
                line(x, y, x, y + 2);
                line(x, y, x - 1, y - 1);
                line(x, y, x + 1, y - 1);
            }
        return;
    }
    for (int64_t y = r.y0 - 1; y <= r.y1 + 1; y++)
        for (int64_t x = firstAtOrAbove(r.x0 - 2, 6, floorMod(2 - 3 * y, 6)); x <= r.x1 + 1;
             x += 6) {
            line(x, y, x + 2, y);
            line(x, y, x - 1, y - 1);
            line(x, y, x - 1, y + 1);
        }
}

void dot(Painter* painter, int64_t x, int64_t y) {
    painterDrawEllipseInCells(painter, static_cast<double>(x), static_cast<double>(y), kDotRadius,
                              0, 0);
}

/*
 * Dots at x, y both multiples of step (Square), or at x + y a multiple of step and y a
 * multiple of rowStep (the other aspects).
 */
void drawDots(Painter* painter, const Range& r, bool square, int64_t step, int64_t rowStep) {
    if (square) {
        for (int64_t y = firstAtOrAbove(r.y0, step, 0); y <= r.y1; y += step)
            for (int64_t x = firstAtOrAbove(r.x0, step, 0); x <= r.x1; x += step)
                dot(painter, x, y);
        return;
    }
    for (int64_t y = firstAtOrAbove(r.y0, rowStep, 0); y <= r.y1; y += rowStep)
        for (int64_t x = firstAtOrAbove(r.x0, step, floorMod(-y, step)); x <= r.x1; x += step)
            dot(painter, x, y);
}

/*
 * One hexagon outline from six corners given as offsets from (x, y).
 */
void hexagon(Painter* painter, double x, double y, const double corners[12]) {
    for (int i = 0; i < 6; i++) {
        int j = (i + 1) % 6;
        painterDrawLine(painter, x + corners[2 * i], y + corners[2 * i + 1], x + corners[2 * j],
                        y + corners[2 * j + 1]);
    }
}

/*
 * Hexagons around the points with x + y a multiple of 2n and `along` a multiple of 3n;
 * `along` is y (upright) or x (turned). The range is widened by the hexagon's reach.
 */
void drawHexagons(Painter* painter, int64_t n, CellRect cells, bool turned) {
    static const double upright[12] = {0, 1, -0.5, 0.5, -0.5, -0.5, 0, -1, 0.5, -0.5, 0.5, 0.5};
    static const double sideways[12] = {1, 0, 0.5, -0.5, -0.5, -0.5, -1, 0, -0.5, 0.5, 0.5, 0.5};
    if (n < 1 || cellRectIsEmpty(cells)) return;
    n = std::min(n, kMaxSubdivisions);
    Range r = rangeOf(cells);
    // (a, b): a the coordinate that steps by 3n, b the other one.
    int64_t a0 = turned ? r.x0 : r.y0, a1 = turned ? r.x1 : r.y1;
    int64_t b0 = turned ? r.y0 : r.x0, b1 = turned ? r.y1 : r.x1;
    for (int64_t a = firstAtOrAbove(a0 - 1, 3 * n, 0); a <= a1 + 1; a += 3 * n)
        for (int64_t b = firstAtOrAbove(b0 - 1, 2 * n, floorMod(-a, 2 * n)); b <= b1 + 1;
             b += 2 * n) {
            double x = static_cast<double>(turned ? a : b);
            double y = static_cast<double>(turned ? b : a);
            hexagon(painter, x, y, turned ? sideways : upright);
        }
}

double lineScaleAlpha(double z, double threshold) {
    if (z >= threshold) return 1;
    return 1.2 * z / threshold - 0.2;
}

} // namespace

/*
 * Floor of the start and ceiling of the end: the lines then run past the rectangle's edges
 * (the caller's clip cuts them) instead of stopping up to a cell short of them.
 */
CellRect gridCellRange(OvRect rect, double cellWidth, double cellHeight) {
    if (!(cellWidth > 0) || !(cellHeight > 0) || !std::isfinite(cellWidth) ||
        !std::isfinite(cellHeight))
        return CellRect{0, 0, 0, 0};
    double xa = rect.pos.x / cellWidth, xb = (rect.pos.x + rect.size.width) / cellWidth;
    double ya = rect.pos.y / cellHeight, yb = (rect.pos.y + rect.size.height) / cellHeight;
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb))
        return CellRect{0, 0, 0, 0};
    auto held = [](double v) {
        return static_cast<int64_t>(std::clamp(v, -kCellLimit, kCellLimit));
    };
    int64_t x0 = held(std::floor(std::min(xa, xb))), x1 = held(std::ceil(std::max(xa, xb)));
    int64_t y0 = held(std::floor(std::min(ya, yb))), y1 = held(std::ceil(std::max(ya, yb)));
    return CellRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

/*
 * Every other cell, in a checkerboard; with a period above 1 only the cells of every other
 * block of period cells (the odd blocks or the even ones).
 */
void gridDrawCheckers(Painter* painter, int64_t period, CellRect cells, bool oddBlocks) {
    if (cellRectIsEmpty(cells)) return;
    Range r = rangeOf(cells);
    for (int64_t y = r.y0; y <= r.y1; y++) {
        for (int64_t x = firstAtOrAbove(r.x0, 2, floorMod(y, 2)); x <= r.x1; x += 2) {
            if (period > 1) {
                bool odd = floorMod(floorDiv(x, period) + floorDiv(y, period), 2) == 1;
                if (odd != oddBlocks) continue;
            }
            double cx = static_cast<double>(x), cy = static_cast<double>(y);
            painterDrawQuadInCells(painter, cx - 0.5, cx + 0.5, cy - 0.5, cy + 0.5);
        }
    }
}

void gridDrawHexagons(Painter* painter, int64_t n, CellRect cells) {
    drawHexagons(painter, n, cells, false);
}

void gridDrawHexagonsTurned(Painter* painter, int64_t n, CellRect cells) {
    drawHexagons(painter, n, cells, true);
}

/*
 * One pass of lines, dots or filled cells by grid type and raster aspect. Triangles and
 * Combs need a slanted cell to tile the plane and draw nothing on Square cells.
 */
void gridDrawMain(Painter* painter, const GridSettings* settings, OvRect rect) {
    OvSize cell = painterGetCellSize(painter);
    CellRect cells = gridCellRange(rect, cell.width, cell.height);
    if (cellRectIsEmpty(cells)) return;
    Range r = rangeOf(cells);
    int32_t aspect = gridSettingsGetRasterAspect(settings);
    bool square = aspect != RASTER_ASPECT_PORTRAIT && aspect != RASTER_ASPECT_LANDSCAPE;
    painterSetLineWidth(painter, gridSettingsGetLinesWidth(settings));
    switch (gridSettingsGetGridType(settings)) {
    case GRID_TYPE_RECTANGLES:
        drawHorizontalLines(painter, r, 2, 0);
        drawVerticalLines(painter, r, 2, 0);
        break;
    case GRID_TYPE_DIAMONDS:
        drawDiagonals(painter, r, 2);
        break;
    case GRID_TYPE_TRIANGLES:
        if (square) break;
        drawDiagonals(painter, r, 2);
        if (aspect == RASTER_ASPECT_LANDSCAPE)
            drawVerticalLines(painter, r, 1, 0);
        else
            drawHorizontalLines(painter, r, 1, 0);
        break;
    case GRID_TYPE_COMBS:
        if (!square) drawCombs(painter, r, aspect == RASTER_ASPECT_LANDSCAPE);
        break;
    case GRID_TYPE_DOTS:
        painterSetLineWidth(painter, 0);
        drawDots(painter, r, square, 2, 1);
        painterSetLineWidth(painter, 1);
        break;
    case GRID_TYPE_CHECKERS: {
        painterSetLineWidth(painter, 0);
        int64_t period =
            gridSettingsGetSubdivisionsVisible(settings) ? 2 * subdivisions(settings) : 1;
        gridDrawCheckers(painter, period, cells, true);
        break;
    }
    default:
        break;
    }
}

/*
 * The subdivision lines of the grid type. Triangles need an aspect other than Square,
 * Combs Portrait or Landscape; Dots and Checkers are filled shapes drawn without outline.
 */
void gridDrawSubdivisions(Painter* painter, const GridSettings* settings, OvRect rect) {
    OvSize cell = painterGetCellSize(painter);
    CellRect cells = gridCellRange(rect, cell.width, cell.height);
    if (cellRectIsEmpty(cells)) return;
    Range r = rangeOf(cells);
    int64_t n = subdivisions(settings);
    int32_t aspect = gridSettingsGetRasterAspect(settings);
    bool square = aspect != RASTER_ASPECT_PORTRAIT && aspect != RASTER_ASPECT_LANDSCAPE;
    painterSetLineWidth(painter, gridSettingsGetLinesWidth(settings));
    switch (gridSettingsGetGridType(settings)) {
    case GRID_TYPE_RECTANGLES:
        drawHorizontalLines(painter, r, 2 * n, 0);
        drawVerticalLines(painter, r, 2 * n, 0);
        break;
    case GRID_TYPE_DIAMONDS:
        drawDiagonals(painter, r, 2 * n);
        break;
    case GRID_TYPE_TRIANGLES:
        if (square) break;
        drawDiagonals(painter, r, 2 * n);
        if (aspect == RASTER_ASPECT_LANDSCAPE)
            drawVerticalLines(painter, r, n, 0);
        else
            drawHorizontalLines(painter, r, n, 0);
        break;
    case GRID_TYPE_COMBS:
        if (aspect == RASTER_ASPECT_LANDSCAPE)
            gridDrawHexagons(painter, n, cells);
        else if (aspect == RASTER_ASPECT_PORTRAIT)
            gridDrawHexagonsTurned(painter, n, cells);
        break;
    case GRID_TYPE_DOTS:
        painterSetLineWidth(painter, 0);
        drawDots(painter, r, square, 2 * n, n);
        painterSetLineWidth(painter, 1);
        break;
    case GRID_TYPE_CHECKERS:
        painterSetLineWidth(painter, 0);
        gridDrawCheckers(painter, 2 * n, cells, false);
        break;
    default:
        break;
    }
}

/*
 * The grid fades in over a range of scales instead of popping in: below the threshold the
 * alpha falls linearly and reaches zero at a sixth of it, where the lines of a typical grid
 * stand about a pixel apart. Subdivisions are twice as fine, so they fade at half the scale.
 */
void gridDraw(Painter* painter, const GridSettings* settings, double opacity, double fadeThreshold,
              OvRect rect) {
    painterSetLineWidth(painter, 1);
    double z = painterGetScale(painter);
    double a1 = lineScaleAlpha(z, fadeThreshold) * opacity;
    double a2 = lineScaleAlpha(z, fadeThreshold / 2) * opacity;
    bool subdivided = gridSettingsGetSubdivisionsVisible(settings);
    if (a1 > 0) {
        painterSetAlphaFactor(painter, static_cast<float>(a1));
        int32_t colour = subdivided ? COLOR_GRID_UNDER_SUBDIVISIONS : COLOR_GRID;
        painterSetStrokeColor(painter, colour);
        painterSetFillColor(painter, colour);
        gridDrawMain(painter, settings, rect);
    }
    if (a2 > 0 && subdivided) {
        painterSetAlphaFactor(painter, static_cast<float>(a2));
        painterSetStrokeColor(painter, COLOR_GRID_SUBDIVISIONS);
        painterSetFillColor(painter, COLOR_GRID_SUBDIVISIONS);
        gridDrawSubdivisions(painter, settings, rect);
    }
    painterSetAlphaFactor(painter, 1);
}

/*
 * The width shrinks more slowly than the zoom grows, so the crosshair stays visible when
 * zoomed out and does not turn into a bar when zoomed in.
 */
void gridDrawCrosshair(const GridSettings* settings, Painter* painter, double x, double y) {
    painterSetStrokeColor(painter, COLOR_CROSSHAIR);
    double scale = painterGetScale(painter);
    painterSetLineWidth(painter, scale > 0 ? 0.75 / std::pow(scale, 0.7) : 0.75);
    const double d = kCrosshairReach;
    painterDrawLine(painter, x, y - d, x, y + d);
    painterDrawLine(painter, x - d, y, x + d, y);
    painterDrawLine(painter, x - d, y - d, x + d, y + d);
    painterDrawLine(painter, x - d, y + d, x + d, y - d);
    switch (gridSettingsGetRasterAspect(settings)) {
    case RASTER_ASPECT_PORTRAIT:
        painterDrawLine(painter, x - 3 * d, y + d, x + 3 * d, y - d);
        painterDrawLine(painter, x - 3 * d, y - d, x + 3 * d, y + d);
        break;
    case RASTER_ASPECT_LANDSCAPE:
        painterDrawLine(painter, x - d, y + 3 * d, x + d, y - 3 * d);
        painterDrawLine(painter, x - d, y - 3 * d, x + d, y + 3 * d);
        break;
    default:
        break;
    }
}
