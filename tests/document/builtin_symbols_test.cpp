// The built-in symbols: their Code texts as the document writes them, names and flags, the
// InvertBlack colours, and all of them drawn through the SVG device against a reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/builtin_symbols.h"
#include "document/palette.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "foundation/string.h"
#include "tests/document/symbol_render.h"
#include "tests/support/recording_painter.h"

namespace {

class BuiltinSymbols : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

std::string regenerated(Symbol* symbol) {
    symbolRegenerateDefinition(symbol);
    return ovGetStringUTF8Pointer(symbolGetDefinition(symbol));
}

// The texts a new document stores for a sample of symbols: the rectangle's side order,
// six-decimal values, angles back in degrees, numbered and named colours.
TEST_F(BuiltinSymbols, RegeneratedCodeTexts) {
    struct Case {
        int32_t n;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {0, "Big Box", "Rect 9 9 -9 -9 1 0 fg\n"},
        {4, "Small Box with Dot", "Rect 4.5 4.5 -4.5 -4.5 1 0 fg\nCircle 0 0 2.5 0 0 0 no 0\n"},
        {13, "Smiling Face",
         "Circle 0 0 9 0 0 1 0 14\nCircle -4 3 2 0 0 0 no 0\nCircle 4 3 2 0 0 0 no 0\n"
         "Circle 0 0 5 -160 -20 2 0 no\n"},
        {22, "Reset", "Circle 0 0 5 -180 90 2 fg no\nTriangle -3 5 0 3 0 7 2 fg fg\n"},
        {26, "Info",
         "Circle 0 0 8 0 0 0 no 25\nCircle 0 2 2.5 90 150 2 8 no\nCircle 0 2.5 2 0 90 2 8 no\n"
         "Circle 0.375 2.5 1.625 -67.380180 0 2 8 no\n"
         "Circle 1.625 -0.5 1.625 112.619820 180 2 8 no\nCircle 0 -4.5 1 0 0 0 no 8\n"},
        {28, "Big Landscape Rectangle", "Rect 5.196152 9 -5.196152 -9 0 no fg\n"},
        {32, "Small Portrait Rectangle", "Rect 7.794229 4.5 -7.794229 -4.5 0 no fg\n"},
    };
    for (const Case& c : cases) {
        Symbol* symbol = builtinSymbolCreate(c.n);
        EXPECT_TRUE(ovIsStringEmpty(symbolGetDefinition(symbol))) << c.n;
        EXPECT_STREQ(symbolGetName(symbol), c.name);
        EXPECT_EQ(regenerated(symbol), c.text) << c.n;
        ovDelete(symbol);
    }
}

// Characters and flags of every symbol, and the primitive counts of the table.
TEST_F(BuiltinSymbols, CharactersFlagsAndSizes) {
    const char* ascii = "OovxoOooo.Oo.54321VVXMRVCX?!XXXxxxADHX*";
    const char* large = "100001000010011111000001111111100011111";
    const char* invert = "111111111100000000000000000000000011111";
    const int counts[BUILTIN_SYMBOL_COUNT] = {1, 1, 3, 3, 2, 1, 1, 2, 2,  1, 1, 1,  1,
                                              4, 4, 4, 4, 4, 2, 2, 2, 3,  2, 3, 5,  7,
                                              6, 3, 1, 1, 1, 1, 1, 1, 12, 8, 8, 13, 16};
    for (int32_t n = 0; n < BUILTIN_SYMBOL_COUNT; n++) {
        Symbol* symbol = builtinSymbolCreate(n);
        EXPECT_EQ(symbolGetAscii(symbol), ascii[n]) << n;
        EXPECT_EQ(symbolGetLarge(symbol), large[n] == '1') << n;
        EXPECT_EQ(symbolGetInvertBlack(symbol), invert[n] == '1') << n;
        EXPECT_EQ(ovGetListCount(&symbol->primitives), static_cast<uint64_t>(counts[n])) << n;
        ovDelete(symbol);
    }
    for (int32_t n : {-1, BUILTIN_SYMBOL_COUNT}) {
        Symbol* symbol = builtinSymbolCreate(n);
        EXPECT_TRUE(symbolIsEmpty(symbol));
        EXPECT_STREQ(symbolGetName(symbol), "");
        EXPECT_EQ(symbolGetAscii(symbol), 'X');
        EXPECT_FALSE(symbolGetLarge(symbol));
        EXPECT_FALSE(symbolGetInvertBlack(symbol));
        ovDelete(symbol);
    }
}

// The fill and stroke ColorIds at each shape, from the shared recording device.
struct Shape {
    char kind;
    int32_t stroke;
    int32_t fill; // 51 when the fill is off
};

std::vector<Shape> drawnShapes(int32_t n, int32_t cellColor) {
    std::vector<Shape> shapes;
    Painter* painter = vexotest::newRecordingPainter(PAINTER_KIND_OPENGL);
    vexotest::recordingOf(painter).onCall = [&](Painter*, const vexotest::DrawCall& c) {
        const char kind = c.op == "ellipse"    ? 'E'
                          : c.op == "quad"     ? 'Q'
                          : c.op == "line"     ? 'L'
                          : c.op == "triangle" ? 'T'
                                               : 0;
        if (kind) shapes.push_back(Shape{kind, c.strokeColorId, c.fillActive ? c.fillColorId : 51});
    };
    Symbol* symbol = builtinSymbolCreate(n);
    painterSetSymbolColor(painter, cellColor);
    symbolDraw(symbol, painter, true);
    ovDelete(symbol);
    painterDestroy(painter);
    return shapes;
}

// In a Black cell the "fg" parts of InvertBlack symbols turn White while fixed colours
// stay; symbols without the flag keep Black.
TEST_F(BuiltinSymbols, InvertBlackTurnsForegroundWhite) {
    std::vector<Shape> box = drawnShapes(0, 0);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].stroke, 0);
    EXPECT_EQ(box[0].fill, 8);

    std::vector<Shape> dot = drawnShapes(8, 0);
    ASSERT_EQ(dot.size(), 2u);
    EXPECT_EQ(dot[0].fill, 0); // the outer disc stays Black, without outline
    EXPECT_EQ(dot[0].stroke, 51);
    EXPECT_EQ(dot[1].fill, 8); // the inner one is the foreground, turned White

    std::vector<Shape> check = drawnShapes(18, 0);
    ASSERT_EQ(check.size(), 2u);
    EXPECT_EQ(check[0].stroke, 0);

    std::vector<Shape> colored = drawnShapes(0, 26);
    EXPECT_EQ(colored[0].fill, 26);
}

