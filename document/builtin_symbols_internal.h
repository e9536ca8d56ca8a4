// The table behind the built-in symbols, shared by their builder and its data file.
#pragma once
#include <cstdint>

#include "document/builtin_symbols.h"
#include "document/symbol_spec.h"

struct BuiltinSymbolSpec {
    const char* name;    //
    char ascii;          // character of text output
    uint8_t large;       //
    uint8_t invertBlack; //
};

extern const BuiltinSymbolSpec kBuiltinSymbols[BUILTIN_SYMBOL_COUNT];
// The primitives of symbols 0 to 38 one after the other, each closed by an end entry.
extern const SymbolSpecPrimitive* const kBuiltinSymbolPrimitives;
extern const SymbolSpecPrimitive* const kBuiltinSymbolPrimitivesEnd;
