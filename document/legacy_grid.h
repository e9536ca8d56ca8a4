// The temporary grid that the readers of the old binary documents fill: one byte per legacy
// cell in two sparse quadtrees of 16 x 16-byte chunks, one for what stands in a cell (text,
// symbol markers, crossing patterns, arrow heads) and one for the line pieces that pass it.
// Legacy positions have y growing downwards.
#pragma once
#include <cstdint>

#include "foundation/tree.h"

inline constexpr int64_t LEGACY_CHUNK_SIZE = 16;        // bytes per side of a chunk
inline constexpr int64_t LEGACY_CHUNK_BYTE_COUNT = 256; // LEGACY_CHUNK_SIZE squared

// Bytes of the cell grid.
enum : uint8_t {
    LEGACY_CELL_NOTHING = 0,
    LEGACY_CELL_FIRST_MARKER = 1, // 1-5 symbol markers
    LEGACY_CELL_LAST_MARKER = 5,
    LEGACY_CELL_FIRST_PATTERN = 6, // 6-15 line-crossing patterns
    LEGACY_CELL_LAST_PATTERN = 15,
    LEGACY_CELL_FIRST_LINE_END = 16, // 16-31 line ends with arrow heads
    LEGACY_CELL_LAST_LINE_END = 31,
    LEGACY_CELL_FIRST_CHARACTER = 32, // 32-126 text
    LEGACY_CELL_LAST_CHARACTER = 126,
};

// Bits of the line grid: per direction an out bit (a line leaves the cell that way) and an
// in bit (a line arrives from the opposite side). Down is growing legacy y.
enum : uint8_t {
    LEGACY_LINE_UP_RIGHT_OUT = 0x04,
    LEGACY_LINE_UP_RIGHT_IN = 0x40,
    LEGACY_LINE_RIGHT_OUT = 0x08,
    LEGACY_LINE_RIGHT_IN = 0x80,
    LEGACY_LINE_DOWN_RIGHT_OUT = 0x10,
    LEGACY_LINE_DOWN_RIGHT_IN = 0x01,
    LEGACY_LINE_DOWN_OUT = 0x20,
    LEGACY_LINE_DOWN_IN = 0x02,
};

// A plain allocation made by a reader and ended with legacyGridDestroy.
struct LegacyGrid {
    OvTree cells;   // the cell grid; leaves hold chunks of LEGACY_CHUNK_BYTE_COUNT bytes
    OvTree lines;   // the line grid, alike
    uint8_t style;  // selects raster aspect and grid type
    uint8_t erased; // 1 once anything invalid was dropped on the way into the document
};

// Chunks: zeroed blocks of n x n bytes (n = LEGACY_CHUNK_SIZE), row by row; free with
// legacyChunkDestroy.
uint8_t* legacyChunkCreate();
void legacyChunkDestroy(uint8_t* chunk);

// Life. The grid starts empty with style 0.
LegacyGrid* legacyGridCreate();
void legacyGridDestroy(LegacyGrid* grid);

// Bytes of one of the two trees at legacy positions. Setting makes the chunk when needed (a
// zero byte makes none); reading a place without a chunk gives 0. False when the position
// lies in no square of the tree.
bool legacyGridSetByte(OvTree* grid, uint8_t byte, int64_t x, int64_t y);
uint8_t legacyGridGetByte(OvTree* grid, int64_t x, int64_t y);
bool legacyGridOrByte(OvTree* grid, int64_t x, int64_t y, uint8_t bits);
void legacyClearLineEnds(OvTree* grid, int64_t x, int64_t y, uint8_t bits);
// The bytes of the chunk that holds the legacy position, made when missing (null when the
// position lies in no square); origin receives the chunk's first position.
uint8_t* legacyGridChunkAt(OvTree* grid, int64_t x, int64_t y, int64_t origin[2]);

// Bit k of a 4-bit value moved to bit 2k + 1 (a line piece's directions as out and in bits).
uint8_t legacySpreadBits(uint32_t n);

// The raster aspect and grid type that a style byte selects.
void legacyStyleSettings(uint8_t style, int32_t* rasterAspect, int32_t* gridType);
