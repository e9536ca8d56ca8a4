// The export and its previews. An export is drawn into memory first and then put in place
// of the file in one step (ovReplaceFileWithBuffer), so an export that fails leaves the
// file that was there whole, and the user is told why.
#include "app/panels/export_panel_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/panels/export_panel_options.h"
#include "app/print_view.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_grid.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/alerts.h"
#include "toolkit/file_panel.h"
#include "toolkit/print.h"

namespace {

constexpr int32_t kBorderColor = 67;
constexpr int32_t kPanelBackground = 73;
// Points kept free round the page in the preview, and how far its covers reach.
constexpr double kPreviewRoom = 10;
constexpr double kCoverReach = 10000;

struct ExportRects {
    OvRect page;   // G
    OvRect padded; // P
    OvRect cell;   // K
};

OvRect grown(OvRect r, double dx, double dy) {
    return OvRect{{r.pos.x - dx, r.pos.y - dy}, {r.size.width + 2 * dx, r.size.height + 2 * dy}};
}

/*
 * One axis of the symmetric extent: the first cell moves down to an even one and the count
 * becomes odd, so that the extent has a middle cell on the grid's period.
 */
void makeSymmetric(int64_t* first, int64_t* count) {
    if (*first % 2 != 0) {
        *first -= 1;
        *count += 1;
    }
    if (*count % 2 == 0) *count += 1;
}

ExportRects computeRects(const Document* document, const ExportOptions& o, CellRect extent) {
    const GridSettings* grid = documentGetGridSettings(document);
    int32_t aspect = gridSettingsGetRasterAspect(grid);
    bool combs = gridSettingsGetGridType(grid) == GRID_TYPE_COMBS;
    OvSize c = rasterAspectCellSize(aspect, gridSettingsGetSpacing(grid));
    if (o.symmetric) {
        // The combs repeat across three cells in the long direction; there the extent stays.
        if (!(aspect == RASTER_ASPECT_PORTRAIT && combs)) makeSymmetric(&extent.x, &extent.width);
        if (!(aspect == RASTER_ASPECT_LANDSCAPE && combs)) makeSymmetric(&extent.y, &extent.height);
    }
    ExportRects r;
    r.cell =
        OvRect{{static_cast<double>(extent.x) * c.width, static_cast<double>(extent.y) * c.height},
               {static_cast<double>(extent.width - 1) * c.width,
                static_cast<double>(extent.height - 1) * c.height}};
    r.padded = grown(r.cell, 2 * o.paddingX * c.width, 2 * o.paddingY * c.height);
    r.page = grown(r.padded, 2 * o.margin * c.width, 2 * o.margin * c.height);
    return r;
}

/*
 * A page of less than a cell (an empty drawing, one row without padding or margin) makes no
 * valid PDF, EPS or SVG page and nothing to fit into a preview: it grows about its centre to
 * one cell in that direction.
 */
OvRect atLeastOneCell(OvRect page, const Document* document) {
    const GridSettings* grid = documentGetGridSettings(document);
    OvSize c =
        rasterAspectCellSize(gridSettingsGetRasterAspect(grid), gridSettingsGetSpacing(grid));
    if (!(page.size.width >= c.width)) page = grown(page, (c.width - page.size.width) / 2, 0);
    if (!(page.size.height >= c.height)) page = grown(page, 0, (c.height - page.size.height) / 2);
    return page;
}

/*
 * The whole cells over P that the grid is drawn across (the clip cuts it to P).
 */
OvRect gridCover(OvRect p) {
    double x0 = std::floor(p.pos.x), x1 = std::ceil(p.pos.x + p.size.width);
    double y0 = std::floor(p.pos.y), y1 = std::ceil(p.pos.y + p.size.height);
    return OvRect{{std::min(x0, x1), std::min(y0, y1)},
                  {std::fabs(x1 - x0) + 1, std::fabs(y1 - y0) + 1}};
}

/*
 * Grid (clipped to P), border (on P) and the drawing with its pending edits.
 */
void drawPageContent(Painter* painter, VexoWork* work, const ExportOptions& o, const ExportRects& r,
                     double gridOpacity, double fadeThreshold) {
    Document* document = work->document;
    if (o.grid) {
        painterSetLineWidth(painter, 1);
        painterSetClipRect(painter, &r.padded);
        gridDraw(painter, documentGetGridSettings(document), gridOpacity, fadeThreshold,
                 gridCover(r.padded));
        painterSetClipRect(painter, nullptr);
    }
    if (o.border) {
        painterSetFillColor(painter, PAINTER_COLOR_NONE);
        painterSetStrokeColor(painter, kBorderColor);
        painterSetLineWidth(painter, 1);
        painterDrawQuad(painter, r.padded.pos.x, r.padded.pos.x + r.padded.size.width,
                        r.padded.pos.y, r.padded.pos.y + r.padded.size.height);
    }
    layerEditRender(work->edit, nullptr, painter, document, false);
}

/*
 * The export's page of `format` through a file painter, from the beginning of its drawing
 * to the end, into a new buffer. The text preview draws with the same routine, so that it
 * shows the very bytes of the text file. The grid is drawn at full strength only when the
 * painter really prints in CMYK (an SVG never does, whatever the setting).
 */
OvBuffer* drawExportPage(Painter* painter, VexoWork* work, uint32_t format) {
    Document* document = work->document;
    const ExportSettings* settings = documentGetExportSettings(document);
    ExportOptions o;
    exportPanelGetOptions(&o, format, settings);
    CellRect extent;
    workGetEditBounds(&extent, work);
    ExportRects r = computeRects(document, o, extent);
    if (painterGetKind(painter) != PAINTER_KIND_TEXT) r.page = atLeastOneCell(r.page, document);
    passCounterNext();
    painterBeginDrawing(painter, r.page);
    painterSetCommentStyle(painter, o.commentType);
    painterSetCompressHeight(painter, o.compressHeight);
    painterApplyDocumentSettings(painter, documentGetGridSettings(document), settings);
    passCounterNext();
    painterBeginPage(painter, nullptr, OvRect{{0, 0}, {1, 1}});
    drawPageContent(painter, work, o, r, painterUsesCMYK(painter) ? 1.0 : 0.3, 0);
    painterEndPage(painter);
    OvBuffer* out = ovNewBuffer(false);
    try {
        painterAppendToBuffer(painter, out);
    } catch (const std::bad_alloc&) {
        ovRelease(out);
        throw;
    }
    painterEndDrawing(painter);
    return out;
}

void writeReason(char* reason, const char* text) {
    if (reason) std::snprintf(reason, sizeof(OvFileReplaceResult::reason), "%s", text);
}

/*
 * The failed-save alert: the file path is unusable, and the system's reason.
 */
void presentFailure(const char* reason) {
    const char* message = ovAllocSprintf(true, "%s\n\n%s", l10nGetText(TEXT_PATH_GONE), reason);
    ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_PATH_UNUSABLE), message);
}

