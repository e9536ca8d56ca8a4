// The font picture of the bitmap text, shared by the texture builder and its tests.
#pragma once
#include <cstdint>

// 80 x 54 pixels, one bit each, rows from the top, most significant bit first: the cell in
// column c and row r (5 x 9 pixels) shows character 32 + 16 r + c.
struct OvASCIIFontPicture {
    uint8_t bytes[540];
};

extern const OvASCIIFontPicture ovASCIIFontPicture;

// Whether pixel (x, y) of the picture (from its top left) is set.
inline bool ovASCIIFontPixel(int x, int y) {
    int bit = y * 80 + x;
    return (ovASCIIFontPicture.bytes[bit / 8] & (0x80 >> (bit % 8))) != 0;
}
