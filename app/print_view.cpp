// Printing a work. The page grid of the editor is the imageable page snapped to whole grid
// periods; printing centres that snapped page in the imageable area and lets the platform
// lay the drawing on it: scaled down onto one page, or cut into page-sized tiles of a
// content area widened to whole pages.
#include "app/print_view.h"

#include <cmath>

#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_grid.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "toolkit/print.h"

namespace {

// Below this a snapped page edge counts as lying on the last cell.
constexpr double kOnBoundary = 1e-14;

OvSize cellSizeOf(const Document* document) {
    const GridSettings* grid = documentGetGridSettings(document);
    return rasterAspectCellSize(gridSettingsGetRasterAspect(grid), gridSettingsGetSpacing(grid));
}

/*
 * One axis of fit on one page: the cells with padding cells on both sides.
 */
void fitAxis(int64_t first, int64_t count, double pad, double cell, double* origin, double* size) {
    *origin = (static_cast<double>(first) - pad) * cell;
    *size = (static_cast<double>(count) + 2 * pad - 1) * cell;
}

/*
 * One axis of multiple pages: from the page that holds the first cell to the end of the one
 * that holds the last; a last cell right on a page edge needs no page beyond it.
 */
void pagesAxis(int64_t first, int64_t count, double cell, double page, double* origin,
               double* size) {
    double a = static_cast<double>(first) * cell;
    double b = static_cast<double>(first + count - 1) * cell;
    double start = std::floor(a / page) * page;
    double end = std::floor(b / page) * page;
    if (std::fabs(b - end) >= kOnBoundary) end += page;
    *origin = std::min(start, end);
    *size = std::fabs(end - start);
}

struct PrintDrawing {
    VexoWork* work;
    OvRect content;
};

/*
 * One page's drawing: the whole content through a PDF painter borrowing the printer's
 * painter, whose coordinates the print operation has set to the view's. The grid is drawn
 * over the whole cells round the content and clipped to it.
 */
void drawContent(void* data, void* target) {
    auto* drawing = static_cast<PrintDrawing*>(data);
    VexoWork* work = drawing->work;
    Document* document = work->document;
    const GridSettings* grid = documentGetGridSettings(document);
    const ExportSettings* settings = documentGetExportSettings(document);
    const OvRect content = drawing->content;
    passCounterNext();
    Painter* painter = painterCreate(PAINTER_KIND_PDF, target, exportSettingsGetUseCMYK(settings));
    if (!painter) return;
    painterBeginDrawing(painter, content);
    painterApplyDocumentSettings(painter, grid, settings);
    painterBeginPage(painter, nullptr, OvRect{{0, 0}, {1, 1}});
    if (exportSettingsGetGridVisible(settings)) {
        painterSetLineWidth(painter, 1);
        painterSetClipRect(painter, &content);
        double x0 = std::floor(content.pos.x), y0 = std::floor(content.pos.y);
        double x1 = std::ceil(content.pos.x + content.size.width);
        double y1 = std::ceil(content.pos.y + content.size.height);
        gridDraw(painter, grid, 0.3, 0.5, OvRect{{x0, y0}, {x1 - x0 + 1, y1 - y0 + 1}});
        painterSetClipRect(painter, nullptr);
    }
    layerEditRender(work->edit, nullptr, painter, document, false);
    painterEndPage(painter);
    painterEndDrawing(painter);
    painterDestroy(painter);
}

} // namespace

void printGetImageableSize(double* width, double* height) {
    OvRect imageable;
    OvSize paper;
    ovGetPrintPageGeometry(&imageable, &paper);
    *width = imageable.size.width;
    *height = imageable.size.height;
}

OvRect printContentRect(const VexoWork* work, int32_t* pagination) {
    const Document* document = work->document;
    const ExportSettings* settings = documentGetExportSettings(document);
    OvSize cell = cellSizeOf(document);
    CellRect bounds;
    workGetEditBounds(&bounds, work);
    int32_t mode = workGetExportPagination(work);
    double pw = 0, ph = 0;
    if (mode == EXPORT_PAGINATION_MULTIPLE_PAGES) {
        workGetPageSize(work, &pw, &ph);
        if (!(pw > 0) || !(ph > 0)) mode = EXPORT_PAGINATION_FIT_ON_ONE_PAGE;
    }
    OvRect r;
    if (mode == EXPORT_PAGINATION_MULTIPLE_PAGES) {
        pagesAxis(bounds.x, bounds.width, cell.width, pw, &r.pos.x, &r.size.width);
        pagesAxis(bounds.y, bounds.height, cell.height, ph, &r.pos.y, &r.size.height);
    } else {
        mode = EXPORT_PAGINATION_FIT_ON_ONE_PAGE;
        fitAxis(bounds.x, bounds.width, exportSettingsGetPaddingX(settings), cell.width, &r.pos.x,
                &r.size.width);
        fitAxis(bounds.y, bounds.height, exportSettingsGetPaddingY(settings), cell.height, &r.pos.y,
                &r.size.height);
    }
    if (pagination) *pagination = mode;
    return r;
}

/*
 * The view has the content's size, or the page's when the content is thinner than a point.
 * Margins: the snapped page (pw, ph) is centred in the imageable area (ix, iy, iw, ih) of
 * the paper (y up from its bottom edge).
 */
int32_t printViewPrintWork(VexoWork* work, char* reason, size_t reasonSize) {
    int32_t pagination = 0;
    PrintDrawing drawing{work, printContentRect(work, &pagination)};
    double pw = 0, ph = 0;
    workGetPageSize(work, &pw, &ph);
    OvSize frame = drawing.content.size;
    if (frame.width < 1 || frame.height < 1) frame = OvSize{pw, ph};

    OvRect imageable;
    OvSize paper;
    ovGetPrintPageGeometry(&imageable, &paper);
    // A page that snapping left without a grid period has no place of its own: the drawing
    // fits onto the whole imageable area.
    if (!(pw > 0) || !(ph > 0)) {
        pw = imageable.size.width;
        ph = imageable.size.height;
    }
    double mx = (imageable.size.width - pw) / 2;
    double my = (imageable.size.height - ph) / 2;
    ovSetPrintMargins(paper.height - (imageable.pos.y + my + ph),
                      paper.width - (imageable.pos.x + mx + pw), my + imageable.pos.y,
                      mx + imageable.pos.x);

    OvPrintJob job{frame.width, frame.height,
                   pagination == EXPORT_PAGINATION_MULTIPLE_PAGES ? OV_PRINT_TILES : OV_PRINT_FIT,
                   drawContent, &drawing};
    return ovRunPrintOperation(&job, reason, reasonSize);
}
