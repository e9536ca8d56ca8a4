// Drawing helpers of the picture shape lists, the button frames and the cursors.
#include "app/picture_shapes.h"

#include <cmath>

#include "app/picture_shapes_internal.h"
#include "document/symbol.h"
#include "prefs_texts/interface_size.h"

namespace pictures {

void line(Symbol* s, double x1, double y1, double x2, double y2, double width, int32_t color) {
    symbolAppendPrimitive(
        s, reinterpret_cast<Primitive*>(linePrimitiveCreate(color, x1, y1, x2, y2, width)));
}

void circle(Symbol* s, double cx, double cy, double radius, double width, int32_t stroke,
            int32_t fill, double startDegrees, double endDegrees) {
    symbolAppendPrimitive(s, reinterpret_cast<Primitive*>(circlePrimitiveCreate(
                                 stroke, fill, cx, cy, radius, startDegrees, endDegrees, width)));
}

void dot(Symbol* s, double x, double y, double radius) {
    circle(s, x, y, radius, 1, NO, FG);
}

void rect(Symbol* s, double left, double right, double bottom, double top, double width,
          int32_t stroke, int32_t fill) {
    symbolAppendPrimitive(s, reinterpret_cast<Primitive*>(rectPrimitiveCreate(
                                 stroke, fill, width, left, right, bottom, top)));
}

void triangle(Symbol* s, double x1, double y1, double x2, double y2, double x3, double y3,
              double width, int32_t stroke, int32_t fill) {
    symbolAppendPrimitive(s, reinterpret_cast<Primitive*>(trianglePrimitiveCreate(
                                 stroke, fill, 0, 0, 0, x1, y1, x2, y2, x3, y3, width)));
}

void polyline(Symbol* s, const OvPos* points, int32_t count, bool closed, double width,
              int32_t color) {
    for (int32_t i = 0; i + 1 < count; i++)
        line(s, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, width, color);
    if (closed && count > 2)
        line(s, points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, width, color);
}

void polyline(Symbol* s, std::initializer_list<OvPos> points, bool closed, double width,
              int32_t color) {
    polyline(s, points.begin(), static_cast<int32_t>(points.size()), closed, width, color);
}

void roundedRect(Symbol* s, double left, double right, double bottom, double top, double radius,
                 double width, int32_t color) {
    double r = radius;
    line(s, left + r, top, right - r, top, width, color);
    line(s, right, top - r, right, bottom + r, width, color);
    line(s, right - r, bottom, left + r, bottom, width, color);
    line(s, left, bottom + r, left, top - r, width, color);
    circle(s, right - r, top - r, r, width, color, NO, 0, 90);
    circle(s, left + r, top - r, r, width, color, NO, 90, 180);
    circle(s, left + r, bottom + r, r, width, color, NO, 180, 270);
    circle(s, right - r, bottom + r, r, width, color, NO, 270, 360);
}

/*
 * Each side gets its own whole number of dots (one every 5 units, both ends included) or
 * of dashes (dash and gap alike, about 4 units each, a dash at both ends), so that the
 * pattern meets itself at the corners whatever the side's length.
 */
void styledOutline(Symbol* s, const OvPos* points, int32_t count, bool closed, int32_t style) {
    if (style >= 2) {
        double widths[] = {1, 3, 5};
        polyline(s, points, count, closed, widths[style - 2], FG);
        return;
    }
    int32_t sides = closed ? count : count - 1;
    for (int32_t i = 0; i < sides; i++) {
        OvPos a = points[i];
        OvPos b = points[(i + 1) % count];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        if (style == 0) {
            auto n = static_cast<int32_t>(std::lround(length / 5));
            if (n < 1) n = 1;
            // The corner dot belongs to the side that starts there; an open line also ends
            // with its last one.
            int32_t last = (!closed && i == sides - 1) ? n : n - 1;
            for (int32_t k = 0; k <= last; k++)
                dot(s, a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n);
        } else {
            auto m = static_cast<int32_t>(std::lround((length + 4) / 8));
            if (m < 1) m = 1;
            double piece = 1.0 / (2 * m - 1);
            for (int32_t k = 0; k < m; k++) {
                double t0 = 2 * k * piece;
                double t1 = t0 + piece;
                line(s, a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0, a.x + (b.x - a.x) * t1,
                     a.y + (b.y - a.y) * t1);
            }
        }
    }
}

} // namespace pictures

