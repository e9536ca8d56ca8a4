#include "document/chunk.h"

#include <cstdlib>
#include <cstring>

#include "document/chunk_internal.h"
#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "foundation/tree.h"

OvTypeInfo chunkType = OV_TYPE_INFO(Chunk, nullptr, 0);
uint64_t chunkDestroyedCount = 0;

Cell* chunkSharedCells = nullptr;
int64_t chunkCellArraysMade = 0;
static int64_t chunksMade = 0;
static Chunk* sharedEmptyChunk = nullptr;
static OvTreeConfiguration* chunkConfiguration = nullptr;

static void* chunkLeafDataCreate(const void*, void*) {
    return chunkCreate();
}
static void chunkLeafDataDestroy(void* data) {
    chunkDestroy(static_cast<Chunk*>(data));
}

/*
 * The shared empty chunk lends its blank cells to every chunk that has none of its own
 * yet; the tree configuration keys chunks by their origins in squares of 16 cells.
 */
void chunkModuleInit(int64_t size) {
    OV_ASSERT(size == CHUNK_SIZE && "chunks are 16 x 16 cells");
    OV_ASSERT(!sharedEmptyChunk && "chunk module set up twice");
    sharedEmptyChunk = ovNewStructOf<Chunk>(&chunkType);
    sharedEmptyChunk->elementBounds = CellRect{0, 0, 0, 0};
    sharedEmptyChunk->cellBounds = CellRect{0, 0, 0, 0};
    sharedEmptyChunk->cells = nullptr;
    ovInitList(&sharedEmptyChunk->elements);
    chunkAllocCells(sharedEmptyChunk, size, size);
    chunkSharedCells = sharedEmptyChunk->cells;

    OvTreeConfiguration* c =
        ovNewTreeConfiguration(OV_TREE_KEY_DOUBLE | OV_TREE_QUAD | OV_TREE_ROOT_NODE);
    ovSetTreeLeafSizeExponent(c, CHUNK_SIZE_EXPONENT);
    c->leafDataConstructor = chunkLeafDataCreate;
    c->leafDataDestructor = chunkLeafDataDestroy;
    c->nodeDataConstructor = chunkNodeDataCreate;
    c->nodeDataDestructor = chunkNodeDataDestroy;
    c->nodeUpdater = chunkNodeUpdate;
    chunkConfiguration = c;
}

void chunkModuleShutdown() {
    if (sharedEmptyChunk) {
        std::free(sharedEmptyChunk->cells);
        ovDelete(sharedEmptyChunk);
        sharedEmptyChunk = nullptr;
        chunkSharedCells = nullptr;
    }
    if (chunkConfiguration) {
        ovRelease(chunkConfiguration);
        chunkConfiguration = nullptr;
    }
}

OvTreeConfiguration* chunkTreeConfiguration() {
    return chunkConfiguration;
}

Chunk* chunkSharedEmpty() {
    return sharedEmptyChunk;
}

int64_t chunkMadeCount() {
    return chunksMade;
}

int64_t chunkCellArrayMadeCount() {
    return chunkCellArraysMade;
}

Chunk* chunkCreate() {
    OV_ASSERT(chunkSharedCells && "chunk module not set up");
    chunksMade++;
    auto* chunk = ovNewStructOf<Chunk>(&chunkType);
    chunk->elementBounds = CellRect{0, 0, 0, 0};
    chunk->cellBounds = CellRect{0, 0, 0, 0};
    chunk->cells = chunkSharedCells;
    ovInitList(&chunk->elements);
    std::memset(chunk->codeRows, 0, sizeof chunk->codeRows);
    return chunk;
}

void chunkDestroy(Chunk* chunk) {
    if (!chunk) return;
    chunkDestroyedCount++;
    chunkFreeCells(chunk);
    OvListIterator it;
    ovInitListIterator(&it, &chunk->elements);
    while (ovIterateListForward(&it))
        ovRelease(ovGetListCurrent(&it));
    ovClearList(&chunk->elements);
    ovDelete(chunk);
}

void* chunkNodeDataCreate(const void*) {
    return ovCallocOrFail(1, sizeof(ChunkBounds));
}

void chunkNodeDataDestroy(void* data) {
    std::free(data);
}

/*
 * Chunks begin with the same pair of rectangles as node data, so both kinds of child are
 * read as ChunkBounds. A node whose unions came out as before leaves every node above it as
 * it is, so the change is reported only then and the bubbling towards the root stops there:
 * most cell writes stay inside bounds that are already known.
 */
bool chunkNodeUpdate(void* nodeData, void** childData, int64_t, uint16_t) {
    auto* bounds = static_cast<ChunkBounds*>(nodeData);
    CellRect elements{0, 0, 0, 0}, cells{0, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        auto* child = static_cast<const ChunkBounds*>(childData[i]);
        if (!child) continue;
        elements = cellRectUnion(elements, child->elementBounds);
        cells = cellRectUnion(cells, child->cellBounds);
    }
    bool changed = !cellRectEqual(bounds->elementBounds, elements) ||
                   !cellRectEqual(bounds->cellBounds, cells);
    bounds->elementBounds = elements;
    bounds->cellBounds = cells;
    return changed;
}
