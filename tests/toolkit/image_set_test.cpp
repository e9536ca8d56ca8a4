/*
 * Checks image sets, which start from one base picture and make resized, tinted or pressed and
 * hovered variants of it on request, keeping each for later requests. The tests compare returned
 * pointers and the length of the variant list to tell a reused variant from a new one, and compare
 * pixels to check resampling and tinting. Other tests cover variants supplied by hand, the
 * matching Qt images, the skin colours and sets whose pictures are made at first use. Images got
 * from a set belong to it and are not released by the tests; the fixture's reference count check
 * catches a set that keeps the picture.
 */
#include "toolkit/image_set.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "toolkit/qt/qt_native.h"

namespace {

// One byte step is about 0.0039, so this tolerance still catches a colour that is off by a single
// byte value.
constexpr float tolerance = 1e-4f;
constexpr float byteScale = 0.003921569f; // what one colour byte reads as

void expectColor(const OvColor& actual, const OvColor& expected, const std::string& what) {
    EXPECT_NEAR(actual.red, expected.red, tolerance) << what;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << what;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << what;
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance) << what;
}

// The sizes are asserted first because the loop indexes both images by the actual one's size. A
// failed ASSERT leaves this helper but not the calling test.
void expectSameImage(const OvFloatImage* actual, const OvFloatImage* expected,
                     const std::string& what) {
    ASSERT_EQ(actual->width, expected->width) << what;
    ASSERT_EQ(actual->height, expected->height) << what;
    for (uint32_t i = 0; i < actual->width * actual->height; i++)
        expectColor(actual->pixels[i], expected->pixels[i], what + " pixel " + std::to_string(i));
}

const OvColor baseColour{0.2f, 0.6f, 1.0f, 1};

// A 4 x 4 pixel picture shown at 2 x 2 points: an opaque body, a transparent corner and a
// half-transparent pixel, so that tints show whether they keep the shape.
OvFloatImage* newPicture() {
    OvFloatImage* image = ovNewFloatImage(4, 4, &baseColour);
    // Pixels are stored row by row, index = y * 4 + x, so 15 is the corner at x 3, y 3 and 5 is
    // the pixel at x 1, y 1.
    image->pixels[15] = OvColor{0, 0, 0, 0};
    image->pixels[5].alpha = 0.5f;
    return image;
}

class ImageSetTest : public ::testing::Test {
protected:
    void SetUp() override { picture = newPicture(); }
    void TearDown() override {
        // The one reference left is the fixture's own, so a test has to release its sets before it
        // ends.
        EXPECT_EQ(ovGetRefCount(picture), 1) << "every set has let go of the picture";
        ovRelease(picture);
    }
    OvFloatImage* picture = nullptr;
};

TEST_F(ImageSetTest, VariantsAreMadeOnceAndDisabledIsNormal) {
    // The set is given its size in points, 2 x 2, while variants are asked for in pixels. A
    // request for 4 x 4 therefore matches the picture and gets it back unchanged instead of a
    // copy.
    OvImageSet* set = ovNewImageSet(picture, 2, 2, OV_BLEND_BASE);
    uint64_t w = 0, h = 0;
    ovGetImageSetBaseSize(set, &w, &h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);

    OvImageSetVariant* base = ovGetImageSetVariant(set, 4, 4, 0, 0, false);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->image, picture);
    EXPECT_EQ(ovGetImageSetVariant(set, 4, 4, 0, OV_INTERACTION_DISABLED, false), base);

    OvImageSetVariant* large = ovGetImageSetVariant(set, 8, 8, 0, 0, false);
    ASSERT_NE(large, base);
    OvFloatImage* resized = ovNewFloatImageResized(picture, 8, 8);
    expectSameImage(large->image, resized, "resampled");
    ovRelease(resized);
    EXPECT_EQ(ovGetImageSetVariant(set, 8, 8, 0, 0, false), large);
    EXPECT_EQ(ovGetImageSetVariant(set, 8, 8, 0, OV_INTERACTION_DISABLED, false), large);
    // Five requests leave two variants, the base and the 8 x 8 one, since repeated and disabled
    // requests find what is already there.
    EXPECT_EQ(ovGetListCount(&set->variants), 2u);

    // Interactions 4 and 7 are out of range: the getters give null and add nothing, so the count
    // stays at 2.
    EXPECT_EQ(ovGetImageSetVariant(set, 4, 4, 0, 4, false), nullptr);
    EXPECT_EQ(ovGetImageSetImage(set, 4, 4, 0, 7, false), nullptr);
    EXPECT_EQ(ovGetImageSetPlatformImage(set, 4, 4, 0, 7, false), nullptr);
    EXPECT_EQ(ovGetListCount(&set->variants), 2u);

    // A copy takes over just the base, sharing the same picture, and leaves the 8 x 8 variant
    // behind.
    OvImageSet* copy = ovNewImageSetCopy(set);
    EXPECT_EQ(ovGetListCount(&copy->variants), 1u);
    EXPECT_EQ(ovGetImageSetImage(copy, 4, 4, 0, 0, false), picture);
    ovRelease(copy);
    ovRelease(set);
}

