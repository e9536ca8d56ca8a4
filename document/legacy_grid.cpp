/*
 * Keeps bytes by signed position in quadtrees whose leaves are 16 x 16 chunks made on demand.
 * Reads and clears look a chunk up with findChunk, which leaves the tree as it is, while nonzero
 * writes go through legacyGridChunkAt, which adds what is missing; indexInChunk then picks the
 * byte. Both trees of a grid share one configuration, whose callbacks make and free the chunks
 * along with their leaves. The two conversions at the end touch no grid.
 */
#include "document/legacy_grid.h"
#include "foundation/runtime.h"

#include <cstdlib>
#include <cstring>

#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"

namespace {

// Leaf size, chunk index and chunk origin all derive from this, so it must change together with
// LEGACY_CHUNK_SIZE and the byte count.
constexpr int32_t kChunkExponent = 4; // LEGACY_CHUNK_SIZE = 2^4

void* chunkLeafDataCreate(const void*, void*) {
    return legacyChunkCreate();
}

void chunkLeafDataDestroy(void* data) {
    legacyChunkDestroy(static_cast<uint8_t*>(data));
}

OvTreeConfiguration* newConfiguration() {
    OvTreeConfiguration* c =
        ovNewTreeConfiguration(OV_TREE_KEY_DOUBLE | OV_TREE_QUAD | OV_TREE_ROOT_NODE);
    ovSetTreeLeafSizeExponent(c, kChunkExponent);
    c->leafDataConstructor = chunkLeafDataCreate;
    c->leafDataDestructor = chunkLeafDataDestroy;
    return c;
}

/*
 * The place of (x, y) in its chunk; arithmetic shifts floor negative positions as well.
 */
int64_t indexInChunk(int64_t x, int64_t y) {
    // For (-3, 18) the chunk starts at (-16, 16), so the place is column 13 of row 2: 2 * 16 + 13
    // = 45.
    return (y - ((y >> kChunkExponent) << kChunkExponent)) * LEGACY_CHUNK_SIZE +
           (x - ((x >> kChunkExponent) << kChunkExponent));
}

/*
 * The chunk holding (x, y), or null when there is none.
 */
uint8_t* findChunk(OvTree* grid, int64_t x, int64_t y) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, grid);
    double key[2] = {static_cast<double>(x), static_cast<double>(y)};
    if (!ovLocateTreeKey(&it, key, false)) return nullptr;
    return static_cast<uint8_t*>(ovGetTreeIteratorData(&it));
}

} // namespace

uint8_t* legacyChunkCreate() {
    return static_cast<uint8_t*>(ovCallocOrFail(1, LEGACY_CHUNK_BYTE_COUNT));
}

void legacyChunkDestroy(uint8_t* chunk) {
    std::free(chunk);
}

LegacyGrid* legacyGridCreate() {
    auto* grid = static_cast<LegacyGrid*>(ovMallocOrFail(sizeof(LegacyGrid)));
    OvTreeConfiguration* c = newConfiguration();
    ovInitTree(&grid->cells, c);
    ovInitTree(&grid->lines, c);
    ovRelease(c);
    grid->style = 0;
    grid->erased = 0;
    return grid;
}

void legacyGridDestroy(LegacyGrid* grid) {
    if (!grid) return;
    // The trees live inside the grid's own block, so they are emptied, chunks included, before it
    // is freed.
    ovEmptyTree(&grid->cells);
    ovEmptyTree(&grid->lines);
    std::free(grid);
}

uint8_t* legacyGridChunkAt(OvTree* grid, int64_t x, int64_t y, int64_t origin[2]) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, grid);
    double key[2] = {static_cast<double>(x), static_cast<double>(y)};
    ovAddTreeContent(&it, key, nullptr, false);
    if (!it.current) return nullptr;
    // Written only on success: after a null result the caller's origin is unchanged.
    if (origin) {
        origin[0] = (x >> kChunkExponent) << kChunkExponent;
        origin[1] = (y >> kChunkExponent) << kChunkExponent;
    }
    return static_cast<uint8_t*>(ovGetTreeIteratorData(&it));
}

bool legacyGridSetByte(OvTree* grid, uint8_t byte, int64_t x, int64_t y) {
    // Clearing only looks a chunk up, as a missing one already reads as 0; for that reason a zero
    // byte succeeds at any position.
    uint8_t* chunk = byte ? legacyGridChunkAt(grid, x, y, nullptr) : findChunk(grid, x, y);
    if (chunk) chunk[indexInChunk(x, y)] = byte;
    return chunk || !byte;
}

uint8_t legacyGridGetByte(OvTree* grid, int64_t x, int64_t y) {
    const uint8_t* chunk = findChunk(grid, x, y);
    return chunk ? chunk[indexInChunk(x, y)] : 0;
}

bool legacyGridOrByte(OvTree* grid, int64_t x, int64_t y, uint8_t bits) {
    // Returns before the lookup, so that no empty chunk is made for nothing.
    if (!bits) return true;
    uint8_t* chunk = legacyGridChunkAt(grid, x, y, nullptr);
    if (chunk) chunk[indexInChunk(x, y)] |= bits;
    return chunk != nullptr;
}

void legacyClearLineEnds(OvTree* grid, int64_t x, int64_t y, uint8_t bits) {
    uint8_t* chunk = findChunk(grid, x, y);
    if (chunk) chunk[indexInChunk(x, y)] &= static_cast<uint8_t>(~bits);
}

uint8_t legacySpreadBits(uint32_t n) {
    uint32_t spread = 0;
    // 5 (bits 0 and 2) becomes 0x22 (bits 1 and 5), and 15 becomes 0xAA; bits above the low four
    // are ignored.
    for (uint32_t k = 0; k < 4; k++)
        if (n & (1u << k)) spread |= 1u << (2 * k + 1);
    return static_cast<uint8_t>(spread);
}

/*
 * A style beyond the table reads as the first, Square with Rectangles.
 */
void legacyStyleSettings(uint8_t style, int32_t* rasterAspect, int32_t* gridType) {
    struct Settings {
        int32_t aspect;
        int32_t type;
    };
    // Indexed by the style byte from the file, so the order of the rows is fixed: 7 gives
    // landscape with combs.
    static constexpr Settings table[10] = {
        {RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES},    {RASTER_ASPECT_SQUARE, GRID_TYPE_DIAMONDS},
        {RASTER_ASPECT_PORTRAIT, GRID_TYPE_RECTANGLES},  {RASTER_ASPECT_PORTRAIT, GRID_TYPE_COMBS},
        {RASTER_ASPECT_PORTRAIT, GRID_TYPE_TRIANGLES},   {RASTER_ASPECT_PORTRAIT, GRID_TYPE_DOTS},
        {RASTER_ASPECT_LANDSCAPE, GRID_TYPE_RECTANGLES}, {RASTER_ASPECT_LANDSCAPE, GRID_TYPE_COMBS},
        {RASTER_ASPECT_LANDSCAPE, GRID_TYPE_TRIANGLES},  {RASTER_ASPECT_LANDSCAPE, GRID_TYPE_DOTS},
    };
    Settings s = style < 10 ? table[style] : table[0];
    *rasterAspect = s.aspect;
    *gridType = s.type;
}
