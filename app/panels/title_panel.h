// The palette's title strip: a bold centred title that follows the palette's mode and a
// close button that returns the active view to the tools. The palette keeps it up to date
// but places it in no mode.
#pragma once

struct OvButton;
struct OvLabel;
struct OvReaction;
struct OvSpace;
struct OvString;

// A plain allocation owned by the palette window; the space comes first.
struct TitlePanel {
    OvSpace* space;        // paletteWidth x stripHeight, alternate background
    OvString* title;       // owned; the current title
    OvLabel* label;        // 200 wide, bold, centred, not selectable
    OvButton* closeButton; // tool icon 6
};

TitlePanel* titlePanelCreate();
void titlePanelDestroy(TitlePanel* panel);
// A non-null text replaces the stored title; the label shows the stored one.
void titlePanelSetTitle(TitlePanel* panel, const char* text);
const char* titlePanelGetTitle(const TitlePanel* panel);
void titlePanelUpdateImages(TitlePanel* panel);
// With an active view, its mode becomes the tools.
void titlePanelOnClose(OvReaction reaction);
