// EPS export: the text of the page head, shapes, colours and transforms, and the file as
// Ghostscript renders it (also under a comma-decimal locale).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <clocale>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"
#include "tests/support/page_export.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/process_locale.h"
#include "tests/support/test_support.h"

namespace {

class EpsDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The whole text of one export driven the way the export panel drives it.
std::string exportEps(OvRect rect, const std::function<void(Painter*)>& draw, bool cmyk = false) {
    return vexotest::exportPage(PAINTER_KIND_EPS, rect, draw, cmyk);
}

// The drawn part: what follows the page head's font line, without "showpage".
std::string drawnPart(const std::string& text) {
    size_t head = text.find("scalefont setfont\n");
    size_t tail = text.rfind("showpage\n");
    if (head == std::string::npos || tail == std::string::npos) return "<no page>";
    head += 18;
    return text.substr(head, tail - head);
}

const OvRect kRect{{0, 0}, {90, 45}};

// Document structuring comments must precede every operator; the colours that creation
// sets come right after them, and the origin keeps its fractions.
TEST_F(EpsDevice, HeaderCommentsComeFirst) {
    std::string text = exportEps(OvRect{{10.25, -5.5}, {100.7, 50.2}}, [](Painter*) {});
    std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> expected = {
        "%!PS-Adobe-3.0 EPSF-3.0",
        "%%Creator: Vexo Graph",
        "%%BoundingBox: 0 0 100 50",
        "1.000000 1.000000 1.000000 setrgbcolor",
        "0.066667 0.066667 0.066667 setrgbcolor", // ColorId 0 is 0x111111
        "1 setlinecap",
        "1 setlinejoin",
        "1 1 scale",
        "-10.250000 5.500000 translate",
        "/Courier findfont 15.000000 scalefont setfont",
        "showpage",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(text.back(), '\n');
}

// Before the page head nothing but the two comment lines is in the text.
TEST_F(EpsDevice, NothingButCommentsBeforeThePage) {
    Painter* painter = painterCreate(PAINTER_KIND_EPS, nullptr, false);
    ASSERT_NE(painter, nullptr);
    painterSetLineWidth(painter, 2);
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    EXPECT_EQ(vexotest::bufferBytes(out), "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Vexo Graph\n");
    ovRelease(out);
    painterDestroy(painter);
}

// The closing step of a closed shape in every combination of fill and stroke.
TEST_F(EpsDevice, ClosingStepByFillAndStroke) {
    const std::string path = "newpath 1.000000 4.000000 moveto 2.000000 4.000000 lineto "
                             "2.000000 3.000000 lineto 1.000000 3.000000 lineto closepath\n";
    const std::string red = "0.933333 0.200000 0.200000 setrgbcolor\n";  // ColorId 20
    const std::string blue = "0.000000 0.600000 0.933333 setrgbcolor\n"; // ColorId 25
    // Switching a colour off still tells the device, which writes the colour kept.
    const std::string white = "1.000000 1.000000 1.000000 setrgbcolor\n";
    const std::string black = "0.066667 0.066667 0.066667 setrgbcolor\n";
    struct Case {
        int32_t fill;
        int32_t stroke;
        double width;
        std::string closing;
    } cases[] = {
        {20, 51, 1, red + "fill \n"},
        {51, 25, 1, blue + "stroke \n"},
        {20, 25, 0, red + "fill \n"}, // a width of 0 switches the stroke off
        {20, 25, 1, "gsave " + red + "fill grestore " + blue + "stroke \n"},
        {51, 51, 1, "\n"},
    };
    for (const Case& c : cases) {
        std::string text = exportEps(kRect, [&](Painter* p) {
            painterSetFillColor(p, c.fill);
            painterSetStrokeColor(p, c.stroke);
            painterSetLineWidth(p, c.width);
            painterDrawQuad(p, 1, 2, 3, 4);
        });
        std::string colours = (c.fill != 51 ? red : white) + (c.stroke != 51 ? blue : black);
        std::string width = c.width != 0 ? "1.000000 setlinewidth\n" : "";
        EXPECT_EQ(drawnPart(text), colours + width + path + c.closing)
            << "fill " << c.fill << " stroke " << c.stroke << " width " << c.width;
    }
}

TEST_F(EpsDevice, LinesTrianglesCirclesTextAndTransforms) {
    std::string text = exportEps(kRect, [](Painter* p) {
        painterSetFillColor(p, 51);
        painterDrawLineClipped(p, 1, 2, 3, 4.5);
        painterDrawTriangle(p, 0, 0, 1, 0, 0, 1);
        painterDrawEllipse(p, 10, 20, 5, 0, 0);
        painterPushTransform(p, 1, 2, std::numbers::pi / 2, 3, -1);
        OvString* s = ovNewStringWithFormat("a)(\\");
        painterDrawText(p, s);
        ovDelete(s);
        painterPopTransform(p);
    });
    std::vector<std::string> lines = linesOf(drawnPart(text));
    ASSERT_EQ(lines.size(), 13u) << text;
    EXPECT_EQ(lines[1], "newpath 1.000000 2.000000 moveto 3.000000 4.500000 lineto stroke");
    EXPECT_EQ(lines[2], "newpath 0.000000 0.000000 moveto 1.000000 0.000000 lineto 0.000000 "
                        "1.000000 lineto closepath");
    // A full circle starting at 0: four quarters, the last ending where the path began.
    EXPECT_EQ(lines[3], "0.066667 0.066667 0.066667 setrgbcolor");
    EXPECT_EQ(lines[4], "stroke ");
    const std::string& circle = lines[5];
    EXPECT_EQ(circle.rfind("newpath 15.000000 20.000000 moveto ", 0), 0u) << circle;
    size_t curves = 0;
    for (size_t at = circle.find("curveto"); at != std::string::npos;
         at = circle.find("curveto", at + 1))
        curves++;
    EXPECT_EQ(curves, 4u);
    EXPECT_NE(circle.find(" 15.000000 20.000000 curveto 0.066667 0.066667 0.066667 "
                          "setrgbcolor"),
              std::string::npos)
        << circle;
    EXPECT_EQ(lines[6], "stroke ");
    EXPECT_EQ(circle.find("closepath"), std::string::npos);
    EXPECT_EQ(lines[7], "gsave");
    EXPECT_EQ(lines[8], "1.000000 2.000000 translate");
    EXPECT_EQ(lines[9], "90.000000 rotate");
    EXPECT_EQ(lines[10], "3.000000 -1.000000 scale");
    EXPECT_NE(text.find("-4.500000 -4.500000 moveto (a) show -4.500000 -4.500000 moveto (\\)) "
                        "show -4.500000 -4.500000 moveto (\\() show -4.500000 -4.500000 "
                        "moveto (\\\\) show \ngrestore\n"),
              std::string::npos)
        << text;
}

/*
 * A transform's rotation and scale as "%f" prints them, also for those near the plain move
 * that every cell pushes (a negated zero angle prints as "-0.000000"), and the same colour
 * twice as two lines.
 */
TEST_F(EpsDevice, TransformsNearThePlainMovePrintAsPrintfDoes) {
    const double cases[][3] = {{0, 1, 1},      {-0.0, 1, 1},         {0, -0.0, 1},
                               {0, 1, -1},     {0, 1, 1.0000000001}, {0, 1 - 1e-7, 1},
                               {1e-300, 1, 1}, {-1e-9, 1, 1},        {std::numbers::pi, 1, 1},
                               {0, 1e17, 1}};
    for (const auto& c : cases) {
        std::string text = exportEps(kRect, [&](Painter* p) {
            painterSetFillColor(p, 20);
            painterSetStrokeColor(p, 20);
            painterPushTransform(p, 2.5, -0.0, c[0], c[1], c[2]);
            painterPopTransform(p);
        });
        std::vector<std::string> lines = linesOf(drawnPart(text));
        ASSERT_EQ(lines.size(), 7u) << text;
        EXPECT_EQ(lines[0], lines[1]) << "the fill and the stroke colour";
        char expected[1024];
        std::snprintf(expected, sizeof expected, "%f %f translate|%f rotate|%f %f scale", 2.5, -0.0,
                      c[0] * 180.0 / std::numbers::pi, c[1], c[2]);
        EXPECT_EQ(lines[3] + "|" + lines[4] + "|" + lines[5], expected);
        EXPECT_EQ(lines[6], "grestore");
    }
}

// A CMYK painter writes the print values as they are, whatever highlight and alpha factor.
TEST_F(EpsDevice, CmykColoursAreWrittenUnchanged) {
    std::string text = exportEps(
        kRect,
        [](Painter* p) {
            painterSetHighlightColor(p, 25);
            painterSetAlphaFactor(p, 0.5f);
            painterSetFillColor(p, 20);
        },
        true);
    PaletteCMYKPercent red = paletteGetCMYKPercent(20);
    ASSERT_GT(red.magenta, 0); // a red that prints with magenta and yellow
    char expected[128];
    std::snprintf(expected, sizeof expected, "%.6f %.6f %.6f %.6f setcmykcolor\n", red.cyan / 100.0,
                  red.magenta / 100.0, red.yellow / 100.0, red.black / 100.0);
    EXPECT_EQ(drawnPart(text), expected);
    EXPECT_EQ(text.find("setrgbcolor"), std::string::npos);
}

// A document many times larger than what the device gathers before handing it on stays
// whole and in order.
TEST_F(EpsDevice, LargeDocumentStaysWhole) {
    const int quads = 4000;
    std::string text = exportEps(kRect, [&](Painter* p) {
        for (int i = 0; i < quads; i++)
            painterDrawQuad(p, i, i + 1, 0, 1);
    });
    ASSERT_GT(text.size(), 10u * 65536u);
    std::vector<std::string> lines = linesOf(drawnPart(text));
    ASSERT_EQ(lines.size(), 4u * quads);
    for (int i = 0; i < quads; i++) {
        char path[200];
        std::snprintf(path, sizeof path,
                      "newpath %d.000000 1.000000 moveto %d.000000 1.000000 lineto %d.000000 "
                      "0.000000 lineto %d.000000 0.000000 lineto closepath",
                      i, i + 1, i + 1, i);
        ASSERT_EQ(lines[4 * static_cast<size_t>(i)], path);
        ASSERT_EQ(lines[4 * static_cast<size_t>(i) + 3], "stroke ");
    }
}

/*
 * Ghostscript renders the file at one pixel per point: a filled quad, a wide stroked line,
 * a filled circle, a quad in a rotated and scaled transform, and a character. Written
 * under a comma-decimal locale, so that any number printed with a comma breaks the file.
 */
TEST_F(EpsDevice, GhostscriptRendersTheDrawing) {
    ASSERT_TRUE(vexotest::haveTool("gs")) << "Ghostscript (gs) is needed for this test";
    std::string text;
    {
        vexotest::ProcessLocale locale("de_DE.UTF-8");
        ASSERT_TRUE(locale.isSet()) << "the de_DE.UTF-8 locale is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        // Origin (10, 20), 140 by 60 points.
        text = exportEps(OvRect{{10.5, 20}, {140, 60}}, [](Painter* p) {
            painterSetStrokeColor(p, 51);
            painterSetFillColor(p, 20);
            painterDrawQuad(p, 20.5, 50.5, 30, 60); // page x 10..40, y 10..40
            painterSetStrokeColor(p, 25);
            painterSetLineWidth(p, 6);
            painterDrawLineClipped(p, 70.5, 30, 100.5, 30); // page y 10, x 60..90
            painterSetStrokeColor(p, 51);
            painterSetFillColor(p, 24);
            painterDrawEllipse(p, 90.5, 65, 8, 0, 0); // page centre (80, 45)
            // x 0..10 scaled to 0..20, turned a quarter: page x 115..120, y 30..50.
            painterSetFillColor(p, 20);
            painterPushTransform(p, 130.5, 50, std::numbers::pi / 2, 2, 1);
            painterDrawQuad(p, 0, 10, 0, 5);
            painterPopTransform(p);
            painterSetFillColor(p, 0);
            painterPushTransform(p, 140.5, 70, 0, 1, 1); // cell page x 125..134, y 45..54
            OvString* s = ovNewStringWithFormat("M");
            painterDrawText(p, s);
            ovDelete(s);
            painterPopTransform(p);
        });
    }
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    std::string dir = vexotest::scratchDir();
    ASSERT_TRUE(vexotest::writeFile(dir + "/drawing.eps", text));
    std::string log;
    int rc = vexotest::runCommand("gs -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r72 "
                                  "-sOutputFile='" +
                                      dir + "/drawing.png' '" + dir + "/drawing.eps' 2>&1",
                                  &log);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    QImage image(QString::fromStdString(dir + "/drawing.png"));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 140);
    ASSERT_EQ(image.height(), 60);
    const QColor red(0xEE, 0x33, 0x33), blue(0x00, 0x99, 0xEE), green(0x44, 0xAA, 0x77);
    vexotest::expectPixels(image, {
                                      {25, 60 - 25, red, "filled quad"},
                                      {11, 60 - 11, red, "quad's lower left corner"},
                                      {5, 60 - 5, Qt::white, "outside everything"},
                                      {45, 60 - 25, Qt::white, "right of the quad"},
                                      {75, 60 - 10, blue, "middle of the line"},
                                      {75, 60 - 12, blue, "within the line's width"},
                                      {75, 60 - 15, Qt::white, "beyond the line's width"},
                                      {80, 60 - 45, green, "circle centre"},
                                      {80, 60 - 51, green, "inside the circle's top"},
                                      {87, 60 - 51, Qt::white, "outside the circle's arc"},
                                      {117, 60 - 40, red, "rotated quad"},
                                      {117, 60 - 27, Qt::white, "below the rotated quad"},
                                      {123, 60 - 40, Qt::white, "right of the rotated quad"},
                                  });
    int inked = 0;
    for (int x = 125; x < 135; x++)
        for (int y = 60 - 55; y < 60 - 45; y++)
            if (image.pixelColor(x, y).lightness() < 128) inked++;
    EXPECT_GT(inked, 5) << "the character left no ink in its cell";
}

} // namespace
