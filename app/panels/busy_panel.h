// The busy panel: the text of the operation that runs (opening, saving, exporting,
// printing), shown while the status in force is busy.
#pragma once

struct OvLabel;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct BusyPanel {
    OvSpace* space;     // paletteWidth x stripHeight of the interface size
    OvLabel* busyLabel; // 400 wide, centred on the palette, not selectable
};

BusyPanel* busyPanelCreate();
void busyPanelDestroy(BusyPanel* panel); // panelRecordDestroy
// The text of the status in force for the active view (without one, the application's):
// shown when there is one, the label hidden when there is none.
void busyPanelUpdate(BusyPanel* panel);
// The space and the label for the current interface size, as creation places them.
void busyPanelPlace(BusyPanel* panel);
