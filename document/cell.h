// The value of one cell of a layer: a printable character, a document symbol slot or
// nothing, with its colour. Only values that drawing can resolve are ever stored: the
// storability checks here are what every writer of cells asks first.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "document/palette.h"

// Code byte of a cell.
typedef uint8_t CellCode;

enum : CellCode {
    CELL_CODE_EMPTY = 0,            // no content, whatever the colour
    CELL_CODE_FIRST_CHARACTER = 32, // printable characters, drawn with the stroke font
    CELL_CODE_LAST_CHARACTER = 126,
    CELL_CODE_SYMBOL = 0x80, // bit 7: a document symbol, slot in the low seven bits
};

inline constexpr int32_t CELL_SYMBOL_SLOT_COUNT = 50; // symbol slots 0-49

// Eight bytes, compared and copied as one value.
struct Cell {
    CellCode code;       // CELL_CODE_...
    uint8_t reserved[3]; // always zero
    int32_t colour;      // ColorId; only its low byte is kept in files
};
static_assert(sizeof(Cell) == 8, "a cell is one 64-bit value");
static_assert(offsetof(Cell, code) == 0 && offsetof(Cell, colour) == 4, "cellMake's layout");

inline bool cellHasCode(Cell cell) {
    return cell.code != CELL_CODE_EMPTY;
}
inline bool cellIsSymbol(Cell cell) {
    return (cell.code & CELL_CODE_SYMBOL) != 0;
}

// The helpers below run for every cell a reader, a tool or a copy touches: they are inline.

// Code 0, colour 0.
inline void cellClear(Cell* cell) {
    *cell = Cell{};
}
// Code bytes and colours.
inline bool cellEqual(Cell a, Cell b) {
    return a.code == b.code && a.colour == b.colour;
}
// Built as one 64-bit value where the layout allows: filled field by field on the stack and
// then read whole, the cell waits for its three smaller stores to land (a stall per cell in
// the readers' and tools' loops).
inline Cell cellMake(CellCode code, int32_t color) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::bit_cast<Cell>(uint64_t{code} | uint64_t{static_cast<uint32_t>(color)} << 32);
    } else {
        Cell cell{};
        cell.code = code;
        cell.colour = color;
        return cell;
    }
}

// 0, a printable character or a symbol slot below 50; never 1-31, 127 or 178-255.
inline bool cellCodeIsStorable(uint32_t code) {
    if (code == CELL_CODE_EMPTY) return true;
    if (code >= CELL_CODE_FIRST_CHARACTER && code <= CELL_CODE_LAST_CHARACTER) return true;
    return code >= CELL_CODE_SYMBOL && code < CELL_CODE_SYMBOL + CELL_SYMBOL_SLOT_COUNT;
}
// The colour a cell or edge keeps: a ColorId of the palette, anything past it becomes the
// default colour 20.
inline int32_t cellColorForStorage(int64_t color) {
    if (color < 0 || color >= COLOR_ID_COUNT) return COLOR_ID_DEFAULT;
    return static_cast<int32_t>(color);
}
