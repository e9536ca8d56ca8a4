// A layer: an unbounded sheet of cells with the points and edges drawn on it, kept sparsely
// as a quadtree of 16 x 16-cell chunks keyed by their origins. The document owns one layer
// (the drawing); pending edits, the selection and temporary results are further layers that
// do not own their elements. Everything that enters a layer passes its checks here.
#pragma once
#include <cstdint>

#include "document/cell.h"
#include "document/cell_rect.h"
#include "foundation/rect.h"
#include "foundation/tree.h"

struct Chunk;
struct Document;
struct Element;
struct Edge;
struct Painter;
struct Point;

// Pooled, reference-counted: ended with ovRelease.
struct Layer {
    OvTree tree;            // on the shared chunk configuration; leaves are chunks
    uint8_t ownsElements;   // 1: registered edges are linked into their points' edge lists
    uint8_t partnersLinked; // 1: restyling linked elements to copies since the last clearing
    // The chunk of the last cell write, so that the next write into the same chunk skips
    // the search from the root (cells mostly come in runs along a row).
    OvTreeLeaf* lastLeaf;   // null when none is remembered
    int64_t lastX, lastY;   // its origin
    uint64_t lastDestroyed; // chunkDestroyedCount when it was remembered
    // The chunk remembered before it: the rows of a brush over a chunk border, and a stroke
    // going back and forth across one, alternate between two chunks.
    OvTreeLeaf* priorLeaf; // null when none is remembered
    int64_t priorX, priorY;
    uint64_t priorDestroyed;
};

extern OvTypeInfo layerType;

// Life.
Layer* layerCreate(bool ownsElements); // reference count 1
bool layerIsEmpty(const Layer* layer);
OvTree* layerGetTree(Layer* layer);
bool layerOwnsElements(const Layer* layer);

// Cells. A cell whose code drawing cannot resolve (1-31, 127, a slot past 49) or that lies
// beyond the coordinate limit (2^31) is refused (nothing changes); a colour past the palette
// is stored as the default colour. Setting a cell without code erases.
Cell layerGetCell(Layer* layer, int64_t x, int64_t y);
void layerSetCell(Layer* layer, Cell cell, int64_t x, int64_t y);
// The same for the cells of one chunk (origin a multiple of 16) whose bits rows sets, each
// with a code; cells[j * 16 + i] is the cell of column i, row j.
void layerSetChunkCodes(Layer* layer, int64_t ox, int64_t oy, const Cell* cells,
                        const uint16_t* rows);

// Elements. Registering lists the element in every chunk it touches (an owning layer also
// links an edge to its points); an element that is listed already is not listed again.
// Points off the limits, edges longer than the limit, unknown line thicknesses or arrow
// heads are refused (false, nothing changed).
bool layerRegisterElement(Layer* layer, Element* element, bool add);
// These return the new element, valid while the layer lists it, or null when refused.
Point* layerAddJointPoint(Layer* layer, double x, double y);
Point* layerAddAnchorPoint(Layer* layer, double x, double y);
Edge* layerAddEdge(Layer* layer, Point* start, Point* end, int32_t color, int32_t lineThickness,
                   int32_t startArrowHead, int32_t endArrowHead, uint32_t flags);
// Lookups in the chunk of the element's key position (rounded).
Element* layerFindElement(Layer* layer, const Element* element);
bool layerContainsElement(Layer* layer, const Element* element);
bool layerHoldsElement(Layer* layer, const Element* element); // a cell marker: its code stands

// Whole layers.
void layerMerge(Layer* layer, Layer* other, bool add);
void layerAddMissingEndPoints(Layer* layer);
void layerLinkElements(Layer* layer, bool link);
void layerClearPartners(Layer* layer);
// Copies the cells of other into the empty layer, moved by whole numbers dx, dy.
void layerCopyShifted(Layer* layer, Layer* other, int64_t dx, int64_t dy);
// A new non-owning layer (count 1) with the cells and elements of other moved by the rounded
// offset; null when the offset is not finite or beyond the coordinate limit.
Layer* layerCopyMoved(Layer* other, double dx, double dy);
// Keeps of the layer only what base holds: a cell where base has a code (taking base's code
// and colour), an element in a chunk where base's chunk lists it.
void layerRestrictTo(Layer* layer, Layer* base);
// Takes out of the layer every element listing that base's chunk at the same origin has and
// kept's has not.
void layerDropElementsKept(Layer* layer, Layer* base, Layer* kept);
// Every place where mask and source both have a code gets the source's cell in layer.
void layerCopyMaskedCells(Layer* layer, Layer* mask, Layer* source);
// Cells with a code and cells covered by elements; the zero rectangle for an empty layer.
CellRect layerGetBounds(const Layer* layer);

// Rectangle operations (rect in layer coordinates).
// What a walk over a dragged rectangle hands on: cells with their place, and edges with the
// whole-cell rectangle they meet.
struct LayerRectVisitor {
    void (*cell)(void* data, Cell cell, int64_t x, int64_t y);
    void (*edge)(void* data, Edge* edge, OvRect cells);
    void* data; // passed to both
};
// The content a dragged rectangle takes: the cell range runs from the rounded near end to
// the truncated far end, whichever way the rectangle was dragged. Chunk by chunk, every
// cell with a code in the range goes to cell, then every edge that meets the whole-cell
// rectangle of the range to edge (an edge listed by several chunks comes once for each). A
// rectangle with a value that is not finite visits nothing.
void layerWalkRect(Layer* layer, OvRect rect, const LayerRectVisitor* visitor);
void layerEraseRect(Layer* base, Layer* additions, Layer* removals, OvRect rect);
void layerRestyleEdgesInRect(Layer* layer, int32_t lineThickness, int32_t color, Layer* removals,
                             Layer* additions, bool useThickness, OvRect rect);

// Search and drawing. element and distance are in/out: a found element replaces *element
// (retained for the caller, the previous one released), possibly a new cell marker.
void layerFindNearest(Layer* layer, Element** element, double* distance, double x, double y,
                      double radius);
// Draws the chunks meeting clip (layer coordinates; null: everything); the caller starts a
// visiting pass. additions and removals may be null (drawn as empty layers).
void layerRender(Layer* layer, Layer* additions, Layer* removals, const OvRect* clip,
                 Painter* painter, Document* document, bool selected);
// Whether drawing the layer clipped to clip (layer coordinates) could draw a cell of the
// symbol slot: a cell of that symbol within the drawing's reach of the clip.
bool layerShowsSymbol(Layer* layer, const OvRect& clip, int32_t slot);
// Whether a clipped drawing leaves out the cells too far from the clip (the default), or
// draws every cell of the chunks it meets as the exact reference of what it must show.
void layerRenderSkipFarCells(bool skip);
