// Writing the cells a mask selects into a layer. Apart from the other chunk files because it
// calls into the layer.
#include <bit>

#include "document/chunk.h"
#include "document/chunk_internal.h"

// The layer module's cell writer; declared here until its header exists.
void layerSetCell(Layer* layer, Cell cell, int64_t x, int64_t y);

void chunkApplyCells(Layer* layer, const Chunk* mask, const Chunk* source, CellRect area) {
    for (int64_t j = 0; j < CHUNK_SIZE; j++) {
        uint32_t bits = static_cast<uint32_t>(mask->codeRows[j] & source->codeRows[j]);
        while (bits) {
            int64_t i = std::countr_zero(bits);
            bits &= bits - 1;
            layerSetCell(layer, source->cells[chunkCellIndex(i, j)], area.x + i, area.y + j);
        }
    }
}
