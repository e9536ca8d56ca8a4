// TEMPORARY until the preferences panel is built: a record with an empty space of the panel's size,
// so that the palette window creates, places, refreshes and destroys it as it will the real one.
#pragma once

struct DocumentView;
struct OvSpace;

// A plain allocation owned by the palette window; the space comes first.
struct PreferencesPanel {
    OvSpace* space; // paletteWidth x stripHeight, empty
};

PreferencesPanel* preferencesPanelCreate();
void preferencesPanelDestroy(PreferencesPanel* panel); // panelRecordDestroy
void preferencesPanelUpdateTexts(PreferencesPanel* panel);
void preferencesPanelLayout(PreferencesPanel* panel);