struct TintCase {
    int32_t tintMode;
    uint32_t skin;
    uint32_t interaction;
    bool invert;
    OvColor expected; // at an opaque pixel of the picture
};

// f is the share of b. Mixing 0.45 of the accent into the base gives red 0.55 * 0.2 + 0.45 * 1 =
// 0.56. Alpha is fixed at 1, so the result suits opaque pixels alone.
OvColor mix(const OvColor& a, const OvColor& b, float f) {
    return OvColor{(1 - f) * a.red + f * b.red, (1 - f) * a.green + f * b.green,
                   (1 - f) * a.blue + f * b.blue, 1};
}

TEST_F(ImageSetTest, SkinsAndInteractionsTintTheBase) {
    const OvColor accent{255 * byteScale, 128 * byteScale, 16 * byteScale, 1};
    const OvColor lightText{16 * byteScale, 16 * byteScale, 16 * byteScale, 1};
    const OvColor darkText{240 * byteScale, 240 * byteScale, 240 * byteScale, 1};
    // Inverted light text is 239 / 255 and dark text is 240 / 255. The gap is wider than the
    // tolerance, so a row cannot pass by taking the dark skin's colour in place of an inversion.
    const OvColor inverted{1 - lightText.red, 1 - lightText.green, 1 - lightText.blue, 1};
    // Without an application the appearance is light, so the invert flag always inverts.
    const TintCase cases[] = {
        {OV_BLEND_BASE, OV_SKIN_LIGHT, OV_INTERACTION_NORMAL, false, baseColour},
        {OV_BLEND_BASE, OV_SKIN_DARK, OV_INTERACTION_NORMAL, true, baseColour},
        {OV_BLEND_BASE, OV_SKIN_AS_GIVEN, OV_INTERACTION_PRESSED, false,
         mix(baseColour, accent, 0.45f)},
        {OV_BLEND_BASE, OV_SKIN_DARK, OV_INTERACTION_PRESSED, false,
         mix(baseColour, accent, 0.45f)},
        {OV_BLEND_BASE, OV_SKIN_LIGHT, OV_INTERACTION_HOVER, false, mix(baseColour, accent, 0.15f)},
        {OV_BLEND_TINT, OV_SKIN_LIGHT, OV_INTERACTION_NORMAL, false, lightText},
        {OV_BLEND_TINT, OV_SKIN_LIGHT, OV_INTERACTION_NORMAL, true, inverted},
        {OV_BLEND_TINT, OV_SKIN_DARK, OV_INTERACTION_NORMAL, false, darkText},
        {OV_BLEND_TINT, OV_SKIN_DARK, OV_INTERACTION_DISABLED, true,
         OvColor{1 - darkText.red, 1 - darkText.green, 1 - darkText.blue, 1}},
        {OV_BLEND_TINT, OV_SKIN_LIGHT, OV_INTERACTION_PRESSED, false, accent},
        {OV_BLEND_TINT, OV_SKIN_LIGHT, OV_INTERACTION_HOVER, false, mix(lightText, accent, 0.5f)},
    };
    // With OV_BLEND_BASE the picture keeps its colours, pressed mixes in 0.45 of the accent and
    // hover 0.15, and the invert flag changes nothing. With OV_BLEND_TINT the skin's text colour
    // replaces the picture's colour, pressed gives the full accent and hover half of it.
    for (const TintCase& c : cases) {
        std::string what = "tint " + std::to_string(c.tintMode) + " skin " +
                           std::to_string(c.skin) + " interaction " +
                           std::to_string(c.interaction) + (c.invert ? " inverted" : "");
        OvImageSet* set = ovNewImageSet(picture, 2, 2, c.tintMode);
        // Asking for the picture's own pixel size avoids resampling, so pixels 0, 5 and 15 can be
        // checked one by one.
        OvFloatImage* image = ovGetImageSetImage(set, 4, 4, c.skin, c.interaction, c.invert);
        ASSERT_NE(image, nullptr) << what;
        expectColor(image->pixels[0], c.expected, what);
        EXPECT_EQ(image->pixels[15].alpha, 0.f) << what << ": the shape is kept";
        EXPECT_NEAR(image->pixels[5].alpha, 0.5f, tolerance) << what;
        ovRelease(set);
    }
}

