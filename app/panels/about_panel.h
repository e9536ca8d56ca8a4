// TEMPORARY until the about and help panel: the program's name, version, the support address,
// online help and Done is built: a record with an empty space of the panel's size, so that the
// palette window creates, places, refreshes and destroys it as it will the real one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct AboutPanel {
    OvSpace* space; // paletteWidth x (stripHeight + row10Width), empty
};

AboutPanel* aboutPanelCreate();
void aboutPanelDestroy(AboutPanel* panel); // panelRecordDestroy
void aboutPanelUpdateTexts(AboutPanel* panel);
void aboutPanelRelayout(AboutPanel* panel);
