// The application's stroke-font glyphs: one table of 95 symbols for the character codes 32
// to 126, built once at start-up and looked up by every drawing of a character cell. The
// table is process-wide; the application record takes it over once it exists.
#pragma once
#include <cstdint>

struct Symbol;

// Builds the table (nothing happens when it is built already).
void appBuildGlyphs();
// Deletes the glyphs; appGetGlyph gives null afterwards.
void appDestroyGlyphs();
// The glyph of a character code 32 to 126 (a cell code without bit 7); null for any other
// code and while the table is not built. The table owns it.
const Symbol* appGetGlyph(int32_t code);
// The 95 entries, for the application record to adopt.
Symbol** appGetGlyphTable();
