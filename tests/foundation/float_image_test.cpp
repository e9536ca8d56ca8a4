/*
 * Checks float image blending, resizing, halving, byte conversion, copying and behaviour when
 * memory runs out. Blending is held against a hand-made table and, for whole images, against a
 * pixel-by-pixel prediction. Scaling is held against slow reference filters written here, which
 * the tests run on the same generated source as the library call. Pattern images come from a fixed
 * seed, so each run sees the same pixels. Images are released by hand at the end of a test, so a
 * failing ASSERT leaves the test before its releases run.
 */
#include "foundation/float_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "foundation/runtime.h"

namespace {

// Absolute limit per channel, wide enough for float rounding through the transfer curve. Tests
// that need exact results use ASSERT_EQ or memcmp instead.
constexpr float tolerance = 1e-4f;

// Uses EXPECT so that one bad channel does not hide the others. A failure is reported at a line in
// this helper, so the label is what tells the caller's case apart. A NaN in either colour fails
// too, because no comparison with NaN holds.
void expectColor(const OvColor& actual, const OvColor& expected, const char* what) {
    EXPECT_NEAR(actual.red, expected.red, tolerance) << what;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << what;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << what;
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance) << what;
}

// The table below fills this by position, so reordering the fields would silently change the
// meaning of its rows.
struct BlendCase {
    const char* what;
    // A bare number rather than an OV_BLEND_ name; the rows cover 0 to 9.
    int32_t mode;
    // Strength of the effect. At 0.5 the "dark opaque, half" row lies midway between its base and
    // the full result: red goes from 0.2 towards 1 and stops at 0.6, alpha from 1 towards 0.8 and
    // stops at 0.9.
    float factor;
    OvColor base;
    OvColor top;
    // Colours are not premultiplied. In the "mix" row the weights are alpha times share: 1 x 0.5 =
    // 0.5 for red and 0.5 x 0.5 = 0.25 for blue. Alpha is their sum, 0.75, red is 0.5 / 0.75 = 2/3
    // and blue is 1/3.
    OvColor expected;
};

// Expected values worked out by hand from the blend-mode table.
const BlendCase blendCases[] = {
    {"base kept", 0, 1, {0.2f, 0.4f, 0.6f, 0.5f}, {1, 0, 0, 1}, {0.2f, 0.4f, 0.6f, 0.5f}},
    {"base nearly transparent", 0, 1, {0.2f, 0.4f, 0.6f, 0.000005f}, {1, 0, 0, 1}, {0, 0, 0, 0}},
    {"mix", 1, 0.5f, {1, 0, 0, 1}, {0, 0, 1, 0.5f}, {2.f / 3, 0, 1.f / 3, 0.75f}},
    {"mix of nothing", 1, 0.5f, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}},
    {"over, opaque top", 2, 1, {1, 0, 0, 0.3f}, {0, 1, 0, 1}, {0, 1, 0, 1}},
    {"over, factor 0", 2, 0, {0.2f, 0.4f, 0.6f, 0.5f}, {0, 1, 0, 1}, {0.2f, 0.4f, 0.6f, 0.5f}},
    {"over, half top", 2, 1, {1, 0, 0, 1}, {0, 0, 1, 0.5f}, {0.5f, 0, 0.5f, 1}},
    {"over nothing", 2, 1, {0, 0, 0, 0}, {0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}},
    {"atop", 3, 0.5f, {1, 1, 1, 0.5f}, {1, 0, 0, 1}, {1, 0.5f, 0.5f, 0.5f}},
    {"atop nothing", 3, 1, {1, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}},
    {"tint", 4, 1, {1, 1, 1, 0.5f}, {1, 0, 0, 1}, {1, 0, 0, 0.5f}},
    {"tint, half top", 4, 1, {1, 1, 1, 0.5f}, {1, 0, 0, 0.5f}, {1, 0, 0, 0.25f}},
    {"tint nothing", 4, 1, {1, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}},
    {"multiply", 5, 1, {0.5f, 1, 0.2f, 0.7f}, {0.5f, 0.5f, 1, 1}, {0.25f, 0.5f, 0.2f, 0.7f}},
    {"multiply, half", 5, 0.5f, {0.5f, 1, 0.2f, 1}, {0.5f, 0.5f, 1, 1}, {0.375f, 0.75f, 0.2f, 1}},
    {"multiply keeps colour", 5, 1, {1, 1, 1, 0}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}},
    {"screen", 6, 1, {0.5f, 0, 1, 1}, {0.5f, 1, 0, 1}, {0.75f, 1, 1, 1}},
    {"dark opaque", 7, 1, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 1}, {1, 0, 0, 0.8f}},
    {"dark opaque, half", 7, 0.5f, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 1}, {0.6f, 0.1f, 0.1f, 0.9f}},
    {"dark opaque, no top", 7, 1, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}},
    {"light opaque", 8, 1, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 1}, {1, 0, 0, 0.2f}},
    {"hue 90 degrees off", 9, 1, {0.5f, 1, 0, 1}, {1, 0, 0, 1}, {0.5f, 1, 0, 1}},
    {"grey has no hue", 9, 1, {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}},
    {"same hue removed", 9, 1, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}},
    {"same hue, half", 9, 0.5f, {1, 0, 0, 1}, {1, 0, 0, 1}, {0.75f, 0.25f, 0.25f, 0.5f}},
    {"hue ignores top alpha", 9, 1, {1, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}},
};

