// Clipping a segment to a rectangle (Cohen-Sutherland with a fixed order of edges), used by
// the painter for lines and by devices that clip on their own.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

// Outcode bits of a point against a rectangle; points on the border are inside.
enum : uint32_t {
    LINE_CLIP_LEFT = 1,   // x < rect.x
    LINE_CLIP_TOP = 2,    // y > rect.y + height
    LINE_CLIP_RIGHT = 4,  // x > rect.x + width
    LINE_CLIP_BOTTOM = 8, // y < rect.y
};

// Clips the segment in place; returns whether anything remains. cut1 and cut2 (each may be
// null) receive the length cut away at each end. A segment with an end that is not a finite
// number is rejected.
bool lineClipToRect(OvPos* point1, OvPos* point2, OvRect rect, double* cut1, double* cut2);

// Moves the point along (dx, dy) to the given x (or y) and returns the distance moved, or
// -1 with the point unchanged when dx (or dy) is 0.
double segmentClipAtX(OvPos* point, double dx, double dy, double x);
double segmentClipAtY(OvPos* point, double dx, double dy, double y);
uint32_t outcodeX(OvPos point, OvRect rect); // LINE_CLIP_LEFT or LINE_CLIP_RIGHT or 0
uint32_t outcodeY(OvPos point, OvRect rect); // LINE_CLIP_BOTTOM or LINE_CLIP_TOP or 0
