// The glyph table behind the stroke font, shared by its builder and its data file.
#pragma once

#include "document/stroke_font.h"
#include "document/symbol_table.h"

// The primitives of glyphs 0 to 94 one after the other, each closed by an end entry.
extern const SymbolTableEntry* const kGlyphPrimitives;
extern const SymbolTableEntry* const kGlyphPrimitivesEnd;
