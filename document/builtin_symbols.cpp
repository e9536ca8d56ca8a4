// Making the built-in symbols from their table.
#include "document/builtin_symbols.h"

#include "document/builtin_symbols_internal.h"
#include "document/symbol.h"
#include "foundation/string.h"

/*
 * Name first, then the primitives in table order, then the character and the flags. An n
 * outside the table gives a plain new symbol (no name, 'X', flags 0).
 */
Symbol* builtinSymbolCreate(int32_t n) {
    Symbol* symbol = symbolCreate();
    if (n < 0 || n >= BUILTIN_SYMBOL_COUNT) return symbol;
    const BuiltinSymbolInfo& entry = kBuiltinSymbols[n];
    symbolSetNameText(symbol, entry.name);
    const SymbolTableEntry* primitives =
        symbolTableLocate(kBuiltinSymbolPrimitives, kBuiltinSymbolPrimitivesEnd, n);
    if (primitives) symbolAppendTableEntries(symbol, primitives);
    symbolSetAscii(symbol, static_cast<int8_t>(entry.ascii));
    symbolSetLarge(symbol, entry.large != 0);
    symbolSetInvertBlack(symbol, entry.invertBlack != 0);
    return symbol;
}
