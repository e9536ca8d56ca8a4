// PDF export and the print context: one table of scenes, each written by the PDF device
// and judged by qpdf, pdffonts, Ghostscript, pdftotext and pdftoppm against the SVG
// device's picture of the same scene; the same scenes drawn through a QPainter; CMYK and
// RGB colour operators and ink; the locale; and the device's lifecycle at its edges.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <numbers>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/palette.h"
#include "drawing/painter.h"
#include "drawing/pdf/export_font.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/process_locale.h"
#include "tests/support/test_support.h"

namespace {

// Glyphs drawn through a QPainter need Qt's font machinery, which needs an application
// object; the offscreen platform gives one without a display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "pdf_device_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

class PdfDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

struct Scene {
    const char* name;
    OvRect rect;                        // the drawing rectangle
    int32_t font;                       // ExportFont of the page
    std::function<void(Painter*)> draw; // between beginPage and endPage
    const char* text;                   // what the page reads as, "" for no text
};

// What the painter appends to a buffer at the end of the drawing; the painter goes.
std::string takeDocument(Painter* painter) {
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    painterEndDrawing(painter);
    painterDestroy(painter);
    std::string bytes = vexotest::bufferBytes(out);
    ovRelease(out);
    return bytes;
}

// A painter of `kind` driven the way the export drives it; `target` is the create
// argument (a QPainter for the print context). Returns what appendToBuffer gives.
std::string drawScene(int32_t kind, const Scene& scene, bool cmyk = false, void* target = nullptr) {
    Painter* painter = painterCreate(kind, target, cmyk);
    EXPECT_NE(painter, nullptr);
    if (!painter) return "";
    painterBeginDrawing(painter, scene.rect);
    painter->font = scene.font; // as the document's export settings set it
    painterBeginPage(painter, nullptr, scene.rect);
    scene.draw(painter);
    painterEndPage(painter);
    return takeDocument(painter);
}

// Characters one at a time, each at its cell's centre, as the layer draws them.
void words(Painter* p, double x, double y, const char* text) {
    double cell = painterGetCellSize(p).width;
    for (int i = 0; text[i]; i++) {
        painterPushTransform(p, x + i * cell, y, 0, 1, 1);
        OvString* s = ovNewString();
        ovAppendStringChar(s, text[i]);
        painterDrawText(p, s);
        ovDelete(s);
        painterPopTransform(p);
    }
}

void fillStroke(Painter* p, int32_t fill, int32_t stroke, double width) {
    painterSetFillColor(p, fill);
    painterSetStrokeColor(p, stroke);
    painterSetLineWidth(p, width);
}

const OvRect kRect{{0, 0}, {160, 120}};

std::vector<Scene> scenes() {
    using std::numbers::pi;
    auto text = [](int32_t font) {
        return [](Painter* p) {
            painterSetFillColor(p, 0);
            words(p, 20, 80, "Vexo Graph");
            painterSetFillColor(p, 20);
            words(p, 20, 50, "1234 +-*/");
        };
    };
    return {
        {"quads", kRect, 1,
         [](Painter* p) {
             fillStroke(p, 20, 51, 1);
             painterDrawQuad(p, 10, 50, 10, 50);
             fillStroke(p, 51, 25, 3);
             painterDrawQuad(p, 60, 100, 10, 50);
             fillStroke(p, 24, 0, 2);
             painterDrawQuad(p, 110, 150, 10, 50);
         },
         ""},
        {"triangles", kRect, 1,
         [](Painter* p) {
             fillStroke(p, 20, 51, 1);
             painterDrawTriangle(p, 30, 100, 10, 60, 50, 60);
             fillStroke(p, 51, 25, 3);
             painterDrawTriangle(p, 80, 100, 60, 60, 100, 60);
             fillStroke(p, 24, 0, 2);
             painterDrawTriangle(p, 130, 100, 110, 60, 150, 60);
         },
         ""},
        {"arcs", kRect, 1,
         [](Painter* p) {
             fillStroke(p, 20, 51, 1);
             painterDrawEllipse(p, 30, 60, 20, 0, 0);
             fillStroke(p, 51, 25, 3);
             painterDrawEllipse(p, 80, 60, 20, 0, pi);
             fillStroke(p, 24, 0, 2);
             painterDrawEllipse(p, 130, 60, 20, 0.3, 4.0);
         },
         ""},
        {"thick lines", kRect, 1,
         [](Painter* p) {
             for (int i = 0; i < 6; i++) {
                 painterSetStrokeColor(p, 20 + i);
                 painterSetLineWidth(p, 1 + 2 * i);
                 painterDrawLineClipped(p, 15 + 25 * i, 10, 25 + 25 * i, 110);
             }
         },
         ""},
        {"alpha", kRect, 1,
         [](Painter* p) {
             fillStroke(p, 20, 51, 1);
             painterDrawQuad(p, 20, 100, 20, 100);
             painterSetAlphaFactor(p, 0.5f);
             fillStroke(p, 25, 0, 4);
             painterDrawQuad(p, 60, 140, 40, 110);
             painterSetAlphaFactor(p, 0.3f);
             painterSetStrokeColor(p, 24);
             painterSetLineWidth(p, 8);
             painterDrawLineClipped(p, 10, 60, 150, 60);
         },
         ""},
        {"nested rotated transforms", kRect, 1,
         [](Painter* p) {
             fillStroke(p, 20, 0, 1);
             painterPushTransform(p, 80, 60, pi / 6, 1, 1);
             painterDrawQuad(p, -30, 30, -15, 15);
             painterPushTransform(p, 25, 0, pi / 4, 1.5, 0.5);
             painterSetFillColor(p, 25);
             painterDrawQuad(p, -10, 10, -10, 10);
             painterDrawEllipse(p, 0, 20, 6, 0, 0);
             painterPopTransform(p);
             painterPushTransform(p, -25, 0, -pi / 3, 1, -1);
             painterSetFillColor(p, 24);
             painterDrawTriangle(p, 0, 12, -8, 0, 8, 0);
             painterPopTransform(p);
             painterPopTransform(p);
         },
         ""},
        {"text Andale Mono", kRect, 0, text(0), "Vexo Graph\n1234 +-*/"},
        {"text Courier", kRect, 1, text(1), "Vexo Graph\n1234 +-*/"},
        {"text Courier New", kRect, 2, text(2), "Vexo Graph\n1234 +-*/"},
        {"text Menlo", kRect, 3, text(3), "Vexo Graph\n1234 +-*/"},
        {"text Monaco", kRect, 4, text(4), "Vexo Graph\n1234 +-*/"},
        {"empty page", kRect, 1, [](Painter*) {}, ""},
        {"shifted rectangle", OvRect{{10, 20}, {300, 200}}, 1,
         [](Painter* p) {
             fillStroke(p, 20, 0, 2);
             painterDrawQuad(p, 20, 60, 30, 70); // page 10..50, 10..50
             fillStroke(p, 25, 51, 1);
             painterDrawQuad(p, 260, 300, 170, 210); // page 250..290, 150..190
             painterSetFillColor(p, 0);
             words(p, 150, 120, "AZ");
         },
         "AZ"},
    };
}

std::string collapseSpace(const std::string& text) {
    return std::regex_replace(std::regex_replace(text, std::regex("[ \t\f]+\n"), "\n"),
                              std::regex("\n+"), "\n");
}

class PdfScenes : public ::testing::TestWithParam<Scene> {
protected:
    static void SetUpTestSuite() {
        paletteInit();
        ensureApplication();
    }
};

/*
 * The whole chain of judges for one scene. The picture is compared with what rsvg-convert
 * makes of the SVG device's output of the same scene, and with the same scene drawn
 * through the print context into an image.
 */
TEST_P(PdfScenes, ToolsAcceptTheDocumentAndSeeTheDrawing) {
    const Scene& scene = GetParam();
    for (const char* tool : {"qpdf", "pdffonts", "gs", "pdftoppm", "pdftotext", "rsvg-convert"})
        ASSERT_TRUE(vexotest::haveTool(tool)) << tool << " is needed for this test";
    std::string dir = vexotest::scratchDir();
    std::string base = dir + "/" + std::regex_replace(scene.name, std::regex(" "), "_");
    std::string pdf = drawScene(PAINTER_KIND_PDF, scene);
    ASSERT_TRUE(vexotest::writeFile(base + ".pdf", pdf));
    // The SVG names the document's family and leaves the choice to its renderer, which may
    // settle on another face than the export's lookup; it is shown the export's own.
    std::string svg = drawScene(PAINTER_KIND_SVG, scene);
    const ExportFontFile* font = exportFontFind(scene.font);
    ASSERT_NE(font, nullptr);
    svg = std::regex_replace(svg, std::regex("font-family:[^;]*;"),
                             std::string("font-family:") + font->family + ";");
    ASSERT_TRUE(vexotest::writeFile(base + ".svg", svg));
    std::string log;

    EXPECT_TRUE(vexotest::qpdfCheckClean(base + ".pdf", &log)) << log;
    std::vector<vexotest::PdfFontRow> fonts = vexotest::pdfFonts(base + ".pdf", &log);
    EXPECT_EQ(fonts.size(), scene.text[0] ? 1u : 0u) << log;
    for (const vexotest::PdfFontRow& font : fonts) {
        EXPECT_TRUE(font.embedded && font.subset && font.unicode) << log;
        EXPECT_TRUE(std::regex_match(font.name, std::regex("[A-Z]{6}\\+.+"))) << font.name;
    }
    EXPECT_TRUE(vexotest::ghostscriptRenders(base + ".pdf", &log)) << log;
    EXPECT_EQ(collapseSpace(vexotest::pdfText(base + ".pdf")),
              scene.text[0] ? std::string(scene.text) + "\n\f" : std::string("\f"));

    QImage fromPdf = vexotest::renderPdf(base + ".pdf", &log);
    ASSERT_FALSE(fromPdf.isNull()) << log;
    EXPECT_EQ(fromPdf.width(), static_cast<int>(scene.rect.size.width));
    EXPECT_EQ(fromPdf.height(), static_cast<int>(scene.rect.size.height));
    QImage fromSvg = vexotest::renderSvg(base + ".svg", &log);
    ASSERT_FALSE(fromSvg.isNull()) << log;
    vexotest::ImageDifference d = vexotest::compareImages(fromPdf, fromSvg);
    EXPECT_TRUE(d.sameSize);
    EXPECT_LT(d.differing, 0.01) << "mean distance " << d.meanDistance;

    // The print context: the page's y axis turned up, as printing sets the painter up.
    QImage printed(fromPdf.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter qp(&printed);
        qp.translate(0, printed.height());
        qp.scale(1, -1);
        QTransform before = qp.transform();
        EXPECT_EQ(drawScene(PAINTER_KIND_PDF, scene, false, &qp), "") << "a borrowed context "
                                                                         "writes nothing";
        EXPECT_EQ(qp.transform(), before) << "the page's state is restored at its end";
    }
    printed.save(QString::fromStdString(base + ".printed.png"));
    vexotest::ImageDifference p = vexotest::compareImages(fromPdf, printed);
    EXPECT_LT(p.differing, 0.01) << "mean distance " << p.meanDistance;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PdfScenes, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::regex_replace(info.param.name, std::regex(" "), "_");
                         });

