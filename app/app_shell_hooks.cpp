#include "app/app_shell_hooks.h"

#include "editor/shell_hooks.h"

/*
 * The application record, its document windows, the list of works, the palette, printing
 * and the interface pictures each fill their slots as they are built; an empty slot leaves
 * the editor's default answer in place.
 */
void appInstallShellHooks() {
    static const ShellHooks hooks = {
        .getActiveView = nullptr,               // the application record
        .setActiveView = nullptr,               // the application record
        .openDocumentWindow = nullptr,          // the application record's window cascade
        .closeDocumentWindow = nullptr,         // the application record
        .setDocumentWindowModified = nullptr,   // the document view window
        .showDocumentWindow = nullptr,          // the document view window
        .previousWork = nullptr,                // the list of open works
        .showTip = nullptr,                     // the palette window
        .showTipTimed = nullptr,                // the palette window
        .getImageableSize = nullptr,            // printing
        .composeSymbolButton = nullptr,         // the interface pictures
        .composeSymbolButtonSelected = nullptr, // the interface pictures
        .getApp = nullptr,                      // the application shell
        .getAppStatus = nullptr,                // the application shell
        .addUntitledWork = nullptr,             // the list of open works
        .findWorkByPath = nullptr,              // the list of open works
        .closeWork = nullptr,                   // the application shell
        .getDocumentWindowRect = nullptr,       // the document view window
        .setDocumentWindowRect = nullptr,       // the document view window
        .getDocumentWindowCanvasSize = nullptr, // the document view window
        .getDocumentWindowResolutionFactor = nullptr, // the document view window
        .leavePalettePanel = nullptr,           // the palette window
    };
    editorInstallShellHooks(&hooks);
}
