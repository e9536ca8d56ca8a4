// Circular arcs as cubic Bezier segments split at the quarter boundaries, for the devices
// that draw ellipses as paths (PDF, EPS, SVG).
#pragma once
#include <cstdint>

#include "foundation/rect.h"

// One cubic segment, continuing from the previous end point.
struct PainterArcSegment {
    OvPos control1;
    OvPos control2;
    OvPos end;
};

// The path of one arc: a start point and at most five segments (a full turn that starts
// inside a quarter touches five quarters). The path is not closed.
struct PainterArc {
    OvPos start;   // where the path begins
    int32_t count; // segments in use
    PainterArcSegment segments[5];
};

// The arc of radius r around (cx, cy) from startAngle to endAngle (radians, counter-clockwise;
// equal angles give the full circle). False, with an empty arc, when a value is not finite:
// such an arc draws nothing.
bool painterArcToBezier(PainterArc* out, double cx, double cy, double r, double startAngle,
                        double endAngle);
