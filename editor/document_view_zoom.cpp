// Zoom, centre and scrolling of a document view: the fixed zoom steps, the point that keeps
// its place on the screen while zooming, centring the document, and the scroll-wheel and
// magnify gestures with the scroll preferences.
#include <cmath>
#include <iterator>

#include "document/cell_rect.h"
#include "editor/document_view_input.h"
#include "editor/document_view_input_internal.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"

namespace {

constexpr double zoomSteps[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4, 8};

void announceCenter(DocumentView* view) {
    ovPublish(view, documentViewTopic(), DOCUMENT_VIEW_MESSAGE_CENTER, nullptr);
}

/*
 * With a := old / new, the fixed point P moves on the screen by (P - centre) times the
 * change of zoom; putting the centre at P + a (centre - P) takes that back. keepFixedPoint
 * false zooms about the centre.
 */
void zoomTo(DocumentView* view, double zoom, bool keepFixedPoint) {
    if (std::isnan(zoom)) return;
    zoom = std::fmin(std::fmax(zoom, DOCUMENT_VIEW_ZOOM_MIN), DOCUMENT_VIEW_ZOOM_MAX);
    if (view->zoom / zoom == 1) return;
    const OvPos* fixed = nullptr;
    if (keepFixedPoint) {
        if (documentViewIsTextInputActive(view))
            fixed = &view->cursor;
        else if (documentViewIsPointerInside(view))
            fixed = &view->pointer;
    }
    if (fixed) {
        double a = view->zoom / zoom;
        view->center = OvPos{fixed->x + a * (view->center.x - fixed->x),
                             fixed->y + a * (view->center.y - fixed->y)};
    }
    view->zoom = zoom;
    announceCenter(view);
}

} // namespace

double documentViewGetZoom(const DocumentView* view) {
    return view->zoom;
}

void documentViewSetZoom(DocumentView* view, double zoom) {
    zoomTo(view, zoom, true);
}

void documentViewZoomIn(DocumentView* view) {
    for (double step : zoomSteps) {
        if (step > view->zoom) {
            documentViewSetZoom(view, step);
            return;
        }
    }
}

void documentViewZoomOut(DocumentView* view) {
    for (int i = int(std::size(zoomSteps)) - 1; i >= 0; i--) {
        if (zoomSteps[i] < view->zoom) {
            documentViewSetZoom(view, zoomSteps[i]);
            return;
        }
    }
}

OvPos documentViewGetCenter(const DocumentView* view) {
    return view->center;
}

void documentViewSetCenter(DocumentView* view, double x, double y) {
    if (view->center.x == x && view->center.y == y) return;
    view->center = OvPos{x, y};
    announceCenter(view);
}

OvPos documentViewGetCenterInGridUnits(const DocumentView* view) {
    OvSize cell = canvasCellSize(view);
    return OvPos{view->center.x * cell.width, view->center.y * cell.height};
}

void documentViewScrollBy(DocumentView* view, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    view->center.x -= dx;
    view->center.y -= dy;
}

/*
 * The zoom back to 1 keeps the new centre: zooming about the pointer would move the view
 * off the document that was just centred.
 */
void documentViewUpdateExtent(DocumentView* view) {
    CellRect bounds;
    workGetEditBounds(&bounds, view->work);
    OvPos center{0, 0};
    if (!cellRectIsEmpty(bounds))
        center = OvPos{double(bounds.x) + double(bounds.width - 1) / 2,
                       double(bounds.y) + double(bounds.height - 1) / 2};
    documentViewSetCenter(view, center.x, center.y);
    zoomTo(view, 1, false);
}

/*
 * With option the wheel zooms: atan keeps a fast wheel from zooming without bound in one
 * event. Otherwise it pans; x moves by cell widths but y by the constant 9, so that a
 * Portrait or Landscape raster scrolls at the speed of a Square one vertically. A pinch
 * (the matrix's scale) zooms in both cases.
 */
void documentViewApplyTransformation(DocumentView* view, const double transformation[9]) {
    if (!canvasEditingAllowed(view)) return;
    double magnification = std::hypot(transformation[0], transformation[1]);
    double tx = transformation[6];
    double ty = transformation[7];
    if (!std::isfinite(magnification) || !std::isfinite(tx) || !std::isfinite(ty)) return;
    double speed = prefsGetScrollSpeed();
    if (canvasModifierHeld(CANVAS_OPTION)) {
        double f = std::atan(speed * ty * 0.1) / 1.6 + 1;
        double factor = prefsGetFlipScrollZoom() ? magnification / f : magnification * f;
        if (factor != 1) documentViewSetZoom(view, view->zoom * factor);
    } else {
        OvSize cell = canvasCellSize(view);
        double k = documentViewGetResolutionFactor(view) * speed * 0.1 / view->zoom;
        double dx = cell.width * tx * k;
        double dy = -9 * ty * k;
        if (prefsGetFlipScrollNavigation()) {
            dx = -dx;
            dy = -dy;
        }
        documentViewScrollBy(view, dx, dy);
        if (magnification != 1) documentViewSetZoom(view, view->zoom * magnification);
    }
    OvPos cell = documentViewGetPointerCell(view);
    workSetPasteAnchor(view->work, cell.x, cell.y);
}
