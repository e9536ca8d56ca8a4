/*
 * Takes one window through creation, a resize, hiding and showing, with a painter attached to the
 * space's layer before the window appears. The redraw reaction draws and counts frames while the
 * test body runs event passes until the painter reports the expected width. Both sides share the
 * painter and the frame count, so the painter must exist before the first redraw and outlive the
 * last one.
 */
#include "toolkit/drawing_space.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"
#include "tests/support/gpu_screen.h"
#include "tests/support/spaces_environment.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

// A Vulkan space on a screen of scale factor 2 (QT_SCALE_FACTOR): set to 300 x 200 points,
// its painter draws a swapchain of 600 x 400 pixels; hidden, the space shows nothing of it.

namespace {

// Qt reads the factor when the application starts, which the environment does.
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;
auto* const environment = static_cast<vexotest::SpacesEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new vexotest::SpacesEnvironment));

Painter* painter;
int frames;

void redraw(OvReaction r) {
    auto* space = static_cast<Ov_UIElement*>(r.uiElement);
    OvRect rect = ovGetUIElementRect(space);
    // Size and factor go in separately: the rectangle stays in points, and 300 x 200 with factor 2
    // makes 600 x 400 pixels.
    vexotest::drawScreenFrame(painter, rect.size.width, rect.size.height,
                              ovGetUIElementResolutionFactor(space), [](Painter* p) {
                                  // Without a stroke the quad is a plain fill, from 10 to 110
                                  // across and 10 to 60 up.
                                  painterSetStrokeColor(p, PAINTER_COLOR_NONE);
                                  painterSetFillColor(p, 25);
                                  painterDrawQuad(p, 10, 110, 10, 60);
                              });
    frames++;
}

TEST(VulkanSpaceScale, TheSwapchainIsTheSpaceTimesTheScreensFactor) {
    ASSERT_TRUE(scaled);
    ASSERT_TRUE(environment->up) << environment->problem;
    ASSERT_EQ(environment->problem, "");
    OvWindow* window = ovNewWindow("scaled", 0x01, {{100, 100}, {400, 300}});
    OvVulkanSpace* space = ovNewVulkanSpace(100, 100);
    ovAddSpaceChild(window->contentSpace, &space->head, 0, 0);
    painter = painterCreate(PAINTER_KIND_VULKAN, ovGetVulkanSpaceLayer(space), false);
    ASSERT_NE(painter, nullptr);
    ovAddUIReaction(&space->head, OV_UI_REDRAW, redraw, nullptr);
    ovShowWindow(window);
    ovSetVulkanSpaceSize(space, 300, 200);
    // The space began 100 points wide, which is 200 pixels, so a width of 600 cannot be left over
    // from the old size.
    EXPECT_TRUE(vexotest::runPassesUntil([] {
        uint32_t w = 0, h = 0;
        vulkanScreenSize(painter, &w, &h);
        return frames > 0 && w == 600;
    })) << "no frame of the new size";
    EXPECT_EQ(ovGetUIElementResolutionFactor(&space->head), 2);
    uint32_t width = 0, height = 0;
    vulkanScreenSize(painter, &width, &height);
    EXPECT_EQ(width, 600u);
    EXPECT_EQ(height, 400u);
    OvRect frame = ovGetUIElementNativeRect(&space->head);
    EXPECT_EQ(frame.size.width, 300);
    EXPECT_EQ(frame.size.height, 200);

    auto* container = static_cast<QWindow*>(ovGetVulkanSpaceLayer(space));
    ovSetVulkanSpaceVisible(space, false);
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return !container->isVisible(); }))
        << "a hidden space still shows its window";
    ovSetVulkanSpaceVisible(space, true);
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return container->isVisible(); }));

    // The painter draws on the layer of the space, so it goes before the window that holds the
    // space.
    painterDestroy(painter);
    ovDelete(window);
    vexotest::flushReleasedViews();
}

} // namespace
