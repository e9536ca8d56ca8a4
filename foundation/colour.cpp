/*
 * Sets, copies and inverts colours in the caller's memory, storing components as given without
 * clamping them to 0..1.
 */
#include "foundation/colour.h"

#include <cstring>

// Four floats without padding, so the memcpy below moves exactly the components.
static_assert(sizeof(OvColor) == 16);

void ovFillColor(OvColor* color, float red, float green, float blue, float alpha) {
    color->red = red;
    color->green = green;
    color->blue = blue;
    color->alpha = alpha;
}

void ovFillColorWithCopy(OvColor* destination, const OvColor* source) {
    // memcpy requires that the two colours do not overlap.
    std::memcpy(destination, source, sizeof(OvColor));
}

void ovCopyColor(OvColor* destination, const OvColor* source) {
    destination->red = source->red;
    destination->green = source->green;
    destination->blue = source->blue;
    destination->alpha = source->alpha;
}

void ovFillColorWithTransparent(OvColor* color) {
    ovFillColor(color, 0, 0, 0, 0);
}

float ovGetColorAlpha(const OvColor* color) {
    return color->alpha;
}

void ovInvertColor(OvColor* color) {
    // Out-of-range input stays out of range: 0.25 becomes 0.75, but 1.5 becomes -0.5.
    color->red = 1 - color->red;
    color->green = 1 - color->green;
    color->blue = 1 - color->blue;
}
