// SVG export: the page head, the elements of shapes with their colours and widths, text
// encoding, and the document as xmllint and rsvg-convert read it (also under a
// comma-decimal locale).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <numbers>
#include <string>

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

class SvgDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

// The whole document of one export driven the way the export panel drives it.
std::string exportSvg(OvRect rect, const std::function<void(Painter*)>& draw) {
    return vexotest::exportPage(PAINTER_KIND_SVG, rect, draw);
}

// What the drawing wrote: between the opening group and the two closing tags.
std::string drawnPart(const std::string& text) {
    const std::string open = "scale(1.000000,-1.000000)\n\" \n>\n";
    const std::string close = "</g>\n</svg>\n";
    size_t head = text.find(open);
    if (head == std::string::npos || text.size() < close.size() ||
        text.compare(text.size() - close.size(), close.size(), close) != 0)
        return "<no page>";
    head += open.size();
    return text.substr(head, text.size() - close.size() - head);
}

const OvRect kRect{{0, 0}, {90, 45}};

TEST_F(SvgDevice, PageHead) {
    std::string text = exportSvg(kRect, [](Painter*) {});
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:ev=\"http://www.w3.org/2001/xml-events\" version=\"1.1\" baseProfile=\"full\" "
        "width=\"90px\" height=\"45px\" viewBox=\"0.000000 0.000000 90.000000 45.000000\">\n"
        "<defs>\n"
        "<style type=\"text/css\"><![CDATA[\n"
        "text{font-family:Courier,monospace;font-size:15.000000px;stroke:none}\n"
        "]]></style>\n"
        "</defs>\n"
        "<g transform=\"\n"
        "translate(0.000000,45.000000), \n"
        "rotate(0.000000), \n"
        "scale(1.000000,-1.000000)\n"
        "\" \n"
        ">\n"
        "</g>\n"
        "</svg>\n";
    EXPECT_EQ(text, expected);
    // An origin off zero moves the view box and the turn of the y axis with it.
    std::string moved = exportSvg(OvRect{{-10, 5.5}, {20.9, 30.2}}, [](Painter*) {});
    EXPECT_NE(moved.find("width=\"20px\" height=\"30px\" viewBox=\"-10.000000 5.500000 "
                         "20.900000 30.200000\""),
              std::string::npos);
    EXPECT_NE(moved.find("translate(0.000000,41.200000), "), std::string::npos);
}

// Fill and stroke of a closed shape, each active or not; the stroke width of a new
// painter (-1) is written as 0, and an alpha below 1 goes to the opacity only.
TEST_F(SvgDevice, ShapeStyleByFillAndStroke) {
    const std::string quad = "<polygon points=\"\n1.000000, \n4.000000, \n2.000000, \n"
                             "4.000000, \n2.000000, \n3.000000, \n1.000000, \n3.000000\" \n";
    const std::string red = "fill=\"rgb(238,51,51)\" \nfill-opacity=\"1.000000\" \n";
    const std::string blue = "stroke=\"rgb(0,153,238)\" \nstroke-opacity=\"1.000000\" \n";
    struct Case {
        int32_t fill;
        int32_t stroke;
        double width; // 0 keeps the painter's initial width
        float alpha;
        std::string style;
    } cases[] = {
        {20, 51, 0, 1, red + "stroke=\"none\" \n/>\n"},
        {51, 25, 2.5, 1, "fill=\"none\" \n" + blue + "stroke-width=\"2.500000\" \n/>\n"},
        {51, 25, 0, 1, "fill=\"none\" \n" + blue + "stroke-width=\"0.000000\" \n/>\n"},
        {20, 25, 1, 0.5f,
         "fill=\"rgb(238,51,51)\" \nfill-opacity=\"0.500000\" \n"
         "stroke=\"rgb(0,153,238)\" \nstroke-opacity=\"0.500000\" \n"
         "stroke-width=\"1.000000\" \n/>\n"},
    };
    for (const Case& c : cases) {
        std::string text = exportSvg(kRect, [&](Painter* p) {
            painterSetAlphaFactor(p, c.alpha);
            painterSetFillColor(p, c.fill);
            painterSetStrokeColor(p, c.stroke);
            if (c.width != 0) painterSetLineWidth(p, c.width);
            painterDrawQuad(p, 1, 2, 3, 4);
        });
        EXPECT_EQ(drawnPart(text), quad + c.style)
            << "fill " << c.fill << " stroke " << c.stroke << " width " << c.width;
    }
}

