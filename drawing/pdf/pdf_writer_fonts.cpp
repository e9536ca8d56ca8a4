// The font objects of the PDF writer: a simple font with one byte a character, its
// widths, its descriptor with the subset program, and the character map that lets the
// text be extracted again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "drawing/pdf/font_subset.h"
#include "drawing/pdf/pdf_writer_internal.h"
#include "foundation/checksum.h"
#include "foundation/runtime.h"

namespace {

// ISO 32000 font descriptor flags.
constexpr int kFixedPitch = 1;
constexpr int kNonsymbolic = 32;

/*
 * Six capital letters that name the subset, as PDF asks of subset fonts. They follow from
 * the font and the glyphs it keeps, so the same drawing gives the same name.
 */
std::string subsetTag(const PdfWriterFont* font) {
    OvChecksum crc;
    ovInitChecksum(&crc, OV_CHECKSUM_CRC32);
    ovAccumulateChecksum(&crc, font->file->postScriptName, std::strlen(font->file->postScriptName));
    for (int code = 0; code < 256; code++) {
        if (!font->used[code]) continue;
        uint8_t entry[5] = {static_cast<uint8_t>(code)};
        uint32_t glyph = font->glyphs[code].glyph;
        std::memcpy(entry + 1, &glyph, 4);
        ovAccumulateChecksum(&crc, entry, sizeof entry);
    }
    uint32_t value = ovGetChecksumResult(&crc);
    ovClearChecksum(&crc);
    std::string tag(6, 'A');
    for (char& letter : tag) {
        letter = static_cast<char>('A' + value % 26);
        value /= 26;
    }
    return tag;
}

void putHex(std::string* out, uint32_t value, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out->push_back(hex[(value >> shift) & 15]);
}

/*
 * The character map from the codes to the characters they stand for, in blocks of at
 * most 100 entries as the CMap format allows.
 */
std::string toUnicodeMap(const PdfWriterFont* font) {
    std::string map = "/CIDInit /ProcSet findresource begin\n"
                      "12 dict begin\n"
                      "begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n"
                      "/CMapType 2 def\n"
                      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    std::vector<int> codes;
    for (int code = 0; code < 256; code++)
        if (font->used[code]) codes.push_back(code);
    for (size_t start = 0; start < codes.size(); start += 100) {
        size_t end = std::min(codes.size(), start + 100);
        pdfPutInteger(&map, static_cast<int64_t>(end - start));
        map += " beginbfchar\n";
        for (size_t i = start; i < end; i++) {
            map += "<";
            putHex(&map, static_cast<uint32_t>(codes[i]), 2);
            map += "> <";
            putHex(&map, font->glyphs[codes[i]].unicode, 4);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return map;
}

} // namespace

/*
 * A TrueType program is embedded whole (FontFile2) as a TrueType font whose codes read as
 * WinAnsiEncoding: viewers find the glyph through the subset's Unicode cmap. A CFF program
 * goes in bare (FontFile3, Type1C) as a Type 1 font; viewers find its glyphs by name, so
 * the encoding names the font's own glyph for every code used. When the subset cannot be
 * made the font is still described, without a program, and viewers substitute one.
 */
void pdfWriteFontObjects(PdfObjects* objects, const PdfWriterFont* font, int64_t first) {
    const ExportFontFile* file = font->file;
    int firstCode = 256;
    int lastCode = -1;
    std::vector<uint32_t> unicodes;
    for (int code = 0; code < 256; code++) {
        if (!font->used[code]) continue;
        if (firstCode > code) firstCode = code;
        lastCode = code;
        unicodes.push_back(font->glyphs[code].unicode);
    }
    if (lastCode < 0) firstCode = lastCode = 32;
    FontSubset subset;
    bool embedded =
        fontSubsetMake(file, unicodes.data(), static_cast<int64_t>(unicodes.size()), &subset);
    OvOnFailure dropSubset{[&] { fontSubsetFree(&subset); }};
    bool cff = file->format == EXPORT_FONT_FORMAT_CFF;
    std::string baseFont;
    pdfPutName(&baseFont, (subsetTag(font) + "+" + file->postScriptName).c_str());
    std::string& out = objects->text;

    pdfBeginObject(objects, first);
    out += cff ? "<< /Type /Font /Subtype /Type1 /BaseFont "
               : "<< /Type /Font /Subtype /TrueType "
                 "/BaseFont ";
    out += baseFont;
    out += " /FirstChar ";
    pdfPutInteger(&out, firstCode);
    out += " /LastChar ";
    pdfPutInteger(&out, lastCode);
    out += " /Widths [";
    for (int code = firstCode; code <= lastCode; code++) {
        if (code > firstCode) out += " ";
        pdfPutNumber(&out, font->used[code] ? font->glyphs[code].advance : 0);
    }
    out += "]";
    if (cff) {
        out += " /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [";
        for (int code = firstCode; code <= lastCode; code++) {
            char name[128];
            if (!font->used[code] ||
                !exportFontGlyphName(file, font->glyphs[code].glyph, name, sizeof name))
                continue;
            out += " ";
            pdfPutInteger(&out, code);
            out += " ";
            pdfPutName(&out, name);
        }
        out += " ] >>";
    } else {
        out += " /Encoding /WinAnsiEncoding";
    }
    out += " /FontDescriptor ";
    pdfPutInteger(&out, first + 1);
    out += " 0 R /ToUnicode ";
    pdfPutInteger(&out, first + 3);
    out += " 0 R >>";
    pdfEndObject(objects);

    pdfBeginObject(objects, first + 1);
    out += "<< /Type /FontDescriptor /FontName ";
    out += baseFont;
    out += " /Flags ";
    pdfPutInteger(&out, kNonsymbolic | (file->fixedPitch ? kFixedPitch : 0));
    out += " /FontBBox [";
    for (int i = 0; i < 4; i++) {
        if (i) out += " ";
        pdfPutNumber(&out, file->bbox[i]);
    }
    out += "] /ItalicAngle ";
    pdfPutNumber(&out, file->italicAngle);
    out += " /Ascent ";
    pdfPutNumber(&out, file->ascent);
    out += " /Descent ";
    pdfPutNumber(&out, file->descent);
    out += " /CapHeight ";
    pdfPutNumber(&out, file->capHeight);
    out += " /StemV 80";
    if (embedded) {
        out += cff ? " /FontFile3 " : " /FontFile2 ";
        pdfPutInteger(&out, first + 2);
        out += " 0 R";
    }
    out += " >>";
    pdfEndObject(objects);

    // The program's object is written even without a program, so that the numbering of
    // the objects does not depend on it.
    if (embedded) {
        std::string entries = " /Filter /FlateDecode";
        if (cff) {
            entries += " /Subtype /Type1C";
        } else {
            entries += " /Length1 ";
            pdfPutInteger(&entries, subset.size);
        }
        pdfPutStreamObject(objects, first + 2, entries, pdfDeflate(subset.bytes, subset.size));
        fontSubsetFree(&subset);
    } else {
        pdfBeginObject(objects, first + 2);
        out += "null";
        pdfEndObject(objects);
    }

    pdfPutStreamObject(objects, first + 3, " /Filter /FlateDecode", pdfDeflate(toUnicodeMap(font)));
}
