// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/about_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

AboutPanel* aboutPanelCreate() {
    auto* panel = static_cast<AboutPanel*>(std::calloc(1, sizeof(AboutPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space = ovNewSpace(static_cast<double>(m.paletteWidth),
                              static_cast<double>(m.stripHeight + m.row10Width));
    return panel;
}

void aboutPanelDestroy(AboutPanel* panel) {
    panelRecordDestroy(panel);
}

void aboutPanelUpdateTexts(AboutPanel*) {}

void aboutPanelRelayout(AboutPanel*) {}
