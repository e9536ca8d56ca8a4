// A symbol drawn into an image, for the palette's symbol buttons.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct OvFloatImage;
struct Symbol;

// The symbol at the interface size (0 small, 1 medium, 2 large) with the scale in pixels
// per point over the rectangle in symbol units; a new image (ovRelease), or null when it
// cannot be rendered.
OvFloatImage* symbolRenderImage(Symbol* symbol, uint32_t sizeIndex, double scale, OvRect visible);
