// Making the built-in symbols from their table.
#include "document/builtin_symbols.h"

#include "document/builtin_symbols_internal.h"
#include "document/symbol.h"
#include "foundation/string.h"

/*
** Name first, then the primitives in table order, then the character and the flags. An n
** outside the table gives a plain new symbol (no name, 'X', flags 0).
*/
Symbol* builtinSymbolCreate(int32_t n) {
    Symbol* symbol = symbolCreate();
    if (n < 0 || n >= BUILTIN_SYMBOL_COUNT) return symbol;
    const BuiltinSymbolSpec& spec = kBuiltinSymbols[n];
    OvString* name = ovNewStringWithFormat("%s", spec.name);
    symbolSetName(symbol, name);
    ovDelete(name);
    const SymbolSpecPrimitive* primitives =
        symbolSpecLocate(kBuiltinSymbolPrimitives, kBuiltinSymbolPrimitivesEnd, n);
    if (primitives) symbolAppendSpecPrimitives(symbol, primitives);
    symbolSetAscii(symbol, static_cast<int8_t>(spec.ascii));
    symbolSetLarge(symbol, spec.large != 0);
    symbolSetInvertBlack(symbol, spec.invertBlack != 0);
    return symbol;
}
