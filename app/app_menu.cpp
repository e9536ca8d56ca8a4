// The document windows' menu bar.
#include "app/app_menu.h"

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/panels/palette_window.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/menu_bar.h"
#include "toolkit/ui_element.h"

namespace {

// The View items run the palette's zoom shortcuts, as their keys do.
void runPaletteShortcut(OvReactionCallback callback) {
    App* app = appShellGetApp();
    if (app && app->palette)
        callback({ovGetApplication(), OV_UI_KEYBOARD_SHORTCUT, app->palette});
}
void zoomIn() {
    runPaletteShortcut(paletteWindowOnZoomIn);
}
void zoomOut() {
    runPaletteShortcut(paletteWindowOnZoomOut);
}
void center() {
    runPaletteShortcut(paletteWindowOnCenter);
}

enum Menu : int32_t { FILE_MENU, EDIT_MENU, VIEW_MENU, HELP_MENU, MENU_COUNT };

// The keys are those of the application's shortcuts and of the palette's zoom keys.
const OvMenuBarItem items[] = {
    {FILE_MENU, TEXT_MENU_NEW, "Ctrl+N", appNewDocument},
    {FILE_MENU, TEXT_MENU_OPEN, "Ctrl+O", appOpenDocument},
    {FILE_MENU, TEXT_MENU_ADDITIONAL_VIEW, "Ctrl+Shift+N", appAdditionalView},
    {FILE_MENU, TEXT_MENU_CLOSE, "Ctrl+W", appCloseDocument},
    {FILE_MENU, 0, nullptr, nullptr},
    {FILE_MENU, TEXT_MENU_SAVE, "Ctrl+S", appSaveDocument},
    {FILE_MENU, TEXT_MENU_SAVE_AS, "Ctrl+Shift+S", appSaveDocumentAs},
    {FILE_MENU, TEXT_MENU_SAVE_ALL, "Ctrl+Alt+S", appSaveAll},
    {FILE_MENU, 0, nullptr, nullptr},
    {FILE_MENU, TEXT_MENU_EXPORT, "Ctrl+E", appShowExportPanel},
    {FILE_MENU, TEXT_PAGE_SETUP, nullptr, appShellRunPageLayout},
    {FILE_MENU, TEXT_MENU_PRINT, "Ctrl+P", appShowPrintPanel},
    {FILE_MENU, 0, nullptr, nullptr},
    {FILE_MENU, TEXT_MENU_PREFERENCES, "Ctrl+,", appShowPreferences},
    {FILE_MENU, 0, nullptr, nullptr},
    {FILE_MENU, TEXT_MENU_QUIT, "Ctrl+Q", appQuit},
    {EDIT_MENU, TEXT_MENU_UNDO, "Ctrl+Z", appUndo},
    {EDIT_MENU, TEXT_MENU_REDO, "Ctrl+Shift+Z", appRedo},
    {EDIT_MENU, 0, nullptr, nullptr},
    {EDIT_MENU, TEXT_MENU_CUT, "Ctrl+X", appCut},
    {EDIT_MENU, TEXT_MENU_COPY, "Ctrl+C", appCopy},
    {EDIT_MENU, TEXT_MENU_PASTE, "Ctrl+V", appPaste},
    {EDIT_MENU, TEXT_MENU_DELETE, nullptr, appDeleteSelection},
    {EDIT_MENU, 0, nullptr, nullptr},
    {EDIT_MENU, TEXT_MENU_SELECT_ALL, "Ctrl+A", appSelectAll},
    {EDIT_MENU, TEXT_MENU_DESELECT_ALL, "Ctrl+D", appDeselectAll},
    {EDIT_MENU, 0, nullptr, nullptr},
    {EDIT_MENU, TEXT_MENU_CANVAS, "Ctrl+I", appShowCanvasPanel},
    {EDIT_MENU, TEXT_MENU_SYMBOL_EDITOR, "Ctrl+U", appShowSymbolEditor},
    {VIEW_MENU, TEXT_ZOOM_IN, "Ctrl+=", zoomIn},
    {VIEW_MENU, TEXT_ZOOM_OUT, "Ctrl+-", zoomOut},
    {VIEW_MENU, TEXT_CENTER_DOCUMENT, "Ctrl+0", center},
    {HELP_MENU, TEXT_MENU_ABOUT, nullptr, appShowAbout},
    {HELP_MENU, TEXT_MENU_ONLINE_HELP, nullptr, appOpenHelp},
};

const char* menuTitle(int32_t menu) {
    switch (menu) {
    case FILE_MENU: return l10nGetText(TEXT_MENU_FILE);
    case EDIT_MENU: return l10nGetText(TEXT_MENU_EDIT);
    case VIEW_MENU: return l10nGetText(TEXT_MENU_VIEW);
    default: return l10nGetText(TEXT_MENU_HELP);
    }
}

const OvMenuBarTable table = {
    .menuCount = MENU_COUNT,
    .menuTitle = menuTitle,
    .itemTitle = appMenuItemTitle,
    .items = items,
    .itemCount = sizeof items / sizeof items[0],
};

} // namespace

const char* appMenuItemTitle(int32_t title) {
    return l10nGetText(title);
}

const OvMenuBarTable* appMenuBarTable() {
    return &table;
}

void appMenuAttach(OvWindow* window) {
    ovSetWindowMenuBar(window, &table);
}
