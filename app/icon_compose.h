// Composing the interface pictures: a rendered picture tinted in the foreground colour of
// the palette's appearance and stacked over tinted button frames, into an image set whose
// base image is the normal picture and whose hover image (skin 3, interaction 2) is shown
// while the pointer is over the button. Each returns a new set (ovRelease), null for a null
// picture or a missing frame; the inputs are left alone.
#pragma once
#include <cstdint>

#include "foundation/colour.h"

struct OvFloatImage;
struct OvImageSet;

// True when the palette draws for the dark appearance: toolsAppearance 1, or 2 with the
// system's appearance dark.
bool iconDrawsDark();
// The skin text colour of the appearance at alpha 1.
OvColor iconForegroundColor();

OvImageSet* iconComposePlain(OvFloatImage* picture, uint32_t size);
OvImageSet* iconComposeTinted(OvFloatImage* picture, uint32_t size);
OvImageSet* iconComposeHighlighted(OvFloatImage* picture, uint32_t size);
OvImageSet* iconComposeSymbolButton(OvFloatImage* symbolImage, uint32_t size);
OvImageSet* iconComposeSymbolButtonSelected(OvFloatImage* symbolImage, uint32_t size);
OvImageSet* iconComposeSwatch(int32_t colorId, uint32_t size);
OvImageSet* iconComposeSwatchSelected(int32_t colorId, uint32_t size);