TEST(FloatImageBlend, ModesOverColourPairs) {
    for (const BlendCase& c : blendCases) {
        // No expected colour holds -1, so a channel the blend fails to write is caught.
        OvColor out{-1, -1, -1, -1};
        // With a count of one there is no second pixel to step to, so the two flags have no
        // bearing on these rows.
        ovBlendColors(&out, &c.base, &c.top, c.mode, 1, true, c.factor, true);
        expectColor(out, c.expected, c.what);
    }
}

TEST(FloatImageBlend, RunsAdvanceOrRepeatAndUnknownModesWriteNothing) {
    const OvColor base[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const OvColor top[3] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
    OvColor out[3];
    // The flag after the count lets the base advance, and the last one holds the top on its first
    // pixel. Had the top moved on, index 1 would be green times black, giving black instead of
    // green.
    ovBlendColors(out, base, top, OV_BLEND_MULTIPLY, 3, true, 1, false);
    for (int i = 0; i < 3; i++)
        expectColor(out[i], base[i], "white top repeated");
    // Flags the other way round: the base stays on red while the tops advance. Each top is opaque
    // and so hides the base completely, which leaves top[i].
    ovBlendColors(out, base, top, OV_BLEND_OVER, 3, false, 1, true);
    for (int i = 0; i < 3; i++)
        expectColor(out[i], top[i], "opaque tops advancing");

    // In place: the destination is the base run.
    OvColor run[3] = {base[0], base[1], base[2]};
    // Works only if each base pixel is read before its result overwrites it. Green times black
    // gives black, and blue times mid grey gives a blue of 0.5.
    ovBlendColors(run, run, top, OV_BLEND_MULTIPLY, 3, true, 1, true);
    expectColor(run[1], OvColor{0, 0, 0, 1}, "in place");
    expectColor(run[2], OvColor{0, 0, 0.5f, 1}, "in place");

    // Differs from all the base and top colours, so a stray copy of either would show.
    const OvColor marker{0.3f, 0.3f, 0.3f, 0.3f};
    OvColor untouched[3] = {marker, marker, marker};
    // Mode 10 lies just past the last one in the table, 255 far past it and -1 below it. The
    // fourth call has a valid mode but a count of zero.
    ovBlendColors(untouched, base, top, 10, 3, true, 1, true);
    ovBlendColors(untouched, base, top, 255, 3, true, 1, true);
    ovBlendColors(untouched, base, top, -1, 3, true, 1, true);
    ovBlendColors(untouched, base, top, OV_BLEND_OVER, 0, true, 1, true);
    for (const OvColor& c : untouched)
        expectColor(c, marker, "nothing written");
}

// An image whose every pixel tells where it came from.
OvFloatImage* coordinateImage(uint32_t w, uint32_t h, float blue) {
    // Red and green hold the column and row, blue tells one image from another. Sixteenths are
    // exact in a float, which lets the offset test compare with plain equality. The caller must
    // release the image.
    OvFloatImage* image = ovNewFloatImage(w, h, nullptr);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            image->pixels[y * w + x] = OvColor{x / 16.f, y / 16.f, blue, 1};
    return image;
}

TEST(FloatImageBlend, TopPlacedAtOffsetIsClippedToTheBase) {
    OvFloatImage* base = coordinateImage(10, 10, 0);
    OvFloatImage* top = coordinateImage(4, 4, 1);
    // Covers a top that overhangs an edge, fits inside, shares a single pixel or misses the base.
    // At {9, 9} only the top's first pixel lands, at {-3, -3} only its last, and at {10, 0} it
    // starts one column too far right. The INT32 limits catch clipping that adds a size to an
    // offset in 32 bits, since INT32_MAX + 4 overflows.
    const int32_t offsets[][2] = {
        {-2, 3},        {0, 0},        {6, 6},  {7, -1}, {-3, -3},    {9, 9},
        {10, 0},        {0, 10},       {-4, 0}, {0, -4}, {100, -100}, {INT32_MIN, INT32_MAX},
        {INT32_MAX, 0}, {0, INT32_MIN}};
    for (const auto& o : offsets) {
        OvFloatImage* out = ovBlendFloatImageWithImage(base, top, OV_BLEND_OVER, o[0], o[1], 1);
        // The result takes the base's size wherever the top lies. The loops below index by it, so
        // a mismatch must stop the test.
        ASSERT_EQ(out->width, 10u);
        ASSERT_EQ(out->height, 10u);
        // 64-bit coordinates keep the prediction itself from overflowing: 0 - INT32_MIN is
        // 2147483648, which no int32_t can hold.
        for (int64_t y = 0; y < 10; y++) {
            for (int64_t x = 0; x < 10; x++) {
                int64_t tx = x - o[0], ty = y - o[1];
                bool onTop = tx >= 0 && tx < 4 && ty >= 0 && ty < 4;
                const OvColor& expected =
                    onTop ? top->pixels[ty * 4 + tx] : base->pixels[y * 10 + x];
                const OvColor& actual = out->pixels[y * 10 + x];
                // Exact equality is meant: an opaque top at factor 1 must replace the base without
                // rounding, and pixels outside it must come through unchanged.
                ASSERT_EQ(actual.red, expected.red)
                    << o[0] << "," << o[1] << " at " << x << "," << y;
                ASSERT_EQ(actual.green, expected.green);
                ASSERT_EQ(actual.blue, expected.blue);
            }
        }
        ovRelease(out);
    }
    // The inputs stay as they were.
    EXPECT_EQ(base->pixels[3 * 10 + 0].blue, 0.f);
    ovRelease(top);
    ovRelease(base);
}

TEST(FloatImageBlend, ColoursStandInForImagesWithoutArea) {
    OvFloatImage* image = coordinateImage(3, 2, 0.5f);
    const OvColor halfWhite{1, 1, 1, 0.5f};
    // The colour acts as the top over every pixel. Its alpha of 0.5 moves each channel halfway to
    // white while atop keeps the base's alpha of 1, so a red of 1/16 becomes 0.53125.
    OvFloatImage* tinted = ovBlendFloatImageWithColor(image, &halfWhite, OV_BLEND_ATOP, 1);
    ASSERT_EQ(tinted->width, 3u);
    ASSERT_EQ(tinted->height, 2u);
    for (int i = 0; i < 6; i++) {
        const OvColor& p = image->pixels[i];
        expectColor(tinted->pixels[i],
                    OvColor{(p.red + 1) / 2, (p.green + 1) / 2, (p.blue + 1) / 2, 1}, "atop");
    }
    const OvColor red{1, 0, 0, 1};
    // Here the colour is the base and the image the top, yet the result still takes the image's
    // size. Multiplying by pure red keeps the image's red and zeroes green and blue.
    OvFloatImage* under = ovBlendColorWithFloatImage(&red, image, OV_BLEND_MULTIPLY, 1);
    ASSERT_EQ(under->width, 3u);
    ASSERT_EQ(under->height, 2u);
    for (int i = 0; i < 6; i++)
        expectColor(under->pixels[i], OvColor{image->pixels[i].red, 0, 0, 1}, "multiply");
    ovRelease(under);
    ovRelease(tinted);
    ovRelease(image);
}

// Reference box filter: both grids are refined to a common one of (source x result) cells
// a side, where every cell lies in exactly one source and one result pixel.
std::vector<OvColor> referenceResize(const OvFloatImage* src, uint32_t w, uint32_t h) {
    // Takes a channel to the space where averaging happens, keeping 0 and 1 in place; 0.8 becomes
    // 0.2 / 0.4 = 0.5. The lambda after it is the exact inverse, 0.5 / 0.625 = 0.8.
    auto t = [](double c) { return 0.25 * c / (1 - 0.75 * c); };
    auto ti = [](double x) { return x / (0.75 * x + 0.25); };
    std::vector<OvColor> out(static_cast<size_t>(w) * h);
    for (uint32_t j = 0; j < h; j++) {
        for (uint32_t i = 0; i < w; i++) {
            double sum[4] = {0, 0, 0, 0};
            double cells = 0;
            // Result row j owns src->height consecutive cell rows, and each source row spans h of
            // them; columns work alike. Going from 3 columns to 2 there are 6 cells, and result
            // column 0 takes cells 0 to 2, which lie in source columns 0, 0 and 1, giving weights
            // of 2/3 and 1/3.
            for (uint32_t v = j * src->height; v < (j + 1) * src->height; v++) {
                for (uint32_t u = i * src->width; u < (i + 1) * src->width; u++) {
                    const OvColor& c = src->pixels[(v / h) * src->width + u / w];
                    sum[0] += t(c.red);
                    sum[1] += t(c.green);
                    sum[2] += t(c.blue);
                    // Alpha is averaged as it stands, and it does not weight the colours here,
                    // unlike in the halving reference.
                    sum[3] += c.alpha;
                    cells++;
                }
            }
            // The source must have area, or cells stays 0 and this divides zero by zero.
            out[j * w + i] = OvColor{
                static_cast<float>(ti(sum[0] / cells)), static_cast<float>(ti(sum[1] / cells)),
                static_cast<float>(ti(sum[2] / cells)), static_cast<float>(sum[3] / cells)};
        }
    }
    return out;
}

OvFloatImage* patternImage(uint32_t w, uint32_t h) {
    OvFloatImage* image = ovNewFloatImage(w, h, nullptr);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < w * h; i++) {
        float c[4];
        for (float& v : c) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on every
            // platform.
            seed = seed * 1103515245u + 12345u;
            // Drops the low bits, which repeat quickly in this kind of generator, and scales the
            // next 16 to the range 0 to 1, both ends included.
            v = static_cast<float>((seed >> 8) & 0xffff) / 65535.f;
        }
        image->pixels[i] = OvColor{c[0], c[1], c[2], c[3]};
    }
    return image;
}

