/*
 * Fills a small space with one text button and wires its press to the untitled-document command.
 * Creation and later re-placement take their numbers from the same metrics and the same centring
 * helper, so a change of interface size puts the button where a fresh start would.
 */
#include "app/panels/new_document_panel.h"

#include <cmath>
#include <cstdlib>

#include "app/app_commands.h"
#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/space.h"

namespace {

constexpr double BUTTON_WIDTH = 200;
constexpr double BUTTON_Y = 10;

/*
 * The press calls the command itself; the controller is never read.
 */
void onNewDocument(OvReaction) {
    appNewDocument();
}

// The half width is rounded down before half the button is taken off, so the origin falls on a
// whole number: a palette 501 wide gives 250 - 100 = 150.
double buttonX(const InterfaceMetrics& m) {
    return std::floor(static_cast<double>(m.paletteWidth) / 2) - BUTTON_WIDTH / 2;
}

} // namespace

NewDocumentPanel* newDocumentPanelCreate() {
    auto* panel = static_cast<NewDocumentPanel*>(ovCallocOrFail(1, sizeof(NewDocumentPanel)));
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    panel->newDocumentButton = ovNewTextPushButton("", BUTTON_WIDTH);
    ovAddSpaceChild(panel->space, &panel->newDocumentButton->head, buttonX(m), BUTTON_Y);
    ovAddUIReaction(&panel->newDocumentButton->head, OV_UI_PRESSED, onNewDocument, panel);
    // The button was made with an empty label; its text comes from the function that also serves a
    // language change.
    newDocumentPanelUpdateTexts(panel);
    return panel;
}

void newDocumentPanelDestroy(NewDocumentPanel* panel) {
    panelRecordDestroy(panel);
}

void newDocumentPanelUpdateTexts(NewDocumentPanel* panel) {
    ovSetButtonText(panel->newDocumentButton, l10nGetText(TEXT_UNTITLED));
}

/*
 * Only the origin of the button moves: its size is the one it was made with.
 */
void newDocumentPanelPlace(NewDocumentPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    ovSetUIElementRect(
        &panel->space->head,
        {{0, 0}, {static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight)}});
    Ov_UIElement* button = &panel->newDocumentButton->head;
    OvRect rect = ovGetUIElementRect(button);
    ovSetUIElementRect(button, {{buttonX(m), BUTTON_Y}, rect.size});
}
