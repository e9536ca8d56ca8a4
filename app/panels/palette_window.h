// The floating palette window: one panel arrangement at a time for the document view it is
// attached to, and the application-wide zoom and centre keys. Until the palette with its
// panels is built, a least form stands in (palette_window_standin.cpp): it keeps the
// attached view, registers the zoom and centre keys and leaves settings panels, and has no
// window; its tips stay silent.
#pragma once

struct App;
struct DocumentView;
struct OvReaction;
struct OvWindow;

// The view comes first: getFirstWord of the palette is its document view.
struct PaletteWindow {
    DocumentView* view; // the attached view; null when none
    OvWindow* window;   // the palette's window; null while there is none
};

PaletteWindow* paletteWindowCreate(App* app);
void paletteWindowDestroy(PaletteWindow* palette);
void paletteWindowSetDocumentView(PaletteWindow* palette, DocumentView* view);
void paletteWindowUpdate(PaletteWindow* palette);
void paletteWindowApplyAppearance(PaletteWindow* palette);
void paletteWindowUpdateTexts(PaletteWindow* palette);

// The App's palette leaves the settings panel for the tools of its view, whose window comes
// to the front; nothing without a view.
void paletteWindowLeavePanel();

// The tip line of the tool options strip: a title with an optional value.
void paletteWindowShowTip(const char* title, const char* value);
void paletteWindowShowTipTimed(const char* title, const char* value);
void paletteWindowHideTip();

// The application's keyboard shortcuts that the palette owns (controller: the palette):
// Ctrl with = or keypad +, - or keypad -, 0 or keypad 0. Nothing without a view.
void paletteWindowOnZoomIn(OvReaction reaction);
void paletteWindowOnZoomOut(OvReaction reaction);
void paletteWindowOnCenter(OvReaction reaction);
