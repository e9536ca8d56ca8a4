// Chunks: the 16 x 16-cell blocks that are the leaves of a layer's quadtree. A chunk holds
// the cells of its block (or shares the module's all-zero array until its first write) and
// the elements that touch the block, with the bounds of both. Operations that need the
// chunk's origin receive its area (originX, originY, 16, 16).
#pragma once
#include <cstdint>

#include "document/canvas_element.h"
#include "document/cell.h"
#include "document/cell_rect.h"
#include "foundation/list.h"

struct Document;
struct Layer;
struct OvString;
struct OvTreeConfiguration;
struct Painter;

inline constexpr int64_t CHUNK_SIZE = 16;         // cells per side
inline constexpr int64_t CHUNK_CELL_COUNT = 256;  // CHUNK_SIZE squared
inline constexpr int32_t CHUNK_SIZE_EXPONENT = 4; // CHUNK_SIZE = 2^4

// The head that chunks share with the node data of the tree, so that a node reads its
// children alike.
struct ChunkBounds {
    CellRect elementBounds; // cells covered by the listed elements, not clipped to the block
    CellRect cellBounds;    // smallest rectangle holding every cell with a code
};

// Pooled, uncounted; made and ended by the layer's tree.
struct Chunk {
    CellRect elementBounds; // as ChunkBounds
    CellRect cellBounds;
    Cell* cells;     // 256 cells, index (y - originY) * 16 + (x - originX), bottom row first;
                     // the module's shared zero array until the first write. Written only
                     // through the chunk functions, which keep codeRows exact.
    OvList elements; // Element*, each retained once; never the same element twice
    uint16_t codeRows[CHUNK_SIZE]; // bit i of row j: the cell in column i of row j has a code
};

extern OvTypeInfo chunkType;

// How many chunks have been destroyed so far. A layer remembers the chunk it wrote last and
// trusts that memory only while this count stays as it was: any chunk destroyed since, by
// whatever path, may have been that one.
extern uint64_t chunkDestroyedCount;

// Module: set up once at start-up with size 16, torn down at clean-up.
void chunkModuleInit(int64_t size);
void chunkModuleShutdown();
OvTreeConfiguration* chunkTreeConfiguration(); // a new layer retains it
// The chunk without cells and elements that stands in for a missing one.
Chunk* chunkSharedEmpty();
// How many chunks and own cell arrays have been made since start-up: a reader charges what
// it made against its budget (document/read_budget.h).
int64_t chunkMadeCount();
int64_t chunkCellArrayMadeCount();

// Life (the tree's leaf constructor and destructor).
Chunk* chunkCreate();
void chunkDestroy(Chunk* chunk); // frees an own array, releases every listed element

// Node data of the tree: a zeroed ChunkBounds; the updater takes the unions over the child
// slots and reports whether they changed.
void* chunkNodeDataCreate(const void* key);
void chunkNodeDataDestroy(void* data);
bool chunkNodeUpdate(void* nodeData, void** childData, int64_t changedChild,
                     uint16_t childIsLeafMask);

// Cells. Places outside the area read as the empty cell and are never written.
bool chunkHasCells(const Chunk* chunk);                            // an own cell array
void chunkAllocCells(Chunk* chunk, int64_t width, int64_t height); // a zeroed own array
void chunkFreeCells(Chunk* chunk);                                 // back to the shared array
Cell chunkGetCell(const Chunk* chunk, int64_t x, int64_t y, CellRect area);
// set true stores the cell (an own array made first), false clears it. False when nothing
// could be stored: the place is outside the area or the code is not storable. A colour past
// the palette is stored as the default colour.
bool chunkSetCell(Chunk* chunk, int64_t x, int64_t y, Cell cell, bool set, CellRect area);
// Recomputes cellBounds; with no cell left that has a code the own array is freed.
// Stores the cells at the bits of rows (each with a storable code and a palette colour),
// index j * 16 + i; the bounds are left to chunkUpdateCellBounds.
void chunkSetCodeCells(Chunk* chunk, const Cell* cells, const uint16_t* rows);
void chunkUpdateCellBounds(Chunk* chunk, CellRect area);
// The cell at a place of the block (column and row from 0 to 15).
inline Cell chunkCellAt(const Chunk* chunk, int64_t column, int64_t row) {
    return chunk->cells[row * CHUNK_SIZE + column];
}
// Stores a cell with a storable code and a palette colour at a place of the block (an own
// array made first) and recomputes cellBounds, true when they changed; the block's corner is
// (originX, originY). Places and origin come as plain numbers: a writer of one cell after
// another calls it per cell, and a rectangle passed by value is rebuilt on the stack each time.
bool chunkStoreCodeCell(Chunk* chunk, int64_t column, int64_t row, Cell cell, int64_t originX,
                        int64_t originY);
