// A work's window setup in the preferences: written from its views at every save, and read
// back into new views when the document is opened again.
#include <cstdlib>

#include "document/document.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "editor/window_setup.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_window_setup.h"
#include "foundation/list.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/preferences.h"

void workWriteWindowSetup(VexoWork* work) {
    uint64_t count = ovGetListCount(&work->views);
    WindowSetup setup{
        static_cast<ViewSetup*>(ovMallocOrFail((count ? count : 1) * sizeof(ViewSetup))), 0};
    OvOnFailure freeViews{[&] { std::free(setup.views); }};
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it)) {
        auto* view = static_cast<DocumentView*>(ovGetListCurrent(&it));
        setup.views[setup.count++] =
            ViewSetup{view->center, view->zoom, documentViewGetWindowRect(view), view->toolStatus};
    }
    OvString* key = windowSetupNewKey(documentGetName(work->document));
    OvOnFailure dropKey{[&] { ovDelete(key); }};
    OvString* text = windowSetupNewText(&setup);
    OvOnFailure dropText{[&] { ovDelete(text); }};
    ovSetPreferencesString(ovGetStringUTF8Pointer(key), ovGetStringUTF8Pointer(text));
    ovDelete(text);
    ovDelete(key);
    std::free(setup.views);
}

/*
 * Every stored value is bounded before a view takes it; a stored rectangle that cannot be a
 * window leaves the view's window where the cascade put it. A setup that holds no view at
 * all (none stored, "[]", text that does not parse) still gives the document one window.
 */
void workAddSetupViews(VexoWork* work, App* application) {
    OvString* key = windowSetupNewKey(documentGetName(work->document));
    OvString* text = ovGetPreferencesString(ovGetStringUTF8Pointer(key));
    ovDelete(key);
    if (ovGetStringByteSize(text) == 0) {
        ovDelete(text);
        key = windowSetupNewOlderKey(documentGetName(work->document));
        text = ovGetPreferencesString(ovGetStringUTF8Pointer(key));
        ovDelete(key);
    }
    WindowSetup setup;
    windowSetupRead(&setup, ovGetStringUTF8Pointer(text));
    ovDelete(text);
    for (uint64_t i = 0; i < setup.count && i < WINDOW_SETUP_VIEW_LIMIT; i++) {
        const ViewSetup& stored = setup.views[i];
        DocumentView* view = workAddView(work, application);
        OvPos center = viewSetupBoundCenter(stored.center);
        documentViewSetCenter(view, center.x, center.y);
        documentViewSetZoom(view, viewSetupBoundZoom(stored.zoom));
        if (viewSetupIsRectUsable(stored.windowPosition))
            documentViewSetWindowRect(view, stored.windowPosition);
        if (stored.toolStatus) {
            ToolStatus status;
            toolStatusCopy(&status, view->toolStatus);
            toolStatusTakeStored(&status, stored.toolStatus);
            documentViewSetToolStatus(view, &status);
        }
    }
    if (setup.count == 0) workAddView(work, application);
    windowSetupFree(&setup);
}
