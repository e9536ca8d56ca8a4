/*
 * Shows one line of text for the operation in progress, in a strip as wide as the palette. The
 * text is not stored here: busyPanelUpdate fetches it from the status in force each time, so it
 * has to be called whenever that status changes. Creation and busyPanelPlace share the same
 * position formula, so a change of interface size puts the label where a new panel would have it.
 */
#include "app/panels/busy_panel.h"

#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/panels/panel_support.h"
#include "editor/document_view.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/label.h"
#include "toolkit/space.h"

namespace {

constexpr double LABEL_WIDTH = 400;
constexpr double LABEL_Y = 8;

double labelX(const InterfaceMetrics& m) {
    // For a palette 598 wide this is 299 - 200 = 99. The floor keeps the position whole for an odd
    // width.
    return std::floor(static_cast<double>(m.paletteWidth) / 2) - LABEL_WIDTH / 2;
}

/*
 * At start-up the application is busy before any view is active ("Initializing ..."):
 * without a view the status in force is the application's own.
 */
WorkStatus* statusInForce() {
    DocumentView* view = appGetActiveView();
    return view ? documentViewGetModeObject(view) : appShellGetStatus();
}

} // namespace

BusyPanel* busyPanelCreate() {
    auto* panel = static_cast<BusyPanel*>(ovCallocOrFail(1, sizeof(BusyPanel)));
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    panel->busyLabel = ovNewLabel("", LABEL_WIDTH);
    ovSetLabelTextAlignment(panel->busyLabel, 1);
    ovSetLabelSelectable(panel->busyLabel, false);
    // Once added, the label is a child of the panel's space.
    ovAddSpaceChild(panel->space, &panel->busyLabel->head, labelX(m), LABEL_Y);
    return panel;
}

void busyPanelDestroy(BusyPanel* panel) {
    panelRecordDestroy(panel);
}

void busyPanelUpdate(BusyPanel* panel) {
    WorkStatus* status = statusInForce();
    // Without a status the label keeps its last text and visibility.
    if (!status) return;
    OvString* text = workStatusGetText(status);
    if (text) {
        ovSetLabelText(panel->busyLabel, ovGetStringUTF8Pointer(text));
        ovSetLabelVisible(panel->busyLabel, true);
    } else {
        ovSetLabelVisible(panel->busyLabel, false);
    }
}

void busyPanelPlace(BusyPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    ovSetUIElementRect(
        &panel->space->head,
        {{0, 0}, {static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight)}});
    Ov_UIElement* label = &panel->busyLabel->head;
    // Only the position is recomputed; the label's size is kept.
    OvRect rect = ovGetUIElementRect(label);
    ovSetUIElementRect(label, {{labelX(m), LABEL_Y}, rect.size});
}
