// The palette's fixed tables, shared by the lookups and the data file.
#pragma once
#include <cstdint>

#include "document/palette.h"

extern const uint32_t paletteScreenValues[COLOR_ID_COUNT];   // red low byte, alpha high byte
extern const uint8_t paletteCMYKPercents[COLOR_ID_COUNT][4]; // C, M, Y, K in percent