TEST_F(SvgDevice, LinesTrianglesCirclesTextAndTransforms) {
    std::string text = exportSvg(kRect, [](Painter* p) {
        painterSetFillColor(p, 51);
        painterSetStrokeColor(p, 51); // a line is written all the same
        painterDrawLineClipped(p, 1, 2, 3, 4.5);
        painterSetStrokeColor(p, 25);
        painterDrawTriangle(p, 0, 0, 1, 0, 0, 1);
        painterDrawEllipse(p, 10, 20, 5, 0, 0);
        painterPushTransform(p, 1, 2, std::numbers::pi / 2, 3, -1);
        painterSetFillColor(p, 20);
        OvString* s = ovNewStringWithFormat("<&\"'>");
        painterDrawText(p, s);
        ovDelete(s);
        painterPopTransform(p);
    });
    std::string drawn = drawnPart(text);
    const std::string line = "<line \nx1=\"1.000000\" \ny1=\"2.000000\" \nx2=\"3.000000\" \n"
                             "y2=\"4.500000\" \nstroke=\"rgb(17,17,17)\" \n"
                             "stroke-opacity=\"1.000000\" \nstroke-linecap=\"round\" \n"
                             "stroke-width=\"0.000000\"/>\n";
    const std::string triangle =
        "<polygon points=\"\n0.000000, \n0.000000, \n1.000000, \n0.000000, \n0.000000, \n"
        "1.000000\" \nstroke-linejoin=\"round\" \nfill=\"none\" \n";
    EXPECT_EQ(drawn.rfind(line + triangle, 0), 0u) << drawn;
    // A full circle starting at 0: four quarters in one d attribute.
    size_t path = drawn.find("<path d=\"M15.000000 20.000000 C");
    ASSERT_NE(path, std::string::npos) << drawn;
    std::string d = drawn.substr(path, drawn.find('\n', path) - path);
    size_t curves = 0;
    for (char ch : d)
        curves += ch == 'C';
    EXPECT_EQ(curves, 4u) << d;
    EXPECT_NE(d.find(" 15.000000 20.000000 \" "), std::string::npos) << d;
    const std::string textPart =
        "<g transform=\"\ntranslate(1.000000,2.000000), \nrotate(90.000000), \n"
        "scale(3.000000,-1.000000)\n\" \n>\n"
        "<g transform=\"\ntranslate(-4.500000,-4.500000), \nrotate(0.000000), \n"
        "scale(1.000000,-1.000000)\n\" \n>\n"
        "<text fill=\"rgb(238,51,51)\" textLength=\"1\">&lt;&amp;&quot;&apos;&gt;</text></g>\n"
        "</g>\n";
    ASSERT_GE(drawn.size(), textPart.size());
    EXPECT_EQ(drawn.substr(drawn.size() - textPart.size()), textPart) << drawn;
}

/*
 * A group's translation, rotation and scale as "%f" prints them, also near the plain move
 * and the character's flip that every cell opens (equal or negated zero coordinates, a
 * negated zero angle, scales near 1 and -1).
 */
TEST_F(SvgDevice, GroupsNearThePlainMovePrintAsPrintfDoes) {
    const double cases[][5] = {{2.5, 2.5, 0, 1, 1},    {2.5, 2.5, 0, 1, -1},
                               {0.0, -0.0, 0, 1, -1},  {-0.0, 0.0, -0.0, 1, 1},
                               {-0.0, -0.0, 0, -1, 1}, {1, 1, 0, 1, 1.0000001},
                               {1, 2, 1e-300, 1, -1},  {1e17, 1e17, std::numbers::pi, 1, -1}};
    for (const auto& c : cases) {
        std::string drawn = drawnPart(exportSvg(kRect, [&](Painter* p) {
            painterPushTransform(p, c[0], c[1], c[2], c[3], c[4]);
            painterPopTransform(p);
        }));
        char expected[2048];
        std::snprintf(expected, sizeof expected,
                      "<g transform=\"\ntranslate(%f,%f), \nrotate(%f), \nscale(%f,%f)\n\" "
                      "\n>\n</g>\n",
                      c[0], c[1], c[2] * 180.0 / std::numbers::pi, c[3], c[4]);
        EXPECT_EQ(drawn, expected);
    }
}

size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        n++;
    return n;
}

// A document many times larger than what the device gathers before handing it on, with a
// text that is larger on its own, stays whole and in order.
TEST_F(SvgDevice, LargeDocumentStaysWhole) {
    ASSERT_TRUE(vexotest::haveTool("xmllint")) << "xmllint is needed for this test";
    const int lines = 3000;
    const std::string big(70000, '<');
    std::string text = exportSvg(kRect, [&](Painter* p) {
        for (int i = 0; i < lines; i++) {
            painterDrawLineClipped(p, i, 0, i, 1);
            if (i == lines / 2) {
                OvString* s = ovNewStringWithFormat("%s", big.c_str());
                painterDrawText(p, s);
                ovDelete(s);
            }
        }
    });
    ASSERT_GT(text.size(), 10u * 65536u);
    EXPECT_EQ(countOf(text, "<line "), static_cast<size_t>(lines));
    EXPECT_EQ(countOf(text, "&lt;"), big.size());
    // The lines keep their order around the text.
    size_t textAt = text.find("<text ");
    EXPECT_LT(text.find("x1=\"1499.000000\""), textAt);
    EXPECT_GT(text.find("x1=\"1501.000000\""), textAt);
    std::string path = vexotest::scratchDir() + "/large.svg";
    ASSERT_TRUE(vexotest::writeFile(path, text));
    std::string log;
    EXPECT_EQ(vexotest::runCommand("xmllint --noout '" + path + "' 2>&1", &log), 0) << log;
}

