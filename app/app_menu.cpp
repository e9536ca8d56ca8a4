// The document windows' menu bar.
#include "app/app_menu.h"

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/panels/palette_window.h"
#include "foundation/translator.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/menu_bar.h"
#include "toolkit/ui_element.h"

namespace {

// The menu's own titles, after the last interface text id so that the two never meet.
enum MenuText : int32_t {
    MENU_TEXT_EDIT = 1,
    MENU_TEXT_VIEW,
    MENU_TEXT_HELP,
    MENU_TEXT_CUT,
    MENU_TEXT_COPY,
    MENU_TEXT_PASTE,
    MENU_TEXT_DELETE,
    MENU_TEXT_SELECT_ALL,
    MENU_TEXT_DESELECT_ALL,
    MENU_TEXT_COUNT,
};

// Titles of an item: a positive number is an interface text id, a negative one the menu's
// own text of that number.
constexpr int32_t own(MenuText text) {
    return -int32_t(text);
}

struct LanguageTitles {
    const char* code;
    const char* texts[MENU_TEXT_COUNT - 1];
};

// Edit, View, Help, Cut, Copy, Paste, Delete, Select All, Deselect All.
const LanguageTitles titles[] = {
    {"dan", {"Rediger", "Vis", "Hjælp", "Klip", "Kopiér", "Indsæt", "Slet", "Vælg alt",
             "Fravælg alt"}},
    {"deu", {"Bearbeiten", "Darstellung", "Hilfe", "Ausschneiden", "Kopieren", "Einsetzen",
             "Löschen", "Alles auswählen", "Auswahl aufheben"}},
    {"eng", {"Edit", "View", "Help", "Cut", "Copy", "Paste", "Delete", "Select All",
             "Deselect All"}},
    {"fra", {"Édition", "Présentation", "Aide", "Couper", "Copier", "Coller", "Supprimer",
             "Tout sélectionner", "Tout désélectionner"}},
    {"hin", {"संपादन", "दृश्य", "सहायता", "काटें", "कॉपी करें", "पेस्ट करें", "हटाएँ",
             "सभी चुनें", "सभी अचयनित करें"}},
    {"jpn", {"編集", "表示", "ヘルプ", "カット", "コピー", "ペースト", "削除", "すべてを選択",
             "選択を解除"}},
    {"spa", {"Edición", "Visualización", "Ayuda", "Cortar", "Copiar", "Pegar", "Eliminar",
             "Seleccionar todo", "Deseleccionar todo"}},
    {"zho", {"编辑", "显示", "帮助", "剪切", "拷贝", "粘贴", "删除", "全选", "取消全选"}},
};

int32_t menuTextGroup = -1;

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
    {EDIT_MENU, own(MENU_TEXT_CUT), "Ctrl+X", appCut},
    {EDIT_MENU, own(MENU_TEXT_COPY), "Ctrl+C", appCopy},
    {EDIT_MENU, own(MENU_TEXT_PASTE), "Ctrl+V", appPaste},
    {EDIT_MENU, own(MENU_TEXT_DELETE), nullptr, appDeleteSelection},
    {EDIT_MENU, 0, nullptr, nullptr},
    {EDIT_MENU, own(MENU_TEXT_SELECT_ALL), "Ctrl+A", appSelectAll},
    {EDIT_MENU, own(MENU_TEXT_DESELECT_ALL), "Ctrl+D", appDeselectAll},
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
    case EDIT_MENU: return appMenuItemTitle(own(MENU_TEXT_EDIT));
    case VIEW_MENU: return appMenuItemTitle(own(MENU_TEXT_VIEW));
    default: return appMenuItemTitle(own(MENU_TEXT_HELP));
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

/*
 * The menu's texts go into a group of their own; the interface texts registered the eight
 * languages already, so the preference order stays as it is.
 */
void appMenuRegisterTexts() {
    menuTextGroup = ovRegisterTranslatorGroup();
    for (const LanguageTitles& language : titles) {
        ovSetTranslatorInsertLanguage(ovGetLanguageCode(language.code));
        for (int32_t i = 1; i < MENU_TEXT_COUNT; i++)
            ovInsertTranslatorString(uint32_t(i), language.texts[i - 1]);
    }
}

const char* appMenuItemTitle(int32_t title) {
    if (title >= 0) return l10nGetText(title);
    if (menuTextGroup < 0) return "";
    return ovTranslate(menuTextGroup, uint32_t(-title));
}

const OvMenuBarTable* appMenuBarTable() {
    return &table;
}

void appMenuAttach(OvWindow* window) {
    ovSetWindowMenuBar(window, &table);
}
