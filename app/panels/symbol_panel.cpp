/*
 * Offers a document's symbols as a grid of buttons; pressing one makes it the view's quick symbol
 * and selects the draw tool. Two subscriptions keep the grid current: a new quick symbol only
 * moves the mark, while a changed symbol slot lays the grid out and sets the images again. A
 * button's index in the array is its slot number, and that is how reactions find the symbol they
 * concern.
 */
#include "app/panels/symbol_panel.h"

#include <cstdlib>

#include "app/panels/palette_window.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "document/symbol.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "toolkit/button.h"
#include "toolkit/space.h"

namespace {

// Gives the slot of a button, or -1 for an element that is not one of them, which the reactions
// ignore.
int32_t indexOf(const SymbolPanel* panel, const void* element) {
    for (int32_t i = 0; i < SYMBOL_PANEL_BUTTON_COUNT; ++i)
        if (panel->symbolButtons[i] == element) return i;
    return -1;
}

// Needs an attached view. Each button's state is set, so the former mark goes as the new one
// appears.
void markCurrent(SymbolPanel* panel) {
    uint8_t current = toolStatusGetQuickSymbolId(panel->view->toolStatus);
    for (int32_t i = 0; i < SYMBOL_PANEL_BUTTON_COUNT; ++i)
        ovSetButtonState(panel->symbolButtons[i], i == current);
}

// Needs an attached view, as the images come from its work. Unlike the editor's slots, the buttons
// get their images without a comparison.
void setImages(SymbolPanel* panel) {
    symbolPanelLayout(panel);
    const VexoWork* work = panel->view->work;
    for (int32_t i = 0; i < SYMBOL_PANEL_BUTTON_COUNT; ++i) {
        ovSetButtonImage(panel->symbolButtons[i], workGetSymbolImage(work, i));
        ovSetButtonAlternateImage(panel->symbolButtons[i], workGetSymbolImageSelected(work, i));
    }
}

void onToolStatusChange(OvMessage message) {
    auto* panel = static_cast<SymbolPanel*>(message.receiver);
    if (panel->view) markCurrent(panel);
}

void onSymbolsChange(OvMessage message) {
    symbolPanelUpdate(static_cast<SymbolPanel*>(message.receiver), true);
}

} // namespace

SymbolPanel* symbolPanelCreate() {
    auto* panel = static_cast<SymbolPanel*>(ovCallocOrFail(1, sizeof(SymbolPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    for (OvButton*& button : panel->symbolButtons) {
        button = ovNewImageStateButton(nullptr, nullptr, 10, 10);
        panelAddButtonReactions(button, symbolPanelOnPressed, symbolPanelOnHover, symbolPanelOnExit,
                                panel);
    }
    return panel;
}

/*
 * The buttons enter the space through the layout; one that never did is deleted here.
 */
void symbolPanelDestroy(SymbolPanel* panel) {
    if (!panel) return;
    ovUnsubscribeReceiver(panel);
    // The parent is asked before the space is deleted, since the buttons placed in it go with it.
    for (OvButton* button : panel->symbolButtons)
        if (!button->head.parent) ovDelete(button);
    ovDelete(panel->space);
    std::free(panel);
}

void symbolPanelLayout(SymbolPanel* panel) {
    panelLayoutButtonGrid(panel->space, panel->symbolButtons, 10, 5, OV_SPACE_VERTICAL_REVERSED);
}

void symbolPanelSetDocumentView(SymbolPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    // Ends the subscriptions to the former view first, so its messages no longer reach the panel.
    ovUnsubscribeReceiver(panel);
    if (view) {
        ovSubscribe(view->toolStatus, toolStatusTopic(), TOOL_STATUS_MESSAGE_QUICK_SYMBOL, panel,
                    onToolStatusChange);
        ovSubscribe(view->work->document, documentTopic(), DOCUMENT_MESSAGE_SYMBOL_SLOT, panel,
                    onSymbolsChange);
    }
    symbolPanelUpdate(panel, true);
}

// Without relayout only the mark is refreshed, which is enough when no image has changed.
void symbolPanelUpdate(SymbolPanel* panel, bool relayout) {
    if (!panel->view) return;
    if (relayout) setImages(panel);
    markCurrent(panel);
}

void symbolPanelUpdateImages(SymbolPanel* panel) {
    if (panel->view) setImages(panel);
}

void symbolPanelOnPressed(OvReaction reaction) {
    auto* panel = static_cast<SymbolPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    if (i < 0) return;
    if (!panel->view) {
        // With no view there is no current symbol, so the pressed button is set back to off.
        ovSetButtonState(panel->symbolButtons[i], false);
        return;
    }
    toolStatusSetQuickSymbolId(panel->view->toolStatus, static_cast<uint8_t>(i));
    toolStatusSetTool(panel->view->toolStatus, TOOL_DRAW);
    // Marked here as well, so the states are right even if the pressed symbol was already the
    // current one and no message follows.
    markCurrent(panel);
}

void symbolPanelOnHover(OvReaction reaction) {
    auto* panel = static_cast<SymbolPanel*>(reaction.controller);
    int32_t i = indexOf(panel, reaction.uiElement);
    if (i < 0 || !panel->view || !panelTipsOn()) return;
    Symbol* symbol = documentGetSymbol(panel->view->work->document, i);
    // An empty slot gives an empty tip text, not a null one.
    paletteWindowShowTip(symbol ? symbolGetName(symbol) : "", nullptr);
}

void symbolPanelOnExit(OvReaction) {
    paletteWindowHideTip();
}