/*
 * The save panel adds the format's extension only to a name without one; a name typed with
 * the documents' own extension would put the export over a document, so it gets the
 * format's extension after it.
 */
const char* exportTargetPath(const char* chosen) {
    const char* documentSuffix = ".vexo";
    size_t n = std::strlen(chosen), k = std::strlen(documentSuffix);
    if (n < k || std::strcmp(chosen + n - k, documentSuffix) != 0) return chosen;
    return ovAllocSprintf(true, "%s.%s", chosen, exportOutputExtension(prefsGetExportFormat()));
}

/*
 * The work shows its busy text in the palette before a modal panel takes over the loop.
 */
void becomeBusy(VexoWork* work, int32_t textId) {
    workSetBusyText(work, l10nGetText(textId));
    workSetStatus(work, WORK_STATUS_BUSY);
    ovRunNotifier();
}

} // namespace

int32_t exportOutputKind(uint32_t format) {
    switch (format) {
    case EXPORT_FORMAT_TXT:
        return PAINTER_KIND_TEXT;
    case EXPORT_FORMAT_EPS:
        return PAINTER_KIND_EPS;
    case EXPORT_FORMAT_SVG:
        return PAINTER_KIND_SVG;
    default:
        return PAINTER_KIND_PDF;
    }
}

const char* exportOutputExtension(uint32_t format) {
    static const char* const extensions[] = {"txt", "eps", "svg", "pdf"};
    return format < 3 ? extensions[format] : extensions[3];
}

void exportPanelComputeRect(const Document* document, OvRect* page, OvRect* padded, OvRect* cell,
                            CellRect extent) {
    ExportOptions o;
    exportPanelGetOptions(&o, prefsGetExportFormat(), documentGetExportSettings(document));
    ExportRects r = computeRects(document, o, extent);
    if (page) *page = r.page;
    if (padded) *padded = r.padded;
    if (cell) *cell = r.cell;
}

/*
 * Memory that runs out anywhere in the export comes back as its reason: the file at the path
 * is replaced only once the new one is complete, so it is as it was, and the document too.
 */
bool exportWriteWork(VexoWork* work, const char* path, char* reason) {
    writeReason(reason, "");
    Painter* painter = nullptr;
    OvBuffer* out = nullptr;
    try {
        uint32_t format = prefsGetExportFormat();
        int32_t kind = exportOutputKind(format);
        bool cmyk = exportSettingsGetUseCMYK(documentGetExportSettings(work->document)) &&
                    kind != PAINTER_KIND_SVG;
        painter = painterCreate(kind, nullptr, cmyk);
        if (!painter) {
            writeReason(reason, "the output device could not be made");
            return false;
        }
        out = drawExportPage(painter, work, format);
        painterDestroy(painter);
        painter = nullptr;
        OvFileReplaceResult result;
        bool written = ovReplaceFileWithBuffer(path, out, 0644, &result);
        ovRelease(out);
        if (!written) writeReason(reason, result.reason);
        return written;
    } catch (const std::bad_alloc&) {
        painterDestroy(painter);
        ovRelease(out);
        writeReason(reason, "making the export: there is not enough memory");
        return false;
    }
}

