// Both screen engines on screen, in plain Qt windows standing in for the drawing spaces:
// a painter made before its window is shown draws the same picture as off screen, judged
// by grabbing the window from the X server; OpenGL reads its view back, Vulkan leaves the
// record empty; a thousand empty Vulkan frames neither hang nor change the window; a
// resized window gets a swapchain of its new size.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <memory>

#include "tests/support/gpu_screen.h"
#include "tests/support/image_compare.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ScreenEnvironment);

constexpr int kWidth = 240, kHeight = 160;

// Discs, a ring, an arc, thick lines and a reversed quad over a grey band.
void scene(Painter* p) {
    painterSetStrokeColor(p, PAINTER_COLOR_NONE);
    painterSetFillColor(p, 5);
    painterDrawQuad(p, 0, kWidth, 60, 100);
    painterSetFillColor(p, 25);
    painterDrawEllipse(p, 40, 50, 30, 0, 0);
    painterSetFillColor(p, PAINTER_COLOR_NONE);
    painterSetStrokeColor(p, 36);
    painterSetLineWidth(p, 6);
    painterDrawEllipse(p, 120, 110, 28, 0, 0);
    painterSetStrokeColor(p, 20);
    painterDrawEllipse(p, 200, 40, 25, 0.2, 1.8);
    painterSetLineWidth(p, 3);
    painterDrawLineClipped(p, 10, 150, 230, 120);
    painterSetFillColor(p, 21);
    painterDrawQuad(p, 230, 160, 150, 125);
}

QImage offscreen(int32_t kind) {
    Painter* painter = vexotest::newOffscreenPainter(kind);
    if (!painter) return QImage();
    vexotest::Readback back = vexotest::drawFrame(
        painter, OvRect{{0, 0}, {double{kWidth}, double{kHeight}}}, OvColor{1, 1, 1, 1}, scene);
    painterDestroy(painter);
    return back.ok ? back.image() : QImage();
}

// Waits for the view to draw its frames.
template <typename View> void waitForFrames(View* view, int frames) {
    vexotest::settleUntil([&] { return view->frames >= frames; });
}

TEST(OpenGLScreen, DrawsTheOffScreenPictureAndReadsItsView) {
    auto view = std::make_unique<vexotest::GLView>(); // the painter exists before the view is shown
    ASSERT_NE(view->painter, nullptr);
    view->draw = scene;
    view->setFixedSize(kWidth, kHeight);
    view->show();
    waitForFrames(view.get(), 1);
    ASSERT_GE(view->frames, 1) << "the view never painted";
    QImage shown = vexotest::grabShown(view->winId(), QSize(kWidth, kHeight));
    QImage expected = offscreen(PAINTER_KIND_OPENGL);
    ASSERT_FALSE(expected.isNull());
    vexotest::compareImages(shown, expected, "opengl_screen");
    ASSERT_TRUE(view->readback.ok) << "readPixels gave nothing on screen";
    vexotest::compareImages(view->readback.image(), expected, "opengl_screen_readback");
}

class VulkanScreen : public ::testing::Test {
protected:
    void SetUp() override {
        QVulkanInstance* instance = vexotest::adoptedVulkanInstance();
        ASSERT_NE(instance, nullptr);
        view = new vexotest::VulkanView(instance);
        ASSERT_NE(view->painter, nullptr) << vulkanUnavailableReason();
        view->draw = scene;
        container.reset(QWidget::createWindowContainer(view));
        container->resize(kWidth, kHeight);
        container->show();
        waitForFrames(view, 1);
        ASSERT_GE(view->frames, 1) << "the window was never exposed";
    }
    std::unique_ptr<QWidget> container; // owns the window
    vexotest::VulkanView* view = nullptr;
};

TEST_F(VulkanScreen, DrawsTheOffScreenPictureAndLeavesReadBackEmpty) {
    uint32_t width, height;
    vulkanScreenSize(view->painter, &width, &height);
    EXPECT_EQ(width, uint32_t{kWidth});
    EXPECT_EQ(height, uint32_t{kHeight});
    QImage shown = vexotest::grabShown(container->winId(), QSize(kWidth, kHeight));
    QImage expected = offscreen(PAINTER_KIND_VULKAN);
    ASSERT_FALSE(expected.isNull());
    vexotest::compareImages(shown, expected, "vulkan_screen");
    EXPECT_FALSE(view->readback.ok) << "a presented image was read back";
}

/*
 * A frame without shapes takes no image: if it took one and never gave it back, the
 * swapchain would run dry within a few frames and the next frame would block for ever.
 */
TEST_F(VulkanScreen, ThousandEmptyFramesNeitherHangNorChangeTheWindow) {
    QImage before = vexotest::grabShown(container->winId(), QSize(kWidth, kHeight));
    view->draw = [](Painter*) {};
    for (int i = 0; i < 1000; i++) {
        view->frame();
        if (i % 100 == 0) QCoreApplication::processEvents();
    }
    QImage after = vexotest::grabShown(container->winId(), QSize(kWidth, kHeight));
    EXPECT_TRUE(before == after) << "empty frames changed the window";
    // The swapchain still has its images: a frame with shapes reaches the window.
    view->draw = [](Painter* p) {
        painterSetStrokeColor(p, PAINTER_COLOR_NONE);
        painterSetFillColor(p, 20);
        painterDrawQuad(p, 0, kWidth, 0, kHeight);
    };
    view->frame();
    const QColor wanted(0xEE, 0x33, 0x33);
    QImage red;
    vexotest::settleUntil([&] {
        red = vexotest::grabWindow(container->winId());
        return !red.isNull() && QColor(red.pixel(kWidth / 2, kHeight / 2)) == wanted;
    });
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(QColor(red.pixel(kWidth / 2, kHeight / 2)), wanted) << "the frame never arrived";
}

TEST_F(VulkanScreen, ResizedWindowGetsASwapchainOfItsSize) {
    const QSize larger(kWidth + 60, kHeight + 40);
    container->resize(larger);
    ASSERT_TRUE(vexotest::settleUntil([&] {
        return view->size() == larger && vexotest::grabWindow(container->winId()).size() == larger;
    })) << "the window never took its new size";
    view->frame();
    uint32_t width = 0, height = 0;
    vexotest::settleUntil([&] {
        vulkanScreenSize(view->painter, &width, &height);
        return width == uint32_t{kWidth + 60} && height == uint32_t{kHeight + 40};
    });
    EXPECT_EQ(width, uint32_t{kWidth + 60});
    EXPECT_EQ(height, uint32_t{kHeight + 40});
    QImage shown = vexotest::grabShown(container->winId(), larger);
    EXPECT_EQ(shown.size(), QSize(kWidth + 60, kHeight + 40));
    // The scene stays where it was, measured from the top left of the larger window.
    vexotest::compareImages(shown.copy(0, 40, kWidth, kHeight), offscreen(PAINTER_KIND_VULKAN),
                            "vulkan_resized");
}

} // namespace
