// Primitives described by constant tables, for the symbols that the program makes by code
// (built-in symbols, stroke-font glyphs): each entry names the constructor's values in the
// order of the Code text, and an end entry closes the primitives of one symbol.
#pragma once
#include <cstdint>

#include "document/symbol_primitive.h"

struct Symbol;

inline constexpr int32_t SYMBOL_TABLE_END = -1; // kind of the entry that ends a symbol

struct SymbolTableEntry {
    int32_t kind;     // PrimitiveKind, or SYMBOL_TABLE_END
    double values[7]; // the numbers in Code text order (circle angles in degrees)
    int32_t stroke;   // ColorId; the colour of a line
    int32_t fill;     // ColorId; unused for lines
};

// Appends the primitives of one symbol's entries, made with the constructors (triangle
// edge flags 0), and returns the entry after its end entry.
const SymbolTableEntry* symbolAppendTableEntries(Symbol* symbol, const SymbolTableEntry* entry);
// The entries of the symbol `index` in a table of consecutive symbols, or null when the
// table ends (at `end`) before it.
const SymbolTableEntry* symbolTableLocate(const SymbolTableEntry* table,
                                          const SymbolTableEntry* end, int32_t index);
// The number of end entries, for checking a table's length at compile time.
constexpr int32_t symbolTableCount(const SymbolTableEntry* table, const SymbolTableEntry* end) {
    int32_t n = 0;
    for (; table != end; table++)
        if (table->kind == SYMBOL_TABLE_END) n++;
    return n;
}
