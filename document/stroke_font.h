// The program's own stroke font: one symbol for each printable ASCII character (codes 32
// to 126, glyph index code - 32), drawn on the screen and in images in the cell's
// foreground colour. Strokes are lines and arcs two units wide; dots are filled circles.
#pragma once
#include <cstdint>

struct Symbol;

inline constexpr int32_t GLYPH_COUNT = 95;
inline constexpr int32_t GLYPH_FIRST_CODE = 32; // the character of glyph 0

// Fills table[i] with a new glyph i for i = 0 to 94; glyphsDestroyAll deletes them again.
void glyphsCreateAll(Symbol* table[GLYPH_COUNT]);
void glyphsDestroyAll(Symbol* table[GLYPH_COUNT]); // the entries become null
// A new glyph (the caller owns it), or null for an index outside 0 to 94.
Symbol* glyphCreate(int32_t index);
