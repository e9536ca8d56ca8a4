/*
 * Builds and compares cells, and decides which codes and colours a cell may keep.
 */
#include "document/cell.h"

void cellClear(Cell* cell) {
    *cell = Cell{};
}

bool cellEqual(Cell a, Cell b) {
    return a.code == b.code && a.colour == b.colour;
}

Cell cellMake(CellCode code, int32_t color) {
    Cell cell{};
    cell.code = code;
    cell.colour = color;
    return cell;
}

bool cellCodeIsStorable(uint32_t code) {
    if (code == CELL_CODE_EMPTY) return true;
    if (code >= CELL_CODE_FIRST_CHARACTER && code <= CELL_CODE_LAST_CHARACTER) return true;
    return code >= CELL_CODE_SYMBOL && code < CELL_CODE_SYMBOL + CELL_SYMBOL_SLOT_COUNT;
}

int32_t cellColorForStorage(int64_t color) {
    // The range is tested at 64 bits, before narrowing: 4294967297 becomes the default colour
    // instead of wrapping to 1.
    if (color < 0 || color >= COLOR_ID_COUNT) return COLOR_ID_DEFAULT;
    return static_cast<int32_t>(color);
}
