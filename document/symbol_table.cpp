// Building symbols from constant primitive tables.
#include "document/symbol_table.h"

#include "document/symbol.h"

/*
 * The values follow the Code text order, so that a table reads like the definition text it
 * stands for; here they are handed to the constructors in their own order (the rectangle's
 * text lists top, right, bottom, left).
 */
const SymbolTableEntry* symbolAppendTableEntries(Symbol* symbol, const SymbolTableEntry* entry) {
    for (; entry->kind != SYMBOL_TABLE_END; entry++) {
        const double* v = entry->values;
        Primitive* primitive = nullptr;
        switch (entry->kind) {
        case PRIMITIVE_KIND_LINE:
            primitive = reinterpret_cast<Primitive*>(
                linePrimitiveCreate(entry->stroke, v[0], v[1], v[2], v[3], v[4]));
            break;
        case PRIMITIVE_KIND_CIRCLE:
            primitive = reinterpret_cast<Primitive*>(circlePrimitiveCreate(
                entry->stroke, entry->fill, v[0], v[1], v[2], v[3], v[4], v[5]));
            break;
        case PRIMITIVE_KIND_RECT:
            primitive = reinterpret_cast<Primitive*>(
                rectPrimitiveCreate(entry->stroke, entry->fill, v[4], v[3], v[1], v[2], v[0]));
            break;
        case PRIMITIVE_KIND_TRIANGLE:
            primitive = reinterpret_cast<Primitive*>(trianglePrimitiveCreate(
                entry->stroke, entry->fill, 0, 0, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
            break;
        default:
            break;
        }
        if (primitive) symbolAppendPrimitive(symbol, primitive);
    }
    return entry + 1;
}

const SymbolTableEntry* symbolTableLocate(const SymbolTableEntry* table,
                                          const SymbolTableEntry* end, int32_t index) {
    if (index < 0) return nullptr;
    for (; index > 0 && table != end; table++)
        if (table->kind == SYMBOL_TABLE_END) index--;
    return table == end ? nullptr : table;
}
