// The cells of one chunk and their bounds. Every write keeps the chunk's code rows (one bit
// per cell with a code) exact, so the bounds follow from 16 row masks instead of a pass
// over all 256 cells.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/chunk.h"
#include "document/chunk_internal.h"
#include "foundation/runtime.h"

bool chunkHasCells(const Chunk* chunk) {
    return chunk->cells != chunkSharedCells;
}

void chunkAllocCells(Chunk* chunk, int64_t width, int64_t height) {
    int64_t count = width * height;
    if (count < CHUNK_CELL_COUNT) count = CHUNK_CELL_COUNT; // every chunk indexes 16 x 16
    if (chunk->cells && chunkHasCells(chunk)) std::free(chunk->cells);
    chunk->cells = static_cast<Cell*>(ovCallocOrFail(static_cast<uint64_t>(count), sizeof(Cell)));
    chunkCellArraysMade++;
    std::memset(chunk->codeRows, 0, sizeof chunk->codeRows);
}

void chunkFreeCells(Chunk* chunk) {
    if (chunkHasCells(chunk)) std::free(chunk->cells);
    chunk->cells = chunkSharedCells;
    std::memset(chunk->codeRows, 0, sizeof chunk->codeRows);
}

static void ensureOwnCells(Chunk* chunk) {
    if (!chunkHasCells(chunk)) chunkAllocCells(chunk, CHUNK_SIZE, CHUNK_SIZE);
}

/*
 * Column and row of (x, y) inside the area; false outside it.
 */
static bool placeInArea(int64_t x, int64_t y, CellRect area, int64_t* column, int64_t* row) {
    int64_t i = x - area.x, j = y - area.y;
    if (i < 0 || i >= CHUNK_SIZE || j < 0 || j >= CHUNK_SIZE) return false;
    *column = i;
    *row = j;
    return true;
}

void chunkRefreshCodeRow(Chunk* chunk, int64_t row) {
    uint16_t bits = 0;
    const Cell* cells = chunk->cells + row * CHUNK_SIZE;
    for (int64_t i = 0; i < CHUNK_SIZE; i++)
        if (cellHasCode(cells[i])) bits = static_cast<uint16_t>(bits | (1u << i));
    chunk->codeRows[row] = bits;
}

static void setCodeBit(Chunk* chunk, int64_t column, int64_t row, bool on) {
    uint16_t bit = static_cast<uint16_t>(1u << column);
    if (on)
        chunk->codeRows[row] = static_cast<uint16_t>(chunk->codeRows[row] | bit);
    else
        chunk->codeRows[row] = static_cast<uint16_t>(chunk->codeRows[row] & ~bit);
}

Cell chunkGetCell(const Chunk* chunk, int64_t x, int64_t y, CellRect area) {
    int64_t column, row;
    if (!placeInArea(x, y, area, &column, &row)) return Cell{};
    return chunk->cells[chunkCellIndex(column, row)];
}

/*
 * Clearing never allocates: a chunk still on the shared blank cells has nothing to clear.
 * A code that cannot be stored is refused; a colour past the palette is stored as the default
 * colour.
 */
bool chunkSetCell(Chunk* chunk, int64_t x, int64_t y, Cell cell, bool set, CellRect area) {
    int64_t column, row;
    if (!placeInArea(x, y, area, &column, &row)) return false;
    if (!set) {
        if (chunkHasCells(chunk)) {
            cellClear(&chunk->cells[chunkCellIndex(column, row)]);
            setCodeBit(chunk, column, row, false);
        }
        return true;
    }
    if (!cellCodeIsStorable(cell.code)) return false;
    ensureOwnCells(chunk);
    chunk->cells[chunkCellIndex(column, row)] =
        cellMake(cell.code, cellColorForStorage(cell.colour));
    setCodeBit(chunk, column, row, cellHasCode(cell));
    return true;
}

void chunkSetCodeCells(Chunk* chunk, const Cell* cells, const uint16_t* rows) {
    ensureOwnCells(chunk);
    for (int64_t j = 0; j < CHUNK_SIZE; j++) {
        for (uint32_t bits = rows[j]; bits; bits &= bits - 1) {
            int64_t index = chunkCellIndex(std::countr_zero(bits), j);
            chunk->cells[index] = cells[index];
        }
        chunk->codeRows[j] = static_cast<uint16_t>(chunk->codeRows[j] | rows[j]);
    }
}

/*
 * The rows with any code bit give the vertical extent, the OR of all rows the horizontal
 * one: the same rectangle as a pass over every cell. False when no cell has a code.
 */
