// The sizes from which the palette and its panels are laid out: one record per interface
// size for the tools arrangement, and the fixed constants of the settings panels.
#pragma once
#include <cstdint>

#include "prefs_texts/interface_size.h"

struct InterfaceMetrics {
    double scale;                    // 2/3, 1, 4/3 for sizes 0, 1, 2
    int64_t buttonSize;              // 36 x scale, rounded half away from zero
    int64_t spacing;                 // 3 x scale, rounded
    int64_t margin;                  // 6 x scale, rounded
    int64_t buttonPitch;             // buttonSize - 1: neighbouring buttons share an edge
    double buttonWidth;              // buttonSize
    double buttonHeight;             // buttonSize
    double offsetX;                  // -8 / -5 / 0
    double offsetY;                  // 0 / 5 / 10
    double inset;                    // 5 / 14 / 19
    int64_t stripHeight;             // buttonPitch + 2 margin
    int64_t row10Width;              // 2 margin + 9 spacing + 10 buttonPitch
    int64_t row10WidthPlusStrip;     // row10Width + stripHeight
    int64_t row5Width;               // 2 margin + 4 spacing + 5 buttonPitch
    int64_t row5WidthPlusOne;        // row5Width + 1
    int64_t row5WidthAgain;          // row5Width
    int64_t row10WidthPlusTwoStrips; // row10Width + 2 stripHeight
    int64_t paletteWidth;            // 3 row5Width + 1
    int64_t fixed50;                 // 50
    int64_t fixed24;                 // 24
    int64_t fixed6;                  // 6
    int64_t fixed12;                 // 12
    int64_t fixed27;                 // 27
    int64_t fixed24b;                // 24
    int64_t fixed21;                 // 21
    int64_t fixed3;                  // 3
};

// Fills the record for the size. For a size outside 0-2 the scale already in the record is
// kept and only what derives from it is computed (so the caller sets it first).
void interfaceMetricsInit(InterfaceMetrics* metrics, uint32_t size);

// Settings panels (about, canvas, export, preferences, symbol editor) use fixed sizes.
double settingsLayoutColumns(int64_t columns); // columns x 18 - 6
inline constexpr double settingsLayout84 = 84;
inline constexpr double settingsLayout24 = 24;
inline constexpr double settingsLayout30 = 30;
inline constexpr double settingsLayout6 = 6;
inline constexpr double settingsLayout21 = 21;
inline constexpr double settingsLayout24b = 24;
inline constexpr double settingsLayout27 = 27;
inline constexpr double settingsLayout3 = 3;
inline constexpr double settingsLayoutZero4[4] = {0, 0, 0, 0};
inline constexpr double settingsLayoutInsets24x6[4] = {24, 24, 6, 6};
inline constexpr double settingsLayoutInsets24x12[4] = {24, 24, 12, 12};
