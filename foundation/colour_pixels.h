// Conversion between float colours and 8-bit pixel bytes in the five byte layouts that
// images are handed to and taken from the platform in.
#pragma once
#include <cstdint>

#include "foundation/colour.h"

// Byte layout of one pixel; stored numbers, never renumbered.
enum OvPixelLayout : int32_t {
    OV_PIXEL_RGBA = 0,               // red, green, blue, alpha
    OV_PIXEL_RGBA_PREMULTIPLIED = 1, // red, green, blue multiplied by alpha, then alpha
    OV_PIXEL_RGB = 2,                // red, green, blue: three bytes a pixel
    OV_PIXEL_BGR0 = 3,               // blue, green, red, a zero byte
    OV_PIXEL_BGRA = 4,               // blue, green, red, alpha
};

// Reads one pixel. Layouts with alpha give all zeros for a zero alpha byte; a value that
// is no layout leaves the colour unchanged.
void ovFillColorWithUInt8(OvColor* color, const uint8_t* bytes, int32_t layout);

// Writes `count` pixels. Components are clamped to 0..1 and scaled by 255 truncating
// towards zero, so only exactly 1 gives 255. A value that is no layout writes nothing.
void ovFillUInt8ArrayWithColors(uint8_t* bytes, const OvColor* colors, int32_t layout,
                                uint64_t count);
