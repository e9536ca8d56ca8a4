// TEMPORARY until the palette window with its panels is built: the least palette, which
// keeps the attached view and shows nothing. Remove this file when palette_window.cpp lands.
#include <cstdlib>

#include "app/panels/palette_window.h"
#include "foundation/assert.h"

PaletteWindow* paletteWindowCreate(App*) {
    auto* palette = static_cast<PaletteWindow*>(std::malloc(sizeof(PaletteWindow)));
    OV_ASSERT(palette && "out of memory");
    palette->view = nullptr;
    palette->window = nullptr;
    return palette;
}

void paletteWindowDestroy(PaletteWindow* palette) {
    std::free(palette);
}

void paletteWindowSetDocumentView(PaletteWindow* palette, DocumentView* view) {
    if (palette) palette->view = view;
}

void paletteWindowUpdate(PaletteWindow*) {}

void paletteWindowApplyAppearance(PaletteWindow*) {}

void paletteWindowUpdateTexts(PaletteWindow*) {}
