// The palette's fixed tables, indexed by ColorId.
#include "document/palette_internal.h"

namespace {

/*
 * Written as RRGGBBAA, the way colours are usually read, and stored with red in the low
 * byte and alpha in the high byte.
 */
constexpr uint32_t rgbaHex(uint32_t rrggbbaa) {
    // Reverses the four bytes: each shift moves one channel to its new place and the mask drops
    // the neighbours that move along with it. The two middle masks matter most, since the shift by
    // 8 to the right also leaves red where blue belongs, and the one to the left brings alpha to
    // where green belongs. Id 62, 0xCC220066, gives 0xCC, 0x2200, 0 and 0x66000000, together
    // 0x660022CC. The argument is unsigned, so bits shifted out at the top are simply lost.
    // paletteInit takes the bytes out again by shifting, low byte first, so the result does not
    // depend on the machine's byte order.
    return ((rrggbbaa >> 24) & 0xFF) | ((rrggbbaa >> 8) & 0xFF00) | ((rrggbbaa << 8) & 0xFF0000) |
           ((rrggbbaa << 24) & 0xFF000000u);
}

} // namespace

// The position of a row is its id; the numbers at the right are comments that the compiler does
// not check. A row removed in the middle would move every later colour down by one id and leave a
// zero at the end without an error, while one row too many does not compile. Rows must stay in
// step with paletteCMYKPercents, because paletteInit reads both tables at the same index. The
// extern declaration in the included header gives this const array external linkage; without it
// the lookups in palette.cpp would not link. Ids 50 and 51 have alpha 0 but keep their colour
// bytes here, so paletteGetARGB returns 0x0000FFFF for them.
const uint32_t paletteScreenValues[COLOR_ID_COUNT] = {
    rgbaHex(0x111111FF), // 0
    rgbaHex(0x444444FF), // 1
    rgbaHex(0x666666FF), // 2
    rgbaHex(0x777777FF), // 3
    rgbaHex(0x999999FF), // 4
    rgbaHex(0xBBBBBBFF), // 5
    rgbaHex(0xCCCCCCFF), // 6
    rgbaHex(0xDDDDDDFF), // 7
    rgbaHex(0xFFFFFFFF), // 8
    rgbaHex(0x000022FF), // 9
    rgbaHex(0xFFAA99FF), // 10
    rgbaHex(0xFFCC88FF), // 11
    rgbaHex(0xFFFF99FF), // 12
    rgbaHex(0xDDEE99FF), // 13
    rgbaHex(0xBBDDBBFF), // 14
    rgbaHex(0x88CCFFFF), // 15
    rgbaHex(0x88AADDFF), // 16
    rgbaHex(0x9999CCFF), // 17
    rgbaHex(0xCC88CCFF), // 18
    rgbaHex(0xFF99CCFF), // 19
    rgbaHex(0xEE3333FF), // 20
    rgbaHex(0xFF9900FF), // 21
    rgbaHex(0xFFEE00FF), // 22
    rgbaHex(0xAACC11FF), // 23
    rgbaHex(0x44AA77FF), // 24
    rgbaHex(0x0099EEFF), // 25
    rgbaHex(0x0066BBFF), // 26
    rgbaHex(0x443388FF), // 27
    rgbaHex(0x992288FF), // 28
    rgbaHex(0xEE0077FF), // 29
    rgbaHex(0x882222FF), // 30
    rgbaHex(0x995500FF), // 31
    rgbaHex(0x998800FF), // 32
    rgbaHex(0x667711FF), // 33
    rgbaHex(0x336644FF), // 34
    rgbaHex(0x006688FF), // 35
    rgbaHex(0x004477FF), // 36
    rgbaHex(0x332255FF), // 37
    rgbaHex(0x551144FF), // 38
    rgbaHex(0x880044FF), // 39
    rgbaHex(0x442211FF), // 40
    rgbaHex(0x774400FF), // 41
    rgbaHex(0xFFCC00FF), // 42
    rgbaHex(0x77BB33FF), // 43
    rgbaHex(0x004411FF), // 44
    rgbaHex(0x779966FF), // 45
    rgbaHex(0x004499FF), // 46
    rgbaHex(0x554466FF), // 47
    rgbaHex(0xAA0033FF), // 48
    rgbaHex(0xFF8888FF), // 49
    rgbaHex(0xFFFF0000), // 50
    rgbaHex(0xFFFF0000), // 51
    rgbaHex(0x00FFFFFF), // 52
    rgbaHex(0x80808080), // 53
    rgbaHex(0xE8E8E8FF), // 54
    rgbaHex(0x383838FF), // 55
    rgbaHex(0xFF00FF55), // 56
    rgbaHex(0xFF00FF18), // 57
    rgbaHex(0x00FFFF66), // 58
    rgbaHex(0x00FF6666), // 59
    rgbaHex(0xFF8800FF), // 60
    rgbaHex(0x00FFFF80), // 61
    rgbaHex(0xCC220066), // 62
    rgbaHex(0x000000FF), // 63
    rgbaHex(0xFFAAAA44), // 64
    rgbaHex(0x33334466), // 65
    rgbaHex(0x222233AA), // 66
    rgbaHex(0x000011CC), // 67
    rgbaHex(0x0066BBFF), // 68
    rgbaHex(0x00880022), // 69
    rgbaHex(0xFF666622), // 70
    rgbaHex(0x99996622), // 71
    rgbaHex(0x77668811), // 72
    rgbaHex(0xE0E0E0FF), // 73
    rgbaHex(0x00000030), // 74
    rgbaHex(0x555555FF), // 75
    rgbaHex(0x444444FF), // 76
    rgbaHex(0x222222FF), // 77
    rgbaHex(0xC0C0C0FF), // 78
    rgbaHex(0x909090FF), // 79
    rgbaHex(0x707070FF), // 80
};

