// The fixed palette of 81 colours that every colour of the program comes from: document
// colours 0-49 that users pick, then interface and canvas colours. Each has a screen value
// (RGBA bytes) and a print value (CMYK percentages); the painter takes one or the other.
#pragma once
#include <cstdint>
#include <string_view>

#include "drawing/color_id.h"
#include "foundation/colour.h"

struct OvString;

// ColorIds 0-49 are document colours, 50-80 interface colours (51 and 52 are the painter's).
enum : ColorId {
    COLOR_ID_DOCUMENT_COUNT = 50, // ids below are document colours
    COLOR_ID_COUNT = 81,
    COLOR_ID_DEFAULT = 20, // what a colour text that names no document colour gives
};

// Four floats: red, green, blue, alpha for the screen; cyan, magenta, yellow, black
// (in that field order) for print.
typedef OvColor PaletteColor;

// The print value as percentages 0-100.
struct PaletteCMYKPercent {
    uint8_t cyan;
    uint8_t magenta;
    uint8_t yellow;
    uint8_t black;
};

// Fills the float tables and hands them to the painter; once at start-up, before any
// painter exists.
void paletteInit();

// Lookups. An id outside 0-80 gives all zeros.
PaletteColor paletteGetRGBA(ColorId id);
PaletteColor paletteGetCMYK(ColorId id);
// The screen value as stored: red in the low byte, alpha in the high byte.
uint32_t paletteGetARGB(ColorId id);
PaletteCMYKPercent paletteGetCMYKPercent(ColorId id);
// Name of a document colour in the current language (static text); "" for other ids.
const char* paletteGetColorName(ColorId id);

// Text form in symbol code: "no", "fg" or the number; temporary memory.
const char* colorIdToText(ColorId id);
// "fg", "no", or a number below 50 at the start of the text; anything else gives 20.
ColorId colorIdFromText(const OvString* text);
ColorId colorIdFromChars(std::string_view text); // the same on plain bytes