// ---------------------------------------------------------------------------------------
// Fonts.

/*
 * The lookup that the writer, the print context and the text preview share: fontconfig's
 * match where it is monospaced, else its monospace font. On the packages that setup
 * installs, the two Courier names match Nimbus Mono PS (CFF outlines) and the others fall
 * to DejaVu Sans Mono (TrueType); Menlo and Monaco match a proportional sans first.
 */
TEST_F(PdfDevice, ExportFontsFindMonospaceFilesThatCanBeSubset) {
    struct Case {
        int32_t font;
        const char* family;
        int32_t format;
    } cases[] = {
        {0, "DejaVu Sans Mono", EXPORT_FONT_FORMAT_TRUETYPE},
        {1, "Nimbus Mono PS", EXPORT_FONT_FORMAT_CFF},
        {2, "Nimbus Mono PS", EXPORT_FONT_FORMAT_CFF},
        {3, "DejaVu Sans Mono", EXPORT_FONT_FORMAT_TRUETYPE},
        {4, "DejaVu Sans Mono", EXPORT_FONT_FORMAT_TRUETYPE},
        {7, "Nimbus Mono PS", EXPORT_FONT_FORMAT_CFF}, // an unknown font prints as Courier
    };
    for (const Case& c : cases) {
        const ExportFontFile* font = exportFontFind(c.font);
        ASSERT_NE(font, nullptr) << c.font;
        EXPECT_STREQ(font->family, c.family) << exportFontDisplayName(c.font);
        EXPECT_EQ(font->format, c.format) << exportFontDisplayName(c.font);
        EXPECT_TRUE(font->fixedPitch) << font->path;
        EXPECT_EQ(exportFontFind(c.font), font) << "looked up once for the process";
        ExportFontGlyph a, tab;
        ASSERT_TRUE(exportFontGlyph(font, 'A', &a)) << font->path;
        EXPECT_NE(a.glyph, 0u);
        EXPECT_EQ(a.unicode, 0x41u);
        EXPECT_NEAR(a.advance, 600, 5) << "a typewriter face is 0.6 em wide";
        EXPECT_FALSE(exportFontGlyph(font, '\t', &tab)) << "control bytes draw nothing";
    }
    EXPECT_EQ(exportFontUnicodeOfByte(0x80), 0x20ACu);
    EXPECT_EQ(exportFontUnicodeOfByte(0x81), 0u);
    EXPECT_EQ(exportFontUnicodeOfByte(0xE9), 0xE9u);
}

