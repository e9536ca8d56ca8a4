// TEMPORARY until the symbol editor panel with its live preview is built: a record with an empty
// space of the panel's size, so that the palette window creates, places, refreshes and destroys it
// as it will the real one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct SymbolEditorPanel {
    OvSpace* space;     // paletteWidth x stripHeight, empty
    DocumentView* view; // null when none
};

SymbolEditorPanel* symbolEditorPanelCreate();
void symbolEditorPanelDestroy(SymbolEditorPanel* panel); // panelRecordDestroy
void symbolEditorPanelSetDocumentView(SymbolEditorPanel* panel, DocumentView* view);
void symbolEditorPanelUpdateTexts(SymbolEditorPanel* panel);
void symbolEditorPanelLayout(SymbolEditorPanel* panel);
void symbolEditorPanelUpdate(SymbolEditorPanel* panel);