/*
 * xmllint reads the document as well formed and rsvg-convert renders it at one pixel per
 * unit: a filled quad, a wide line, a filled circle, a half-transparent quad, a quad in a
 * rotated and scaled group, and a character. Written under a comma-decimal locale, so
 * that any number printed with a comma breaks the document.
 */
TEST_F(SvgDevice, RendersAsDrawn) {
    ASSERT_TRUE(vexotest::haveTool("xmllint")) << "xmllint is needed for this test";
    ASSERT_TRUE(vexotest::haveTool("rsvg-convert")) << "rsvg-convert is needed for this test";
    std::string text;
    {
        vexotest::ProcessLocale locale("de_DE.UTF-8");
        ASSERT_TRUE(locale.isSet()) << "the de_DE.UTF-8 locale is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        // Origin (10.5, 20), 140 by 60 units; page coordinates below are from the lower left.
        text = exportSvg(OvRect{{10.5, 20}, {140, 60}}, [](Painter* p) {
            painterSetStrokeColor(p, 51);
            painterSetFillColor(p, 20);
            painterDrawQuad(p, 20.5, 50.5, 30, 60); // page x 10..40, y 10..40
            painterSetStrokeColor(p, 25);
            painterSetLineWidth(p, 6);
            painterDrawLineClipped(p, 70.5, 30, 100.5, 30); // page y 10, x 60..90
            painterSetStrokeColor(p, 51);
            painterSetFillColor(p, 24);
            painterDrawEllipse(p, 90.5, 65, 8, 0, 0); // page centre (80, 45)
            painterSetAlphaFactor(p, 0.5f);
            painterSetFillColor(p, 25);
            painterDrawQuad(p, 100.5, 105.5, 50, 55); // page x 90..95, y 30..35
            painterSetAlphaFactor(p, 1);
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
    EXPECT_EQ(text.find("0,0"), std::string::npos) << text;
    std::string dir = vexotest::scratchDir();
    ASSERT_TRUE(vexotest::writeFile(dir + "/drawing.svg", text));
    std::string log;
    ASSERT_EQ(vexotest::runCommand("xmllint --noout '" + dir + "/drawing.svg' 2>&1", &log), 0)
        << log;
    ASSERT_EQ(vexotest::runCommand(
                  "rsvg-convert -o '" + dir + "/drawing.png' '" + dir + "/drawing.svg' 2>&1", &log),
              0)
        << log;
    QImage image(QString::fromStdString(dir + "/drawing.png"));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 140);
    ASSERT_EQ(image.height(), 60);
    const QColor red(0xEE, 0x33, 0x33), blue(0x00, 0x99, 0xEE), green(0x44, 0xAA, 0x77);
    const QColor halfBlue(0x00, 0x99, 0xEE, 0x80), none(0, 0, 0, 0);
    vexotest::expectPixels(image,
                           {
                               {25, 60 - 25, red, "filled quad"},
                               {10, 60 - 11, red, "quad's lower left corner"},
                               {5, 60 - 5, none, "outside everything"},
                               {45, 60 - 25, none, "right of the quad"},
                               {75, 60 - 10, blue, "middle of the line"},
                               {75, 60 - 12, blue, "within the line's width"},
                               {75, 60 - 15, none, "beyond the line's width"},
                               {80, 60 - 45, green, "circle centre"},
                               {80, 60 - 51, green, "inside the circle's top"},
                               {87, 60 - 51, none, "outside the circle's arc"},
                               {92, 60 - 33, halfBlue, "half transparent quad"},
                               {117, 60 - 40, red, "rotated quad"},
                               {117, 60 - 27, none, "below the rotated quad"},
                               {123, 60 - 40, none, "right of the rotated quad"},
                           },
                           none);
    int inked = 0;
    for (int x = 125; x < 135; x++)
        for (int y = 60 - 55; y < 60 - 45; y++)
            if (image.pixelColor(x, y).alpha() > 128) inked++;
    EXPECT_GT(inked, 5) << "the character left no ink in its cell";
}

} // namespace
