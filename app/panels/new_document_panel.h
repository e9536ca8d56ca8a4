// TEMPORARY until the new-document panel shown while no document is open is built: a record with an
// empty space of the panel's size, so that the palette window creates, places, refreshes and
// destroys it as it will the real one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct NewDocumentPanel {
    OvSpace* space; // paletteWidth x stripHeight, empty
};

NewDocumentPanel* newDocumentPanelCreate();
void newDocumentPanelDestroy(NewDocumentPanel* panel); // panelRecordDestroy
void newDocumentPanelUpdateTexts(NewDocumentPanel* panel);
