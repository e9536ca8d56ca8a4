// Edges: lines between two points, with a colour, a line thickness and an arrow head at
// each end. An edge holds a reference to each of its points; the chunks it crosses and its
// cell bounds follow from the rounded end positions.
#pragma once
#include <cstdint>

#include "document/canvas_element.h"

struct Point;

// Stored numbers, never renumbered.
enum LineThickness : int32_t {
    LINE_THICKNESS_DOTTED = 0, // dots, one unit wide
    LINE_THICKNESS_DASHED = 1, // dashes, one unit wide
    LINE_THICKNESS_THIN = 2,   // one unit wide, heads of 9
    LINE_THICKNESS_MEDIUM = 3, // three units, heads of 18
    LINE_THICKNESS_THICK = 4,  // five units, heads of 27
};

// 0 none, 1-5 the five head shapes (drawArrowHead).
enum ArrowHead : int32_t {
    ARROW_HEAD_NONE = 0,         // no head
    ARROW_HEAD_TRIANGLE = 1,     // filled triangle
    ARROW_HEAD_SLENDER = 2,      // slender triangle
    ARROW_HEAD_BARBED = 3,       // two triangles sharing the tip
    ARROW_HEAD_SHORT_BARBED = 4, // the same, short
    ARROW_HEAD_OPEN = 5,         // two lines
    ARROW_HEAD_COUNT = 6,
};

// Bits of Edge::flags; the other bits mean nothing and are kept as read.
enum : uint32_t {
    EDGE_FLAG_START_TURNED = 1u << 0, // the start head points along the edge, to the end
    EDGE_FLAG_END_TURNED = 1u << 1,   // the end head points along the edge, to the start
};

struct Edge {
    Element head;           // kind ELEMENT_EDGE
    Point* start;           // retained
    Point* end;             // retained
    int32_t colour;         // ColorId
    int32_t lineThickness;  // LineThickness
    int32_t startArrowHead; // ArrowHead
    int32_t endArrowHead;   // ArrowHead
    uint32_t flags;         // EDGE_FLAG_...
};

extern OvTypeInfo edgeType;

// Count 1; retains both points. Null when a point is missing or the edge is longer than
// EDGE_LENGTH_LIMIT. A colour past the palette is kept as the default colour 20.
Edge* edgeCreate(Point* start, Point* end, int32_t colour, int32_t lineThickness,
                 int32_t startArrowHead, int32_t endArrowHead, uint32_t flags);

void edgeGetPoints(const Edge* edge, Point** start, Point** end);
OvPos edgeGetStartPosition(const Edge* edge);
OvPos edgeGetEndPosition(const Edge* edge);
int32_t edgeGetColor(const Edge* edge);
int32_t edgeGetLineThickness(const Edge* edge);
int32_t edgeGetStartArrowHead(const Edge* edge);
int32_t edgeGetEndArrowHead(const Edge* edge);
uint32_t edgeGetFlags(const Edge* edge);

// Geometry.
// Pushes the origins (ChunkKey) of the squares of side 2^exponent the segment passes
// through, from the start's square on; a tie between the borders moves in y first.
void edgeCellsCrossed(const Edge* edge, OvStack* stack, int32_t exponent);
CellRect edgeCellBounds(const Edge* edge); // between the rounded ends, both included
double edgeDistance(const Edge* edge, double px, double py); // 999 when both ends coincide
bool edgeIntersectsRect(const Edge* edge, OvRect rect);

// The edge lists of its points (only layers that own their elements do this).
void edgeLinkToPoints(Edge* edge);
void edgeUnlinkFromPoints(Edge* edge);
