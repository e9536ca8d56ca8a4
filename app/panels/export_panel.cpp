// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/export_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

ExportPanel* exportPanelCreate() {
    auto* panel = static_cast<ExportPanel*>(std::calloc(1, sizeof(ExportPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    return panel;
}

void exportPanelDestroy(ExportPanel* panel) {
    panelRecordDestroy(panel);
}

void exportPanelSetDocumentView(ExportPanel* panel, DocumentView* view) {
    panel->view = view;
}

void exportPanelUpdateTexts(ExportPanel*) {}

void exportPanelUpdateImages(ExportPanel*) {}

void exportPanelUpdate(ExportPanel*) {}