TEST_F(ImageSetTest, LargerInteractionVariantsResampleTheBaseSizeOne) {
    OvImageSet* set = ovNewImageSet(picture, 2, 2, OV_BLEND_BASE);
    // The large variant is asked for first on purpose. Making it must also leave the tinted 4 x 4
    // one in the set, which is why the later request for the small one may not raise the count.
    OvFloatImage* large =
        ovGetImageSetImage(set, 8, 8, OV_SKIN_LIGHT, OV_INTERACTION_PRESSED, false);
    uint64_t made = ovGetListCount(&set->variants);
    OvFloatImage* small =
        ovGetImageSetImage(set, 4, 4, OV_SKIN_LIGHT, OV_INTERACTION_PRESSED, false);
    OvColor accent;
    ovFillSkinAccentColor(&accent, OV_SKIN_LIGHT);
    OvFloatImage* expectedSmall =
        ovBlendFloatImageWithColor(picture, &accent, OV_BLEND_ATOP, 0.45f);
    expectSameImage(small, expectedSmall, "pressed");
    // The order matters: the base is tinted at its own size and the result is then resampled, not
    // the other way round.
    OvFloatImage* expectedLarge = ovNewFloatImageResized(expectedSmall, 8, 8);
    expectSameImage(large, expectedLarge, "pressed, resampled");
    EXPECT_EQ(ovGetImageSetImage(set, 8, 8, OV_SKIN_LIGHT, OV_INTERACTION_PRESSED, false), large);
    EXPECT_EQ(ovGetListCount(&set->variants), made);
    ovRelease(expectedLarge);
    ovRelease(expectedSmall);
    ovRelease(set);
}

TEST_F(ImageSetTest, HandMadeVariantsReplaceMadeOnes) {
    OvImageSet* set = ovNewImageSet(picture, 2, 2, OV_BLEND_BASE);
    OvFloatImage* made = ovGetImageSetImage(set, 4, 4, OV_SKIN_LIGHT, OV_INTERACTION_HOVER, false);
    uint64_t count = ovGetListCount(&set->variants);
    const OvColor green{0, 1, 0, 1};
    OvFloatImage* hover = ovNewFloatImage(4, 4, &green);
    // The hover variant made above has the same skin and interaction, so it is replaced and the
    // count does not change. The set holds its own reference, and the test still releases hover
    // itself.
    ovSetImageSetVariant(set, hover, OV_SKIN_LIGHT, OV_INTERACTION_HOVER);
    EXPECT_EQ(ovGetListCount(&set->variants), count);
    EXPECT_EQ(ovGetImageSetImage(set, 4, 4, OV_SKIN_LIGHT, OV_INTERACTION_HOVER, false), hover);
    // The old pointer is compared but not read, because the set that owned the image has replaced
    // it.
    EXPECT_NE(ovGetImageSetImage(set, 4, 4, OV_SKIN_LIGHT, OV_INTERACTION_HOVER, false), made);

    // A new base stays the base: later variants are made from it.
    OvFloatImage* newBase = ovNewFloatImage(4, 4, &green);
    // The skin as given together with the normal interaction is the base's place, and the base has
    // to stay first in the list.
    ovSetImageSetVariant(set, newBase, OV_SKIN_AS_GIVEN, OV_INTERACTION_NORMAL);
    EXPECT_EQ(static_cast<OvImageSetVariant*>(ovGetListFirst(&set->variants))->image, newBase);
    OvFloatImage* large =
        ovGetImageSetImage(set, 8, 8, OV_SKIN_AS_GIVEN, OV_INTERACTION_NORMAL, false);
    // Pixel 63 is the last corner of the 8 x 8 image, which is transparent in the old picture, so
    // opaque green there can come from the new base alone.
    expectColor(large->pixels[63], green, "made from the new base");
    ovRelease(newBase);
    ovRelease(hover);
    ovRelease(set);
}

