// TEMPORARY: remove when the panel itself is built (its own file replaces this one).
#include "app/panels/symbol_editor_panel.h"

#include <cstdlib>

#include "app/panels/panel_support.h"
#include "foundation/assert.h"
#include "toolkit/space.h"

SymbolEditorPanel* symbolEditorPanelCreate() {
    auto* panel = static_cast<SymbolEditorPanel*>(std::calloc(1, sizeof(SymbolEditorPanel)));
    OV_ASSERT(panel && "out of memory");
    InterfaceMetrics m = panelMetrics();
    panel->space =
        ovNewSpace(static_cast<double>(m.paletteWidth), static_cast<double>(m.stripHeight));
    return panel;
}

void symbolEditorPanelDestroy(SymbolEditorPanel* panel) {
    panelRecordDestroy(panel);
}

void symbolEditorPanelSetDocumentView(SymbolEditorPanel* panel, DocumentView* view) {
    panel->view = view;
}

void symbolEditorPanelUpdateTexts(SymbolEditorPanel*) {}

void symbolEditorPanelLayout(SymbolEditorPanel*) {}

void symbolEditorPanelUpdate(SymbolEditorPanel*) {}