// add: every cell of other with a code is copied; remove: every cell at a place where other
// has a code is cleared. Nothing when other has no own array.
void chunkMergeCells(Chunk* chunk, const Chunk* other, bool add, CellRect area);
// For every place where both mask and source have a code, the source's cell goes into the
// layer (layerSetCell).
void chunkApplyCells(Layer* layer, const Chunk* mask, const Chunk* source, CellRect area);
// Copies a block of cells between offsets inside two chunks (cut to the block); nothing
// when other has no own array. The cell bounds are left to chunkUpdateCellBounds.
void chunkCopyCellBlock(Chunk* chunk, const Chunk* other, int64_t dstX, int64_t dstY, int64_t srcX,
                        int64_t srcY, int64_t width, int64_t height);
// The cell at (x, y), each rounded, has exactly that code.
bool chunkHasSymbolAt(const Chunk* chunk, CellCode code, double x, double y, CellRect area);

// Element list.
bool chunkIsEmpty(const Chunk* chunk); // no own array and no element
// add: lists and retains the element unless it is listed already; remove: takes it out and
// releases it when listed. The element bounds follow.
void chunkAddOrRemoveElement(Chunk* chunk, Element* element, bool add);
void chunkMergeElements(Chunk* chunk, const Chunk* other, bool add);
void chunkUpdateElementBounds(Chunk* chunk);
Element* chunkFindElement(const Chunk* chunk, const Element* element); // null when not listed
bool chunkContainsElement(const Chunk* chunk, const Element* element);
// Points and edges: listed; a cell marker: its code stands at its place.
bool chunkHoldsElement(const Chunk* chunk, const Element* element, CellRect area);
// Links (or unlinks) every listed element not yet visited in this pass to its points.
void chunkLinkElements(Chunk* chunk, bool link);

// Bytes for the file writer: Base64 without padding of n x n bytes (n at most 16) in index
// order, the codes or the low bytes of the colours; the empty text without an own array.
// The caller deletes the string.
OvString* chunkSymbolBytes(const Chunk* chunk, int64_t n);
OvString* chunkColorBytes(const Chunk* chunk, int64_t n);

// Drawing; the caller starts a visiting pass first. additions and removals are the chunks
// at the same origin in the pending-edit layers, the shared empty chunk where there is none.
// With reach, the cells inside reach->cells are drawn (the elements all the same): a drawing
// clipped to a region skips the cells too far away to touch it. Painter state carries over
// from one drawing call to the next (an anchor point draws in the colour the cell before it
// left), so of the skipped cells those whose state a later call would see are drawn all the
// same: their marks fall outside the region, and every call inside it sees the painter as
// if every cell had been drawn.
struct ChunkDrawReach {
    CellRect cells;
    uint32_t parts[256][2];  // per cell code and colour none or not, what its drawing sets;
                             // 0 not yet known
    uint16_t textKinds[256]; // per cell code, how the text device shows it; 0 not yet known
};
// Starts a reach for one drawing (what it learns holds for one document's symbols). Only
// a screen painter outside a halo takes a reach: what the skipped cells must leave behind
// is worked out for those. A text painter's reach skips nothing (its cells are ignored) and
// only carries what the drawing learns of the cells' characters.
void chunkDrawReachInit(ChunkDrawReach* reach, CellRect cells);
void chunkDraw(Chunk* chunk, Painter* painter, Document* document, bool halo, CellRect area,
               ChunkDrawReach* reach = nullptr);
void chunkDrawExcept(Chunk* chunk, const Chunk* removals, Painter* painter, Document* document,
                     bool halo, CellRect area, ChunkDrawReach* reach = nullptr);
void chunkDrawHighlighted(Chunk* chunk, const Chunk* additions, const Chunk* removals,
                          Painter* painter, Document* document, bool halo, CellRect area,
                          ChunkDrawReach* reach = nullptr);
