// Test helpers for pictures of symbols: a sheet of symbols drawn through the SVG device,
// rendered by rsvg-convert, and compared with a reference image in tests/data. Setting
// VEXO_UPDATE_REFERENCE_IMAGES=1 writes the reference images instead (to be looked at by a
// person before they are committed).
#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>

#include "document/symbol.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "tests/support/page_export.h"
#include "tests/support/test_support.h"

namespace symboltest {

// The SVG text of one page of width x height device units filled by `draw`.
inline std::string drawSvg(double width, double height, const std::function<void(Painter*)>& draw) {
    return vexotest::exportPage(PAINTER_KIND_SVG, OvRect{{0, 0}, {width, height}}, draw);
}

// Draws a symbol with its centre at (x, y) in the symbol colour `color`.
inline void drawSymbolAt(Painter* painter, const Symbol* symbol, double x, double y,
                         int32_t color) {
    painterPushTransform(painter, x, y, 0, 1, 1);
    painterSetSymbolColor(painter, color);
    symbolDraw(symbol, painter, false);
    painterPopTransform(painter);
}

// Renders SVG text to a PNG file at `zoom` pixels per device unit on a white background.
inline bool renderSvg(const std::string& svg, const std::string& png, double zoom) {
    std::string svgPath = png + ".svg";
    if (!vexotest::writeFile(svgPath, svg)) return false;
    std::string command = "rsvg-convert -b white -z " + std::to_string(zoom) + " -f png -o '" +
                          png + "' '" + svgPath + "'";
    return vexotest::runCommand(command) == 0;
}

// Pixels whose channels differ by more than `channelTolerance`, out of all pixels; -1 when
// the images cannot be read or differ in size.
inline double differingShare(const std::string& a, const std::string& b, int channelTolerance) {
    QImage first(QString::fromStdString(a));
    QImage second(QString::fromStdString(b));
    if (first.isNull() || second.isNull() || first.size() != second.size()) return -1;
    first = first.convertToFormat(QImage::Format_ARGB32);
    second = second.convertToFormat(QImage::Format_ARGB32);
    int64_t differing = 0;
    for (int y = 0; y < first.height(); y++) {
        for (int x = 0; x < first.width(); x++) {
            QColor p = first.pixelColor(x, y);
            QColor q = second.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > channelTolerance ||
                std::abs(p.green() - q.green()) > channelTolerance ||
                std::abs(p.blue() - q.blue()) > channelTolerance ||
                std::abs(p.alpha() - q.alpha()) > channelTolerance)
                differing++;
        }
    }
    return static_cast<double>(differing) / (first.width() * first.height());
}

/*
 * Renders the SVG and compares it with tests/data/<name>.png: at most 0.2 % of the pixels may
 * differ by more than 24 levels in a channel, room enough for anti-aliasing differences
 * between rsvg versions, far too little for a moved or missing stroke.
 */
inline void expectMatchesReference(const std::string& svg, const std::string& name, double zoom) {
    ASSERT_TRUE(vexotest::haveTool("rsvg-convert")) << "rsvg-convert is needed";
    std::string rendered = vexotest::scratchDir() + "/" + name + ".png";
    ASSERT_TRUE(renderSvg(svg, rendered, zoom)) << "rsvg-convert failed on " << rendered;
    std::string reference = vexotest::dataPath(name + ".png");
    const char* update = std::getenv("VEXO_UPDATE_REFERENCE_IMAGES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(vexotest::writeFile(reference, vexotest::readFile(rendered)));
        return;
    }
    double share = differingShare(rendered, reference, 24);
    ASSERT_GE(share, 0) << "cannot compare " << rendered << " with " << reference;
    EXPECT_LE(share, 0.002) << rendered << " differs from " << reference;
}

} // namespace symboltest
