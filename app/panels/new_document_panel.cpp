// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/new_document_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

NewDocumentPanel* newDocumentPanelCreate() {
    auto* panel = static_cast<NewDocumentPanel*>(std::calloc(1, sizeof(NewDocumentPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    return panel;
}

void newDocumentPanelDestroy(NewDocumentPanel* panel) {
    panelRecordDestroy(panel);
}

void newDocumentPanelUpdateTexts(NewDocumentPanel*) {}
