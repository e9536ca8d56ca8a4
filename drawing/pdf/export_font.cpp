// The export fonts' files, found through fontconfig and read through FreeType once for the
// process.
#include "drawing/pdf/export_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <cstring>

#include "foundation/runtime.h"

namespace {

constexpr int32_t kExportFontCount = 5;

// The families as the documents name them, by ExportFont.
constexpr const char* kDisplayNames[kExportFontCount] = {"Andale Mono", "Courier", "Courier New",
                                                         "Menlo", "Monaco"};

// Windows-1252 above the ASCII range up to the Latin-1 block; 0 where it assigns nothing.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// What is known of one export font: the file once looked up, and the glyphs of the bytes
// once asked for.
struct FontEntry {
    bool looked;                 // the lookup ran (found or not)
    bool found;                  //
    ExportFontFile file;         //
    bool glyphLooked[256];       //
    ExportFontGlyph glyphs[256]; // valid where glyphLooked and glyphs[b].glyph != 0
};

FontEntry entries[kExportFontCount];
FT_Library library = nullptr;

char* copyText(const char* text) {
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(ovMallocOrFail(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// A candidate that fontconfig offered, as far as the export can use it.
struct Candidate {
    const char* path;   // fontconfig's string (valid while its pattern lives)
    const char* family; //
    int index;          //
    bool usable;        // scalable TrueType or CFF
    bool monospaced;    //
};

Candidate candidateOf(FcPattern* pattern) {
    Candidate c{nullptr, nullptr, 0, false, false};
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch)
        c.path = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &text) == FcResultMatch)
        c.family = reinterpret_cast<const char*>(text);
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &c.index) != FcResultMatch) c.index = 0;
    FcBool scalable = FcFalse;
    FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable);
    const char* format = "";
    if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &text) == FcResultMatch)
        format = reinterpret_cast<const char*>(text);
    // Type 1 outlines cannot be subset; bitmap fonts have no outlines to embed.
    c.usable = c.path && scalable &&
               (std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "CFF") == 0);
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) != FcResultMatch)
        spacing = FC_PROPORTIONAL;
    c.monospaced = spacing >= FC_MONO;
    return c;
}

double scaled(double value, double unitsPerEm) {
    return value * 1000.0 / unitsPerEm;
}

/*
 * Opens the file with FreeType and fills the descriptor's metrics. Only sfnt files serve:
 * the subsetter reads OpenType tables, and a bare CFF file has none.
 */
bool openFace(FontEntry* entry, const Candidate& c) {
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, c.path, c.index, &face) != 0) return false;
    if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return false;
    }
    ExportFontFile& f = entry->file;
    f.family = copyText(c.family ? c.family : face->family_name ? face->family_name : "");
    f.path = copyText(c.path);
    f.faceIndex = c.index;
    FT_ULong glyfLength = 0;
    bool glyf =
        FT_Load_Sfnt_Table(face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &glyfLength) == 0 &&
        glyfLength > 0;
    f.format = glyf ? EXPORT_FONT_FORMAT_TRUETYPE : EXPORT_FONT_FORMAT_CFF;
    const char* psName = FT_Get_Postscript_Name(face);
    f.postScriptName = copyText(psName ? psName : "Font");
    double em = face->units_per_EM;
    f.unitsPerEm = em;
    f.ascent = scaled(face->ascender, em);
    f.descent = scaled(face->descender, em);
    f.capHeight = f.ascent;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) f.capHeight = scaled(os2->sCapHeight, em);
    f.italicAngle = 0;
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (post) f.italicAngle = static_cast<double>(post->italicAngle) / 65536.0;
    f.bbox[0] = scaled(face->bbox.xMin, em);
    f.bbox[1] = scaled(face->bbox.yMin, em);
    f.bbox[2] = scaled(face->bbox.xMax, em);
    f.bbox[3] = scaled(face->bbox.yMax, em);
    f.fixedPitch = FT_IS_FIXED_WIDTH(face);
    f.face = face;
    return true;
}

/*
 * The family's own match when it is monospaced and usable. Otherwise the monospace
 * family's candidates in fontconfig's order, the first usable one: a document asks for a
 * typewriter face, and a proportional stand-in would break the grid.
 */
void lookUp(FontEntry* entry, int32_t exportFont) {
    entry->looked = true;
    entry->found = false;
    entry->file.exportFont = exportFont;
    const char* families[2] = {kDisplayNames[exportFont], "monospace"};
    for (int step = 0; step < 2 && !entry->found; step++) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(families[step]));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (step == 0) {
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match) {
                Candidate c = candidateOf(match);
                if (c.usable && c.monospaced) entry->found = openFace(entry, c);
                FcPatternDestroy(match);
            }
        } else {
            FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
            for (int i = 0; set && i < set->nfont && !entry->found; i++) {
                FcPattern* rendered = FcFontRenderPrepare(nullptr, pattern, set->fonts[i]);
                if (!rendered) continue;
                Candidate c = candidateOf(rendered);
                if (c.usable && c.monospaced) entry->found = openFace(entry, c);
                FcPatternDestroy(rendered);
            }
            if (set) FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
    }
}

int32_t knownFont(int32_t exportFont) {
    return exportFont < 0 || exportFont >= kExportFontCount ? 1 : exportFont;
}

} // namespace

const ExportFontFile* exportFontFind(int32_t exportFont) {
    exportFont = knownFont(exportFont);
    FontEntry* entry = &entries[exportFont];
    if (!entry->looked) lookUp(entry, exportFont);
    return entry->found ? &entry->file : nullptr;
}

const char* exportFontDisplayName(int32_t exportFont) {
    return kDisplayNames[knownFont(exportFont)];
}

uint32_t exportFontUnicodeOfByte(uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return byte;
    if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
    if (byte >= 0xA0) return byte;
    return 0;
}

bool exportFontGlyph(const ExportFontFile* font, uint8_t byte, ExportFontGlyph* out) {
    if (!font) return false;
    FontEntry* entry = &entries[font->exportFont];
    if (!entry->glyphLooked[byte]) {
        entry->glyphLooked[byte] = true;
        ExportFontGlyph& g = entry->glyphs[byte];
        g = ExportFontGlyph{exportFontUnicodeOfByte(byte), 0, 0};
        auto face = static_cast<FT_Face>(font->face);
        if (g.unicode != 0) g.glyph = FT_Get_Char_Index(face, g.unicode);
        FT_Fixed advance = 0;
        if (g.glyph != 0 && FT_Get_Advance(face, g.glyph, FT_LOAD_NO_SCALE, &advance) == 0)
            g.advance = scaled(static_cast<double>(advance), font->unitsPerEm);
    }
    const ExportFontGlyph& g = entry->glyphs[byte];
    if (g.glyph == 0) return false;
    *out = g;
    return true;
}

bool exportFontGlyphName(const ExportFontFile* font, uint32_t glyph, char* name, int64_t size) {
    if (size <= 0) return false;
    name[0] = 0;
    auto face = static_cast<FT_Face>(font->face);
    if (!FT_HAS_GLYPH_NAMES(face)) return false;
    if (FT_Get_Glyph_Name(face, glyph, name, static_cast<FT_UInt>(size)) != 0) return false;
    return name[0] != 0;
}
