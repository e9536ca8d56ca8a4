// Images of float colours: the program renders symbol images large and halves them, builds
// its interface pictures by tinting and stacking images, and derives the variants of image
// sets at other sizes. Every blend goes through one kernel, ovBlendColors, run row by row.
// Images are stored bottom row first, like the painter's pixel read-backs.
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"

// Pooled, reference-counted: ended with ovRelease; the destructor frees the pixels.
struct OvFloatImage {
    uint32_t width;  // pixels a row
    uint32_t height; // rows
    OvColor* pixels; // width x height colours (malloc), row after row, each left to right
};

// Stored numbers, never renumbered; any value from 10 up leaves the destination untouched.
enum OvBlendMode : int32_t {
    OV_BLEND_BASE = 0,         // the base as it is (the top is not read)
    OV_BLEND_MIX = 1,          // colours and alphas mixed by the factor
    OV_BLEND_OVER = 2,         // the top composited over the base, its alpha scaled by the factor
    OV_BLEND_ATOP = 3,         // the top painted only where the base is; base alpha kept
    OV_BLEND_TINT = 4,         // colours mixed by the factor, mixed alpha times the base alpha
    OV_BLEND_MULTIPLY = 5,     // multiply, faded in by factor x top alpha
    OV_BLEND_SCREEN = 6,       // screen, faded in by factor x top alpha
    OV_BLEND_DARK_OPAQUE = 7,  // mixed colours; dark base pixels keep more of their alpha
    OV_BLEND_LIGHT_OPAQUE = 8, // mixed colours; light base pixels keep more of their alpha
    OV_BLEND_REMOVE_HUE = 9,   // the top's hue taken out of the base within 60 degrees
};

extern OvTypeInfo ovFloatImageType;

// Creation; each returns a new image (ovRelease it).
// With a colour every pixel is set to it; without one the pixels are left uninitialised.
OvFloatImage* ovNewFloatImage(uint32_t width, uint32_t height, const OvColor* color);
OvFloatImage* ovNewFloatImageCopy(const OvFloatImage* image);
void ovDestructFloatImage(void* image);

void ovGetFloatImageSize(const OvFloatImage* image, uint32_t* width, uint32_t* height);

// The kernel: writes `count` colours to `destination` (which may be the base run itself).
// The base and the top advance one colour per destination colour when their flag is set,
// else their first colour is used for all.
void ovBlendColors(OvColor* destination, const OvColor* base, const OvColor* top, int32_t mode,
                   uint64_t count, bool baseAdvances, float factor, bool topAdvances);

// Image blends; each returns a new image and leaves its inputs alone.
// The colour (top) over every pixel of the image (base).
OvFloatImage* ovBlendFloatImageWithColor(const OvFloatImage* image, const OvColor* color,
                                         int32_t mode, float factor);
// The top placed with its first pixel at base pixel (x, y); the result has the base's size.
OvFloatImage* ovBlendFloatImageWithImage(const OvFloatImage* base, const OvFloatImage* top,
                                         int32_t mode, int32_t x, int32_t y, float factor);
// Every pixel of the image (top) over the colour (base).
OvFloatImage* ovBlendColorWithFloatImage(const OvColor* color, const OvFloatImage* image,
                                         int32_t mode, float factor);
// The operation under the three above: an "image" of width or height 0 stands for the single
// colour its pixels point at.
OvFloatImage* ovBlendFloatImages(const OvColor* basePixels, uint32_t baseWidth, uint32_t baseHeight,
                                 const OvColor* topPixels, uint32_t topWidth, uint32_t topHeight,
                                 float factor, int32_t mode, int32_t x, int32_t y);

// Scaling, in a light-weighted transfer space for red, green and blue; new images.
// Half the width and half the height (an odd last row or column is dropped).
OvFloatImage* ovNewFloatImageHalfSize(const OvFloatImage* image);
// Any size, by a box filter over areas; a width or height of 0 gives an empty image.
OvFloatImage* ovNewFloatImageResized(const OvFloatImage* image, uint32_t width, uint32_t height);

// Conversion from and to pixel bytes: four bytes a pixel (three for OV_PIXEL_RGB). With
// flip, image row i is byte row height-1-i.
void ovFillFloatImageWithUInt8(OvFloatImage* image, const uint8_t* bytes, bool flip,
                               int32_t layout);
void ovFillUInt8ArrayWithFloatImage(const OvFloatImage* image, uint8_t* bytes, bool flip,
                                    int32_t layout);