TEST_F(ImageSetTest, EveryVariantHasItsPlatformImage) {
    OvImageSet* set = ovNewImageSet(picture, 2, 2, OV_BLEND_BASE);
    // The sizes cover the base's own size, an enlargement and a reduction to a single pixel.
    for (uint32_t size : {4u, 6u, 1u}) {
        OvImageSetVariant* v = ovGetImageSetVariant(set, size, size, 1, 1, false);
        const QImage* q = ovQtImageOf(v->platformImage);
        ASSERT_NE(q, nullptr);
        ASSERT_EQ(q->width(), static_cast<int>(size));
        ASSERT_EQ(q->height(), static_cast<int>(size));
        // The image's first row is the platform image's bottom row.
        const OvColor& first = v->image->pixels[0];
        // Qt counts rows from the top, so for size 4 the float image's pixel 0 is found at x 0, y
        // 3. The tolerances of a few byte steps allow for rounding to bytes.
        QColor bottomLeft = q->pixelColor(0, static_cast<int>(size) - 1);
        EXPECT_NEAR(bottomLeft.alphaF(), first.alpha, 1.5 / 255);
        EXPECT_NEAR(bottomLeft.redF(), first.red, 2.5 / 255);
        EXPECT_NEAR(bottomLeft.blueF(), first.blue, 2.5 / 255);
        EXPECT_EQ(ovGetImageSetPlatformImage(set, size, size, 1, 1, false), v->platformImage);
    }
    // The transparent corner pixel (last of the picture) is the platform image's top right.
    const QImage* q = ovQtImageOf(ovGetImageSetPlatformImage(set, 4, 4, 0, 0, false));
    EXPECT_EQ(q->pixelColor(3, 0).alpha(), 0);
    EXPECT_EQ(q->pixelColor(0, 3).alpha(), 255);
    // A variant without area is harmless.
    EXPECT_NE(ovGetImageSetVariant(set, 0, 3, 0, 0, false), nullptr);
    ovRelease(set);
}

TEST(SkinColors, FixedSkinsHaveTheirTableColours) {
    struct {
        // The three fill functions share one signature, so a single loop can run rows for all of
        // them.
        void (*fill)(OvColor*, uint32_t);
        uint32_t skin;
        int r, g, b;
    } const rows[] = {
        {ovFillSkinTextColor, 0, 16, 16, 16},     {ovFillSkinTextColor, 1, 16, 16, 16},
        {ovFillSkinTextColor, 2, 240, 240, 240},  {ovFillSkinAccentColor, 0, 255, 128, 16},
        {ovFillSkinAccentColor, 2, 255, 128, 16}, {ovFillSkinLinkColor, 1, 16, 128, 240},
        {ovFillSkinLinkColor, 2, 64, 196, 240},
    };
    for (const auto& row : rows) {
        OvColor c;
        row.fill(&c, row.skin);
        expectColor(c, OvColor{row.r * byteScale, row.g * byteScale, row.b * byteScale, 1},
                    "skin " + std::to_string(row.skin));
    }
}

