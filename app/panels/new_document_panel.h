// The new-document panel, all the palette shows while no document is open: one button that
// makes an untitled document.
#pragma once

struct OvButton;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct NewDocumentPanel {
    OvSpace* space;              // paletteWidth x stripHeight of the interface size
    OvButton* newDocumentButton; // 200 wide, centred, 10 above the bottom
};

NewDocumentPanel* newDocumentPanelCreate();
void newDocumentPanelDestroy(NewDocumentPanel* panel); // panelRecordDestroy
void newDocumentPanelUpdateTexts(NewDocumentPanel* panel);
// The space and the button for the current interface size, as creation places them.
void newDocumentPanelPlace(NewDocumentPanel* panel);
