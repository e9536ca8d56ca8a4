/*
 * Adapts the application's functions to two tables of function pointers, through which the editor
 * and the symbol renderer reach windows, works, the palette and painters. The small wrappers
 * mostly cover calls made without an App or a work list; the remaining slots point straight at the
 * functions that do the work. Pre-start-up installs both tables before the App, the works and the
 * shared painters exist, so the shell's accessors look up the global record at each call.
 */
#include "app/app_shell_hooks.h"

#include "app/app.h"
#include "app/app_shell.h"
#include "app/document_view_window.h"
#include "app/icon_compose.h"
#include "app/panels/palette_window.h"
#include "app/print_view.h"
#include "app/work_list.h"
#include "document/symbol_image.h"
#include "editor/shell_hooks.h"

namespace {

DocumentView* activeView(App* app) {
    return appGetActiveView(app);
}

void setActiveView(App* app, DocumentView* view) {
    if (app) appSetActiveView(app, view);
}

DocumentViewWindow* openWindow(App* app, DocumentView* view, const char* name) {
    return app ? appOpenDocumentWindow(app, view, name) : nullptr;
}

// Without an App to close it, the window is destroyed directly, so a close request still disposes
// of it.
void closeWindow(App* app, DocumentViewWindow* window) {
    if (app)
        appCloseDocumentWindow(app, window);
    else
        documentViewWindowDestroy(window);
}

VexoWork* previousWork(WorkList* list, VexoWork* work) {
    return list ? workListPreviousWork(list, work) : nullptr;
}

// Fixes the frame kind, so the symbol renderer passes just a size index.
OvFloatImage* emptySymbolImage(uint32_t sizeIndex) {
    return appGetButtonFrame(APP_FRAME_EMPTY_SYM, sizeIndex);
}

} // namespace

/*
 * The application record, its document windows, the list of works, the palette, printing
 * and the interface pictures each fill their slots as they are built; an empty slot leaves
 * the editor's default answer in place.
 */
void appInstallShellHooks() {
    // Static storage keeps the table valid after this function returns. Designated initializers
    // must follow the order in which ShellHooks declares its members.
    static const ShellHooks hooks = {
        .getActiveView = activeView,
        .setActiveView = setActiveView,
        .openDocumentWindow = openWindow,
        .closeDocumentWindow = closeWindow,
        .setDocumentWindowModified = documentViewWindowSetModified,
        .showDocumentWindow = documentViewWindowShow,
        .previousWork = previousWork,
        .showTip = paletteWindowShowTip,
        .showTipTimed = paletteWindowShowTipTimed,
        .getImageableSize = printGetImageableSize,
        .composeSymbolButton = iconComposeSymbolButton,
        .composeSymbolButtonSelected = iconComposeSymbolButtonSelected,
        .getApp = appShellGetApp,
        .addUntitledWork = appShellAddUntitledWork,
        .findWorkByPath = appShellFindWorkByPath,
        .closeWork = appShellCloseWork,
        .getDocumentWindowRect = [](DocumentViewWindow* w) { return documentViewWindowGetRect(w); },
        .setDocumentWindowRect = documentViewWindowSetRect,
        .getDocumentWindowCanvasSize =
            [](DocumentViewWindow* w) { return documentViewWindowGetCanvasSize(w); },
        .getDocumentWindowResolutionFactor =
            [](DocumentViewWindow* w) { return documentViewWindowGetResolutionFactor(w); },
        .leavePalettePanel = paletteWindowLeavePanel,
        .getApplicationStatus = appShellGetStatus,
    };
    editorInstallShellHooks(&hooks);
    // Answers change with the run: oversampling is 1 while the engine preference is 1, otherwise
    // 4, and batchPainters offers up to 1 + 7 = 8 painters under Vulkan but one under OpenGL.
    static const SymbolImageHooks symbolHooks = {
        .sharedPainter = appShellGetRenderPainter,
        .oversampling = appShellSymbolOversampling,
        .emptySymbolImage = emptySymbolImage,
        .batchPainters = appShellBatchPainters,
    };
    symbolImageInstallHooks(&symbolHooks);
}
