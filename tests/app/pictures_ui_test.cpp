// The interface pictures rendered for real through both screen engines: every set and its
// sizes, the empty slots, the hover image of a tinted icon, the rebuild after a size or a
// look change, the empty-symbol sign, the work's symbol buttons, runs of images drawn at
// once against images drawn alone, and the pixels of OpenGL against those of Vulkan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_pictures.h"
#include "app/app_shell.h"
#include "app/app_shell_hooks.h"
#include "app/icon_compose.h"
#include "app/picture_shapes.h"
#include "document/deferred_picture.h"
#include "document/document.h"
#include "document/symbol.h"
#include "document/symbol_image.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "foundation/float_image.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/work_environment.h"
#include "toolkit/image_set.h"

namespace {

const auto* gpu = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);
const auto* works = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

const OvRect kIconSource{{-17.5, -17.5}, {36, 36}};

uint32_t width(const OvFloatImage* image) {
    return image ? image->width : 0;
}

const OvColor& pixel(const OvFloatImage* image, uint32_t x, uint32_t y) {
    return image->pixels[static_cast<size_t>(y) * image->width + x];
}

OvFloatImage* base(OvImageSet* set) {
    ovCompleteImageSet(set);
    auto* variant = static_cast<OvImageSetVariant*>(ovGetListFirst(&set->variants));
    return variant->image;
}

OvFloatImage* hover(OvImageSet* set) {
    ovCompleteImageSet(set);
    for (OvListElement* e = set->variants.sentinel.next; e != &set->variants.sentinel;
         e = e->next) {
        auto* v = static_cast<OvImageSetVariant*>(e->content.mutableP);
        if (v->skin == OV_SKIN_SYSTEM && v->interaction == OV_INTERACTION_HOVER) return v->image;
    }
    return nullptr;
}

// The share of pixels whose alpha differs by more than `tolerance`; 1 for different sizes.
double alphaDifference(const OvFloatImage* a, const OvFloatImage* b, float tolerance) {
    if (!a || !b || a->width != b->width || a->height != b->height) return 1;
    size_t differing = 0;
    size_t count = static_cast<size_t>(a->width) * a->height;
    for (size_t i = 0; i < count; i++)
        if (std::fabs(a->pixels[i].alpha - b->pixels[i].alpha) > tolerance) differing++;
    return static_cast<double>(differing) / static_cast<double>(count);
}

// The summed alpha: how much a picture covers.
double coverage(const OvFloatImage* image) {
    double sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(image->width) * image->height; i++)
        sum += image->pixels[i].alpha;
    return sum;
}

/*
 * A run of the program as far as its pictures go: the shell record with both shared
 * painters, the engine chosen, the hooks installed, an App with every picture built.
 */
class Pictures : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        prefsSetToolsSize(1);
        prefsSetToolsAppearance(0);
        prefsSetGraphicsEngine(static_cast<uint32_t>(GetParam()));
        appShellCreate();
        appShellCreatePainters();
        appShellSetVulkanInUse(GetParam() == PAINTER_KIND_VULKAN);
        ASSERT_NE(appShellGetRenderPainter(), nullptr)
            << (GetParam() == PAINTER_KIND_VULKAN ? vulkanUnavailableReason()
                                                  : "no OpenGL context");
        appInstallShellHooks();
        app = appCreate();
        appShellGet()->app = app;
        appBuildIcons(app);
    }
    void TearDown() override {
        appDestroy(app);
        deferredPicturesClear();
        appShellDestroyPainters();
        appShellFree();
        editorInstallShellHooks(nullptr);
        symbolImageInstallHooks(nullptr);
        prefsSetToolsSize(1);
        prefsSetToolsAppearance(0);
        ovRunNotifier();
    }
    App* app = nullptr;
};

std::string engineName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == PAINTER_KIND_OPENGL ? "OpenGL" : "Vulkan";
}

