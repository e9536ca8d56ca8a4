// The floating palette window: one panel arrangement at a time for the document view it is
// attached to. Until the palette with its panels is built, a least form stands in
// (palette_window_standin.cpp): it keeps the attached view and has no window.
#pragma once

struct App;
struct DocumentView;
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
