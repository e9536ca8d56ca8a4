// Read-back of both screen devices off screen: the start-up self-test's bytes, colours in
// RGBA order, empty frames, OpenGL's alpha gamma and its colour timing, drawing rectangles
// that do not start at the origin, and frames with nothing to draw into.
#include <gtest/gtest.h>

#include "drawing/painter.h"
#include "tests/support/gpu_painting.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);

constexpr int32_t kRed = 20;      // EE3333, opaque
constexpr int32_t kGreen = 24;    // 44AA77, opaque
constexpr int32_t kHalfGrey = 53; // 80808080
const OvColor kClear{0, 0, 0, 0};

class ReadBack : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        painter = vexotest::newOffscreenPainter(GetParam());
        ASSERT_NE(painter, nullptr);
    }
    void TearDown() override { painterDestroy(painter); }
    Painter* painter = nullptr;
};

std::string kindName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == PAINTER_KIND_OPENGL ? "OpenGL" : "Vulkan";
}

// A filled quad of one colour over the left column of a 2 x 2 target.
vexotest::Readback leftColumn(Painter* painter, int32_t fill) {
    return vexotest::drawFrame(painter, OvRect{{0, 0}, {2, 2}}, kClear, [&](Painter* p) {
        painterSetStrokeColor(p, PAINTER_COLOR_NONE);
        painterSetFillColor(p, fill);
        painterDrawQuad(p, 0, 1, 0, 2);
    });
}

TEST(VulkanReadBack, SelfTestGivesItsSixteenBytes) {
    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_VULKAN);
    ASSERT_NE(painter, nullptr);
    vexotest::Readback back = leftColumn(painter, kHalfGrey);
    painterDestroy(painter);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.width, 2u);
    ASSERT_EQ(back.height, 2u);
    const std::vector<uint8_t> expected = {0x40, 0x40, 0x40, 0x80, 0, 0, 0, 0,
                                           0x40, 0x40, 0x40, 0x80, 0, 0, 0, 0};
    EXPECT_EQ(back.rgba, expected);
}

TEST_P(ReadBack, RedReadsRedInRgbaOrderAndOnlyWhereDrawn) {
    vexotest::Readback back = leftColumn(painter, kRed);
    ASSERT_TRUE(back.ok);
    for (uint64_t y = 0; y < 2; y++) {
        EXPECT_EQ(back.at(0, y), QColor(0xEE, 0x33, 0x33, 0xFF)) << "row " << y;
        EXPECT_EQ(back.at(1, y).alpha(), 0) << "row " << y;
    }
}

TEST_P(ReadBack, EmptyFrameReadsTheClearColour) {
    // A frame with shapes first, so that a frame that left the target alone would show them.
    leftColumn(painter, kRed);
    const OvColor clear{0, 1, 0, 1};
    vexotest::Readback back =
        vexotest::drawFrame(painter, OvRect{{0, 0}, {3, 2}}, clear, [](Painter*) {});
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.width, 3u);
    for (uint64_t y = 0; y < 2; y++)
        for (uint64_t x = 0; x < 3; x++)
            EXPECT_EQ(back.at(x, y), QColor(0, 255, 0, 255));
    back = leftColumn(painter, PAINTER_COLOR_NONE); // the fill is off: nothing is recorded
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.at(0, 0).alpha(), 0);
}

/*
 * The drawing rectangle's origin counts in pixels like its size; reading stays inside the
 * target whatever the origin.
 */
TEST_P(ReadBack, OriginIsScaledAndReadingStaysInsideTheTarget) {
    painterSetPixelScale(painter, 2);
    vexotest::Readback back =
        vexotest::drawFrame(painter, OvRect{{1, 1}, {4, 3}}, OvColor{0, 0, 1, 1},
                            OvRect{{0, 0}, {4, 3}}, [](Painter* p) {
                                painterSetStrokeColor(p, PAINTER_COLOR_NONE);
                                painterSetFillColor(p, kRed);
                                painterDrawQuad(p, 0, 4, 0, 3);
                            });
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, 6u);  // 8 pixels wide from pixel 2 on
    EXPECT_EQ(back.height, 4u); // 6 pixels high from pixel 2 on
    EXPECT_EQ(back.at(0, 0), QColor(0xEE, 0x33, 0x33, 0xFF));
    EXPECT_EQ(back.at(back.width - 1, back.height - 1), QColor(0xEE, 0x33, 0x33, 0xFF));
}

TEST_P(ReadBack, FrameWithoutPixelsReadsNothing) {
    vexotest::Readback back =
        vexotest::drawFrame(painter, OvRect{{0, 0}, {0, 5}}, kClear, [](Painter* p) {
            painterSetFillColor(p, kRed);
            painterDrawQuad(p, 0, 1, 0, 1);
            painterDrawLine(p, 0, 0, 1, 1);
        });
    EXPECT_FALSE(back.ok);
    // The painter draws again once it has a size.
    back = leftColumn(painter, kRed);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.at(0, 1), QColor(0xEE, 0x33, 0x33, 0xFF));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadBack,
                         ::testing::Values(PAINTER_KIND_OPENGL, PAINTER_KIND_VULKAN), kindName);

// The screen puts a gamma of 2.2 on OpenGL's blended alpha: 128 / 255 reads as 186.
TEST(OpenGLReadBack, AlphaGetsTheGammaOfTheScreen) {
    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_OPENGL);
    ASSERT_NE(painter, nullptr);
    const OvColor clear{1, 0, 0, 128.0f / 255};
    vexotest::Readback back =
        vexotest::drawFrame(painter, OvRect{{0, 0}, {2, 2}}, clear, [](Painter*) {});
    painterDestroy(painter);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.at(1, 1), QColor(255, 0, 0, 186));
}

/*
 * Colours set before beginDrawing reach OpenGL only there, stroke first and fill last, so a
 * line (which sends no colour of its own) drawn first takes the fill colour.
 */
TEST(OpenGLReadBack, ColoursSetBeforeDrawingArriveAtItsStart) {
    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_OPENGL);
    ASSERT_NE(painter, nullptr);
    painterSetStrokeColor(painter, kRed);
    painterSetFillColor(painter, kGreen);
    painterSetLineWidth(painter, 4);
    vexotest::Readback back =
        vexotest::drawFrame(painter, OvRect{{0, 0}, {8, 8}}, OvColor{1, 1, 1, 1},
                            [](Painter* p) { painterDrawLineClipped(p, 1, 4, 7, 4); });
    painterDestroy(painter);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.at(4, 4), QColor(0x44, 0xAA, 0x77, 0xFF));
}

} // namespace