/*
 * The 39 symbols in rows of eight, first in a Black cell (InvertBlack symbols show White
 * inside Black outlines), then in blue, on a grey ground so that White parts show.
 */
TEST_F(BuiltinSymbols, SymbolsMatchReferencePicture) {
    constexpr double kPitch = 22;
    constexpr int kColumns = 8, kRows = 5;
    constexpr double kWidth = kColumns * kPitch, kHeight = 2 * kRows * kPitch;
    std::string svg = symboltest::drawSvg(kWidth, kHeight, [&](Painter* painter) {
        painterSetStrokeColor(painter, COLOR_ID_NONE);
        painterSetFillColor(painter, 6);
        painterDrawQuad(painter, 0, kWidth, 0, kHeight);
        for (int32_t pass = 0; pass < 2; pass++) {
            for (int32_t n = 0; n < BUILTIN_SYMBOL_COUNT; n++) {
                Symbol* symbol = builtinSymbolCreate(n);
                double x = (n % kColumns + 0.5) * kPitch;
                double y = kHeight - (pass * kRows + n / kColumns + 0.5) * kPitch;
                symboltest::drawSymbolAt(painter, symbol, x, y, pass == 0 ? 0 : 26);
                ovDelete(symbol);
            }
        }
    });
    ASSERT_FALSE(svg.empty());
    symboltest::expectMatchesReference(svg, "builtin_symbols", 4);
}

} // namespace
