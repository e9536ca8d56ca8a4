// TEMPORARY until the busy message shown while the application or the work is busy is built: a
// record with an empty space of the panel's size, so that the palette window creates, places,
// refreshes and destroys it as it will the real one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct BusyPanel {
    OvSpace* space; // paletteWidth x stripHeight, empty
};

BusyPanel* busyPanelCreate();
void busyPanelDestroy(BusyPanel* panel); // panelRecordDestroy
void busyPanelUpdate(BusyPanel* panel);