TEST(FloatImageScale, ResizeMatchesAReferenceBoxFilter) {
    // Each row is source width, source height, result width, result height. They cover whole and
    // fractional shrinking, growing, an unchanged size, a single pixel stretched and an image
    // reduced to one pixel.
    const uint32_t sizes[][4] = {{6, 4, 3, 2}, {3, 3, 2, 2}, {5, 7, 3, 4}, {2, 3, 4, 6},
                                 {4, 4, 7, 5}, {7, 5, 7, 5}, {1, 1, 3, 2}, {9, 2, 1, 1}};
    for (const auto& s : sizes) {
        OvFloatImage* src = patternImage(s[0], s[1]);
        OvFloatImage* out = ovNewFloatImageResized(src, s[2], s[3]);
        ASSERT_EQ(out->width, s[2]);
        ASSERT_EQ(out->height, s[3]);
        std::vector<OvColor> ref = referenceResize(src, s[2], s[3]);
        for (size_t k = 0; k < ref.size(); k++)
            expectColor(out->pixels[k], ref[k], "resize");
        ovRelease(out);
        ovRelease(src);
    }
}

TEST(FloatImageScale, ResizeToNothingOrFromNothingIsHarmless) {
    OvFloatImage* src = patternImage(4, 3);
    const uint32_t sizes[][2] = {{0, 0}, {0, 5}, {5, 0}};
    for (const auto& s : sizes) {
        OvFloatImage* out = ovNewFloatImageResized(src, s[0], s[1]);
        EXPECT_EQ(out->width, s[0]);
        EXPECT_EQ(out->height, s[1]);
        ovRelease(out);
    }
    // Zero columns but three rows, so there is nothing to average. The result must be clear
    // pixels, not the NaN that dividing by an empty area would give.
    OvFloatImage* empty = ovNewFloatImage(0, 3, nullptr);
    OvFloatImage* out = ovNewFloatImageResized(empty, 2, 2);
    for (int i = 0; i < 4; i++)
        expectColor(out->pixels[i], OvColor{0, 0, 0, 0}, "from nothing");
    ovRelease(out);
    ovRelease(empty);
    ovRelease(src);
}

