// Subsetting through HarfBuzz: the characters of a document in, a font program out.
#include "drawing/pdf/font_subset.h"

#include <hb-subset.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "foundation/runtime.h"

namespace {

/*
 * The program's bytes copied out of a blob, so that HarfBuzz's objects can go at once;
 * noMemory tells the caller to report the failure once they are gone.
 */
bool takeBlob(hb_blob_t* blob, int32_t format, FontSubset* out, bool* noMemory) {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (!data || length == 0) return false;
    auto* bytes = static_cast<uint8_t*>(ovMallocOrNull(length));
    *noMemory = !bytes;
    if (!bytes) return false;
    std::memcpy(bytes, data, length);
    *out = FontSubset{bytes, static_cast<int64_t>(length), format};
    return true;
}

} // namespace

/*
 * The subsetter keeps the cmap entries of the characters given, which is what a PDF
 * viewer reads to find a TrueType glyph from a character code, and the glyph names of a
 * CFF font, which is how it finds a CFF glyph. Layout tables go: one glyph is drawn at a
 * time and never shaped.
 */
bool fontSubsetMake(const ExportFontFile* font, const uint32_t* unicodes, int64_t count,
                    FontSubset* out) {
    *out = FontSubset{nullptr, 0, EXPORT_FONT_FORMAT_TRUETYPE};
    if (!font) return false;
    hb_blob_t* file = hb_blob_create_from_file_or_fail(font->path);
    if (!file) return false;
    hb_face_t* face = hb_face_create(file, static_cast<unsigned>(font->faceIndex));
    hb_blob_destroy(file);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(face);
        return false;
    }
    hb_set_t* keep = hb_subset_input_unicode_set(input);
    for (int64_t i = 0; i < count; i++)
        hb_set_add(keep, unicodes[i]);
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F')})
        hb_set_add(drop, tag);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!subset) return false;

    bool made = false;
    bool noMemory = false;
    if (font->format == EXPORT_FONT_FORMAT_CFF) {
        hb_blob_t* cff = hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '));
        made = takeBlob(cff, EXPORT_FONT_FORMAT_CFF, out, &noMemory);
        hb_blob_destroy(cff);
    } else {
        hb_blob_t* whole = hb_face_reference_blob(subset);
        made = takeBlob(whole, EXPORT_FONT_FORMAT_TRUETYPE, out, &noMemory);
        hb_blob_destroy(whole);
    }
    hb_face_destroy(subset);
    if (noMemory) ovAllocationFailed();
    return made;
}

void fontSubsetFree(FontSubset* subset) {
    std::free(subset->bytes);
    *subset = FontSubset{nullptr, 0, EXPORT_FONT_FORMAT_TRUETYPE};
}
