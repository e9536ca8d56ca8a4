#include "app/app_shell_hooks.h"

#include "app/app.h"
#include "app/app_shell.h"
#include "app/icon_compose.h"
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

VexoWork* previousWork(WorkList* list, VexoWork* work) {
    return list ? workListPreviousWork(list, work) : nullptr;
}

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
    static const ShellHooks hooks = {
        .getActiveView = activeView,
        .setActiveView = setActiveView,
        .openDocumentWindow = nullptr,        // the document view window
        .closeDocumentWindow = nullptr,       // the document view window
        .setDocumentWindowModified = nullptr, // the document view window
        .showDocumentWindow = nullptr,        // the document view window
        .previousWork = previousWork,
        .showTip = nullptr,          // the palette window
        .showTipTimed = nullptr,     // the palette window
        .getImageableSize = nullptr, // printing
        .composeSymbolButton = iconComposeSymbolButton,
        .composeSymbolButtonSelected = iconComposeSymbolButtonSelected,
        .getApp = appShellGetApp,
        .addUntitledWork = appShellAddUntitledWork,
        .findWorkByPath = appShellFindWorkByPath,
        .closeWork = appShellCloseWork,
        .getDocumentWindowRect = nullptr,             // the document view window
        .setDocumentWindowRect = nullptr,             // the document view window
        .getDocumentWindowCanvasSize = nullptr,       // the document view window
        .getDocumentWindowResolutionFactor = nullptr, // the document view window
        .leavePalettePanel = nullptr,                 // the palette window
        .getApplicationStatus = appShellGetStatus,
    };
    editorInstallShellHooks(&hooks);
    static const SymbolImageHooks symbolHooks = {
        .sharedPainter = appShellGetRenderPainter,
        .oversampling = appShellSymbolOversampling,
        .emptySymbolImage = emptySymbolImage,
    };
    symbolImageInstallHooks(&symbolHooks);
}