TEST(FloatImageScale, HalvingWeightsColoursByAlpha) {
    const OvColor black{0, 0, 0, 1}, clear{0, 0, 0, 0}, clearWhite{1, 1, 1, 0};
    const OvColor white{1, 1, 1, 1};
    OvFloatImage* halves = ovNewFloatImage(4, 4, nullptr);
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            halves->pixels[y * 4 + x] = x < 2 ? black : clear;
    // Each 2 x 2 block falls wholly on one side. The clear blocks have a total alpha of 0, so
    // dividing the colour sums by it without a check would give NaN.
    OvFloatImage* half = ovNewFloatImageHalfSize(halves);
    ASSERT_EQ(half->width, 2u);
    ASSERT_EQ(half->height, 2u);
    for (int y = 0; y < 2; y++) {
        expectColor(half->pixels[y * 2], black, "left half");
        expectColor(half->pixels[y * 2 + 1], clear, "right half");
    }

    OvFloatImage* corner = ovNewFloatImage(2, 2, &clearWhite);
    corner->pixels[3] = white;
    // Only the opaque pixel carries weight, so the colour stays white, while alpha is averaged
    // over all four: 1 / 4 = 0.25.
    OvFloatImage* quarter = ovNewFloatImageHalfSize(corner);
    expectColor(quarter->pixels[0], OvColor{1, 1, 1, 0.25f}, "one of four");

    // Two opaque pixels, black and white, meet in transfer space: T'(0.5) = 0.8.
    corner->pixels[0] = black;
    corner->pixels[1] = white;
    corner->pixels[2] = black;
    corner->pixels[3] = white;
    OvFloatImage* grey = ovNewFloatImageHalfSize(corner);
    expectColor(grey->pixels[0], OvColor{0.8f, 0.8f, 0.8f, 1}, "black and white");

    // An odd size halves without reading past the source.
    OvFloatImage* odd = patternImage(5, 3);
    // Sizes round down, 5 / 2 = 2 and 3 / 2 = 1, so the last column and row have no block of their
    // own.
    OvFloatImage* oddHalf = ovNewFloatImageHalfSize(odd);
    EXPECT_EQ(oddHalf->width, 2u);
    EXPECT_EQ(oddHalf->height, 1u);
    for (OvFloatImage* i : {halves, half, corner, quarter, grey, odd, oddHalf})
        ovRelease(i);
}

