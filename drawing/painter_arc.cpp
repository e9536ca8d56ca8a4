#include "drawing/painter_arc.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarter = 1.5707963267948966;
// Handle length of a quarter circle of radius 1: 4/3 (sqrt 2 - 1).
constexpr double kHandle = 0.5522847498307935;

} // namespace

/*
 * The span is brought into (0, 2 pi] (equal angles give a full turn) and the start into
 * [0, 2 pi) before the quarters are walked. Reducing the start first matters: at large
 * starts (720, 900, 1080 degrees and beyond) the next quarter boundary computed from
 * floor(start / (pi / 2)) can round to the start itself, and a walk that moves from boundary
 * to boundary by that rule then never ends. The quarters are also counted with an integer, so
 * that the walk takes at most five steps whatever rounding does.
 */
bool painterArcToBezier(PainterArc* out, double cx, double cy, double r, double startAngle,
                        double endAngle) {
    out->start = OvPos{cx, cy};
    out->count = 0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return false;
    double span = endAngle - startAngle;
    if (!std::isfinite(span)) return false;
    span = std::fmod(span, kTwoPi);
    if (span <= 0) span += kTwoPi;
    double start = std::fmod(startAngle, kTwoPi);
    if (start < 0) start += kTwoPi;
    if (start >= kTwoPi) start = 0;
    double end = start + span;

    out->start = OvPos{cx + r * std::cos(start), cy + r * std::sin(start)};
    double k = kHandle * r;
    int quarter = static_cast<int>(std::floor(start / kQuarter));
    while (start < end && out->count < 5) {
        quarter++;
        double boundary = quarter * kQuarter;
        double h = end < boundary ? end : boundary;
        if (h <= start) continue; // the start sat on a boundary after rounding
        double t = (h - start) / kQuarter;
        double cs = std::cos(start), ss = std::sin(start);
        double ch = std::cos(h), sh = std::sin(h);
        PainterArcSegment& segment = out->segments[out->count++];
        segment.control1 = OvPos{cx + r * cs - k * t * ss, cy + r * ss + k * t * cs};
        segment.control2 = OvPos{cx + r * ch + k * t * sh, cy + r * sh - k * t * ch};
        segment.end = OvPos{cx + r * ch, cy + r * sh};
        start = h;
    }
    return true;
}
