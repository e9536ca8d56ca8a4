// Drawing helpers shared by the picture shape lists: each appends primitives to a symbol.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "foundation/rect.h"

struct Symbol;

namespace pictures {

inline constexpr int32_t FG = 52;
inline constexpr int32_t NO = 51;

void line(Symbol* s, double x1, double y1, double x2, double y2, double width = 1,
          int32_t color = FG);
// A circle, or with different angles (degrees, counter-clockwise) an arc.
void circle(Symbol* s, double cx, double cy, double radius, double width = 1, int32_t stroke = FG,
            int32_t fill = NO, double startDegrees = 0, double endDegrees = 0);
void dot(Symbol* s, double x, double y, double radius = 1); // filled, no stroke
void rect(Symbol* s, double left, double right, double bottom, double top, double width = 1,
          int32_t stroke = FG, int32_t fill = NO);
void triangle(Symbol* s, double x1, double y1, double x2, double y2, double x3, double y3,
              double width = 1, int32_t stroke = FG, int32_t fill = FG);
// Straight lines through the points, closed back to the first when asked.
void polyline(Symbol* s, std::initializer_list<OvPos> points, bool closed, double width = 1,
              int32_t color = FG);
void polyline(Symbol* s, const OvPos* points, int32_t count, bool closed, double width,
              int32_t color);
// Four sides and four quarter arcs of the given corner radius.
void roundedRect(Symbol* s, double left, double right, double bottom, double top, double radius,
                 double width, int32_t color);
// An outline (closed) drawn in one of five strokes: 0 dots, 1 dashes, 2 thin, 3 medium
// (width 3), 4 thick (width 5); dots and dashes are spread evenly over each side.
// The cursor's open hand, once in the foreground colour (the Hand tool's picture).
void hand(Symbol* s);
void styledOutline(Symbol* s, const OvPos* points, int32_t count, bool closed, int32_t style);

} // namespace pictures
