// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/preferences_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

PreferencesPanel* preferencesPanelCreate() {
    auto* panel = static_cast<PreferencesPanel*>(std::calloc(1, sizeof(PreferencesPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    return panel;
}

void preferencesPanelDestroy(PreferencesPanel* panel) {
    panelRecordDestroy(panel);
}

void preferencesPanelUpdateTexts(PreferencesPanel*) {}

void preferencesPanelLayout(PreferencesPanel*) {}
