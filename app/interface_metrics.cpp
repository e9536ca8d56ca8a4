// Interface metrics of the palette's sizes.
#include "app/interface_metrics.h"

#include <cmath>

namespace {

struct FixedPerSize {
    double scale;
    double offsetX;
    double offsetY;
    double inset;
};

// Indexed directly by the interface size, so the order of the rows is part of the contract.
constexpr FixedPerSize fixedPerSize[INTERFACE_SIZE_COUNT] = {
    {2.0 / 3.0, -8, 0, 5},
    {1.0, -5, 5, 14},
    {4.0 / 3.0, 0, 10, 19},
};

int64_t scaled(double base, double scale) {
    return static_cast<int64_t>(std::round(base * scale)); // halves away from zero
}

} // namespace

void interfaceMetricsInit(InterfaceMetrics* m, uint32_t size) {
    // For a size outside the table the offsets and the inset also stay as the caller left them.
    if (size < INTERFACE_SIZE_COUNT) {
        m->scale = fixedPerSize[size].scale;
        m->offsetX = fixedPerSize[size].offsetX;
        m->offsetY = fixedPerSize[size].offsetY;
        m->inset = fixedPerSize[size].inset;
    }
    // These three are rounded first and the sums below use the rounded values, so the totals match
    // the placed buttons exactly. Size 1 gives 36, 3 and 6, then pitch 35, strip 47, ten-button
    // row 12 + 27 + 350 = 389, five-button row 199 and palette width 598.
    m->buttonSize = scaled(36, m->scale);
    m->spacing = scaled(3, m->scale);
    m->margin = scaled(6, m->scale);
    m->buttonPitch = m->buttonSize - 1;
    m->buttonWidth = static_cast<double>(m->buttonSize);
    m->buttonHeight = static_cast<double>(m->buttonSize);
    m->stripHeight = m->buttonPitch + 2 * m->margin;
    m->row10Width = 2 * m->margin + 9 * m->spacing + 10 * m->buttonPitch;
    m->row10WidthPlusStrip = m->row10Width + m->stripHeight;
    m->row5Width = 2 * m->margin + 4 * m->spacing + 5 * m->buttonPitch;
    m->row5WidthPlusOne = m->row5Width + 1;
    m->row5WidthAgain = m->row5Width;
    m->row10WidthPlusTwoStrips = m->row10Width + 2 * m->stripHeight;
    m->paletteWidth = 3 * m->row5Width + 1;
    m->fixed50 = 50;
    m->fixed24 = 24;
    m->fixed6 = 6;
    m->fixed12 = 12;
    m->fixed27 = 27;
    m->fixed24b = 24;
    m->fixed21 = 21;
    m->fixed3 = 3;
}

// Seven columns give 120 and ten give 174.
double settingsLayoutColumns(int64_t columns) {
    return static_cast<double>(columns * 18 - 6);
}
