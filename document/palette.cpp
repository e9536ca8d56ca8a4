#include "document/palette.h"

#include <string>

#include "document/palette_internal.h"
#include "drawing/painter.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/cstring.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"

namespace {

PaletteColor rgbaTable[COLOR_ID_COUNT];
PaletteColor cmykTable[COLOR_ID_COUNT];

/*
 * Ids come from files and the clipboard as well: anything beyond the table is answered
 * without reading outside it.
 */
bool isPaletteId(ColorId id) {
    return id >= 0 && id < COLOR_ID_COUNT;
}

/*
 * Scaled in double, so that 100 percent is exactly 1.
 */
float percentToFloat(uint8_t percent) {
    return static_cast<float>(percent * 0.01);
}

} // namespace

/*
 * The screen bytes go through the RGBA pixel reader so that the float colours are exactly
 * those of images read from pixel bytes; that reader clears the colour of a fully
 * transparent byte quadruple, as ids 50 and 51 are. The painter mixes its colours from
 * these same tables.
 */
void paletteInit() {
    for (ColorId id = 0; id < COLOR_ID_COUNT; id++) {
        uint32_t value = paletteScreenValues[id];
        uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        ovFillColorWithUInt8(&rgbaTable[id], bytes, OV_PIXEL_RGBA);
        const uint8_t* cmyk = paletteCMYKPercents[id];
        ovFillColor(&cmykTable[id], percentToFloat(cmyk[0]), percentToFloat(cmyk[1]),
                    percentToFloat(cmyk[2]), percentToFloat(cmyk[3]));
    }
    painterSetPaletteColors(rgbaTable, cmykTable, COLOR_ID_COUNT);
}

PaletteColor paletteGetRGBA(ColorId id) {
    if (!isPaletteId(id)) return PaletteColor{0, 0, 0, 0};
    return rgbaTable[id];
}

PaletteColor paletteGetCMYK(ColorId id) {
    if (!isPaletteId(id)) return PaletteColor{0, 0, 0, 0};
    return cmykTable[id];
}

uint32_t paletteGetARGB(ColorId id) {
    return isPaletteId(id) ? paletteScreenValues[id] : 0;
}

PaletteCMYKPercent paletteGetCMYKPercent(ColorId id) {
    if (!isPaletteId(id)) return PaletteCMYKPercent{0, 0, 0, 0};
    const uint8_t* p = paletteCMYKPercents[id];
    return PaletteCMYKPercent{p[0], p[1], p[2], p[3]};
}

/*
 * Only document colours have names: the texts after the last of them are other texts.
 */
const char* paletteGetColorName(ColorId id) {
    if (id < 0 || id >= COLOR_ID_DOCUMENT_COUNT) return "";
    return l10nGetText(TEXT_COLOR_BLACK + id);
}

const char* colorIdToText(ColorId id) {
    if (id == COLOR_ID_NONE) return ovAllocSprintf(true, "no");
    if (id == COLOR_ID_FOREGROUND) return ovAllocSprintf(true, "fg");
    return ovAllocSprintf(true, "%d", id);
}

/*
 * Only a text that starts with a digit is read as a number: a word such as "FG" is no
 * colour and gives the default, rather than the 0 (black) that the number parser answers
 * for text without digits. The digits are read only until they reach 50, so a huge number
 * also gives the default.
 */
ColorId colorIdFromText(const OvString* text) {
    return colorIdFromChars(ovCopyStringBytes(text));
}

ColorId colorIdFromChars(std::string_view text) {
    if (text.empty()) return COLOR_ID_DEFAULT;
    if (text == "fg") return COLOR_ID_FOREGROUND;
    if (text == "no") return COLOR_ID_NONE;
    if (text[0] < '0' || text[0] > '9') return COLOR_ID_DEFAULT;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
        if (value >= COLOR_ID_DOCUMENT_COUNT) return COLOR_ID_DEFAULT;
    }
    return static_cast<ColorId>(value);
}