// ---------------------------------------------------------------------------------------
// Colours.

std::string tempPdf(const std::string& name, const std::string& bytes) {
    std::string path = vexotest::scratchDir() + "/" + name;
    EXPECT_TRUE(vexotest::writeFile(path, bytes));
    return path;
}

/*
 * A CMYK painter writes only CMYK operators, and Ghostscript measures the palette's print
 * values as the ink of pages that one colour covers. The pages share one device.
 */
TEST_F(PdfDevice, CmykPagesCarryThePalettesInk) {
    ASSERT_TRUE(vexotest::haveTool("gs")) << "Ghostscript is needed for this test";
    const ColorId colors[] = {0, 20, 24, 25, 33};
    const OvRect page{{0, 0}, {40, 30}};
    Painter* p = painterCreate(PAINTER_KIND_PDF, nullptr, true);
    ASSERT_NE(p, nullptr);
    painterBeginDrawing(p, page);
    for (ColorId id : colors) {
        painterBeginPage(p, nullptr, page);
        painterSetStrokeColor(p, 51);
        painterSetFillColor(p, id);
        painterDrawQuad(p, -1, 41, -1, 31);
        painterSetStrokeColor(p, id);
        painterSetLineWidth(p, 1);
        painterDrawLineClipped(p, 0, 0, 40, 30); // lines take the context's colour
        painterEndPage(p);
    }
    std::string pdf = takeDocument(p);

    std::string content = vexotest::inflatedPageContent(pdf);
    EXPECT_TRUE(std::regex_search(content, std::regex(" k\n"))) << content;
    EXPECT_TRUE(std::regex_search(content, std::regex(" K\n"))) << content;
    EXPECT_FALSE(std::regex_search(content, std::regex("\\b(rg|RG)\n"))) << content;
    EXPECT_EQ(pdf.find("/ExtGState"), std::string::npos) << "CMYK is always opaque";

    std::string path = tempPdf("cmyk.pdf", pdf), log;
    EXPECT_TRUE(vexotest::qpdfCheckClean(path, &log)) << log;
    std::vector<std::vector<double>> ink = vexotest::inkCoverage(path, &log);
    ASSERT_EQ(ink.size(), std::size(colors)) << log;
    for (size_t i = 0; i < ink.size(); i++) {
        PaletteCMYKPercent c = paletteGetCMYKPercent(colors[i]);
        const int expected[4] = {c.cyan, c.magenta, c.yellow, c.black};
        for (int k = 0; k < 4; k++) // Ghostscript renders the inks in 8 bits
            EXPECT_NEAR(ink[i][k], expected[k], 0.5)
                << "colour " << colors[i] << " component " << k << "\n"
                << log;
    }
}

