// The stroke font: the shape of the glyphs as primitives, their colours and characters, and
// the whole font drawn through the SVG device against a reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "document/glyph_table.h"
#include "document/palette.h"
#include "document/stroke_font.h"
#include "document/symbol.h"
#include "document/symbol_code.h"
#include "drawing/painter.h"
#include "foundation/string.h"
#include "tests/document/symbol_render.h"

namespace {

class StrokeFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
    void SetUp() override { glyphsCreateAll(glyphs); }
    void TearDown() override { glyphsDestroyAll(glyphs); }

    const Symbol* glyph(char c) const { return glyphs[c - GLYPH_FIRST_CODE]; }

    Symbol* glyphs[GLYPH_COUNT];
};

// The Code text of a glyph's primitives, "; " between them.
std::string codeOf(const Symbol* symbol) {
    std::string text;
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&symbol->primitives));
    while (ovIterateListForward(&it)) {
        OvString* line = primitiveToText(static_cast<const Primitive*>(ovGetListCurrent(&it)));
        if (!text.empty()) text += "; ";
        text += ovGetStringUTF8Pointer(line);
        ovDelete(line);
    }
    return text;
}

// The glyphs that are given in full keep exactly these primitives.
TEST_F(StrokeFont, GivenGlyphsHaveTheirPrimitives) {
    struct Case {
        char c;
        const char* code;
    };
    const Case cases[] = {
        {' ', ""},
        {'!', "Line -0.5 5.5 -0.5 0.5 2 fg; Circle -0.5 -3.5 1 0 0 0 no fg"},
        {'%', "Line -3.5 -3.5 2.5 5.5 2 fg; Circle -2.5 4.5 2 0 0 2 no fg; "
              "Circle 1.5 -2.5 2 0 0 2 no fg"},
        {'0', "Circle -1 -1 2.5 -180 0 2 fg no; Circle -1 3 2.5 0 180 2 fg no; "
              "Line -3.5 -1 -3.5 3 2 fg; Line 1.5 -1 1.5 3 2 fg; Line -3 -2 1 4 2 fg"},
        {'1', "Line -2.5 3.5 -0.5 5.5 2 fg; Line -0.5 5.5 -0.5 -3.5 2 fg; "
              "Line -3 -3.5 2 -3.5 2 fg"},
        {'A', "Line -3.5 -3.5 -3.5 3 2 fg; Circle -1 3 2.5 0 180 2 fg no; "
              "Line 1.5 -3.5 1.5 3 2 fg; Line -3.5 0.5 1.5 0.5 2 fg"},
        {'B', "Circle -1 -1 2.5 -90 90 2 fg no; Line -3.5 -3.5 -1 -3.5 2 fg; "
              "Line -3.5 1.5 -1 1.5 2 fg; Circle -1 3.5 2 -90 90 2 fg no; "
              "Line -3.5 5.5 -1 5.5 2 fg; Line -3.5 -3.5 -3.5 5.5 2 fg"},
        {'a', "Line -2.5 2.5 -1 2.5 2 fg; Circle -1 0 2.5 0 90 2 fg no; "
              "Line -2 -0.5 1.5 -0.5 2 fg; Circle -2 -2 1.5 90 270 2 fg no; "
              "Line -2 -3.5 -1 -3.5 2 fg; Circle -1 -1 2.5 -90 0 2 fg no; "
              "Line 1.5 0 1.5 -3.5 2 fg"},
        {'e', "Line -3.5 -0.5 1.5 -0.5 2 fg; Circle -1 0 2.5 0 180 2 fg no; "
              "Circle -1 -1 2.5 180 270 2 fg no; Line -1 -3.5 0.5 -3.5 2 fg"},
        {'g', "Circle -1 0 2.5 0 180 2 fg no; Circle -1 -1 2.5 180 360 2 fg no; "
              "Line -3.5 -1 -3.5 0 2 fg; Line 1.5 -4 1.5 2.5 2 fg; "
              "Circle -1 -4 2.5 270 360 2 fg no; Line -2.5 -6.5 -1 -6.5 2 fg"},
        {'i', "Circle -0.5 5.5 1 0 0 0 no fg; Line -2 2.5 -0.5 2.5 2 fg; "
              "Line -0.5 -3.5 -0.5 2.5 2 fg; Line -3 -3.5 2 -3.5 2 fg"},
        {'~', "Circle -3 0.666667 1.732051 30 150 2 fg no; "
              "Circle 0 2.333333 1.732051 210 330 2 fg no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeOf(glyph(c.c)), c.code) << "glyph '" << c.c << "'";
}

/*
 * Every glyph stands for its character, carries no name, text or flags, and is made of
 * strokes of width 2 and dots only, in the foreground colour, within reach of its cell
 * (the design grid runs from the descender -6.5 to the ascender 5.5 plus the stroke).
 */
TEST_F(StrokeFont, EveryGlyphFollowsTheStyle) {
    for (int32_t i = 0; i < GLYPH_COUNT; i++) {
        const Symbol* g = glyphs[i];
        SCOPED_TRACE(std::string("glyph '") + static_cast<char>(GLYPH_FIRST_CODE + i) + "'");
        EXPECT_EQ(symbolGetAscii(g), GLYPH_FIRST_CODE + i);
        EXPECT_STREQ(symbolGetName(g), "");
        EXPECT_TRUE(ovIsStringEmpty(symbolGetDefinition(g)));
        EXPECT_FALSE(symbolGetLarge(g));
        EXPECT_FALSE(symbolGetInvertBlack(g));
        EXPECT_EQ(symbolIsEmpty(g), i == 0);
        OvListIterator it;
        ovInitListIterator(&it, const_cast<OvList*>(&g->primitives));
        while (ovIterateListForward(&it)) {
            auto* p = static_cast<const Primitive*>(ovGetListCurrent(&it));
            if (p->kind == PRIMITIVE_KIND_LINE) {
                auto* line = reinterpret_cast<const LinePrimitive*>(p);
                EXPECT_EQ(line->width, 2);
                EXPECT_EQ(line->color, COLOR_ID_FOREGROUND);
                for (double x : {line->x1, line->x2})
                    EXPECT_LE(std::fabs(x + 1), 4.5);
                for (double y : {line->y1, line->y2})
                    EXPECT_TRUE(y >= -7 && y <= 7) << y;
                continue;
            }
            ASSERT_EQ(p->kind, PRIMITIVE_KIND_CIRCLE);
            auto* circle = reinterpret_cast<const CirclePrimitive*>(p);
            bool stroke = circle->strokeColor == COLOR_ID_FOREGROUND &&
                          circle->fillColor == COLOR_ID_NONE && circle->width == 2;
            bool dot =
                circle->strokeColor == COLOR_ID_NONE && circle->fillColor == COLOR_ID_FOREGROUND;
            EXPECT_TRUE(stroke || dot) << codeOf(g);
        }
    }
}

// A copy is made from the definition text, which glyphs leave empty.
TEST_F(StrokeFont, CopyOfAGlyphIsEmpty) {
    Symbol* copy = symbolCopy(glyph('A'));
    EXPECT_TRUE(symbolIsEmpty(copy));
    EXPECT_EQ(symbolGetAscii(copy), 'A');
    ovDelete(copy);
}

TEST_F(StrokeFont, GlyphCreateCoversTheTable) {
    EXPECT_EQ(glyphCreate(-1), nullptr);
    EXPECT_EQ(glyphCreate(GLYPH_COUNT), nullptr);
    Symbol* tilde = glyphCreate(GLYPH_COUNT - 1);
    ASSERT_NE(tilde, nullptr);
    EXPECT_EQ(codeOf(tilde), codeOf(glyph('~')));
    ovDelete(tilde);
}

// The application's table answers by character code, and only while it is built.
TEST_F(StrokeFont, ApplicationTableLooksUpByCode) {
    EXPECT_EQ(appGetGlyph('A'), nullptr);
    appBuildGlyphs();
    appBuildGlyphs(); // a second call keeps the table
    for (int32_t code = 32; code <= 126; code++) {
        const Symbol* g = appGetGlyph(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(symbolGetAscii(g), code);
        EXPECT_EQ(g, appGetGlyphTable()[code - 32]);
    }
    for (int32_t code : {0, 31, 127, 128, 0xC1, -1})
        EXPECT_EQ(appGetGlyph(code), nullptr) << code;
    EXPECT_EQ(codeOf(appGetGlyph('i')), codeOf(glyph('i')));
    appDestroyGlyphs();
    EXPECT_EQ(appGetGlyph('A'), nullptr);
}

/*
 * All 95 glyphs, 16 to a row, in Black, as rsvg-convert renders them from the SVG export.
 * The dot of "i" and every other part must come out where the reference shows it.
 */
TEST_F(StrokeFont, FontMatchesReferencePicture) {
    constexpr double kPitchX = 10, kPitchY = 16;
    constexpr double kWidth = 16 * kPitchX, kHeight = 6 * kPitchY;
    std::string svg = symboltest::drawSvg(kWidth, kHeight, [&](Painter* painter) {
        for (int32_t i = 0; i < GLYPH_COUNT; i++) {
            double x = (i % 16 + 0.5) * kPitchX + 1;
            double y = kHeight - (i / 16) * kPitchY - 9;
            symboltest::drawSymbolAt(painter, glyphs[i], x, y, 0);
        }
    });
    ASSERT_FALSE(svg.empty());
    symboltest::expectMatchesReference(svg, "stroke_font", 5);
}

} // namespace
