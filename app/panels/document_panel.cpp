/*
 * Builds a strip of command buttons with the document's name, along with the pop-up main menu and
 * its File submenu. Constant tables tie buttons and menu rows to a panel field, a text or icon and
 * a command; creation fills the fields from them, and the reactions search the same tables for the
 * pressed element to find what to run. Undo-list messages from the attached view's work refresh
 * the name and the undo and redo buttons. The panel is the receiver of that subscription, so it
 * must be unsubscribed before it is freed.
 */
#include "app/panels/document_panel.h"

#include <cstdlib>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "editor/document_view.h"
#include "editor/undo_work.h"
#include "editor/work.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/key_stroke.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"

namespace {

using ItemField = OvMenuItem* DocumentPanel::*;
using ButtonField = OvButton* DocumentPanel::*;

constexpr uint32_t COMMAND = OV_KEY_MODIFIER_COMMAND;
constexpr uint32_t COMMAND_SHIFT = OV_KEY_MODIFIER_COMMAND | OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t COMMAND_OPTION = OV_KEY_MODIFIER_COMMAND | OV_KEY_MODIFIER_OPTION;

// A menu row: the field, its text (0: a separator), its key stroke (key code 0: none) and
// its command. Rows stand in the order the menu shows them.
struct ItemRow {
    // A pointer to member, so that one constant table serves to create, relabel and find the items
    // of any panel.
    ItemField field;
    int32_t text;
    uint64_t keyCode;
    uint32_t modifiers;
    void (*command)();
};

constexpr ItemRow fileRows[] = {
    {&DocumentPanel::newItem, TEXT_MENU_NEW, 45, COMMAND, appNewDocument},
    {&DocumentPanel::openItem, TEXT_MENU_OPEN, 31, COMMAND, appOpenDocument},
    {&DocumentPanel::closeItem, TEXT_MENU_CLOSE, 13, COMMAND, appCloseDocument},
    {&DocumentPanel::fileSeparator, 0, 0, 0, nullptr},
    {&DocumentPanel::saveItem, TEXT_MENU_SAVE, 1, COMMAND, appSaveDocument},
    {&DocumentPanel::saveAsItem, TEXT_MENU_SAVE_AS, 1, COMMAND_SHIFT, appSaveDocumentAs},
    {&DocumentPanel::saveAllItem, TEXT_MENU_SAVE_ALL, 1, COMMAND_OPTION, appSaveAll},
};

// The File row (fileItem) stands between the first separator and Export.
constexpr ItemRow mainRowsBefore[] = {
    {&DocumentPanel::additionalViewItem, TEXT_MENU_ADDITIONAL_VIEW, 45, COMMAND_SHIFT,
     appAdditionalView},
    {&DocumentPanel::canvasItem, TEXT_MENU_CANVAS, 34, COMMAND, appShowCanvasPanel},
    {&DocumentPanel::symbolEditorItem, TEXT_MENU_SYMBOL_EDITOR, 32, COMMAND, appShowSymbolEditor},
    {&DocumentPanel::viewSeparator, 0, 0, 0, nullptr},
};
constexpr ItemRow mainRowsAfter[] = {
    {&DocumentPanel::exportItem, TEXT_MENU_EXPORT, 14, COMMAND, appShowExportPanel},
    {&DocumentPanel::printItem, TEXT_MENU_PRINT, 35, COMMAND, appShowPrintPanel},
    {&DocumentPanel::appSeparator, 0, 0, 0, nullptr},
    {&DocumentPanel::preferencesItem, TEXT_MENU_PREFERENCES, 43, COMMAND, appShowPreferences},
    {&DocumentPanel::aboutItem, TEXT_MENU_ABOUT, 0, 0, appShowAbout},
    {&DocumentPanel::quitItem, TEXT_MENU_QUIT, 12, COMMAND, appQuit},
};

// A button: its field, tool icon, tip text and command (the menu button pops the menu up).
struct ButtonRow {
    ButtonField field;
    int32_t icon;
    int32_t tip;
    void (*command)();
};

// The order here does not place the buttons, because documentPanelLayout names them itself. A new
// row also needs a position there, or its button keeps the rectangle it was created with.
constexpr ButtonRow buttonRows[] = {
    {&DocumentPanel::menuButton, 20, TEXT_DOCUMENT, nullptr},
    {&DocumentPanel::exportButton, 19, TEXT_EXPORT_PRINT, appShowExportPanel},
    {&DocumentPanel::canvasButton, 7, TEXT_CANVAS, appShowCanvasPanel},
    {&DocumentPanel::symbolEditorButton, 44, TEXT_SYMBOL_EDITOR, appShowSymbolEditor},
    {&DocumentPanel::preferencesButton, 35, TEXT_PREFERENCES, appShowPreferences},
    {&DocumentPanel::undoButton, 46, TEXT_MENU_UNDO, appUndo},
    {&DocumentPanel::redoButton, 41, TEXT_MENU_REDO, appRedo},
};

/*
 * Appends a menu row with its key stroke shown beside the title; the item copies what it
 * shows, so the stroke is ended here.
 */
void addItem(DocumentPanel* panel, OvMenu* menu, const ItemRow& row) {
    OvMenuItem* item;
    if (!row.text) {
        item = ovNewMenuSeparator();
    } else {
        // Key code 0 gives a null stroke, as for About, and the item is then made without one.
        OvKeyStroke* stroke = row.keyCode ? ovNewKeyStroke(row.keyCode, row.modifiers) : nullptr;
        item = ovNewMenuItem(l10nGetText(row.text), stroke);
        if (stroke) ovDelete(stroke);
        ovAddUIReaction(&item->head, OV_UI_PRESSED, documentPanelOnMenuItem, panel);
    }
    ovAddMenuItem(menu, item, nullptr);
    panel->*row.field = item;
}

// Taking the array by reference deduces its length, so tables of different sizes share this code.
// The result points into the constant table; null means the element is not in this table, which
// lets the caller try the next one.
template <size_t N>
const ItemRow* findRow(const ItemRow (&rows)[N], const DocumentPanel* panel, const void* element) {
    for (const ItemRow& row : rows)
        if (panel->*row.field == element) return &row;
    return nullptr;
}

const ButtonRow* findButton(const DocumentPanel* panel, const void* element) {
    for (const ButtonRow& row : buttonRows)
        if (panel->*row.field == element) return &row;
    return nullptr;
}

void onWorkChange(OvMessage message) {
    documentPanelUpdate(static_cast<DocumentPanel*>(message.receiver));
}

// Separators have text 0 and are skipped. The File item stands in no table, so
// documentPanelUpdateTexts sets its title apart.
template <size_t N> void relabel(DocumentPanel* panel, const ItemRow (&rows)[N]) {
    for (const ItemRow& row : rows)
        if (row.text) ovSetMenuItemText(panel->*row.field, l10nGetText(row.text));
}

} // namespace