// An RGB painter writes RGB operators; a faded colour selects a shared opacity state.
TEST_F(PdfDevice, RgbColoursKeepTheirOpacity) {
    Scene scene{"rgb", kRect, 1,
                [](Painter* p) {
                    fillStroke(p, 20, 25, 2);
                    painterDrawQuad(p, 10, 50, 10, 50);
                    painterSetAlphaFactor(p, 0.5f);
                    fillStroke(p, 24, 25, 2);
                    painterDrawQuad(p, 30, 70, 30, 70);
                    painterDrawQuad(p, 40, 80, 40, 80);
                },
                ""};
    std::string pdf = drawScene(PAINTER_KIND_PDF, scene);
    std::string content = vexotest::inflatedPageContent(pdf);
    EXPECT_TRUE(std::regex_search(content, std::regex(" rg\n"))) << content;
    EXPECT_TRUE(std::regex_search(content, std::regex(" RG\n"))) << content;
    EXPECT_FALSE(std::regex_search(content, std::regex(" (k|K)\n"))) << content;
    std::smatch fill, stroke;
    ASSERT_TRUE(std::regex_search(pdf, fill, std::regex("/ca ([0-9.]+)"))) << pdf;
    ASSERT_TRUE(std::regex_search(pdf, stroke, std::regex("/CA ([0-9.]+)"))) << pdf;
    // The opacity goes through a byte like the components: 0.5 of 255 truncates to 127.
    EXPECT_NEAR(std::stod(fill[1]), 127 / 255.0, 1e-6);
    EXPECT_NEAR(std::stod(stroke[1]), 127 / 255.0, 1e-6);
    // One state for each opacity, selected when the opacity changes.
    auto count = [](const std::string& text, const std::string& piece) {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count(pdf, "/ca "), 1u);
    EXPECT_EQ(count(pdf, "/CA "), 1u);
    EXPECT_EQ(count(content, "/Fa127 gs"), 1u) << content;
    EXPECT_EQ(count(content, "/Sa127 gs"), 1u) << content;
}

