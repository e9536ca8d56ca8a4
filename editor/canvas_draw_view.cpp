// Drawing a document view: what the canvas drawing reads of the view, its work and its
// window, gathered into one view state.
#include <cmath>

#include "editor/canvas_draw.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/work.h"
#include "editor/work_edit.h"

/*
 * Everything canvas drawing reads of a view, gathered once for each drawing; a view without
 * a window draws at resolution factor 1.
 */
void canvasViewStateOf(CanvasViewState* out, DocumentView* view) {
    VexoWork* work = view->work;
    out->document = work->document;
    out->documentEdit = work->edit;
    out->floatingEdit = workHasSelection(work) ? work->floating : nullptr;
    out->toolStatus = view->toolStatus;
    out->center = view->center;
    out->zoom = view->zoom;
    out->resolutionFactor = documentViewGetResolutionFactor(view);
    out->pointer = view->pointer;
    out->pointerInside = (view->flags & DOCUMENT_VIEW_POINTER_INSIDE) != 0;
    out->textInputActive = documentViewIsTextInputActive(view);
    out->textCursor = view->cursor;
    out->pointerMark = documentViewGetPointerMark(view);
    out->hoveredElement = view->hovered;
    out->dragStart = view->start;
    out->dragEnd = view->end;
    workGetEditBounds(&out->editBounds, work);
    workGetPageSize(work, &out->pageSize.width, &out->pageSize.height);
}

void canvasDraw(DocumentView* view, Painter* painter, double width, double height) {
    CanvasViewState state;
    canvasViewStateOf(&state, view);
    canvasDrawState(&state, painter, width, height);
}

bool canvasShowsSymbol(DocumentView* view, double width, double height, int32_t slot) {
    CanvasViewState state;
    canvasViewStateOf(&state, view);
    return canvasStateShowsSymbol(&state, width, height, slot);
}
