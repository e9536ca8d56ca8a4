// The colour panel: the 50 document colours as swatch buttons in the right column of the
// palette's tools arrangement. A press puts the colour into the current quick-colour slot of
// the attached view; the swatch of that colour is shown pressed; a hover names the colour
// and, on request, its values.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvReaction;
struct OvSpace;

inline constexpr int32_t COLOR_PANEL_BUTTON_COUNT = 50;

// A plain allocation owned by the palette window.
struct ColorPanel {
    DocumentView* view;                               // null when none
    OvSpace* space;                                   // row5Width x row10Width after the layout
    OvButton* colorButtons[COLOR_PANEL_BUTTON_COUNT]; // index = ColorId
};

ColorPanel* colorPanelCreate();
void colorPanelDestroy(ColorPanel* panel);
// Five columns from left to right, each from the bottom up: colour 0 bottom left.
void colorPanelLayout(ColorPanel* panel);
// The layout, then every swatch's images again (after a size or appearance change).
void colorPanelUpdateImages(ColorPanel* panel);
// Subscribes to the view's quick colour; nothing when already attached.
void colorPanelSetDocumentView(ColorPanel* panel, DocumentView* view);
// The swatch of the current quick colour on, the others off; only while shown.
void colorPanelMarkCurrent(ColorPanel* panel);
// The hover tip's value of a colour: null unless "colorValuesVisible" (temporary memory).
const char* colorPanelValueText(int32_t colorId);

void colorPanelOnPressed(OvReaction reaction);
void colorPanelOnHover(OvReaction reaction);
void colorPanelOnExit(OvReaction reaction);
