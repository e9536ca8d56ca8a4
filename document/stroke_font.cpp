// Making the stroke-font glyphs from their table.
#include "document/stroke_font.h"

#include "document/stroke_font_internal.h"
#include "document/symbol.h"

/*
 * A glyph has no name, no definition text and no flags, only its primitives and its
 * character; the space has no primitive at all.
 */
Symbol* glyphCreate(int32_t index) {
    if (index < 0 || index >= GLYPH_COUNT) return nullptr;
    Symbol* glyph = symbolCreate();
    const SymbolTableEntry* primitives =
        symbolTableLocate(kGlyphPrimitives, kGlyphPrimitivesEnd, index);
    if (primitives) symbolAppendTableEntries(glyph, primitives);
    symbolSetAscii(glyph, static_cast<int8_t>(GLYPH_FIRST_CODE + index));
    return glyph;
}

/*
 * One walk over the table instead of locating every glyph from its start.
 */
void glyphsCreateAll(Symbol* table[GLYPH_COUNT]) {
    const SymbolTableEntry* next = kGlyphPrimitives;
    for (int32_t i = 0; i < GLYPH_COUNT; i++) {
        Symbol* glyph = symbolCreate();
        if (next != kGlyphPrimitivesEnd) next = symbolAppendTableEntries(glyph, next);
        symbolSetAscii(glyph, static_cast<int8_t>(GLYPH_FIRST_CODE + i));
        table[i] = glyph;
    }
}

void glyphsDestroyAll(Symbol* table[GLYPH_COUNT]) {
    for (int32_t i = 0; i < GLYPH_COUNT; i++) {
        ovDelete(table[i]);
        table[i] = nullptr;
    }
}