// The halving as first written: every pixel taken to transfer space, then the four of each
// block summed weighted by alpha.
OvFloatImage* halvedAsReference(const OvFloatImage* image) {
    // Float throughout, unlike the resize reference, because the result is compared bit for bit
    // and another precision or order of operations would round differently.
    auto transfer = [](float c) { return 0.25f * c / (1 - 0.75f * c); };
    auto back = [](float x) { return x / (0.75f * x + 0.25f); };
    uint32_t w = image->width / 2, h = image->height / 2;
    OvFloatImage* out = ovNewFloatImage(w, h, nullptr);
    for (uint32_t row = 0; row < h; row++)
        for (uint32_t col = 0; col < w; col++) {
            float a = 0, r = 0, g = 0, b = 0;
            // Visits the block left to right, then top to bottom: k / 2 picks the row and k % 2
            // the column. Float sums depend on this order.
            for (uint32_t k = 0; k < 4; k++) {
                const OvColor& c =
                    image->pixels[(2 * row + k / 2) * image->width + 2 * col + k % 2];
                a += c.alpha;
                r += c.alpha * transfer(c.red);
                g += c.alpha * transfer(c.green);
                b += c.alpha * transfer(c.blue);
            }
            // Dividing by a total alpha this close to zero would blow up rounding errors, so such
            // a block gets black as its colour.
            out->pixels[row * w + col] = a > 0.00001f
                                             ? OvColor{back(r / a), back(g / a), back(b / a), a / 4}
                                             : OvColor{0, 0, 0, a};
        }
    return out;
}

