#include "editor/canvas_draw.h"

#include <algorithm>
#include <cmath>

#include "document/canvas_element.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_grid.h"
#include "editor/canvas_draw_internal.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "prefs_texts/app_preferences.h"

namespace {

// Interface colours of the canvas.
constexpr int32_t COLOR_WHITE = 8;
constexpr int32_t COLOR_RUBBER_BAND_LINE = 56;
constexpr int32_t COLOR_RUBBER_BAND_FILL = 57;
constexpr int32_t COLOR_POINTER = 58;
constexpr int32_t COLOR_POINTER_START = 59;
constexpr int32_t COLOR_PAGE_LINE = 61;
constexpr int32_t COLOR_TEXT_CURSOR = 62;
constexpr int32_t COLOR_BACKGROUND = 72;

// Page lines closer than this many device pixels would merge into one solid area.
constexpr double kMinPageLineDistance = 2;
// And more of them than this in one direction means a broken view.
constexpr double kMaxPageLines = 65536;
constexpr double kTextColumnReach = 999;
// Device pixels of the smallest cell whose grid is drawn: one grid square to the pixel.
constexpr double kMinGridCell = 0.5;

bool isPositive(double v) {
    return std::isfinite(v) && v > 0;
}

double roundToCell(double v) {
    return std::round(v); // half away from zero
}

void cellQuad(Painter* painter, double x, double y) {
    painterDrawQuadInCells(painter, x - 0.5, x + 0.5, y - 0.5, y + 0.5);
}

/*
 * Lines at the multiples of period (cells) from the one at or after first up to last, each
 * drawn by line(c). Skipped when the lines stand too close on the screen to tell apart or
 * there are too many: a page size, cell size or zoom of zero or infinity ends up here.
 */
template <typename Line>
void pageLines(double period, double cell, double scale, double first, double last, Line line) {
    if (!isPositive(period) || period * cell * scale < kMinPageLineDistance) return;
    double from = std::ceil(first / period), to = std::floor(last / period);
    if (!std::isfinite(from) || !std::isfinite(to) || to - from > kMaxPageLines) return;
    for (double k = from; k <= to; k++)
        line(k * period);
}

/*
 * Page boundaries anchored at cell 0, every page size rounded to whole cells, across the
 * visible area.
 */
void drawPageLines(const CanvasViewState* view, Painter* painter, OvRect r, double scale) {
    OvSize cell = painterGetCellSize(painter);
    double nx = std::round(view->pageSize.width / cell.width);
    double ny = std::round(view->pageSize.height / cell.height);
    painterSetLineWidth(painter, 3);
    painterSetStrokeColor(painter, COLOR_PAGE_LINE);
    double left = r.pos.x / cell.width, right = (r.pos.x + r.size.width) / cell.width;
    double bottom = r.pos.y / cell.height, top = (r.pos.y + r.size.height) / cell.height;
    pageLines(nx, cell.width, scale, std::floor(left), right + 1,
              [&](double x) { painterDrawLine(painter, x, bottom, x, top); });
    pageLines(ny, cell.height, scale, std::floor(bottom), top + 1,
              [&](double y) { painterDrawLine(painter, left, y, right, y); });
}

/*
 * The edit's base without its removals, plus its additions, in a visiting pass of its own.
 */
void renderEdit(LayerEdit* edit, const OvRect* clip, Painter* painter, Document* document,
                bool selected) {
    if (edit && edit->base) layerEditRender(edit, clip, painter, document, selected);
}

/*
 * The mark the tool and the drag call for: the hovered element outlined, the text column,
 * the start or the end cell, both cells of a drag, or the rubber band of a selection. The
 * Eraser and the Paint Brush draw no mark here.
 */
void drawPointerMark(const CanvasViewState* view, Painter* painter) {
    double sx = roundToCell(view->dragStart.x), sy = roundToCell(view->dragStart.y);
    double ex = roundToCell(view->dragEnd.x), ey = roundToCell(view->dragEnd.y);
    switch (view->pointerMark) {
    case POINTER_MARK_HOVERED:
        if (!view->hoveredElement) break;
        painterSetStrokeColor(painter, COLOR_POINTER);
        painterSetFillColor(painter, COLOR_POINTER);
        elementDraw(view->hoveredElement, painter, true);
        break;
    case POINTER_MARK_TEXT_COLUMN:
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, COLOR_POINTER_START);
        painterDrawQuadInCells(painter, sx - 0.5, sx - 0.25, sy - kTextColumnReach,
                               sy + kTextColumnReach);
        break;
    case POINTER_MARK_START_CELL:
    case POINTER_MARK_END_CELL:
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, COLOR_POINTER_START);
        if (view->pointerMark == POINTER_MARK_START_CELL)
            cellQuad(painter, sx, sy);
        else
            cellQuad(painter, ex, ey);
        break;
    case POINTER_MARK_START_AND_END:
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, COLOR_POINTER);
        cellQuad(painter, ex, ey);
        painterSetFillColor(painter, COLOR_POINTER_START);
        cellQuad(painter, sx, sy);
        break;
    case POINTER_MARK_RUBBER_BAND:
        painterSetFillColor(painter, COLOR_RUBBER_BAND_FILL);
        painterSetStrokeColor(painter, COLOR_RUBBER_BAND_LINE);
        painterSetLineWidth(painter, 1);
        painterDrawQuadInCells(painter, std::min(sx, ex) - 0.5, std::max(sx, ex) + 0.5,
                               std::min(sy, ey) - 0.5, std::max(sy, ey) + 0.5);
        break;
    default: // none, Eraser and Paint Brush, unknown marks
        break;
    }
}

