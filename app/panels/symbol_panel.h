// The symbol panel: the 50 symbol slots of the attached view's document as image buttons in
// the left column of the palette's tools arrangement. A press puts the slot into the current
// quick-symbol slot and selects Draw; the images are the work's rendered symbol images,
// refreshed whenever a slot of the document is replaced.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvReaction;
struct OvSpace;

inline constexpr int32_t SYMBOL_PANEL_BUTTON_COUNT = 50;

// A plain allocation owned by the palette window.
struct SymbolPanel {
    DocumentView* view;                                 // null when none
    OvSpace* space;                                     // row5Width x row10Width after the layout
    OvButton* symbolButtons[SYMBOL_PANEL_BUTTON_COUNT]; // index = symbol slot
};

SymbolPanel* symbolPanelCreate();
void symbolPanelDestroy(SymbolPanel* panel);
// Ten rows of five from the bottom up: slots 0-4 the bottom row.
void symbolPanelLayout(SymbolPanel* panel);
// Subscribes to the view's quick symbol and its document's slots; nothing when already
// attached.
void symbolPanelSetDocumentView(SymbolPanel* panel, DocumentView* view);
// With relayout the layout and every image first; then the current quick symbol marked.
void symbolPanelUpdate(SymbolPanel* panel, bool relayout);
// The layout and the images without marking (after a size or appearance change).
void symbolPanelUpdateImages(SymbolPanel* panel);

void symbolPanelOnPressed(OvReaction reaction);
void symbolPanelOnHover(OvReaction reaction);
void symbolPanelOnExit(OvReaction reaction);