// A deferred set's maker runs once, at the first use of any kind, and its context is freed
// whether or not it ever ran; a maker that gives nothing leaves a clear pixel as the base.
struct Making {
    // Borrowed from the fixture. Null makes the maker add nothing, which is how the empty case is
    // set up.
    OvFloatImage* picture;
    int made = 0;
    int dropped = 0;
};

void makeFromPicture(OvImageSet* set, void* context) {
    auto* making = static_cast<Making*>(context);
    making->made++;
    if (making->picture) ovAddImageSetVariant(set, making->picture, 0, 0);
}

// The context is a local of the test, so this counts the call and frees nothing. The local has to
// outlive its set.
void dropMaking(void* context) {
    static_cast<Making*>(context)->dropped++;
}

TEST_F(ImageSetTest, ADeferredSetIsMadeOnceWhenFirstUsed) {
    using Use = void (*)(OvImageSet*, OvFloatImage*);
    // Each use gets a fresh set, since the first use completes a set and a second would prove
    // nothing. The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* what;
        Use use;
    } uses[] = {
        {"a variant",
         [](OvImageSet* s, OvFloatImage*) { ovGetImageSetVariant(s, 4, 4, 0, 0, false); }},
        {"a platform image",
         [](OvImageSet* s, OvFloatImage*) { ovGetImageSetPlatformImage(s, 2, 2, 3, 2, false); }},
        {"a lookup", [](OvImageSet* s, OvFloatImage*) { ovFindImageSetVariant(s, 4, 4, 0, 0); }},
        {"a hand-made variant",
         [](OvImageSet* s, OvFloatImage* p) { ovSetImageSetVariant(s, p, OV_SKIN_SYSTEM, 2); }},
        {"a copy", [](OvImageSet* s, OvFloatImage*) { ovRelease(ovNewImageSetCopy(s)); }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.what);
        Making making{picture};
        OvImageSet* set = ovNewDeferredImageSet(2, 2, 0, makeFromPicture, dropMaking, &making);
        uint64_t w = 0, h = 0;
        ovGetImageSetBaseSize(set, &w, &h);
        EXPECT_EQ(w, 2u) << "the size is known before the pictures";
        EXPECT_TRUE(ovIsImageSetDeferred(set));
        EXPECT_EQ(making.made, 0);
        use.use(set, picture);
        EXPECT_EQ(making.made, 1);
        // The set is still alive here, so the context is dropped once the maker has run and does
        // not wait for the set's release.
        EXPECT_EQ(making.dropped, 1);
        EXPECT_FALSE(ovIsImageSetDeferred(set));
        // Completing a finished set again must do nothing; a second run of the maker would raise
        // the count to 2.
        ovCompleteImageSet(set);
        ovGetImageSetVariant(set, 4, 4, 0, 0, false);
        EXPECT_EQ(making.made, 1) << "made once";
        auto* first = static_cast<OvImageSetVariant*>(ovGetListFirst(&set->variants));
        EXPECT_EQ(first->image, picture) << "the maker's image is the base";
        ovRelease(set);
    }

    Making unused{picture};
    ovRelease(ovNewDeferredImageSet(2, 2, 0, makeFromPicture, dropMaking, &unused));
    EXPECT_EQ(unused.made, 0);
    EXPECT_EQ(unused.dropped, 1) << "an unused set frees its context";

    Making empty{nullptr};
    OvImageSet* set = ovNewDeferredImageSet(2, 2, 0, makeFromPicture, dropMaking, &empty);
    // The maker runs but adds no picture, so the set falls back to its clear pixel, and the
    // request still gives an image of the size asked for, with all 16 pixels transparent.
    OvFloatImage* shown = ovGetImageSetImage(set, 4, 4, OV_SKIN_SYSTEM, 0, false);
    ASSERT_NE(shown, nullptr) << "a set that got nothing still shows";
    EXPECT_EQ(shown->width, 4u);
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_EQ(shown->pixels[i].alpha, 0.0f) << i;
    ovRelease(set);
}

} // namespace