TEST_P(Pictures, EverySetIsBuiltAtItsSize) {
    for (uint32_t size = 0; size < 3; size++)
        for (int32_t f = 0; f < 5; f++)
            EXPECT_EQ(width(appGetButtonFrame(f, size)), 2 * interfaceIconSize(size))
                << "frame " << f << " size " << size;
    EXPECT_EQ(appGetButtonFrame(0, 3), nullptr);
    const std::vector<int32_t> tintedOnly = {6, 7, 8, 19, 20, 35, 41, 44, 46, 47, 48};
    for (int32_t n = 0; n < 49; n++) {
        OvImageSet* normal = appGetToolIcon(n, false);
        OvImageSet* high = appGetToolIcon(n, true);
        SCOPED_TRACE(n);
        if (n == 28) {
            EXPECT_EQ(normal, nullptr);
            EXPECT_EQ(high, nullptr);
            continue;
        }
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->baseWidth, 36u);
        EXPECT_EQ(width(base(normal)), 72u);
        EXPECT_GT(coverage(base(normal)), 20) << "the picture is drawn";
        bool plain = n == 9 || n == 18;
        bool none = plain || std::find(tintedOnly.begin(), tintedOnly.end(), n) != tintedOnly.end();
        EXPECT_EQ(high == nullptr, none);
        EXPECT_EQ(hover(normal) == nullptr, plain) << "plain pictures have no hover image";
    }
    for (int32_t n = 0; n < 14; n++) {
        ASSERT_NE(appGetGridTypeIcon(n, false), nullptr);
        ASSERT_NE(appGetGridTypeIcon(n, true), nullptr);
        EXPECT_GT(coverage(base(appGetGridTypeIcon(n, false))), 20) << n;
    }
    for (int32_t n = 0; n < 5; n++) {
        ASSERT_NE(appGetExportIcon(n, false), nullptr);
        EXPECT_GT(coverage(base(appGetExportIcon(n, true))), 20) << n;
    }
    for (int32_t id = 0; id < 50; id++) {
        ASSERT_NE(appGetSwatch(id, false), nullptr);
        ASSERT_NE(appGetSwatch(id, true), nullptr);
        EXPECT_NE(hover(appGetSwatch(id, true)), nullptr);
    }
    EXPECT_EQ(app->cursors[0], nullptr) << "the arrow has no picture";
    for (int32_t kind = 0; kind < 5; kind++) {
        ASSERT_NE(app->cursorImages[kind], nullptr);
        EXPECT_EQ(app->cursorImages[kind]->baseWidth, 36u);
        if (kind > 0) {
            EXPECT_NE(app->cursors[kind], nullptr) << kind;
        }
    }
}

// The base image shows the picture alone; the hover image also shows the button's body
// (frame 0 in grey 0 at alpha 0.15 for the light look), which reaches near the edge.
TEST_P(Pictures, HoverImageOfATintedIconShowsTheButtonBody) {
    OvImageSet* arrow = appGetToolIcon(0, false);
    ASSERT_NE(hover(arrow), nullptr);
    const uint32_t x = 10, y = 10; // inside the body, far from the arrow in the middle
    EXPECT_EQ(pixel(base(arrow), x, y).alpha, 0);
    EXPECT_NEAR(pixel(hover(arrow), x, y).alpha, 0.15, 0.02);
    EXPECT_GT(pixel(base(arrow), 36, 36).alpha, 0.5) << "the arrow's shaft at the centre";
}

TEST_P(Pictures, SizeChangeRebuildsFramesSwatchesAndToolsOnly) {
    prefsSetToolsSize(2);
    appRebuildIcons(app);
    EXPECT_EQ(width(base(appGetToolIcon(16, false))), 96u);
    EXPECT_EQ(appGetToolIcon(16, false)->baseWidth, 48u);
    EXPECT_EQ(width(base(appGetSwatch(7, false))), 96u);
    EXPECT_EQ(width(base(appGetGridTypeIcon(3, false))), 72u) << "grid types stay at 36";
    EXPECT_EQ(width(base(appGetExportIcon(2, false))), 72u) << "export icons stay at 36";
    EXPECT_EQ(width(appGetButtonFrame(0, 2)), 96u);
    EXPECT_NE(app->glyphs[1], nullptr) << "glyphs stay";
}

