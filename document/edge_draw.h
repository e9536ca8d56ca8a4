// Drawing of edges with their line styles and arrow heads, shared by the canvas, the
// exports and printing through the element drawing. Everything goes through painter
// operations; the text painter gets thin lines and one small triangle per head.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct Edge;
struct Painter;

// The edge in its colour, thickness and heads; lines are clipped to the painter's clip.
void edgeDraw(const Edge* edge, Painter* painter);
// The wide outline behind a hovered or selected edge; the caller has set the colours.
void edgeDrawHighlight(const Edge* edge, Painter* painter);

// One arrow head of the given kind (1-5; others draw nothing) and size at a point in device
// units, pointing at angle (radians). Outward: the tip lies at the point and the head
// behind it; otherwise the head's base lies at the point. Returns where a line should end
// so that it stops at the head's base (the point itself when the head is not outward or
// nothing was drawn).
OvPos drawArrowHead(bool outward, int32_t kind, Painter* painter, OvPos point, double angle,
                    double size);

// Head size and line width of a line thickness for a symbol unit c (thin for an unknown
// thickness).
struct EdgeMeasure {
    double headSize;  // h
    double lineWidth; // b
};
EdgeMeasure edgeMeasure(int32_t lineThickness, double unit);
