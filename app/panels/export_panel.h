// TEMPORARY until the export and print panel is built: a record with an empty space of the panel's
// size, so that the palette window creates, places, refreshes and destroys it as it will the real
// one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct ExportPanel {
    OvSpace* space;     // paletteWidth x stripHeight, empty
    DocumentView* view; // null when none
};

ExportPanel* exportPanelCreate();
void exportPanelDestroy(ExportPanel* panel); // panelRecordDestroy
void exportPanelSetDocumentView(ExportPanel* panel, DocumentView* view);
void exportPanelUpdateTexts(ExportPanel* panel);
void exportPanelUpdateImages(ExportPanel* panel);
void exportPanelUpdate(ExportPanel* panel);
