// Canvas elements: the points and edges that a layer's chunks list, and the cell marker
// that hands one cell around like an element. Every element starts with the same head; the
// functions here dispatch on its kind. Coordinates are layer coordinates (cells, y up).
#pragma once
#include <cstdint>

#include "document/cell_rect.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"

struct OvStack;
struct Painter;

// Stored numbers, never renumbered.
enum ElementKind : int32_t {
    ELEMENT_CELL_MARKER = 0,  // one cell, never listed in a chunk
    ELEMENT_JOINT_POINT = 1,  // the end of edges
    ELEMENT_ANCHOR_POINT = 2, // drawn, but nothing of the program makes one
    ELEMENT_EDGE = 3,         // a line between two points
};

// Common head of every element (pooled, reference-counted).
struct Element {
    int32_t kind;       // ElementKind
    uint64_t passStamp; // last visiting pass that handled the element; 0 at creation
    Element* partner;   // the element's copy while a layer is copied or restyled (not retained)
};

// Entry of the stacks that collect chunk positions: 16 bytes.
struct ChunkKey {
    int64_t x;
    int64_t y;
};

// The largest coordinate a position may have (2^31 cells either way) and the longest edge:
// together they keep the chunks one element is listed in to a few thousand.
inline constexpr double ELEMENT_COORDINATE_LIMIT = 2147483648.0;
inline constexpr double EDGE_LENGTH_LIMIT = 65536.0;

// Checks that every creator of elements makes first (constructors refuse the same).
bool elementPositionIsValid(double x, double y); // finite and within the coordinate limit
bool edgeEndsAreValid(double startX, double startY, double endX, double endY);

// Head.
void elementInit(Element* element, int32_t kind); // stamp 0, no partner
// A cell marker's or point's position; an edge's start position.
OvPos elementGetPosition(const Element* element);
// The position of the chunk that always lists the element (an edge: its start point).
OvPos elementGetKeyPosition(const Element* element);
bool elementIsPointOrEdge(const Element* element);
bool elementIsNotEmpty(const Element* element); // a point, an edge or a marker with a code
Element* elementGetPartner(const Element* element);
// Links both ways; null unlinks the current partner's back link, then the element's own.
void elementSetPartner(Element* element, Element* other);

// True the first time the element is met in the current visiting pass; never before the
// first pass has been started.
bool elementMarkVisited(Element* element);

// Kind dispatch.
CellRect elementGetBounds(const Element* element); // the cells the element covers
double elementDistance(const Element* element, double px, double py); // 999 for none
bool elementIntersectsRect(const Element* element, OvRect rect);
// Pushes ChunkKeys of the squares of side 2^exponent the element touches (a point: its
// rounded cell).
void elementCollectChunkKeys(const Element* element, OvStack* stack, int32_t exponent);
void elementLinkToPoints(Element* element);     // an edge enters its points' edge lists
void elementUnlinkFromPoints(Element* element); // and leaves them
// The caller has set the colours; highlighted draws the hover and selection outline.
void elementDraw(Element* element, Painter* painter, bool highlighted);