bool exportPanelWriteFile(bool accepted, const OvFilePanelResult* result, void* data) {
    auto* view = static_cast<DocumentView*>(data);
    if (!view || !view->work) return false;
    bool written = false;
    if (accepted && result && result->count > 0) {
        char reason[sizeof(OvFileReplaceResult::reason)];
        written = exportWriteWork(
            view->work, exportTargetPath(static_cast<const char*>(result->paths[0])), reason);
        if (!written) presentFailure(reason);
    }
    workSetStatus(view->work, WORK_STATUS_IDLE);
    return written;
}

void exportPanelExport(DocumentView* view) {
    if (!view || !view->work) return;
    VexoWork* work = view->work;
    becomeBusy(work, TEXT_BUSY_EXPORTING);
    ovRunFilePanel(false, documentGetName(work->document),
                   exportOutputExtension(prefsGetExportFormat()), exportPanelWriteFile, view);
    workSetStatus(work, WORK_STATUS_IDLE);
}

void exportPanelPrint(DocumentView* view) {
    if (!view || !view->work) return;
    VexoWork* work = view->work;
    workCommitAndRefresh(work);
    becomeBusy(work, TEXT_BUSY_PRINTING);
    char reason[sizeof(OvFileReplaceResult::reason)];
    int32_t outcome = printViewPrintWork(work, reason, sizeof reason);
    workSetStatus(work, WORK_STATUS_IDLE);
    if (outcome == OV_PRINT_FAILED) presentFailure(reason);
}

/*
 * G is fitted into the space with 10 points of room on the tighter axis and centred on the
 * other; everything outside G is covered with the panel's background, so that nothing
 * beyond the page shows. A space of 10 points or less has no room for a page.
 */
void exportPanelDrawPreview(DocumentView* view, Painter* painter, double width, double height,
                            void (*flush)(void* flushData), void* flushData) {
    if (!painter) return;
    const OvColor white{1, 1, 1, 1};
    const double W = width, H = height;
    painterBeginDrawing(painter, OvRect{{0, 0}, {W, H}});
    if (!view || !view->work || !view->work->document) {
        painterEndDrawing(painter);
        return;
    }
    VexoWork* work = view->work;
    Document* document = work->document;
    auto quad = [painter](OvRect r) {
        painterDrawQuad(painter, r.pos.x, r.pos.x + r.size.width, r.pos.y, r.pos.y + r.size.height);
    };
    if (!(W > kPreviewRoom) || !(H > kPreviewRoom)) {
        OvRect all{{0, 0}, {W, H}};
        passCounterNext();
        painterBeginPage(painter, &white, all);
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, kPanelBackground);
        quad(all);
    } else {
        ExportOptions o;
        exportPanelGetOptions(&o, prefsGetExportFormat(), documentGetExportSettings(document));
        CellRect extent;
        workGetEditBounds(&extent, work);
        ExportRects r = computeRects(document, o, extent);
        r.page = atLeastOneCell(r.page, document);
        const OvRect& G = r.page;
        double p = painterGetPixelScale(painter);
        double vw, vh, s;
        if (G.size.width / G.size.height > (W - kPreviewRoom) / (H - kPreviewRoom)) {
            vw = G.size.width * W / (W - kPreviewRoom);
            vh = vw * H / W;
            s = W / G.size.width;
        } else {
            vh = G.size.height * H / (H - kPreviewRoom);
            vw = vh * W / H;
            s = H / G.size.height;
        }
        painterSetScale(painter, p * s);
        // The cell geometry is taken at every redraw: the grid settings may have changed
        // since the panel last refreshed its painter.
        painterApplyDocumentSettings(painter, documentGetGridSettings(document),
                                     documentGetExportSettings(document));
        OvRect V{{G.pos.x - (vw - G.size.width) / 2, G.pos.y - (vh - G.size.height) / 2}, {vw, vh}};
        passCounterNext();
        painterBeginPage(painter, &white, V);
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        painterSetFillColor(painter, kPanelBackground);
        quad(V);
        painterSetFillColor(painter, PAINTER_COLOR_WHITE);
        quad(G);
        drawPageContent(painter, work, o, r, 0.3, 0.5);
        painterSetFillColor(painter, kPanelBackground);
        painterSetStrokeColor(painter, PAINTER_COLOR_NONE);
        const double d = kCoverReach;
        const double left = G.pos.x, right = G.pos.x + G.size.width;
        const double bottom = G.pos.y, top = G.pos.y + G.size.height;
        painterDrawQuad(painter, left - d, right + d, bottom - d, bottom); // below
        painterDrawQuad(painter, left - d, left, bottom, top);             // left
        painterDrawQuad(painter, left - d, right + d, top, top + d);       // above
        painterDrawQuad(painter, right, right + d, bottom, top);           // right
    }
    painterEndPage(painter);
    if (flush) flush(flushData);
    painterEndDrawing(painter);
}

/*
 * Memory that runs out leaves the preview as it was: the export itself reports it.
 */
OvBuffer* exportPanelTextPreview(DocumentView* view, Painter* textPainter) {
    if (!view || !view->work || !view->work->document || !textPainter) return nullptr;
    try {
        return drawExportPage(textPainter, view->work, prefsGetExportFormat());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
