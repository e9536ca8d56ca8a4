// Colours: pixel byte layouts, inversion, and the HSV and HSL forms.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/colour.h"
#include "foundation/colour_hsv.h"
#include "foundation/colour_pixels.h"
#include "tests/support/test_support.h"

namespace {

// Colours are floats from 0 to 1, and the tests carry them to bytes, to HSV and to HSL and back,
// comparing each component within a tolerance. Pixel layouts are checked with fixed bytes first
// and then with round trips over whole ranges of values. The HSV conversions are compared with
// Python's colorsys: a grid is written as text, one process answers for all of it, and the numbers
// are read back in the same order. The HSL form and the wrapping of hues use values worked out by
// hand.
void expectColor(const OvColor& c, float r, float g, float b, float a, float tol = 1e-6f) {
    EXPECT_NEAR(c.red, r, tol);
    EXPECT_NEAR(c.green, g, tol);
    EXPECT_NEAR(c.blue, b, tol);
    EXPECT_NEAR(c.alpha, a, tol);
}

// The copies are compared byte for byte, so even a rounding in the last bit would fail. Inverting
// takes each colour component from 1, here 0.2 to 0.8, and must leave alpha at 0.5.
TEST(Colour, FillCopyInvert) {
    OvColor c, d, e;
    ovFillColor(&c, 0.2f, 0.4f, 1, 0.5f);
    ovFillColorWithCopy(&d, &c);
    ovCopyColor(&e, &c);
    EXPECT_EQ(std::memcmp(&c, &d, sizeof c), 0);
    EXPECT_EQ(std::memcmp(&c, &e, sizeof c), 0);
    EXPECT_EQ(ovGetColorAlpha(&c), 0.5f);
    ovInvertColor(&c);
    expectColor(c, 0.8f, 0.6f, 0, 0.5f);
    ovFillColorWithTransparent(&c);
    expectColor(c, 0, 0, 0, 0, 0);
}

TEST(ColourPixels, ReadingEachLayout) {
    const float k = 1 / 255.0f;
    const struct {
        uint8_t bytes[4];
        int32_t layout;
        float r, g, b, a;
    } cases[] = {
        {{10, 20, 30, 0}, OV_PIXEL_RGBA, 0, 0, 0, 0}, // zero alpha: nothing else is read
        {{10, 20, 30, 0}, OV_PIXEL_RGB, 10 * k, 20 * k, 30 * k, 1},
        {{10, 20, 30, 0}, OV_PIXEL_BGR0, 30 * k, 20 * k, 10 * k, 1},
        {{10, 20, 30, 0}, OV_PIXEL_BGRA, 0, 0, 0, 0},
        {{10, 20, 30, 0}, OV_PIXEL_RGBA_PREMULTIPLIED, 0, 0, 0, 0},
        {{10, 20, 30, 40}, OV_PIXEL_RGBA, 10 * k, 20 * k, 30 * k, 40 * k},
        {{10, 20, 30, 40}, OV_PIXEL_BGRA, 30 * k, 20 * k, 10 * k, 40 * k},
        {{10, 20, 30, 40}, OV_PIXEL_BGR0, 30 * k, 20 * k, 10 * k, 1}, // byte 3 not read
        {{64, 32, 0, 128}, OV_PIXEL_RGBA_PREMULTIPLIED, 0.5f, 0.25f, 0, 128 * k},
        {{255, 255, 255, 255}, OV_PIXEL_RGBA, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The 9s lie outside the range of a colour, so a component that the reader fails to write
        // shows up, also where 0 is expected.
        OvColor color{9, 9, 9, 9};
        ovFillColorWithUInt8(&color, c.bytes, c.layout);
        expectColor(color, c.r, c.g, c.b, c.a);
    }
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // An unknown layout must leave the colour exactly as it was, hence the tolerance of 0.
    for (int32_t bad : {5, -1, 99}) {
        OvColor color{9, 8, 7, 6};
        ovFillColorWithUInt8(&color, bytes, bad);
        expectColor(color, 9, 8, 7, 6, 0);
    }
}

// Components are held to 0..1, scaled by 255 and cut, not rounded: 1.5 gives 255, -0.2 gives 0,
// 0.5 gives 127 and 0.999 gives 254. The premultiplied layout multiplies by alpha before the cut,
// so 0.25 at alpha 0.5 is 31.875 and becomes 31.
TEST(ColourPixels, WritingEachLayout) {
    const OvColor colors[2] = {{1.5f, -0.2f, 0.5f, 1}, {0.999f, 1, 0.25f, 0.5f}};
    const struct {
        int32_t layout;
        std::vector<uint8_t> bytes; // two pixels, then the untouched guard bytes
    } cases[] = {
        {OV_PIXEL_RGBA, {255, 0, 127, 255, 254, 255, 63, 127, 0xAA}},
        {OV_PIXEL_RGBA_PREMULTIPLIED, {255, 0, 127, 255, 127, 127, 31, 127, 0xAA}},
        {OV_PIXEL_RGB, {255, 0, 127, 254, 255, 63, 0xAA, 0xAA, 0xAA}},
        {OV_PIXEL_BGR0, {127, 0, 255, 0, 63, 255, 254, 0, 0xAA}},
        {OV_PIXEL_BGRA, {127, 0, 255, 255, 63, 255, 254, 127, 0xAA}},
        {5, std::vector<uint8_t>(9, 0xAA)},
        {-1, std::vector<uint8_t>(9, 0xAA)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Nine bytes hold two pixels of the largest layout and one guard byte. RGB fills six, so
        // its last three must still be 0xAA, and an unknown layout must write nothing.
        std::vector<uint8_t> out(9, 0xAA);
        ovFillUInt8ArrayWithColors(out.data(), colors, c.layout, 2);
        EXPECT_EQ(out, c.bytes);
    }
    // A NaN component is written as 0, like a negative one.
    OvColor nan{std::nanf(""), 0.5f, 1, 1};
    uint8_t px[4];
    ovFillUInt8ArrayWithColors(px, &nan, OV_PIXEL_RGBA, 1);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 127);
}

// Straight layouts: every byte value survives reading and writing back.
TEST(ColourPixels, StraightLayoutsRoundTripEveryByte) {
    for (int32_t layout : {OV_PIXEL_RGBA, OV_PIXEL_RGB, OV_PIXEL_BGR0, OV_PIXEL_BGRA}) {
        // The values start at 1 because a zero alpha reads as all zeros, and the green byte of 255
        // could not come back.
        for (int v = 1; v < 256; v++) {
            // Different values in the three colour bytes reveal swapped channels. BGR0 gets 0 as
            // its last byte because the writer puts 0 there whatever was read.
            const uint8_t in[4] = {uint8_t(v), uint8_t(255 - v), uint8_t(v / 2),
                                   uint8_t(layout == OV_PIXEL_BGR0 ? 0 : v)};
            OvColor c;
            ovFillColorWithUInt8(&c, in, layout);
            uint8_t out[4] = {0, 0, 0, 0};
            ovFillUInt8ArrayWithColors(out, &c, layout, 1);
            int n = layout == OV_PIXEL_RGB ? 3 : 4;
            ASSERT_EQ(std::memcmp(in, out, n), 0) << "layout " << layout << " byte " << v;
        }
    }
}

// Premultiplied bytes: reading divides by alpha, writing multiplies again and truncates.
// Alpha always survives; a colour byte may come back one step lower where the float
// product falls just under the integer, never higher and never further off.
TEST(ColourPixels, PremultipliedRoundTrips) {
    // A premultiplied colour byte cannot exceed its alpha, so r runs from 0 to a. That makes 32895
    // pixels, of which more than 31908 must come back unchanged.
    int exact = 0, total = 0;
    for (int a = 1; a < 256; a++) {
        for (int r = 0; r <= a; r++) {
            const uint8_t in[4] = {uint8_t(r), uint8_t(a - r), uint8_t(a), uint8_t(a)};
            OvColor c;
            ovFillColorWithUInt8(&c, in, OV_PIXEL_RGBA_PREMULTIPLIED);
            uint8_t out[4];
            ovFillUInt8ArrayWithColors(out, &c, OV_PIXEL_RGBA_PREMULTIPLIED, 1);
            ASSERT_EQ(out[3], a);
            for (int i = 0; i < 3; i++) {
                ASSERT_LE(out[i], in[i]) << r << "/" << a;
                // The sum is an int, so an output of 255 does not wrap to 0 here.
                ASSERT_GE(out[i] + 1, in[i]) << r << "/" << a;
            }
            ASSERT_EQ(out[2], a) << "full intensity survives at alpha " << a;
            exact += std::memcmp(in, out, 4) == 0;
            total++;
        }
    }
    EXPECT_GT(exact, total * 97 / 100) << exact << " of " << total;

    // From the float side: a colour written premultiplied and read back keeps its alpha
    // to the byte and its colour to the precision that alpha leaves.
    for (float alpha : {1.0f, 0.75f, 0.5f, 0.2f}) {
        for (float v : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
            OvColor in{v, 1 - v, 0.5f, alpha}, back;
            uint8_t px[4];
            ovFillUInt8ArrayWithColors(px, &in, OV_PIXEL_RGBA_PREMULTIPLIED, 1);
            ovFillColorWithUInt8(&back, px, OV_PIXEL_RGBA_PREMULTIPLIED);
            // One byte step is worth 1 / alpha byte after the division. At alpha 0.5 the alpha
            // byte is 127, and 0.9 is stored as 114 and read as 114 / 127, about 0.898, which is
            // within 1 / 127.
            float tol = 1.0f / px[3] + 1e-6f;
            expectColor(back, in.red, in.green, in.blue, std::floor(alpha * 255) / 255, tol);
        }
    }
}

// Writes the shortest text that reads back as the same float, with a decimal point under any
// locale. No terminator is written, so the end comes from the returned pointer.
std::string formatFloat(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Reads numbers separated by blanks or newlines, which have to be skipped by hand since from_chars
// does not skip them. Anything else ends the reading without an error, so callers must check how
// many numbers they got.
std::vector<double> parseNumbers(const std::string& text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n'))
            p++;
        if (p == end) break;
        double v = 0;
        auto res = std::from_chars(p, end, v);
        if (res.ec != std::errc()) break;
        out.push_back(v);
        p = res.ptr;
    }
    return out;
}

// Python's colorsys is the judge; its hue runs 0..1, ours 0..360.
TEST(ColourHsv, RgbToHsvAgreesWithColorsys) {
    std::vector<OvColor> grid;
    const float steps[] = {0, 0.1f, 0.25f, 1 / 3.0f, 0.5f, 0.6f, 0.75f, 0.9f, 1};
    for (float r : steps)
        for (float g : steps)
            for (float b : steps)
                grid.push_back(OvColor{r, g, b, 1});
    std::string input;
    for (const OvColor& c : grid)
        input += formatFloat(c.red) + " " + formatFloat(c.green) + " " + formatFloat(c.blue) + "\n";
    std::string out = vexotest::runPython("import colorsys, sys\n"
                                          "for line in sys.stdin:\n"
                                          "    r, g, b = map(float, line.split())\n"
                                          "    h, s, v = colorsys.rgb_to_hsv(r, g, b)\n"
                                          "    print(repr(h * 360), repr(s), repr(v))\n",
                                          input);
    std::vector<double> expected = parseNumbers(out);
    // Three numbers for each of the 729 colours; a short or broken answer stops here, before the
    // indexing below.
    ASSERT_EQ(expected.size(), grid.size() * 3);
    for (size_t i = 0; i < grid.size(); i++) {
        float hsv[3];
        ovConvertRGBToHSV(hsv, &grid[i]);
        SCOPED_TRACE(formatFloat(grid[i].red) + " " + formatFloat(grid[i].green) + " " +
                     formatFloat(grid[i].blue));
        double dh = std::fabs(hsv[0] - expected[3 * i]);
        // Hues are compared round the circle, so 359.9999 and 0 count as neighbours. The range
        // checks that follow are needed as well: for a hue of 400 against 0 the shorter way would
        // come out as -40 and pass.
        EXPECT_LT(std::fmin(dh, 360 - dh), 1e-3);
        EXPECT_GE(hsv[0], 0);
        EXPECT_LE(hsv[0], 360);
        EXPECT_NEAR(hsv[1], expected[3 * i + 1], 1e-6);
        EXPECT_NEAR(hsv[2], expected[3 * i + 2], 1e-6);
    }
}

TEST(ColourHsv, HsvToRgbAgreesWithColorsys) {
    struct Hsv {
        float h, s, v;
    };
    std::vector<Hsv> grid;
    // The hues lie on, beside and between the sector borders. A full turn of 360 becomes 1.0 for
    // colorsys, which treats it as red, like 0.
    for (float h : {0.0f, 15.0f, 59.9f, 60.0f, 100.0f, 179.0f, 180.0f, 240.0f, 300.0f, 330.5f,
                    359.9f, 360.0f})
        for (float s : {0.0f, 0.3f, 1.0f})
            for (float v : {0.0f, 0.5f, 1.0f})
                grid.push_back(Hsv{h, s, v});
    std::string input;
    for (const Hsv& c : grid)
        input += formatFloat(c.h) + " " + formatFloat(c.s) + " " + formatFloat(c.v) + "\n";
    std::string out = vexotest::runPython("import colorsys, sys\n"
                                          "for line in sys.stdin:\n"
                                          "    h, s, v = map(float, line.split())\n"
                                          "    print(*map(repr, colorsys.hsv_to_rgb(h / 360, s, "
                                          "v)))\n",
                                          input);
    std::vector<double> expected = parseNumbers(out);
    ASSERT_EQ(expected.size(), grid.size() * 3);
    for (size_t i = 0; i < grid.size(); i++) {
        const float hsv[3] = {grid[i].h, grid[i].s, grid[i].v};
        OvColor rgb;
        ovConvertHSVToRGB(&rgb, hsv);
        SCOPED_TRACE(formatFloat(hsv[0]) + " " + formatFloat(hsv[1]) + " " + formatFloat(hsv[2]));
        // HSV has no alpha, so the conversion must set it to 1.
        expectColor(rgb, float(expected[3 * i]), float(expected[3 * i + 1]),
                    float(expected[3 * i + 2]), 1, 1e-5f);
    }
}

TEST(ColourHsv, HsvRgbRoundTripAndOutOfRangeHue) {
    const float steps[] = {0, 0.2f, 0.5f, 0.8f, 1};
    for (float r : steps)
        for (float g : steps)
            for (float b : steps) {
                // The alpha of 0.3 is lost on the way through HSV and comes back as 1. Greys are
                // part of the grid: their saturation is 0, so the hue they get does not matter.
                OvColor in{r, g, b, 0.3f}, back;
                float hsv[3];
                ovConvertRGBToHSV(hsv, &in);
                ovConvertHSVToRGB(&back, hsv);
                expectColor(back, r, g, b, 1, 1e-6f);
            }
    // A hue beyond a full turn, or below zero, lands in the sector it wraps round to.
    const float wrapped[3] = {-120, 1, 1}, plain[3] = {240, 1, 1}, turned[3] = {600, 1, 1};
    OvColor a, b, c;
    ovConvertHSVToRGB(&a, wrapped);
    ovConvertHSVToRGB(&b, plain);
    ovConvertHSVToRGB(&c, turned);
    expectColor(a, 0, 0, 1, 1);
    expectColor(b, 0, 0, 1, 1);
    expectColor(c, 0, 0, 1, 1);
}

// This library's HSL: {hue, chroma, lightness}; worked out by hand.
TEST(ColourHsv, HslFormByHand) {
    const struct {
        float hsv[3];
        float hsl[3];
    } cases[] = {
        {{120, 0.5f, 0.8f}, {120, 0.4f, 0.6f}},  // chroma 0.4, lightness 0.8 - 0.2
        {{0, 0, 1}, {0, 0, 1}},                  // white
        {{200, 1, 1}, {200, 1, 0.5f}},           // pure hue
        {{33, 1, 0.5f}, {33, 0.5f, 0.25f}},      // dark pure hue
        {{300, 0.25f, 0.4f}, {300, 0.1f, 0.35f}} // pale
    };
    // Chroma is saturation times value, and lightness is value less half the chroma. The way back
    // adds that half again: 0.6 + 0.2 = 0.8, then 0.4 / 0.8 = 0.5. Each case has a value above 0,
    // so its saturation can be recovered.
    for (const auto& c : cases) {
        float hsl[3], hsv[3];
        ovConvertHSVToHSL(hsl, c.hsv);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(hsl[i], c.hsl[i], 1e-6) << c.hsv[0] << " " << i;
        ovConvertHSLToHSV(hsv, c.hsl);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(hsv[i], c.hsv[i], 1e-6) << c.hsv[0] << " " << i;
    }
    // Black: v = 0, so the saturation is the second component over 0.00001.
    const float black[3] = {10, 0, 0}, odd[3] = {10, 0.2f, -0.1f};
    float hsv[3];
    ovConvertHSLToHSV(hsv, black);
    EXPECT_EQ(hsv[1], 0);
    EXPECT_EQ(hsv[2], 0);
    // The value is -0.1 + 0.2 / 2 = 0, so the saturation becomes 0.2 / 0.00001 = 20000 instead of
    // a division by zero.
    ovConvertHSLToHSV(hsv, odd);
    EXPECT_NEAR(hsv[1], 20000, 1e-2);
}

} // namespace