// The light look draws near black, the dark one near white; the selected swatch's ring
// follows the look too.
TEST_P(Pictures, LookChangeRebuildsInTheOtherGreys) {
    auto brightestDrawn = [](const OvFloatImage* image) {
        float best = 0;
        for (size_t i = 0; i < static_cast<size_t>(image->width) * image->height; i++)
            if (image->pixels[i].alpha > 0.9f) best = std::max(best, image->pixels[i].green);
        return best;
    };
    float light = brightestDrawn(base(appGetToolIcon(21, false)));
    float lightRing = pixel(base(appGetSwatch(20, true)), 72 / 2, 1).green;
    prefsSetToolsAppearance(1);
    appRebuildIcons(app);
    float dark = brightestDrawn(base(appGetToolIcon(21, false)));
    float darkRing = pixel(base(appGetSwatch(20, true)), 72 / 2, 1).green;
    EXPECT_LT(light, 0.3f);
    EXPECT_GT(dark, 0.7f);
    EXPECT_LT(lightRing, 0.2f) << "grey 0 ring on light";
    EXPECT_GT(darkRing, 0.8f) << "grey 8 ring on dark";
}

// A symbol without primitives renders as the crossed circle, and the work's symbol buttons
// are composed over the button body through the shell's hook.
TEST_P(Pictures, EmptySymbolsShowTheSignAndWorksGetTheirButtons) {
    Symbol* empty = symbolCreate();
    OvFloatImage* image = symbolRenderImage(empty, 1, 2, kIconSource);
    ovDelete(empty);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(alphaDifference(image, appGetButtonFrame(4, 1), 0), 0);
    ovRelease(image);

    OvString* name = ovNewStringWithFormat("%s", "symbols");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    for (int32_t slot : {0, 49}) {
        OvImageSet* plain = workGetSymbolImage(work, slot);
        OvImageSet* selected = workGetSymbolImageSelected(work, slot);
        ASSERT_NE(plain, nullptr) << slot;
        ASSERT_NE(selected, nullptr) << slot;
        EXPECT_NE(hover(plain), nullptr);
        EXPECT_NEAR(pixel(base(plain), 10, 10).alpha, 0.2, 0.02) << "frame 0 at 0.2 below it";
        EXPECT_GT(coverage(base(selected)), coverage(base(plain))) << "the ring on top";
    }
    workDestroy(work);
}

bool samePixels(const OvFloatImage* a, const OvFloatImage* b) {
    if (!a || !b) return a == b;
    if (a->width != b->width || a->height != b->height) return false;
    size_t count = static_cast<size_t>(a->width) * a->height;
    return std::memcmp(a->pixels, b->pixels, count * sizeof(OvColor)) == 0;
}

/*
 * A run longer than the painters that may hold an image at once, with empty symbols among
 * the drawn ones and at its end: every image is handed over once, in order, with the pixels
 * of the same symbol rendered alone.
 */
TEST_P(Pictures, ARunOfImagesGivesEachImageAsRenderedAlone) {
    std::vector<Symbol*> symbols;
    for (int32_t n = 0; n < 49; n++) {
        symbols.push_back(toolIconPrimitives(n));
        if (n % 10 == 3) symbols.push_back(symbolCreate());
    }
    symbols.push_back(symbolCreate());
    std::vector<SymbolImageRequest> requests;
    for (size_t i = 0; i < symbols.size(); i++)
        requests.push_back({symbols[i], static_cast<uint32_t>(i % 3), 2, kIconSource});
    std::vector<int32_t> order;
    std::vector<OvFloatImage*> images(requests.size(), nullptr);
    symbolRenderImagesEach(requests.data(), static_cast<int32_t>(requests.size()),
                           [&](int32_t index, OvFloatImage* image) {
                               order.push_back(index);
                               images[static_cast<size_t>(index)] = image;
                           });
    ASSERT_EQ(order.size(), requests.size());
    for (size_t i = 0; i < requests.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[i], static_cast<int32_t>(i));
        OvFloatImage* alone =
            symbolRenderImage(requests[i].symbol, requests[i].sizeIndex, 2, kIconSource);
        ASSERT_NE(images[i], nullptr);
        EXPECT_EQ(width(images[i]), 2 * interfaceIconSize(requests[i].sizeIndex));
        EXPECT_TRUE(samePixels(images[i], alone));
        if (alone) ovRelease(alone);
        ovRelease(images[i]);
    }
    for (Symbol* symbol : symbols)
        ovDelete(symbol);
}

