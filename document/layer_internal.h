// Chunk walks and chunk lookups that the layer's files share.
#pragma once
#include <cstdint>
#include <vector>

#include "document/cell_rect.h"
#include "document/layer.h"
#include "foundation/rect.h"
#include "foundation/tree.h"

struct Chunk;

// Chunk squares are 2^4 cells wide.
inline constexpr int32_t LAYER_CHUNK_EXPONENT = 4;
inline constexpr int64_t LAYER_CHUNK_SIDE = 16;

// A walk over the chunks of a layer, optionally limited to the closed box of two corners.
struct LayerChunkWalk {
    OvTreeIterator it;
    OvTreeIterationInfo info;
    double lower[2];
    double upper[2];
};

void layerWalkAll(LayerChunkWalk* walk, Layer* layer);
// Cells (x0, y0) to (x1, y1), both included.
void layerWalkBox(LayerChunkWalk* walk, Layer* layer, double x0, double y0, double x1, double y1);
// The same walk limited to the chunks that list elements (or, with cell, whose cell bounds
// hold the cell {x, y}, which must outlive the walk): the subtrees whose node data say
// neither are passed over whole.
void layerWalkBoxElements(LayerChunkWalk* walk, Layer* layer, double x0, double y0, double x1,
                          double y1, const int64_t* cell = nullptr);
// The next chunk with its area; false after the last.
bool layerWalkNext(LayerChunkWalk* walk, Chunk** chunk, CellRect* area);

// The area (origin, 16, 16) of a leaf of the layer's tree.
CellRect layerLeafArea(const Layer* layer, const OvTreeLeaf* leaf);
// The chunk with the origin of the cell (x, y), or null; it stays the iterator's current leaf
// and becomes the layer's remembered chunk, from which the next search starts.
Chunk* layerChunkAt(Layer* layer, OvTreeIterator* it, double x, double y, CellRect* area);
// The same, made when missing; null only for a position that lies in no square.
Chunk* layerChunkAtOrNew(Layer* layer, OvTreeIterator* it, double x, double y, CellRect* area);
// After a change of the iterator's chunk: drops it when dropEmpty and it became empty,
// else brings the node data up to date towards the root.
void layerChunkChanged(Layer* layer, OvTreeIterator* it, bool dropEmpty);

// Chunks changed by one operation whose node data are brought up to date together: every
// node above them is recomputed once, children before parents, instead of once per chunk.
struct LayerChangedChunks {
    std::vector<OvTreeLeaf*> leaves; // chunks that stay in the tree
};
// Records the iterator's chunk, or drops it when dropEmpty and it became empty (the tree
// then updates the nodes above it itself).
void layerChunkChangedLater(Layer* layer, OvTreeIterator* it, bool dropEmpty,
                            LayerChangedChunks* changed);
void layerUpdateChangedChunks(Layer* layer, LayerChangedChunks* changed);

// Whether cell writes may use the layer's memory of its last chunk (on unless a test
// compares against writes that search every time).
void layerUseLastChunk(bool on);

// Whether the nearest-element search looks the cell up directly where no element is near
// (on unless a test compares against the walk that visits every chunk in reach).
void layerFindNearestLooksUpCells(bool on);

// Half away from zero, the rounding of every position to a cell.
int64_t layerRound(double v);
// The range of cells a caller may address, for clamping rectangles before they are rounded.
double layerClampCoordinate(double v);
