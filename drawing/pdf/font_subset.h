// The embedded font programs of the PDF writer: the glyphs a document used, cut out of the
// export font's file by HarfBuzz's subsetter, so that a page with a few letters does not
// carry a whole font.
#pragma once
#include <cstdint>

#include "drawing/pdf/export_font.h"

// A font program as a PDF embeds it: a whole TrueType file, or the bare CFF table of an
// OpenType file (what a Type1C font file holds).
struct FontSubset {
    uint8_t* bytes; // malloc; freed with fontSubsetFree
    int64_t size;   //
    int32_t format; // ExportFontFormat of the program
};

// The subset that keeps the characters given (and the glyphs they map to, with the
// font's .notdef). False, with nothing to free, when the file cannot be read or subset.
bool fontSubsetMake(const ExportFontFile* font, const uint32_t* unicodes, int64_t count,
                    FontSubset* out);
void fontSubsetFree(FontSubset* subset);