using namespace pictures;

namespace {

/*
 * The open hand: four fingers with half-round tips, the thumb to the left, the palm
 * narrowing to the wrist; the short line marks the middle of the wrist.
 */
void handOutline(Symbol* s, double width, int32_t color) {
    auto l = [&](double x1, double y1, double x2, double y2) {
        line(s, x1, y1, x2, y2, width, color);
    };
    auto arc = [&](double cx, double cy, double a0, double a1) {
        circle(s, cx, cy, 1.5, width, color, NO, a0, a1);
    };
    l(-6, 5, -6, 1.24);
    arc(-4.5, 5, 0, 180);
    l(-3, 1, -3, 7);
    arc(-1.5, 7, 0, 180);
    l(0, 1, 0, 7);
    arc(1.5, 7, 0, 180);
    l(3, 1, 3, 7);
    arc(4.5, 5, 0, 180);
    l(6, 5, 6, -5);
    l(-6.38, 1.62, -6, 1.24);
    arc(-7.44, 0.56, 45, 225);
    l(-8.5, -0.5, -5, -4);
    l(-5, -4, -3, -11);
    l(6, -5, 4, -11);
    l(-3, -11, 0.485, -11);
    l(0.485, -11, 2, -11);
    l(2, -11, 4, -11);
}

/*
 * One layer of a cursor: white and wide first, then black and thin over it.
 */
void cursorLayer(Symbol* s, int32_t kind, double width, int32_t color, bool white) {
    switch (kind) {
    case 1:
        handOutline(s, width, color);
        break;
    case 2:
        line(s, 4, 0, 8, 0, width, color);
        line(s, -4, 0, -8, 0, width, color);
        line(s, 0, 4, 0, 8, width, color);
        line(s, 0, -4, 0, -8, width, color);
        if (white)
            rect(s, -1, 1, -1, 1, 1, NO, color);
        else
            rect(s, -0.5, 0.5, -0.5, 0.5, 1, NO, color);
        break;
    case 3:
        polyline(s, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}}, true, width, color);
        break;
    case 4:
        line(s, 0, -6, 0, 6, width, color);
        line(s, -2, -6, 2, -6, width, color);
        line(s, -2, 6, 2, 6, width, color);
        line(s, -3, -3, 3, -3, width, color);
        break;
    default:
        break;
    }
}

} // namespace

/*
 * h is half the size's icon edge; the frames are drawn in points at that edge, so each
 * size gets lines of the same width rather than thinner lines on smaller buttons.
 */
Symbol* buttonFramePrimitives(int32_t frame, uint32_t size) {
    Symbol* s = symbolCreate();
    double h = static_cast<double>(interfaceIconSize(size)) / 2;
    switch (frame) {
    case 0:
        rect(s, 3.5 - h, h - 3.5, 3.5 - h, h - 3.5, 4, 0, 0);
        break;
    case 1:
        roundedRect(s, 1 - h, h - 1, 1 - h, h - 1, 2, 1, 0);
        break;
    case 2:
        roundedRect(s, 2.5 - h, h - 2.5, 2.5 - h, h - 2.5, 1, 2, 0);
        break;
    case 3:
        roundedRect(s, 1.5 - h, h - 1.5, 1.5 - h, h - 1.5, 2, 2, 8);
        break;
    case 4:
        circle(s, 0, 0, 7, 1, PICTURE_EMPTY_SIGN, NO);
        line(s, -7, -7, 7, 7, 1, PICTURE_EMPTY_SIGN);
        break;
    default:
        break;
    }
    return s;
}

Symbol* cursorPrimitives(int32_t kind) {
    Symbol* s = symbolCreate();
    cursorLayer(s, kind, 2, 8, true);
    cursorLayer(s, kind, 1, 0, false);
    return s;
}

void pictures::hand(Symbol* s) {
    handOutline(s, 1, FG);
}