// Clear pixels are passed over only where that changes no bit: clear ones of every colour,
// in and out of range, among opaque and half-covered ones.
TEST(FloatImageScale, HalvingGivesTheReferenceBitForBit) {
    const float nan = std::nanf("");
    // A clear pixel normally adds 0 or -0 to the sums, which changes nothing. The exceptions are
    // NaN and 4/3, where the curve's divisor 1 - 0.75c reaches zero: 0 times NaN or infinity is
    // NaN and spoils the whole block. The last kind has an alpha so small that four together stay
    // below the threshold.
    const OvColor kinds[] = {
        {0, 0, 0, 0},       {1, 1, 1, 0},           {0.3f, 0.7f, 0.1f, 0}, {-0.5f, 0.2f, 0, 0},
        {2, 0.5f, 0.5f, 0}, {4.0f / 3, 0, 0, 0},    {nan, 0, 0, 0},        {0.2f, 0.4f, 0.6f, 1},
        {1, 0, 0.5f, 0.5f}, {0.9f, 0.9f, 0, 0.01f}, {0, 0, 0, 1e-6f},
    };
    const uint32_t side = 22;
    // An even width and an odd height, 22 by 23, so the leftover row is exercised too; the result
    // is 11 by 11.
    OvFloatImage* image = ovNewFloatImage(side, side + 1, nullptr);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < image->width * image->height; i++) {
        seed = seed * 1103515245 + 12345;
        image->pixels[i] = kinds[(seed >> 16) % std::size(kinds)];
    }
    OvFloatImage* halved = ovNewFloatImageHalfSize(image);
    OvFloatImage* reference = halvedAsReference(image);
    ASSERT_EQ(halved->width, reference->width);
    ASSERT_EQ(halved->height, reference->height);
    // Compares bytes because NaN never equals itself under ==, and because == would let 0 and -0
    // pass as the same.
    EXPECT_EQ(std::memcmp(halved->pixels, reference->pixels,
                          sizeof(OvColor) * halved->width * halved->height),
              0);
    for (OvFloatImage* i : {image, halved, reference})
        ovRelease(i);
}

