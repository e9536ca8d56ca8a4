// What the two screen devices share about pixels: the drawing rectangle scaled to device
// pixels, and the part of it that read-back may take from a target of a given size.
#pragma once
#include <cstdint>

#include "drawing/painter.h"

// The drawing rectangle in device pixels.
struct ScreenPixels {
    OvRect rect;     // origin and size times the painter's pixel scale
    int64_t x, y;    // the origin in whole pixels
    uint64_t width;  // the size in whole pixels (never negative)
    uint64_t height; //
};

// A device coordinate as a whole pixel, truncated; values past what an int holds (and NaN,
// as 0) are clamped, so that a broken rectangle cannot make a conversion undefined.
int64_t screenWholePixels(double value);

// The drawing rectangle times the painter's pixel scale, origin and size alike.
ScreenPixels screenPixelsOf(const Painter* painter, OvRect drawingRect);

// The part of the scaled drawing rectangle inside a target of targetWidth x targetHeight
// pixels, which is what read-back takes; width or height 0 when nothing of it is inside.
ScreenPixels screenReadRegion(const ScreenPixels& pixels, int64_t targetWidth,
                              int64_t targetHeight);