static inline bool boundsFromRows(const Chunk* chunk, int64_t originX, int64_t originY,
                                  CellRect* bounds) {
    uint32_t columns = 0;
    int64_t bottom = -1, top = -1;
    for (int64_t j = 0; j < CHUNK_SIZE; j++) {
        if (!chunk->codeRows[j]) continue;
        columns |= chunk->codeRows[j];
        if (bottom < 0) bottom = j;
        top = j;
    }
    if (!columns) return false;
    int64_t left = std::countr_zero(columns);
    int64_t right = 31 - std::countl_zero(columns);
    *bounds = CellRect{originX + left, originY + bottom, right - left + 1, top - bottom + 1};
    return true;
}

void chunkUpdateCellBounds(Chunk* chunk, CellRect area) {
    if (!boundsFromRows(chunk, area.x, area.y, &chunk->cellBounds)) {
        chunk->cellBounds = CellRect{0, 0, 0, 0};
        chunkFreeCells(chunk);
    }
}

bool chunkStoreCodeCell(Chunk* chunk, int64_t column, int64_t row, Cell cell, int64_t originX,
                        int64_t originY) {
    ensureOwnCells(chunk);
    chunk->cells[chunkCellIndex(column, row)] = cell;
    setCodeBit(chunk, column, row, true);
    CellRect bounds;
    boundsFromRows(chunk, originX, originY, &bounds);
    if (cellRectEqual(bounds, chunk->cellBounds)) return false;
    chunk->cellBounds = bounds;
    return true;
}

CellRect chunkScanCellBounds(const Chunk* chunk, CellRect area) {
    CellRect bounds{0, 0, 0, 0};
    for (int64_t j = 0; j < CHUNK_SIZE; j++)
        for (int64_t i = 0; i < CHUNK_SIZE; i++)
            if (cellHasCode(chunk->cells[chunkCellIndex(i, j)]))
                bounds = cellRectExtend(bounds, area.x + i, area.y + j);
    return bounds;
}

/*
 * Only the places where the other chunk has a code are touched, found row by row through
 * its code bits: added cells are copied, removed ones cleared.
 */
void chunkMergeCells(Chunk* chunk, const Chunk* other, bool add, CellRect area) {
    if (!chunkHasCells(other)) return;
    ensureOwnCells(chunk);
    for (int64_t j = 0; j < CHUNK_SIZE; j++) {
        uint32_t bits = other->codeRows[j];
        while (bits) {
            int64_t i = std::countr_zero(bits);
            bits &= bits - 1;
            int64_t index = chunkCellIndex(i, j);
            if (add)
                chunk->cells[index] = other->cells[index];
            else
                cellClear(&chunk->cells[index]);
        }
        if (add)
            chunk->codeRows[j] = static_cast<uint16_t>(chunk->codeRows[j] | other->codeRows[j]);
        else
            chunk->codeRows[j] = static_cast<uint16_t>(chunk->codeRows[j] & ~other->codeRows[j]);
    }
    chunkUpdateCellBounds(chunk, area);
}

/*
 * Cuts a copy range [offset, offset + size) at both blocks to the 16 cells of a side.
 */
static bool cutRange(int64_t* dst, int64_t* src, int64_t* size) {
    if (*dst < 0) {
        *size += *dst;
        *src -= *dst;
        *dst = 0;
    }
    if (*src < 0) {
        *size += *src;
        *dst -= *src;
        *src = 0;
    }
    if (*dst + *size > CHUNK_SIZE) *size = CHUNK_SIZE - *dst;
    if (*src + *size > CHUNK_SIZE) *size = CHUNK_SIZE - *src;
    return *size > 0;
}

void chunkCopyCellBlock(Chunk* chunk, const Chunk* other, int64_t dstX, int64_t dstY, int64_t srcX,
                        int64_t srcY, int64_t width, int64_t height) {
    if (!chunkHasCells(other)) return;
    ensureOwnCells(chunk);
    if (!cutRange(&dstX, &srcX, &width) || !cutRange(&dstY, &srcY, &height)) return;
    for (int64_t j = 0; j < height; j++) {
        // memmove: a chunk may copy inside itself
        std::memmove(chunk->cells + chunkCellIndex(dstX, dstY + j),
                     other->cells + chunkCellIndex(srcX, srcY + j),
                     static_cast<size_t>(width) * sizeof(Cell));
        chunkRefreshCodeRow(chunk, dstY + j);
    }
}

bool chunkHasSymbolAt(const Chunk* chunk, CellCode code, double x, double y, CellRect area) {
    if (!chunkHasCells(chunk) || !std::isfinite(x) || !std::isfinite(y)) return false;
    double rx = std::round(x), ry = std::round(y);
    int64_t column, row;
    if (std::fabs(rx) > 9.0e18 || std::fabs(ry) > 9.0e18) return false;
    if (!placeInArea(static_cast<int64_t>(rx), static_cast<int64_t>(ry), area, &column, &row))
        return false;
    return chunk->cells[chunkCellIndex(column, row)].code == code;
}