// Cyan, magenta, yellow, black in percent.
const uint8_t paletteCMYKPercents[COLOR_ID_COUNT][4] = {
    {0, 0, 0, 100},    // 0
    {0, 0, 0, 85},     // 1
    {0, 0, 0, 75},     // 2
    {0, 0, 0, 65},     // 3
    {0, 0, 0, 50},     // 4
    {0, 0, 0, 35},     // 5
    {0, 0, 0, 25},     // 6
    {0, 0, 0, 15},     // 7
    {0, 0, 0, 0},      // 8
    {100, 0, 0, 100},  // 9
    {0, 45, 40, 0},    // 10
    {0, 25, 50, 0},    // 11
    {0, 0, 50, 0},     // 12
    {20, 0, 50, 0},    // 13
    {35, 0, 35, 0},    // 14
    {50, 0, 0, 0},     // 15
    {50, 25, 0, 0},    // 16
    {45, 45, 0, 0},    // 17
    {25, 50, 0, 0},    // 18
    {0, 50, 0, 0},     // 19
    {0, 90, 80, 0},    // 20
    {0, 50, 100, 0},   // 21
    {0, 0, 100, 0},    // 22
    {40, 0, 100, 0},   // 23
    {70, 0, 70, 0},    // 24
    {100, 0, 0, 0},    // 25
    {100, 50, 0, 0},   // 26
    {90, 90, 0, 0},    // 27
    {50, 100, 0, 0},   // 28
    {0, 100, 0, 0},    // 29
    {0, 90, 80, 50},   // 30
    {0, 50, 100, 50},  // 31
    {0, 0, 100, 50},   // 32
    {40, 0, 100, 50},  // 33
    {70, 0, 70, 50},   // 34
    {100, 0, 0, 50},   // 35
    {100, 50, 0, 50},  // 36
    {90, 90, 0, 50},   // 37
    {50, 100, 0, 50},  // 38
    {0, 100, 0, 50},   // 39
    {20, 70, 80, 80},  // 40
    {10, 60, 100, 60}, // 41
    {0, 20, 100, 0},   // 42
    {60, 0, 100, 0},   // 43
    {80, 0, 100, 70},  // 44
    {60, 30, 70, 0},   // 45
    {100, 75, 0, 0},   // 46
    {60, 60, 0, 50},   // 47
    {0, 100, 50, 30},  // 48
    {0, 60, 30, 0},    // 49
    {0, 0, 0, 0},      // 50
    {0, 0, 0, 0},      // 51
    {0, 0, 0, 0},      // 52
    {0, 0, 0, 0},      // 53
    {0, 0, 0, 0},      // 54
    {0, 0, 0, 0},      // 55
    {0, 0, 0, 0},      // 56
    {0, 0, 0, 0},      // 57
    {0, 0, 0, 0},      // 58
    {0, 0, 0, 0},      // 59
    {0, 0, 0, 0},      // 60
    {0, 0, 0, 0},      // 61
    {0, 0, 0, 0},      // 62
    {0, 0, 0, 0},      // 63
    {0, 0, 0, 0},      // 64
    {0, 0, 0, 15},     // 65
    {0, 0, 0, 25},     // 66
    {0, 0, 0, 40},     // 67
    {0, 0, 0, 0},      // 68
    {0, 0, 0, 0},      // 69
    {0, 0, 0, 0},      // 70
    {0, 0, 0, 0},      // 71
    {0, 0, 0, 0},      // 72
    {0, 0, 0, 0},      // 73
    {0, 0, 0, 0},      // 74
    {0, 0, 0, 0},      // 75
    {0, 0, 0, 0},      // 76
    {0, 0, 0, 0},      // 77
    {0, 0, 0, 0},      // 78
    {0, 0, 0, 0},      // 79
    {0, 0, 0, 0},      // 80
};
