// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/busy_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

BusyPanel* busyPanelCreate() {
    auto* panel = static_cast<BusyPanel*>(std::calloc(1, sizeof(BusyPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    return panel;
}

void busyPanelDestroy(BusyPanel* panel) {
    panelRecordDestroy(panel);
}

void busyPanelUpdate(BusyPanel*) {}