TEST(FloatImageBytes, RowsFlipAndLayoutsRoundTrip) {
    // Two rows of two pixels: bytes row 0 is red, green; row 1 blue, half-transparent white.
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    OvFloatImage* image = ovNewFloatImage(2, 2, nullptr);
    // The flip puts the first byte row into the last image row, so red lands in pixel 2 and blue
    // in pixel 0.
    ovFillFloatImageWithUInt8(image, rgba, true, OV_PIXEL_RGBA);
    expectColor(image->pixels[0], OvColor{0, 0, 1, 1}, "flipped: last byte row first");
    expectColor(image->pixels[2], OvColor{1, 0, 0, 1}, "flipped");

    uint8_t back[16] = {};
    // Flipping again on the way out restores the byte order. Every byte must return exactly,
    // including the alpha of 128, which was held as a fraction in between.
    ovFillUInt8ArrayWithFloatImage(image, back, true, OV_PIXEL_RGBA);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(back[i], rgba[i]) << i;

    uint8_t premultiplied[16] = {};
    // No flip here, so the bytes follow the image's rows: opaque blue first, then the
    // half-transparent white at bytes 4 to 7.
    ovFillUInt8ArrayWithFloatImage(image, premultiplied, false, OV_PIXEL_RGBA_PREMULTIPLIED);
    EXPECT_EQ(premultiplied[0], 0);
    EXPECT_EQ(premultiplied[2], 255);
    EXPECT_EQ(premultiplied[4], 128); // white at alpha 128, multiplied
    EXPECT_EQ(premultiplied[7], 128);
    OvFloatImage* again = ovNewFloatImage(2, 2, nullptr);
    // Reading this layout divides the colour by alpha, so 128 over 128 becomes full white again.
    ovFillFloatImageWithUInt8(again, premultiplied, false, OV_PIXEL_RGBA_PREMULTIPLIED);
    expectColor(again->pixels[1], image->pixels[1], "premultiplied round trip");

    const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Three bytes a pixel with no padding between rows: 2 x 2 x 3 = 12. It also overwrites all the
    // colours left in this image by the step before.
    ovFillFloatImageWithUInt8(again, rgb, false, OV_PIXEL_RGB);
    uint8_t rgbBack[12] = {};
    // Only the write flips, so the rows swap: bytes 7 to 12 come first and 1 to 6 last, while the
    // channel order within a pixel stays.
    ovFillUInt8ArrayWithFloatImage(again, rgbBack, true, OV_PIXEL_RGB);
    EXPECT_EQ(rgbBack[0], 7);
    EXPECT_EQ(rgbBack[11], 6);
    ovRelease(again);
    ovRelease(image);
}

TEST(FloatImage, CopiesAreIndependent) {
    const OvColor grey{0.5f, 0.5f, 0.5f, 1};
    OvFloatImage* image = ovNewFloatImage(3, 2, &grey);
    OvFloatImage* copy = ovNewFloatImageCopy(image);
    // Changed after the copy was made, so shared pixel storage would show up as a red of 0 in the
    // copy.
    image->pixels[0].red = 0;
    uint32_t w = 0, h = 0;
    ovGetFloatImageSize(copy, &w, &h);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    expectColor(copy->pixels[0], grey, "copy");
    // Asking for the present size still yields an image of its own, which is released separately,
    // and its pixels must include the change made above.
    OvFloatImage* same = ovNewFloatImageResized(image, 3, 2);
    for (int i = 0; i < 6; i++)
        expectColor(same->pixels[i], image->pixels[i], "own size");
    ovRelease(same);
    ovRelease(copy);
    ovRelease(image);
}

// Each allocation of a new image fails in turn: the image is made whole or leaves nothing.
TEST(FloatImage, MemoryThatRunsOutLeavesNoHalfMadeImage) {
    ovRelease(ovNewFloatImage(1, 1, nullptr)); // the type is known and its pool has room
    // Taken after the warm-up, so the record just released is already counted.
    uint64_t before = ovCountPooledRecords(&ovFloatImageType);
    for (int64_t k = 0; k < 16; k++) {
        // Lets k allocations through and refuses the next, so each round fails one step later in
        // building the image.
        ovSetAllocationCountdown(k);
        OvFloatImage* image = nullptr;
        try {
            image = ovNewFloatImage(4, 4, nullptr);
        } catch (const std::bad_alloc&) {
        }
        // Must be read before the countdown is reset to -1 below, or every round would look
        // refused.
        bool refused = ovGetAllocationCountdown() < 0;
        // Lifts the limit before the checks and the release run, so that they are not refused
        // memory themselves.
        ovSetAllocationCountdown(-1);
        // The first round with no refusal has passed every point of failure, so the test ends
        // there, with a whole image.
        if (!refused) {
            ASSERT_NE(image, nullptr);
            ovRelease(image);
            return;
        }
        // An unchanged count shows that a record taken from the pool for the failed image went
        // back to it.
        EXPECT_EQ(ovCountPooledRecords(&ovFloatImageType), before) << "failing after " << k;
    }
    // Reached only if all 16 rounds were refused, which means the loop never saw an image
    // completed and its limit needs raising.
    ADD_FAILURE() << "a new image makes more than 16 allocations";
}

} // namespace