/*
 * A PDF page starts from the default graphics state, so every page is given the colours
 * and the width that the painter holds: those set at creation and before the first page,
 * and on a later page those in force when the last one ended.
 */
TEST_F(PdfDevice, PagesStartWithThePaintersColoursAndWidth) {
    Painter* p = painterCreate(PAINTER_KIND_PDF, nullptr, false);
    painterSetStrokeColor(p, 25);
    painterSetLineWidth(p, 4);
    painterBeginDrawing(p, kRect);
    for (int page = 0; page < 2; page++) {
        painterBeginPage(p, nullptr, kRect);
        painterDrawLineClipped(p, 10, 10, 100, 100); // takes the context's colour and width
        painterEndPage(p);
    }
    std::string content = vexotest::inflatedPageContent(takeDocument(p));
    const std::string head = "q\n1 0 0 1 0 0 cm\n1 J 1 j\n1 1 1 rg\n0 0.6 0.933333 RG\n4 w\n"
                             "10 10 m\n100 100 l\nS\nQ\n";
    EXPECT_EQ(content, head + head);
}

// ---------------------------------------------------------------------------------------
// Numbers.

/*
 * Under a comma-decimal locale the document still has full stops, and values that PDF
 * cannot read (NaN, infinities, exponents, huge magnitudes) never reach it.
 */
