// The colour palette: float forms of the screen and print values, names in the current
// language, and the text form of colour ids in symbol code.
#include <gtest/gtest.h>

#include "document/palette.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/interface_texts.h"

namespace {

struct Palette : ::testing::Test {
    static void SetUpTestSuite() { paletteInit(); }
};

void expectColor(PaletteColor c, float a, float b, float d, float e, int id) {
    EXPECT_FLOAT_EQ(c.red, a) << "id " << id;
    EXPECT_FLOAT_EQ(c.green, b) << "id " << id;
    EXPECT_FLOAT_EQ(c.blue, d) << "id " << id;
    EXPECT_FLOAT_EQ(c.alpha, e) << "id " << id;
}

TEST_F(Palette, ScreenValuesAsStoredAndAsFloats) {
    struct Case {
        ColorId id;
        uint32_t stored; // red in the low byte, alpha in the high byte
        float red, green, blue, alpha;
    } cases[] = {
        {9, 0xFF220000u, 0.0f, 0.0f, 0.13333334f, 1.0f},                 // 000022FF
        {20, 0xFF3333EEu, 238 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1.0f}, // EE3333FF
        {56, 0x55FF00FFu, 1.0f, 0.0f, 1.0f, 85 / 255.0f},                // FF00FF55: straight alpha
        {53, 0x80808080u, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f},
        {50, 0x0000FFFFu, 0, 0, 0, 0}, // FFFF0000: no alpha byte, so no colour either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paletteGetARGB(c.id), c.stored) << "id " << c.id;
        expectColor(paletteGetRGBA(c.id), c.red, c.green, c.blue, c.alpha, c.id);
    }
}

TEST_F(Palette, PrintValuesAsPercentagesAndFloats) {
    struct Case {
        ColorId id;
        uint8_t cyan, magenta, yellow, black;
    } cases[] = {{9, 100, 0, 0, 100},
                 {40, 20, 70, 80, 80},
                 {48, 0, 100, 50, 30},
                 {67, 0, 0, 0, 40},
                 {72, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        PaletteCMYKPercent p = paletteGetCMYKPercent(c.id);
        EXPECT_EQ(p.cyan, c.cyan) << "id " << c.id;
        EXPECT_EQ(p.magenta, c.magenta) << "id " << c.id;
        EXPECT_EQ(p.yellow, c.yellow) << "id " << c.id;
        EXPECT_EQ(p.black, c.black) << "id " << c.id;
        expectColor(paletteGetCMYK(c.id), c.cyan * 0.01f, c.magenta * 0.01f, c.yellow * 0.01f,
                    c.black * 0.01f, c.id);
    }
    PaletteColor full = paletteGetCMYK(9);
    EXPECT_EQ(full.red, 1.0f); // exactly: 100 percent is full ink
    EXPECT_EQ(full.alpha, 1.0f);
}

TEST_F(Palette, IdsOutsideTheTableGiveNothing) {
    for (ColorId id : {-1, 81, 1000, INT32_MIN}) {
        expectColor(paletteGetRGBA(id), 0, 0, 0, 0, id);
        expectColor(paletteGetCMYK(id), 0, 0, 0, 0, id);
        EXPECT_EQ(paletteGetARGB(id), 0u);
        EXPECT_EQ(paletteGetCMYKPercent(id).black, 0);
    }
}

TEST_F(Palette, NamesFollowTheCurrentLanguage) {
    ovStartTranslator();
    l10nRegisterAll();
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("eng"));
    EXPECT_STREQ(paletteGetColorName(0), "Black");
    EXPECT_STREQ(paletteGetColorName(9), "Brilliant Black");
    EXPECT_STREQ(paletteGetColorName(49), "Pig");
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("deu"));
    EXPECT_STREQ(paletteGetColorName(0), "Schwarz");
    // Interface colours have no names; the texts after the document colours are others.
    EXPECT_STREQ(paletteGetColorName(50), "");
    EXPECT_STREQ(paletteGetColorName(-1), "");
    ovStopTranslator();
}

TEST(ColorIdText, ToText) {
    EXPECT_STREQ(colorIdToText(0), "0");
    EXPECT_STREQ(colorIdToText(49), "49");
    EXPECT_STREQ(colorIdToText(50), "50");
    EXPECT_STREQ(colorIdToText(51), "no");
    EXPECT_STREQ(colorIdToText(52), "fg");
    EXPECT_STREQ(colorIdToText(80), "80");
}

TEST(ColorIdText, FromText) {
    struct Case {
        const char* text;
        ColorId id;
    } cases[] = {
        {"fg", 52}, {"no", 51}, {"", 20},    {"49", 49},          {"0", 0},   {"50", 20},
        {"51", 20}, {"FG", 20}, {"No", 20},  {"abc", 20},         {"-1", 20}, {"7x", 7},
        {" 7", 20}, {"007", 7}, {"fgx", 20}, {"99999999999", 20},
    };
    for (const auto& c : cases) {
        OvString* text = ovNewStringWithFormat("%s", c.text);
        EXPECT_EQ(colorIdFromText(text), c.id) << '"' << c.text << '"';
        ovDelete(text);
    }
    // Every id that symbol code writes reads back as itself.
    for (ColorId id = 0; id <= 52; id++) {
        if (id == 50) continue; // an interface colour: not for symbols
        OvString* text = ovNewStringWithFormat("%s", colorIdToText(id));
        EXPECT_EQ(colorIdFromText(text), id);
        ovDelete(text);
    }
}

} // namespace
