// Checks of rendered images at known pixels: what an outside renderer (Ghostscript,
// rsvg-convert) made of our output.
#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <initializer_list>

namespace vexotest {

struct PixelProbe {
    int x, y;         // pixel, counted from the top left
    QColor expected;  // colour that should be there
    const char* what; // what the pixel belongs to
};

// Renderers may round a component differently by one or two.
inline bool nearColor(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Compares every probe; fully transparent pixels count as `transparent` (they carry no colour
// worth comparing).
inline void expectPixels(const QImage& image, std::initializer_list<PixelProbe> probes,
                         const QColor& transparent = QColor(255, 255, 255)) {
    for (const PixelProbe& probe : probes) {
        QColor seen = image.pixelColor(probe.x, probe.y);
        if (seen.alpha() == 0) seen = transparent;
        EXPECT_TRUE(nearColor(seen, probe.expected))
            << probe.what << " at " << probe.x << ", " << probe.y << ": "
            << seen.name(QColor::HexArgb).toStdString() << " instead of "
            << probe.expected.name(QColor::HexArgb).toStdString();
    }
}

} // namespace vexotest