DocumentPanel* documentPanelCreate() {
    auto* panel = static_cast<DocumentPanel*>(ovCallocOrFail(1, sizeof(DocumentPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    ovSetSpaceAlternateBackground(panel->space, true);
    panel->nameLabel = ovNewLabel("", 10);
    OvFont* bold = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_SYSTEM);
    ovSetLabelFont(panel->nameLabel, bold);
    ovRelease(bold);
    ovSetLabelTextAlignment(panel->nameLabel, 1);
    ovSetLabelSelectable(panel->nameLabel, false);
    ovSetLabelElides(panel->nameLabel, true); // a long name must not be cut on both sides

    // The File menu is built first because the item that opens it takes the menu as an argument
    // when it is created.
    panel->fileMenu = ovNewMenu();
    for (const ItemRow& row : fileRows)
        addItem(panel, panel->fileMenu, row);
    panel->mainMenu = ovNewMenu();
    for (const ItemRow& row : mainRowsBefore)
        addItem(panel, panel->mainMenu, row);
    panel->fileItem = ovNewMenuItemWithSubmenu(l10nGetText(TEXT_MENU_FILE), panel->fileMenu);
    ovAddMenuItem(panel->mainMenu, panel->fileItem, nullptr);
    for (const ItemRow& row : mainRowsAfter)
        addItem(panel, panel->mainMenu, row);

    for (const ButtonRow& row : buttonRows) {
        OvButton* button = ovNewImagePushButton(appGetToolIcon(row.icon, false), 10, 10);
        panel->*row.field = button;
        ovAddSpaceChild(panel->space, &button->head, 0, 0);
        panelAddButtonReactions(button, documentPanelOnButton, documentPanelOnHover,
                                documentPanelOnExit, panel);
    }
    ovAddSpaceChild(panel->space, &panel->nameLabel->head, 0, 0);
    documentPanelUpdateTexts(panel);
    return panel;
}

void documentPanelDestroy(DocumentPanel* panel) {
    if (!panel) return;
    // Ends the undo-list messages before the panel they name as receiver is freed.
    ovUnsubscribeReceiver(panel);
    ovDelete(panel->mainMenu); // its File item deletes the file menu
    ovDelete(panel->space);
    std::free(panel);
}

// Each table with menu texts needs its own line here; items of a table left out would keep the
// texts they were created with.
void documentPanelUpdateTexts(DocumentPanel* panel) {
    relabel(panel, fileRows);
    relabel(panel, mainRowsBefore);
    relabel(panel, mainRowsAfter);
    ovSetMenuItemText(panel->fileItem, l10nGetText(TEXT_MENU_FILE));
}

void documentPanelLayout(DocumentPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    auto width = static_cast<double>(m.paletteWidth);
    auto margin = static_cast<double>(m.margin);
    auto pitch = static_cast<double>(m.buttonPitch + m.spacing);
    ovSetUIElementRect(&panel->space->head,
                       OvRect{{0, 0}, {width, static_cast<double>(m.stripHeight)}});
    OvButton* left[] = {panel->menuButton, panel->exportButton, panel->canvasButton,
                        panel->symbolEditorButton, panel->preferencesButton};
    // With a margin of 8 and a pitch of 30, for example, the five buttons start at 8, 38, 68, 98
    // and 128.
    for (int32_t k = 0; k < 5; ++k)
        ovSetUIElementRect(&left[k]->head,
                           OvRect{{margin + k * pitch, margin}, {m.buttonWidth, m.buttonHeight}});
    // Undo and redo are measured from the right edge. With a palette width of 400, a button pitch
    // of 28, a margin of 8 and a spacing of 2, undo starts at 400 - 66 = 334 and redo at 400 - 36
    // = 364, the same step of 30 as on the left.
    ovSetUIElementRect(
        &panel->undoButton->head,
        OvRect{{static_cast<double>(m.paletteWidth - (2 * m.buttonPitch + m.margin + m.spacing)),
                margin},
               {m.buttonWidth, m.buttonHeight}});
    ovSetUIElementRect(
        &panel->redoButton->head,
        OvRect{{static_cast<double>(m.paletteWidth - (m.margin + m.buttonPitch)), margin},
               {m.buttonWidth, m.buttonHeight}});
    // Read for the label's height alone, which is kept. The position and width come from the
    // metrics: a label 160 wide in a palette of 400 starts at 120, which centres it.
    OvRect label = ovGetUIElementRect(&panel->nameLabel->head);
    ovSetUIElementRect(
        &panel->nameLabel->head,
        OvRect{{static_cast<double>((m.paletteWidth - m.row5WidthPlusOne) / 2), margin + m.offsetY},
               {static_cast<double>(m.row5WidthPlusOne), label.size.height}});
}

void documentPanelUpdateImages(DocumentPanel* panel) {
    // The existing buttons are moved and given new icons, not replaced, so the fields that
    // findButton compares stay valid.
    documentPanelLayout(panel);
    for (const ButtonRow& row : buttonRows)
        ovSetButtonImage(panel->*row.field, appGetToolIcon(row.icon, false));
}

void documentPanelSetDocumentView(DocumentPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    // Done before the null check below, so that detaching also ends the messages from the former
    // view's work.
    ovUnsubscribeReceiver(panel);
    if (view) ovSubscribe(view->work, workTopic(), WORK_MESSAGE_UNDO_LIST, panel, onWorkChange);
    documentPanelUpdate(panel);
}

// Runs on attaching and on undo-list messages; a change of name that sends no such message shows
// at the next call.
void documentPanelUpdate(DocumentPanel* panel) {
    // Without a view, the name and the enabled states stay as they were last set.
    if (!panel->view) return;
    const VexoWork* work = panel->view->work;
    ovSetLabelText(panel->nameLabel, documentGetName(work->document));
    ovSetButtonEnabled(panel->undoButton, workCanUndo(work));
    ovSetButtonEnabled(panel->redoButton, workCanRedo(work));
}

// The result 0 stands for an element outside the table and tells documentPanelOnHover to show
// nothing, so a tip's text id must not be 0.
int32_t documentPanelButtonTip(const DocumentPanel* panel, const void* button) {
    const ButtonRow* row = findButton(panel, button);
    return row ? row->tip : 0;
}

/*
 * The menu opens below the menu button's lower-left corner, in screen coordinates.
 */
void documentPanelOnButton(OvReaction reaction) {
    auto* panel = static_cast<DocumentPanel*>(reaction.controller);
    const ButtonRow* row = findButton(panel, reaction.uiElement);
    if (!row) return;
    // The menu button is the one row with a null command and goes on to the pop-up below; another
    // row without a command would open the menu too.
    if (row->command) {
        row->command();
        return;
    }
    OvRect rect = ovGetUIElementRectAbsolute(&panel->menuButton->head);
    ovPresentMenu(panel->mainMenu, rect.pos.x, rect.pos.y);
}

void documentPanelOnMenuItem(OvReaction reaction) {
    auto* panel = static_cast<DocumentPanel*>(reaction.controller);
    // Items of both menus share this reaction, so the three tables are searched in turn until one
    // matches. Rows in a further table would do nothing unless it were searched here as well.
    const ItemRow* row = findRow(fileRows, panel, reaction.uiElement);
    if (!row) row = findRow(mainRowsBefore, panel, reaction.uiElement);
    if (!row) row = findRow(mainRowsAfter, panel, reaction.uiElement);
    if (row && row->command) row->command();
}

void documentPanelOnHover(OvReaction reaction) {
    auto* panel = static_cast<DocumentPanel*>(reaction.controller);
    int32_t tip = documentPanelButtonTip(panel, reaction.uiElement);
    // The text is fetched at each hover and not stored, which is why documentPanelUpdateTexts has
    // no tips to refresh.
    if (tip && panelTipsOn()) paletteWindowShowTip(l10nGetText(tip), nullptr);
}

void documentPanelOnExit(OvReaction) {
    paletteWindowHideTip();
}
