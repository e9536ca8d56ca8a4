// A Vulkan window of 300 x 200 points on a screen of scale factor 2 (QT_SCALE_FACTOR) gets
// a swapchain of 600 x 400 pixels and shows the picture at that resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/gpu_screen.h"
#include "tests/support/image_compare.h"

namespace {

// Qt reads the factor when the application starts, which the environment does.
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ScreenEnvironment);

void scene(Painter* p) {
    painterSetStrokeColor(p, PAINTER_COLOR_NONE);
    painterSetFillColor(p, 25);
    painterDrawEllipse(p, 150, 100, 60, 0, 0);
    painterSetFillColor(p, 20);
    painterDrawQuad(p, 10, 110, 10, 60);
}

TEST(VulkanScreenScale, SwapchainHasTheFrameTimesThePixelRatio) {
    ASSERT_TRUE(scaled);
    QVulkanInstance* instance = vexotest::adoptedVulkanInstance();
    ASSERT_NE(instance, nullptr);
    auto* view = new vexotest::VulkanView(instance);
    ASSERT_NE(view->painter, nullptr);
    view->draw = scene;
    std::unique_ptr<QWidget> container(QWidget::createWindowContainer(view));
    container->resize(300, 200);
    container->show();
    vexotest::settleUntil([&] { return view->frames >= 1; });
    ASSERT_GE(view->frames, 1) << "the window was never exposed";
    EXPECT_EQ(view->devicePixelRatio(), 2);
    uint32_t width, height;
    vulkanScreenSize(view->painter, &width, &height);
    EXPECT_EQ(width, 600u);
    EXPECT_EQ(height, 400u);

    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_VULKAN);
    ASSERT_NE(painter, nullptr);
    painterSetPixelScale(painter, 2);
    vexotest::Readback expected =
        vexotest::drawFrame(painter, OvRect{{0, 0}, {300, 200}}, OvColor{1, 1, 1, 1}, scene);
    painterDestroy(painter);
    ASSERT_TRUE(expected.ok);
    QImage shown = vexotest::grabShown(container->winId(), QSize(600, 400));
    ASSERT_EQ(shown.size(), QSize(600, 400));
    vexotest::compareImages(shown, expected.image(), "vulkan_scale2");
}

} // namespace
