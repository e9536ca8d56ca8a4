#include "drawing/painter_arc.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarter = 1.5707963267948966;
// Handle length of a quarter circle of radius 1: 4/3 (sqrt 2 - 1).
constexpr double kHandle = 0.5522847498307935;

// The part of an arc that its angles alone decide: the cosines and sines of the start and of
// each segment's ends, and each segment's share of a quarter.
struct ArcTurn {
    double cosStart, sinStart; // of the first point
    int32_t count;             // segments
    struct {
        double cs, ss, ch, sh; // cosine and sine of the segment's start and end
        double t;              // its angle over a quarter's
    } segments[5];
};

/*
 * The span is brought into (0, 2 pi] (equal angles give a full turn) and the start into
 * [0, 2 pi) before the quarters are walked. Reducing the start first matters: at large
 * starts (720, 900, 1080 degrees and beyond) the next quarter boundary computed from
 * floor(start / (pi / 2)) can round to the start itself, and a walk that moves from boundary
 * to boundary by that rule then never ends. The quarters are also counted with an integer, so
 * that the walk takes at most five steps whatever rounding does.
 */
void walkQuarters(ArcTurn* turn, double startAngle, double span) {
    span = std::fmod(span, kTwoPi);
    if (span <= 0) span += kTwoPi;
    double start = std::fmod(startAngle, kTwoPi);
    if (start < 0) start += kTwoPi;
    if (start >= kTwoPi) start = 0;
    double end = start + span;
    turn->cosStart = std::cos(start);
    turn->sinStart = std::sin(start);
    turn->count = 0;
    int quarter = static_cast<int>(std::floor(start / kQuarter));
    while (start < end && turn->count < 5) {
        quarter++;
        double boundary = quarter * kQuarter;
        double h = end < boundary ? end : boundary;
        if (h <= start) continue; // the start sat on a boundary after rounding
        auto& segment = turn->segments[turn->count++];
        segment.t = (h - start) / kQuarter;
        segment.cs = std::cos(start);
        segment.ss = std::sin(start);
        segment.ch = std::cos(h);
        segment.sh = std::sin(h);
        start = h;
    }
}

} // namespace

/*
 * The dots of dotted lines are full circles, thousands of them in an export, all with the
 * same angles: the last angles' turn is kept (per thread), so that their cosines and sines
 * are not worked out again.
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
    static thread_local struct {
        uint64_t startBits, endBits; // the angles of turn
        bool made;
        ArcTurn turn;
    } last;
    uint64_t startBits, endBits;
    std::memcpy(&startBits, &startAngle, sizeof startBits);
    std::memcpy(&endBits, &endAngle, sizeof endBits);
    if (!last.made || last.startBits != startBits || last.endBits != endBits) {
        walkQuarters(&last.turn, startAngle, span);
        last.startBits = startBits;
        last.endBits = endBits;
        last.made = true;
    }
    const ArcTurn& turn = last.turn;
    out->start = OvPos{cx + r * turn.cosStart, cy + r * turn.sinStart};
    double k = kHandle * r;
    for (int32_t i = 0; i < turn.count; i++) {
        double cs = turn.segments[i].cs, ss = turn.segments[i].ss;
        double ch = turn.segments[i].ch, sh = turn.segments[i].sh;
        double t = turn.segments[i].t;
        PainterArcSegment& segment = out->segments[out->count++];
        segment.control1 = OvPos{cx + r * cs - k * t * ss, cy + r * ss + k * t * cs};
        segment.control2 = OvPos{cx + r * ch + k * t * sh, cy + r * sh - k * t * ch};
        segment.end = OvPos{cx + r * ch, cy + r * sh};
    }
    return true;
}
