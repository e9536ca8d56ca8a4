// The graphic preview through both screen engines, read back: the page fitted into the space
// with 10 points of room and centred, showing what the SVG export draws, and nothing of the
// drawing outside the page, which the covering quads hide under the panel's background.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>

#include "app/panels/export_panel_output.h"
#include "app/panels/export_panel_options.h"
#include "drawing/painter.h"
#include "tests/support/export_work.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/test_support.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ExportEnvironment);
auto* const gpu = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);

constexpr int kEngines[] = {PAINTER_KIND_OPENGL, PAINTER_KIND_VULKAN};
const QColor kBackground(0xE0, 0xE0, 0xE0); // the panel's background, colour 73

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct Preview : vexotest::ExportWork {
    // The preview of the work in a space of w x h points, as the engine's space shows it.
    QImage draw(int32_t kind, int w, int h) {
        vexotest::Readback back;
        Painter* painter = vexotest::newReadingPainter(kind, &back);
        if (!painter) return QImage();
        painterSetPixelScale(painter, 1);
        exportPanelDrawPreview(view, painter, w, h, nullptr, nullptr);
        painterDestroy(painter);
        EXPECT_TRUE(back.ok) << "no pixels from engine " << kind;
        return back.ok ? back.image().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    OvRect page() {
        OvRect G;
        exportPanelComputeRect(work->document, &G, nullptr, nullptr, bounds());
        return G;
    }
    CellRect bounds() {
        CellRect b;
        workGetEditBounds(&b, work);
        return b;
    }
};

// Where G lands in a space of w x h: its scale and its pixel rectangle from the top left.
struct Placement {
    double scale;
    QRect rect;
};

Placement placeOf(OvRect G, int w, int h) {
    double s = G.size.width / G.size.height > (w - 10.0) / (h - 10.0) ? (w - 10.0) / G.size.width
                                                                      : (h - 10.0) / G.size.height;
    double pw = G.size.width * s, ph = G.size.height * s;
    return Placement{s,
                     QRect(static_cast<int>(std::lround((w - pw) / 2)),
                           static_cast<int>(std::lround((h - ph) / 2)),
                           static_cast<int>(std::lround(pw)), static_cast<int>(std::lround(ph)))};
}

// The page of the preview, read back over G, is the SVG export's picture at the same
// scale; the space round it is the panel's background. A wide drawing takes the width less
// 10 points and is centred down.
TEST_F(Preview, ThePageShowsTheSvgExportAndNothingElse) {
    edge(0, 0, 12, 4, 0, LINE_THICKNESS_THICK);
    edge(0, 4, 12, 0, 26, LINE_THICKNESS_MEDIUM);
    settings()->borderVisible = 1;
    settings()->gridVisible = 1;
    settings()->paddingX = settings()->paddingY = 0.5;
    settings()->margin = 0.5;
    prefsSetExportFormat(EXPORT_FORMAT_SVG);
    const int w = 400, h = 365;
    OvRect G = page();
    ASSERT_EQ(G.size.width, 160);
    ASSERT_EQ(G.size.height, 80);
    Placement at = placeOf(G, w, h);
    EXPECT_EQ(at.rect.left(), 5) << "the width less 10 points";
    EXPECT_EQ(at.rect.width(), 390);

    std::string svg = vexotest::scratchDir() + "/preview.svg";
    char reason[200];
    ASSERT_TRUE(exportWriteWork(work, svg.c_str(), reason)) << reason;
    std::string png = svg + ".png", log;
    ASSERT_EQ(vexotest::runCommand("rsvg-convert -b white -z " + std::to_string(at.scale) +
                                       " -o '" + png + "' '" + svg + "' 2>&1",
                                   &log),
              0)
        << log;
    QImage expected = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), at.rect.size());

    for (int32_t kind : kEngines) {
        SCOPED_TRACE("engine " + std::to_string(kind));
        QImage picture = draw(kind, w, h);
        ASSERT_EQ(picture.size(), QSize(w, h));
        vexotest::ImageDifference d = vexotest::compareImages(picture.copy(at.rect), expected);
        EXPECT_LT(d.differing, 0.03) << "mean distance " << d.meanDistance;
        // Above and below the page, and the 5-point rooms at the sides.
        int wrong = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                bool outside = !at.rect.adjusted(-2, -2, 2, 2).contains(x, y);
                if (outside && !near(picture.pixelColor(x, y), kBackground, 3)) wrong++;
            }
        EXPECT_EQ(wrong, 0) << "pixels outside the page that are not the background";
        EXPECT_NEAR(at.rect.center().y(), h / 2.0, 1) << "centred down";
    }
}

// With neither padding nor margin the thick line's round ends reach beyond the page; the
// covering quads hide them. A space of 10 points or less shows only the background.
TEST_F(Preview, CoversHideWhatReachesBeyondThePage) {
    edge(0, 0, 8, 6, 0, LINE_THICKNESS_THICK);
    prefsSetExportFormat(EXPORT_FORMAT_PDF);
    const int w = 300, h = 300;
    Placement at = placeOf(page(), w, h);
    for (int32_t kind : kEngines) {
        SCOPED_TRACE("engine " + std::to_string(kind));
        QImage picture = draw(kind, w, h);
        ASSERT_EQ(picture.size(), QSize(w, h));
        int wrong = 0, inked = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                QColor c = picture.pixelColor(x, y);
                if (!at.rect.adjusted(-2, -2, 2, 2).contains(x, y)) {
                    if (!near(c, kBackground, 3)) wrong++;
                } else if (at.rect.contains(x, y) && c.red() < 100) {
                    inked++;
                }
            }
        EXPECT_EQ(wrong, 0) << "the line's ends show beyond the page";
        EXPECT_GT(inked, 1000) << "the line is drawn on the page";

        QImage tiny = draw(kind, 10, 40);
        ASSERT_FALSE(tiny.isNull());
        for (int y = 0; y < tiny.height(); y++)
            for (int x = 0; x < tiny.width(); x++)
                ASSERT_TRUE(near(tiny.pixelColor(x, y), kBackground, 3)) << x << ", " << y;
    }
}

} // namespace
