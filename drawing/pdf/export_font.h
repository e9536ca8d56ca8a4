// The font files that the exports and printing draw text with: fontconfig's match for each
// export font's family, or its monospace font where that match is not monospaced, limited
// to scalable TrueType and CFF files (those can be subset); FreeType gives the glyph of a
// character and its advance. One lookup for the PDF writer, the print context and the text
// preview, so that all three show the same letters.
#pragma once
#include <cstdint>

// Outline formats of a font file; stored in the record only.
enum ExportFontFormat : int32_t {
    EXPORT_FONT_FORMAT_TRUETYPE = 0, // glyf outlines
    EXPORT_FONT_FORMAT_CFF = 1,      // CFF outlines in an OpenType file
};

// One export font's file and what a PDF font descriptor says of it. Made once for the
// process and kept until it exits; callers never free it.
struct ExportFontFile {
    int32_t exportFont;         // the ExportFont it was looked up for
    const char* family;         // fontconfig's family of the file ("DejaVu Sans Mono")
    const char* path;           // the font file
    int32_t faceIndex;          // face within the file
    int32_t format;             // ExportFontFormat
    const char* postScriptName; // the face's PostScript name
    double unitsPerEm;          // design units of the outlines
    double ascent;              // in thousandths of an em, as PDF font descriptors count
    double descent;             // negative below the baseline
    double capHeight;           //
    double italicAngle;         // degrees, counter-clockwise from the vertical
    double bbox[4];             // x min, y min, x max, y max
    bool fixedPitch;            // every glyph has the same advance
    void* face;                 // FreeType's face (owned by the lookup)
};

// A character of the font: the one byte that the devices draw, read as Windows-1252 (the
// encoding that the PDF names for it), its glyph and the glyph's advance.
struct ExportFontGlyph {
    uint32_t unicode; // the character the byte stands for
    uint32_t glyph;   // glyph index in the font file
    double advance;   // in thousandths of an em
};

// The export font's file (ExportFont 0 Andale Mono, 1 Courier, 2 Courier New, 3 Menlo,
// 4 Monaco; any other value is taken as Courier). Null when not even a monospace TrueType
// or CFF font is installed.
const ExportFontFile* exportFontFind(int32_t exportFont);

// The family name the export font is known by in the documents ("Menlo").
const char* exportFontDisplayName(int32_t exportFont);

// The glyph of a byte; false when the byte stands for no printable character or the font
// has no glyph for it (such a byte draws nothing).
bool exportFontGlyph(const ExportFontFile* font, uint8_t byte, ExportFontGlyph* out);

// The glyph's PostScript name in the font file ("A", "quotesingle"), NUL-terminated in
// `name`; false when the file keeps no glyph names (TrueType files often do not).
bool exportFontGlyphName(const ExportFontFile* font, uint32_t glyph, char* name, int64_t size);

// The character that a byte stands for in Windows-1252; 0 for control bytes and the five
// unassigned ones.
uint32_t exportFontUnicodeOfByte(uint8_t byte);