// The work's buttons rendered as one run are those of each slot rendered by itself, at
// a tools' size of their own (two pictures a slot) and at the medium one (one shared).
TEST_P(Pictures, AWorksButtonsAreThoseOfEachSlotAlone) {
    for (uint32_t size : {2u, 1u}) {
        SCOPED_TRACE(size);
        prefsSetToolsSize(size);
        OvString* name = ovNewStringWithFormat("%s", "buttons");
        VexoWork* work = workCreate(name);
        ovDelete(name);
        std::vector<OvImageSet*> run;
        for (int32_t slot = 0; slot < 50; slot++)
            for (OvImageSet* set : work->symbolImages[slot]) {
                ASSERT_NE(set, nullptr) << slot;
                run.push_back(static_cast<OvImageSet*>(ovRetain(set)));
            }
        for (int32_t slot = 0; slot < 50; slot++) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(width(base(work->symbolImages[slot][WORK_SYMBOL_IMAGE_BUTTON])),
                      2 * interfaceIconSize(size));
            EXPECT_EQ(width(base(work->symbolImages[slot][WORK_SYMBOL_IMAGE_MEDIUM])),
                      2 * interfaceIconSize(1));
            workRenderSymbolImages(work, slot);
            for (int32_t which = 0; which < WORK_SYMBOL_IMAGE_COUNT; which++)
                EXPECT_TRUE(samePixels(base(run[static_cast<size_t>(4 * slot + which)]),
                                       base(work->symbolImages[slot][which])))
                    << "image " << which;
        }
        for (OvImageSet* set : run)
            ovRelease(set);
        workDestroy(work);
    }
}

// Each variant of the set equals the same kind of variant of the other, pixel for pixel.
void expectSameSet(OvImageSet* made, OvImageSet* composed) {
    ASSERT_NE(made, nullptr);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(made->baseWidth, composed->baseWidth);
    EXPECT_EQ(made->tintMode, composed->tintMode);
    EXPECT_TRUE(samePixels(base(made), base(composed)));
    EXPECT_TRUE(samePixels(hover(made), hover(composed)));
}

/*
 * The tools' sets wait until they are shown or made in the idle time: either way they are
 * the pictures composed at once; after a rebuild the queue lets the old ones go.
 */