TEST_F(PdfDevice, NumbersAreFixedPointInAnyLocale) {
    std::string pdf;
    {
        vexotest::ProcessLocale locale("de_DE.UTF-8");
        ASSERT_TRUE(locale.isSet()) << "the de_DE.UTF-8 locale is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        Scene scene{"numbers", OvRect{{0.5, 0.25}, {100.5, 80.25}}, 0,
                    [](Painter* p) {
                        painterSetAlphaFactor(p, 0.5f);
                        fillStroke(p, 20, 25, 1.5);
                        painterDrawQuad(p, 10.25, 20.75, 5.5, 30.125);
                        painterDrawQuad(p, NAN, INFINITY, -INFINITY, 1e300);
                        painterDrawTriangle(p, 1e-12, -1e-12, 3, 4, 5, 6);
                        painterPushTransform(p, 50, 40, std::numbers::pi / 2, 1, 1);
                        words(p, 0, 0, "x");
                        painterPopTransform(p);
                    },
                    "x"};
        pdf = drawScene(PAINTER_KIND_PDF, scene);
    }
    std::string content = vexotest::inflatedPageContent(pdf);
    EXPECT_NE(content.find("10.25 30.125 m\n"), std::string::npos) << content;
    EXPECT_NE(content.find("0 1 -1 0 50 40 cm\n"), std::string::npos) << content;
    EXPECT_NE(pdf.find("/MediaBox [0 0 100.5 80.25]"), std::string::npos);
    for (const char* bad : {"\\d,\\d", "nan", "inf", "\\de", "-0(?![.0-9])"}) {
        EXPECT_FALSE(std::regex_search(content, std::regex(bad))) << bad << "\n" << content;
        EXPECT_FALSE(std::regex_search(pdf.substr(0, pdf.find("stream")), std::regex(bad))) << bad;
    }
    std::string path = tempPdf("numbers.pdf", pdf), log;
    EXPECT_TRUE(vexotest::qpdfCheckClean(path, &log)) << log;
    EXPECT_TRUE(vexotest::ghostscriptRenders(path, &log)) << log;
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

// A drawing that uses a page, a transform, colours, alpha and text.
void busyPage(Painter* p, const OvRect& rect) {
    painterBeginDrawing(p, rect);
    painterBeginPage(p, nullptr, rect);
    painterSetAlphaFactor(p, 0.5f);
    fillStroke(p, 20, 25, 2);
    painterPushTransform(p, 30, 30, 0.5, 1, 1);
    painterDrawQuad(p, -10, 10, -10, 10);
    words(p, 0, 0, "Hi");
    painterPopTransform(p);
}

