// Life of a document view and the calls its work makes on it. The view's window is opened
// and closed by the application object; without one the window pass-throughs do nothing.
#include "editor/document_view.h"

#include <cstdlib>
#include <new>

#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/document.h"
#include "editor/shell_hooks.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/mouse_hiding.h"

/*
 * Hovered and pressed start as the same empty marker (two references), so that a release
 * before any move finds a valid element in both. Memory that runs out on the way takes the
 * view down again (its window too) before the failure goes on to the opener.
 */
DocumentView* documentViewCreate(VexoWork* work, App* application) {
    OV_ASSERT(work && "a view shows a work");
    auto* view = static_cast<DocumentView*>(ovMallocOrFail(sizeof(DocumentView)));
    view->work = work;
    view->toolStatus = nullptr;
    view->mode = nullptr;
    view->center = OvPos{0, 0};
    view->pointer = OvPos{0, 0};
    view->delta = OvPos{0, 0};
    view->cursor = OvPos{0, 0};
    view->pointerBox = OvRect{OvPos{0, 0}, OvSize{1, 1}};
    view->hovered = nullptr;
    view->pressed = nullptr;
    view->start = OvPos{0, 0};
    view->previous = OvPos{0, 0};
    view->rawEnd = OvPos{0, 0};
    view->end = OvPos{0, 0};
    view->zoom = 1;
    view->flags = 0;
    view->window = nullptr;
    try {
        view->toolStatus = toolStatusCreate();
        view->mode = workStatusCreate();
        workStatusSet(view->mode, WORK_STATUS_COLLAPSED);
        Cell empty;
        cellClear(&empty);
        auto* marker = reinterpret_cast<Element*>(cellMarkerCreate(empty, 0, 0));
        view->hovered = marker;
        view->pressed = static_cast<Element*>(ovRetain(marker));
        view->window = shellOpenDocumentWindow(application, view, documentGetName(work->document));
        documentViewShowWindow(view);
    } catch (const std::bad_alloc&) {
        documentViewDestroy(view, application);
        throw;
    }
    return view;
}

/*
 * Messages still queued with the view as sender would reach receivers after the record is
 * gone; they are dropped with it, as are those of its own mode.
 */
void documentViewDestroy(DocumentView* view, App* application) {
    if (!view) return;
    if (view->window) shellCloseDocumentWindow(application, view->window);
    view->window = nullptr;
    ovCancelMessagesOfObject(view);
    workStatusDestroy(view->mode);
    toolStatusDestroy(view->toolStatus);
    ovRelease(view->hovered);
    ovRelease(view->pressed);
    std::free(view);
}

void documentViewCancelDrag(DocumentView* view) {
    view->flags &= ~static_cast<uint32_t>(DOCUMENT_VIEW_BUTTON_DOWN);
    ovHideMouseUntilMovement(false);
}

void documentViewSetModified(DocumentView* view, bool modified) {
    if (view->window) shellSetDocumentWindowModified(view->window, modified);
}

void documentViewShowWindow(DocumentView* view) {
    if (view->window) shellShowDocumentWindow(view->window);
}

OvRect documentViewGetWindowRect(const DocumentView* view) {
    if (!view->window) return OvRect{OvPos{0, 0}, OvSize{0, 0}};
    return shellGetDocumentWindowRect(view->window);
}

void documentViewSetWindowRect(DocumentView* view, OvRect rect) {
    if (view->window) shellSetDocumentWindowRect(view->window, rect);
}

/*
 * A scale the window cannot give (no screen yet) counts as 1, so that the hit radius and
 * the scroll steps stay numbers.
 */
double documentViewGetResolutionFactor(const DocumentView* view) {
    if (!view->window) return 1;
    double factor = shellGetDocumentWindowResolutionFactor(view->window);
    return factor > 0 && factor < 1e3 ? factor : 1;
}

void documentViewSetToolStatus(DocumentView* view, const ToolStatus* status) {
    toolStatusCopy(view->toolStatus, status);
}

void documentViewSelectTool(DocumentView* view, int32_t tool) {
    toolStatusSetTool(view->toolStatus, tool);
    prefsSetCurrentTool(uint32_t(tool));
}

/*
 * Without an application shell the application counts as ready: the work and the view
 * decide, as in a program that only edits.
 */
WorkStatus* documentViewGetModeObject(const DocumentView* view) {
    return workStatusInForce(shellGetApplicationStatus(), view->work->status, view->mode);
}

void documentViewSetMode(DocumentView* view, int32_t mode) {
    workStatusSet(view->mode, mode);
}
