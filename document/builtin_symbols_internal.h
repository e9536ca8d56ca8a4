// The table behind the built-in symbols, shared by their builder and its data file.
#pragma once
#include <cstdint>

#include "document/builtin_symbols.h"
#include "document/symbol_table.h"

struct BuiltinSymbolInfo {
    const char* name;
    char ascii; // character of text output
    uint8_t large;
    uint8_t invertBlack;
};

extern const BuiltinSymbolInfo kBuiltinSymbols[BUILTIN_SYMBOL_COUNT];
// The primitives of symbols 0 to 38 one after the other, each closed by an end entry.
extern const SymbolTableEntry* const kBuiltinSymbolPrimitives;
extern const SymbolTableEntry* const kBuiltinSymbolPrimitivesEnd;
