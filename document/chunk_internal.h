// Shared by the chunk files: the module's shared zero array and the reference computation
// of the cell bounds.
#pragma once

#include "document/chunk.h"

// The module's all-zero array; null before chunkModuleInit.
extern Cell* chunkSharedCells;
// Own cell arrays made since start-up (chunkCellArrayMadeCount).
extern int64_t chunkCellArraysMade;

inline int64_t chunkCellIndex(int64_t column, int64_t row) {
    return row * CHUNK_SIZE + column;
}

// Recomputes the code bits of one row from its cells.
void chunkRefreshCodeRow(Chunk* chunk, int64_t row);

// The cell bounds found by reading all 256 cells (what chunkUpdateCellBounds keeps faster).
CellRect chunkScanCellBounds(const Chunk* chunk, CellRect area);