std::string writtenFile(Painter* p, const std::string& name, bool* ok) {
    std::string path = vexotest::scratchDir() + "/" + name;
    OvFile* file = ovNewFile(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    *ok = painterWriteToFile(p, file);
    ovRelease(file);
    return vexotest::readFile(path);
}

/*
 * Destroying a document that was never written frees it all (the sanitizer build's leak
 * check sees to that); a second write gives the same bytes as the first, which ends the
 * open page itself; two exports of one drawing are byte for byte the same.
 */
TEST_F(PdfDevice, DocumentsAreFreedWrittenAgainAndReproducible) {
    Painter* unwritten = painterCreate(PAINTER_KIND_PDF, nullptr, false);
    busyPage(unwritten, kRect);
    painterEndPage(unwritten);
    busyPage(unwritten, kRect); // a second page, left open
    painterDestroy(unwritten);

    std::string first[2];
    for (std::string& bytes : first) {
        Painter* p = painterCreate(PAINTER_KIND_PDF, nullptr, false);
        busyPage(p, kRect); // the page is still open when the write comes
        bool ok = false;
        bytes = writtenFile(p, "first.pdf", &ok);
        EXPECT_TRUE(ok);
        painterEndPage(p); // harmless now: the write ended the page
        painterEndPage(p);
        std::string again = writtenFile(p, "again.pdf", &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(again, bytes);
        OvBuffer* out = ovNewBuffer(false);
        painterAppendToBuffer(p, out);
        EXPECT_EQ(vexotest::bufferBytes(out), bytes);
        ovRelease(out);
        painterDestroy(p);
    }
    EXPECT_EQ(first[0], first[1]);
    ASSERT_GT(first[0].size(), 0u);
    std::string path = tempPdf("busy.pdf", first[0]), log;
    EXPECT_TRUE(vexotest::qpdfCheckClean(path, &log)) << log;
}

// The writer keeps each page's content balanced whatever the caller does.
TEST_F(PdfDevice, UnpairedCallsLeaveAValidDocument) {
    Painter* p = painterCreate(PAINTER_KIND_PDF, nullptr, false);
    painterEndPage(p);                      // no page yet
    painterPushTransform(p, 5, 5, 0, 1, 1); // outside a page: dropped
    painterDrawQuad(p, 0, 1, 0, 1);
    painterBeginDrawing(p, kRect);
    painterBeginPage(p, nullptr, kRect);
    painterPopTransform(p); // would undo the page's own state
    painterPopTransform(p);
    painterPushTransform(p, 10, 10, 0, 2, 2);
    painterPushTransform(p, 10, 10, 0, 2, 2); // left open at the page's end
    fillStroke(p, 20, 0, 1);
    painterDrawQuad(p, 0, 5, 0, 5);
    painterEndPage(p);
    painterEndPage(p);
    std::string pdf = takeDocument(p);
    std::string content = vexotest::inflatedPageContent(pdf);
    EXPECT_EQ(std::count(content.begin(), content.end(), 'q'),
              std::count(content.begin(), content.end(), 'Q'))
        << content;
    std::string path = tempPdf("unpaired.pdf", pdf), log;
    EXPECT_TRUE(vexotest::qpdfCheckClean(path, &log)) << log;
    EXPECT_TRUE(vexotest::ghostscriptRenders(path, &log)) << log;
}

/*
 * On a borrowed painter the device writes nothing (the painter is printing's, not a
 * document of the device's own), and every page leaves the painter's state as it found
 * it, however many pages it draws and whatever the drawing left unpaired.
 */
TEST_F(PdfDevice, BorrowedPainterIsLeftAsItWas) {
    ensureApplication();
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter qp(&image);
    qp.translate(0, 60);
    qp.scale(1, -1);
    Painter* p = painterCreate(PAINTER_KIND_PDF, &qp, false);
    ASSERT_NE(p, nullptr);
    // Creation gave the painter its colours; the pages must keep what they find.
    qp.setPen(QPen(Qt::green, 7));
    const QTransform before = qp.transform();
    painterEndPage(p); // no page yet
    painterPopTransform(p);
    for (int page = 0; page < 3; page++) {
        busyPage(p, OvRect{{10, 10}, {80, 60}});
        painterPushTransform(p, 1, 1, 0, 1, 1); // left open
        painterEndPage(p);
        EXPECT_EQ(qp.transform(), before) << "page " << page;
        EXPECT_EQ(qp.pen().color(), QColor(Qt::green));
        EXPECT_EQ(qp.pen().widthF(), 7);
    }
    painterEndPage(p);
    std::string path = vexotest::scratchDir() + "/borrowed.pdf";
    OvFile* file = ovNewFile(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    EXPECT_FALSE(painterWriteToFile(p, file));
    ovRelease(file);
    EXPECT_EQ(vexotest::readFile(path), "");
    OvBuffer* out = ovNewBufferWithConstData("kept", 4);
    painterAppendToBuffer(p, out);
    EXPECT_EQ(vexotest::bufferBytes(out), "kept");
    ovRelease(out);
    painterDestroy(p);
    EXPECT_TRUE(qp.isActive());
    qp.end();
    // Three pages drew the quad three times at the same place.
    EXPECT_NE(image.pixelColor(30 - 10, 60 - (30 - 10)), QColor(Qt::white));
}

} // namespace