/*
 * Where the view lies: the cell size, the scale and the visible rectangle in points. False
 * when nothing can be placed. The centre is put on the device's pixel raster so that lines
 * at whole points stay sharp while scrolling; zoomed out, the half point puts them on pixel
 * centres.
 */
bool placeView(const CanvasViewState* view, OvRect device, OvSize* cell, double* scale,
               OvRect* visible) {
    const GridSettings* grid = documentGetGridSettings(view->document);
    *cell = rasterAspectCellSize(gridSettingsGetRasterAspect(grid), gridSettingsGetSpacing(grid));
    double s = *scale = view->zoom * view->resolutionFactor;
    if (!isPositive(s) || !isPositive(cell->width) || !isPositive(cell->height)) return false;
    double cx = std::floor(view->center.x * cell->width * s) / s;
    double cy = std::floor(view->center.y * cell->height * s) / s;
    if (s <= 1) {
        cx += 0.5;
        cy += 0.5;
    }
    viewVisibleRect(visible, 0, device.size.width, device.size.height, cx, cy, s);
    return true;
}

OvRect deviceRect(double width, double height) {
    return {{0, 0}, {isPositive(width) ? width : 0, isPositive(height) ? height : 0}};
}

OvRect cellsOf(OvRect r, OvSize cell) {
    return {{r.pos.x / cell.width, r.pos.y / cell.height},
            {r.size.width / cell.width, r.size.height / cell.height}};
}

} // namespace

void viewVisibleRect(OvRect* out, double margin, double width, double height, double centerX,
                     double centerY, double zoom) {
    double halfWidth = std::max(width / 2 / zoom + margin, 0.0);
    double halfHeight = std::max(height / 2 / zoom + margin, 0.0);
    *out = OvRect{{centerX - halfWidth, centerY - halfHeight}, {2 * halfWidth, 2 * halfHeight}};
}

/*
 * Back to front: background, the drawing's area, grid, pages, the drawing with its pending
 * edit and then the selection over it, and the view's own marks on top.
 */