TEST_P(Pictures, DeferredSetsAreThoseComposedAtOnce) {
    const double scale = 2;
    for (int32_t n = 0; n < 49; n++) {
        OvImageSet* set = appGetToolIcon(n, false);
        if (set) {
            EXPECT_TRUE(ovIsImageSetDeferred(set)) << n << " waits until it is used";
        }
    }
    // Half of them made one by one as a panel would show them, the rest as idle runs.
    for (int32_t n = 0; n < 49; n += 2)
        if (OvImageSet* set = appGetToolIcon(n, false)) ovCompleteImageSet(set);
    while (deferredPicturesMakeSome(7)) {
    }
    for (int32_t n = 0; n < 49; n++) {
        SCOPED_TRACE(n);
        OvImageSet* normal = appGetToolIcon(n, false);
        OvImageSet* high = appGetToolIcon(n, true);
        if (!normal) continue;
        EXPECT_FALSE(ovIsImageSetDeferred(normal));
        OvFloatImage* picture = toolIconRender(n, scale);
        OvImageSet* composed =
            n == 9 || n == 18 ? iconComposePlain(picture, 1) : iconComposeTinted(picture, 1);
        expectSameSet(normal, composed);
        ovRelease(composed);
        if (high) {
            OvImageSet* highlighted = iconComposeHighlighted(picture, 1);
            expectSameSet(high, highlighted);
            ovRelease(highlighted);
        }
        ovRelease(picture);
    }
    for (int32_t id : {0, 7, 49}) {
        OvImageSet* swatch = iconComposeSwatchSelected(id, 1);
        expectSameSet(appGetSwatch(id, true), swatch);
        ovRelease(swatch);
    }

    // A rebuild lets go of the old sets: the queue drops them unmade.
    appRebuildIcons(app);
    OvImageSet* kept = static_cast<OvImageSet*>(ovRetain(appGetToolIcon(3, false)));
    appRebuildIcons(app);
    EXPECT_GT(deferredPicturesQueued(), 0);
    while (deferredPicturesMakeSome(1000)) {
    }
    EXPECT_FALSE(ovIsImageSetDeferred(kept)) << "a set someone holds is made";
    EXPECT_EQ(deferredPicturesQueued(), 0);
    ovRelease(kept);
}

INSTANTIATE_TEST_SUITE_P(Engines, Pictures,
                         ::testing::Values(PAINTER_KIND_OPENGL, PAINTER_KIND_VULKAN), engineName);

/*
 * The two engines smooth edges differently, but after the oversampled render and the
 * halving their pictures agree: of every shape list, only edge pixels may differ, and
 * those only a little.
 */
TEST(PicturesAcrossEngines, OpenGLAndVulkanDrawTheSamePictures) {
    Painter* gl = vexotest::newOffscreenPainter(PAINTER_KIND_OPENGL);
    Painter* vk = vexotest::newOffscreenPainter(PAINTER_KIND_VULKAN);
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(vk, nullptr);
    struct Case {
        std::string name;
        Symbol* shapes;
        uint32_t size;
        OvRect source;
    };
    std::vector<Case> cases;
    for (int32_t f = 0; f < 4; f++)
        cases.push_back({"frame " + std::to_string(f), buttonFramePrimitives(f, 2), 2,
                         OvRect{{-23.5, -23.5}, {48, 48}}});
    for (int32_t n = 0; n < 49; n++)
        if (n != 28)
            cases.push_back({"tool " + std::to_string(n), toolIconPrimitives(n), 1, kIconSource});
    for (int32_t n = 0; n < 14; n++)
        cases.push_back({"grid " + std::to_string(n), gridTypeIconPrimitives(n), 1, kIconSource});
    for (int32_t n = 0; n < 5; n++)
        cases.push_back({"export " + std::to_string(n), exportIconPrimitives(n), 1, kIconSource});
    for (int32_t k = 1; k < 5; k++)
        cases.push_back({"cursor " + std::to_string(k), cursorPrimitives(k), 1,
                         OvRect{{-18.5, -18.5}, {36, 36}}});
    for (Case& c : cases) {
        OvFloatImage* a = symbolRenderImageWith(gl, c.shapes, 4, c.size, 2, c.source);
        OvFloatImage* b = symbolRenderImageWith(vk, c.shapes, 1, c.size, 2, c.source);
        OvFloatImage* b4 = symbolRenderImageWith(vk, c.shapes, 4, c.size, 2, c.source);
        ASSERT_NE(a, nullptr) << c.name;
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_LT(alphaDifference(a, b4, 0.2f), 0.02) << c.name << ": both engines at 4";
        EXPECT_LT(alphaDifference(a, b, 0.35f), 0.05) << c.name << ": each engine at its own";
        EXPECT_NEAR(coverage(a), coverage(b4), 0.05 * coverage(a) + 2) << c.name;
        ovRelease(a);
        ovRelease(b);
        ovRelease(b4);
        ovDelete(c.shapes);
    }
    painterDestroy(gl);
    painterDestroy(vk);
}

} // namespace
