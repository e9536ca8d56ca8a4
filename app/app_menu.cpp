// The document windows' menu bar.
#include "app/app_menu.h"

#include <cstring>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/panels/palette_window.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/menu_bar.h"
#include "toolkit/ui_element.h"

namespace {

/*
 * The View items run the palette's zoom shortcuts, as their keys do.
 */
void runPaletteShortcut(OvReactionCallback callback) {
    App* app = appShellGetApp();
    if (app && app->palette) callback({ovGetApplication(), OV_UI_KEYBOARD_SHORTCUT, app->palette});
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

int32_t menuTitleText(int32_t menu) {
    switch (menu) {
    case FILE_MENU:
        return TEXT_MENU_FILE;
    case EDIT_MENU:
        return TEXT_MENU_EDIT;
    case VIEW_MENU:
        return TEXT_MENU_VIEW;
    default:
        return TEXT_MENU_HELP;
    }
}

constexpr uint64_t itemCount = sizeof items / sizeof items[0];
constexpr uint64_t labelSize = 160;

// The labels of the last group asked for, with their mnemonics.
char menuLabels[MENU_COUNT][labelSize];
char itemLabels[itemCount][labelSize];

bool isLatinLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

/*
 * Where in text the first letter that is free lies: a word's initial before any other
 * letter; -1 when no letter of it is free.
 */
int64_t freeLetter(const char* text, const bool used[26]) {
    for (int pass = 0; pass < 2; pass++)
        for (int64_t i = 0; text[i]; i++) {
            bool initial = i == 0 || text[i - 1] == ' ';
            if (isLatinLetter(text[i]) && (pass == 1 || initial) && !used[lower(text[i]) - 'a'])
                return i;
        }
    return -1;
}

void copyEscaped(char* out, uint64_t* at, const char* text, int64_t from, int64_t to,
                 int64_t mnemonic) {
    for (int64_t i = from; i < to && *at + 3 < labelSize; i++) {
        if (i == mnemonic || text[i] == '&') out[(*at)++] = '&';
        out[(*at)++] = text[i];
    }
}

/*
 * Where a letter shown after the text goes: before a closing " ...".
 */
int64_t endOfWords(const char* text) {
    int64_t end = int64_t(std::strlen(text));
    if (end < 3 || std::strcmp(text + end - 3, "...") != 0) return end;
    end -= 3;
    while (end > 0 && text[end - 1] == ' ')
        end--;
    return end;
}

/*
 * A label reached from the keyboard, as desktop menus show them: '&' before the letter that
 * opens or chooses it (a literal '&' doubled), a letter no other label of its group has.
 * A text without a free Latin letter (Hindi, Japanese, Chinese) takes one from its English
 * text, or the first free one, and shows it after its words: "編集(&E)", "開く(&O) ...".
 */
void label(char* out, int32_t textId, bool used[26]) {
    const char* text = l10nGetText(textId);
    int64_t length = int64_t(std::strlen(text));
    uint64_t at = 0;
    int64_t mnemonic = freeLetter(text, used);
    if (mnemonic >= 0) {
        copyEscaped(out, &at, text, 0, length, mnemonic);
        used[lower(text[mnemonic]) - 'a'] = true;
        out[at] = 0;
        return;
    }
    const char* english = l10nGetEnglishText(textId);
    int64_t hint = freeLetter(english, used);
    char letter = hint >= 0 ? english[hint] : 0;
    for (char c = 'A'; !letter && c <= 'Z'; c++)
        if (!used[c - 'A']) letter = c;
    int64_t end = endOfWords(text);
    copyEscaped(out, &at, text, 0, end, -1);
    if (letter && at + 5 < labelSize) {
        used[lower(letter) - 'a'] = true;
        out[at++] = '(';
        out[at++] = '&';
        out[at++] = letter >= 'a' ? char(letter - 'a' + 'A') : letter;
        out[at++] = ')';
    }
    copyEscaped(out, &at, text, end, length, -1);
    out[at] = 0;
}

const char* menuTitle(int32_t menu) {
    bool used[26] = {};
    for (int32_t m = 0; m < MENU_COUNT; m++)
        label(menuLabels[m], menuTitleText(m), used);
    return menu >= 0 && menu < MENU_COUNT ? menuLabels[menu] : "";
}

const char* itemTitle(int32_t title) {
    uint64_t index = 0;
    while (index < itemCount && items[index].title != title)
        index++;
    if (index == itemCount) return "";
    bool used[26] = {};
    for (uint64_t i = 0; i < itemCount; i++)
        if (items[i].menu == items[index].menu && items[i].action)
            label(itemLabels[i], items[i].title, used);
    return itemLabels[index];
}

const OvMenuBarTable table = {
    .menuCount = MENU_COUNT,
    .menuTitle = menuTitle,
    .itemTitle = itemTitle,
    .items = items,
    .itemCount = itemCount,
};

} // namespace

const OvMenuBarTable* appMenuBarTable() {
    return &table;
}

void appMenuAttach(OvWindow* window) {
    ovSetWindowMenuBar(window, &table);
}
