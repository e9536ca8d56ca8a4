// Symbol images composed over the frame of a palette symbol button.
#pragma once
#include <cstdint>

struct OvFloatImage;
struct OvImageSet;

// The image over a button frame of the interface size (0 small, 1 medium, 2 large), plain
// or selected; a new set (ovRelease), null for a null image.
OvImageSet* iconComposeSymbolButton(OvFloatImage* image, uint32_t sizeIndex);
OvImageSet* iconComposeSymbolButtonSelected(OvFloatImage* image, uint32_t sizeIndex);