void canvasDrawState(const CanvasViewState* view, Painter* painter, double width, double height) {
    const GridSettings* grid = documentGetGridSettings(view->document);
    OvRect device = deviceRect(width, height);
    OvSize cell;
    double s;
    OvRect r;
    const OvColor white{1, 1, 1, 1};
    painterBeginDrawing(painter, device);
    if (!placeView(view, device, &cell, &s, &r)) {
        // Nothing can be placed: only the empty page.
        painterBeginPage(painter, &white, device);
        painterEndPage(painter);
        painterEndDrawing(painter);
        return;
    }

    double cellLeft = std::floor(r.pos.x / cell.width);
    double cellRight = std::ceil((r.pos.x + r.size.width) / cell.width);
    double cellBottom = std::floor(r.pos.y / cell.height);
    double cellTop = std::ceil((r.pos.y + r.size.height) / cell.height);

    painterBeginPage(painter, &white, r);
    painterSetScale(painter, s);

    painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
    painterSetFillColor(painter, COLOR_BACKGROUND);
    painterDrawQuad(painter, r.pos.x, r.pos.x + r.size.width, r.pos.y, r.pos.y + r.size.height);

    CellRect b = view->editBounds;
    if (!cellRectIsEmpty(b)) {
        double x0 = std::max(static_cast<double>(b.x), cellLeft);
        double x1 =
            std::min(static_cast<double>(b.x) + static_cast<double>(b.width), cellRight + 1);
        double y0 = std::max(static_cast<double>(b.y), cellBottom);
        double y1 = std::min(static_cast<double>(b.y) + static_cast<double>(b.height), cellTop + 1);
        if (x0 < x1 && y0 < y1) {
            painterSetFillColor(painter, COLOR_WHITE);
            painterDrawQuadInCells(painter, x0 - 0.5, x1 - 0.5, y0 - 0.5, y1 - 0.5);
        }
    }

    // The fade goes by the scale alone and assumes cells of a few points; tiny cells would
    // still pack several grid lines into one pixel, so their grid is left out.
    bool gridVisible = std::min(cell.width, cell.height) * s >= kMinGridCell;
    if (gridVisible && view->toolStatus && toolStatusIsGridVisible(view->toolStatus)) {
        painterSetLineWidth(painter, 1);
        painterSetClipRect(painter, &r);
        gridDraw(painter, grid, prefsGetGridOpacity(), 0.5, r);
        painterSetClipRect(painter, nullptr);
        painterSetAlphaFactor(painter, 1);
    }

    if (gridSettingsGetPageBoundariesVisible(grid)) drawPageLines(view, painter, r, s);

    OvRect cells = cellsOf(r, cell);
    renderEdit(view->documentEdit, &cells, painter, view->document, false);
    painterSetLineWidth(painter, 2);
    renderEdit(view->floatingEdit, &cells, painter, view->document, true);

    if (view->toolStatus && toolStatusIsRulerVisible(view->toolStatus))
        canvasDrawRuler(painter, grid, r, view->zoom, prefsGetRulerSize());

    // Cut to the view: the crosshair reaches far enough to overflow the raster coordinates
    // of file renderers, which then drop its slanted lines.
    if (view->toolStatus && toolStatusIsCrosshairVisible(view->toolStatus) && view->pointerInside) {
        painterSetClipRect(painter, &r);
        gridDrawCrosshair(grid, painter, roundToCell(view->pointer.x),
                          roundToCell(view->pointer.y));
        painterSetClipRect(painter, nullptr);
    }

    if (view->textInputActive) {
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, COLOR_TEXT_CURSOR);
        cellQuad(painter, roundToCell(view->textCursor.x), roundToCell(view->textCursor.y));
    }

    drawPointerMark(view, painter);

    painterEndPage(painter);
    painterEndDrawing(painter);
}

/*
 * The layers as canvasDrawState draws them, each with its pending additions; a removed
 * cell still counts, which at worst costs one frame too many.
 */
bool canvasStateShowsSymbol(const CanvasViewState* view, double width, double height,
                            int32_t slot) {
    OvSize cell;
    double s;
    OvRect r;
    if (!placeView(view, deviceRect(width, height), &cell, &s, &r)) return false;
    OvRect cells = cellsOf(r, cell);
    for (const LayerEdit* edit : {view->documentEdit, view->floatingEdit}) {
        if (!edit || !edit->base) continue;
        if (layerShowsSymbol(edit->base, cells, slot)) return true;
        if (edit->additions && layerShowsSymbol(edit->additions, cells, slot)) return true;
    }
    return false;
}
