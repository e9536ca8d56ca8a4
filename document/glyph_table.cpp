// The process-wide table of stroke-font glyphs.
#include "document/glyph_table.h"

#include "document/stroke_font.h"

namespace {

Symbol* glyphs[GLYPH_COUNT];
bool built = false;

} // namespace

void appBuildGlyphs() {
    if (built) return;
    glyphsCreateAll(glyphs);
    built = true;
}

void appDestroyGlyphs() {
    if (!built) return;
    glyphsDestroyAll(glyphs);
    // Lookups depend on this flag, and clearing it lets a later build run again.
    built = false;
}

const Symbol* appGetGlyph(int32_t code) {
    // The upper bound is exclusive: code 126 reads entry 94, while 127 gives null.
    if (!built || code < GLYPH_FIRST_CODE || code >= GLYPH_FIRST_CODE + GLYPH_COUNT) return nullptr;
    return glyphs[code - GLYPH_FIRST_CODE];
}

Symbol** appGetGlyphTable() {
    return glyphs;
}
