#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

// Two screens side by side: 1920 x 1080, and 1280 x 1024 at twice the pixels, whose top is
// 56 pixels lower, so that both bottoms are level (y up from the primary's bottom).
const char* screensJson = R"({"screens": [
  {"name": "Left", "x": 0, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "Right", "x": 1920, "y": 56, "width": 1280, "height": 1024,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";

struct TwoScreens : vexotest::ToolkitEnvironment {
    void SetUp() override {
        std::string path = vexotest::scratchDir() + "/screens.json";
        ASSERT_TRUE(vexotest::writeFile(path, screensJson));
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).c_str(), 1);
        ToolkitEnvironment::SetUp();
    }
};
auto* const environment = ::testing::AddGlobalTestEnvironment(new TwoScreens);

class ScreensTest : public ::testing::Test {
protected:
    void TearDown() override {
        ovSetScreenSource(nullptr);
        ovResetScreens();
        vexotest::flushReleasedViews();
    }
};

TEST_F(ScreensTest, ThePlatformsScreensAreCollectedWithYUp) {
    ASSERT_EQ(ovGetScreenCount(), 2u);
    OvScreen* left = ovGetScreenAt(0);
    OvScreen* right = ovGetScreenAt(1);
    EXPECT_EQ(ovGetScreenAt(2), nullptr);
    EXPECT_EQ(ovGetMainScreen(), left);
    EXPECT_TRUE(ovIsMainScreen(left));
    EXPECT_FALSE(ovIsMainScreen(right));
    EXPECT_STREQ(ovGetStringUTF8Pointer(right->name), "Right");
    OvRect f = ovGetScreenRect(right);
    EXPECT_EQ(f.pos.x, 1920);
    EXPECT_EQ(f.pos.y, 0);
    EXPECT_EQ(f.size.width, 1280);
    EXPECT_EQ(f.size.height, 1024);
    EXPECT_EQ(right->backingScaleFactor, 2.0);
    OvRect all = ovGetApplicationScreensRect();
    EXPECT_EQ(all.size.width, 3200);
    EXPECT_EQ(all.size.height, 1080);
    EXPECT_DOUBLE_EQ(right->relativeCenter.x, 0.8);
    EXPECT_NEAR(right->relativeCenter.y, 512.0 / 1080, 1e-12);
    EXPECT_EQ(ovFindScreenByNativePtr(QGuiApplication::screens()[1]), right);
    EXPECT_EQ(ovGetScreenUsableRect(left).size.width, 1920);
    EXPECT_EQ(right->head.parent, &ovGetApplication()->head);
}

TEST_F(ScreensTest, LookupsFindTheHoldingOrTheNearestScreen) {
    OvScreen* left = ovGetScreenAt(0);
    OvScreen* right = ovGetScreenAt(1);
    struct Case {
        double x, y;
        OvScreen* found;
    };
    const Case cases[] = {
        {100, 100, left},    {2000, 100, right},
        {1920, 500, left},   // on the shared border the earlier screen wins
        {2500, 1050, right}, // above the right one, whose centre is nearer than the left's
        {5000, 500, right},  // beyond every screen: the nearest centre
        {-300, 2000, left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ovFindScreenAtPos(c.x, c.y), c.found) << c.x << ", " << c.y;
    EXPECT_EQ(ovFindNearestScreen(0.9, 0.5), right);
    EXPECT_EQ(ovFindNearestScreen(0.1, 0.5), left);
}

// Screens that the platform does not have: a test describes them.
OvScreenDescription fakes[2];
uint64_t fakeCount = 0;
uint64_t fakeSource(OvScreenDescription* out, uint64_t capacity) {
    for (uint64_t i = 0; i < fakeCount && i < capacity; i++)
        out[i] = fakes[i];
    return fakeCount;
}

int reshapes = 0;

// Rebuilding the list re-homes every window; a rebuild that finds no screen leaves the
// window under the application (no deleted screen stays its parent), and the next one gives
// it a screen again.
TEST_F(ScreensTest, ResetsReHomeWindowsEvenThroughASpellWithoutScreens) {
    OvApplication* application = ovGetApplication();
    ovAddUIReaction(
        &application->head, OV_UI_RESHAPE, [](OvReaction) { reshapes++; }, nullptr);
    OvWindow* window = ovNewWindow("homed", OV_WINDOW_CREATE_RESIZEABLE, {{2200, 300}, {300, 200}});
    EXPECT_EQ(window->head.parent, &ovGetScreenAt(1)->head);

    reshapes = 0;
    fakeCount = 0;
    ovSetScreenSource(fakeSource);
    ovResetScreens();
    EXPECT_EQ(ovGetScreenCount(), 0u);
    EXPECT_EQ(window->head.parent, &application->head);
    EXPECT_EQ(ovGetUIElementResolutionFactor(&window->head), 1.0);
    ovResetScreens(); // the window is under no screen: nothing to take it from
    EXPECT_EQ(window->head.parent, &application->head);

    fakes[0] = {nullptr, true, "only", {{0, 0}, {4000, 2000}}, 1.5};
    fakeCount = 1;
    ovResetScreens();
    ASSERT_EQ(ovGetScreenCount(), 1u);
    OvScreen* only = ovGetScreenAt(0);
    EXPECT_EQ(window->head.parent, &only->head);
    EXPECT_EQ(ovGetListCount(&only->windows), 1u);
    EXPECT_EQ(ovGetScreenUsableRect(only).size.width, 0) << "a described screen has no platform";
    EXPECT_EQ(reshapes, 3);

    // A new window made while there are no screens hangs under the application as well.
    fakeCount = 0;
    ovResetScreens();
    OvWindow* orphan = ovNewWindow("orphan", 0, {{10, 10}, {100, 100}});
    EXPECT_EQ(orphan->head.parent, &application->head);
    ovSetScreenSource(nullptr);
    ovResetScreens();
    EXPECT_EQ(orphan->head.parent, &ovGetScreenAt(0)->head);
    ovDelete(orphan);
    ovDelete(window);
}

int rerenders = 0;
const OvUIElementOps countingOps = {
    .refreshResolution = [](Ov_UIElement*) { rerenders++; },
};

struct Drawing {
    Ov_UIElement head;
};
OvTypeInfo drawingType = OV_TYPE_INFO(
    Drawing, [](void* d) { ovClearUIElement(&static_cast<Drawing*>(d)->head); }, 0);

class DrawingView : public QWidget, public OvQtElementView {
public:
    DrawingView() : OvQtElementView(this) {}
};

// Moving a window between screens of one scale re-renders nothing; onto the screen of
// twice the pixels, what depends on the scale is made again, once.
TEST_F(ScreensTest, AMoveToTheScaleTwoScreenReRendersOnce) {
    ovSetUIElementTypeOps(OV_UI_VULKAN_SPACE, &countingOps);
    OvWindow* window = ovNewWindow("mover", OV_WINDOW_CREATE_RESIZEABLE, {{100, 300}, {300, 200}});
    Ov_UIElement* drawing = vexotest::newTestElement(OV_UI_VULKAN_SPACE, {{0, 0}, {10, 10}});
    ovAddSpaceChild(window->contentSpace, drawing, 0, 0);
    ovShowWindow(window);
    vexotest::settle();
    rerenders = 0;
    ovSetWindowContentRect(window, {{500, 300}, {300, 200}});
    vexotest::settle();
    EXPECT_EQ(rerenders, 0);
    EXPECT_EQ(window->head.parent, &ovGetScreenAt(0)->head);
    ovSetWindowContentRect(window, {{2300, 300}, {300, 200}});
    vexotest::settle();
    EXPECT_EQ(window->head.parent, &ovGetScreenAt(1)->head);
    EXPECT_EQ(rerenders, 1);
    EXPECT_EQ(ovGetUIElementResolutionFactor(drawing), 2.0);
    ovDelete(window);
    ovSetUIElementTypeOps(OV_UI_VULKAN_SPACE, nullptr);
}

// Frames have y up: a child keeps its distance from the bottom when its parent grows, edges
// round to whole pixels, and a negative size shows empty but is kept.
TEST_F(ScreensTest, ChildrenKeepTheirDistanceFromTheBottom) {
    OvWindow* window =
        ovNewWindow("geometry", OV_WINDOW_CREATE_RESIZEABLE, {{100, 100}, {300, 200}});
    OvSpace* child = ovNewSpace(40, 10);
    ovAddSpaceChild(window->contentSpace, &child->head, 10, 20);
    QWidget* view = ovQtSpaceWidgetOf(child);
    EXPECT_EQ(view->geometry(), QRect(10, 200 - 20 - 10, 40, 10));
    ovSetWindowContentRect(window, {{100, 100}, {300, 260}});
    vexotest::settle();
    EXPECT_EQ(ovQtSpaceWidgetOf(window->contentSpace)->height(), 260);
    EXPECT_EQ(view->geometry(), QRect(10, 260 - 20 - 10, 40, 10));
    OvRect kept = ovGetUIElementRect(&child->head);
    EXPECT_EQ(kept.pos.y, 20);

    ovSetUIElementNativeRect(&child->head, {{10.4, 20.6}, {10.4, 9.8}});
    EXPECT_EQ(view->geometry(), QRect(10, 260 - 30, 11, 9)) << "top edge 30, bottom edge 21";
    ovSetUIElementNativeRect(&child->head, {{10, 20}, {-5, 10}});
    EXPECT_EQ(view->width(), 0);
    EXPECT_EQ(ovGetUIElementNativeRect(&child->head).size.width, -5);
    ovDelete(window);
}

} // namespace

// Fitting moves a rectangle only as far as it must and shrinks only a side that is longer than
// the area's; an area without extent (no screen) changes nothing.
TEST(FitRectIntoArea, MovesAndShrinksOnlyAsFarAsNeeded) {
    const OvRect area = {{100, 50}, {800, 600}};
    struct Case {
        const char* what;
        OvRect rect, area, expected;
    } cases[] = {
        {"inside stays", {{200, 100}, {300, 200}}, area, {{200, 100}, {300, 200}}},
        {"touching every edge stays", area, area, area},
        {"below and left", {{0, 0}, {300, 200}}, area, {{100, 50}, {300, 200}}},
        {"past the top right", {{700, 500}, {300, 200}}, area, {{600, 450}, {300, 200}}},
        {"wider and higher", {{300, -840}, {2000, 1400}}, area, {{100, 50}, {800, 600}}},
        {"higher only, moved back in x", {{850, 100}, {100, 900}}, area, {{800, 50}, {100, 600}}},
        {"no area", {{-500, -500}, {10, 10}}, {{0, 0}, {0, 0}}, {{-500, -500}, {10, 10}}},
    };
    for (const Case& c : cases) {
        OvRect r = ovFitRectIntoArea(c.rect, c.area);
        EXPECT_EQ(r.pos.x, c.expected.pos.x) << c.what;
        EXPECT_EQ(r.pos.y, c.expected.pos.y) << c.what;
        EXPECT_EQ(r.size.width, c.expected.size.width) << c.what;
        EXPECT_EQ(r.size.height, c.expected.size.height) << c.what;
    }
}

// A window asked for partly beyond its screen opens with its frame on the usable area, and so
// does one given a rectangle larger than the screen; a window asked for inside stays as asked.
TEST_F(ScreensTest, WindowsAreKeptInsideTheUsableArea) {
    OvScreen* right = ovGetScreenAt(1);
    OvRect usable = ovGetScreenUsableRect(right);
    ASSERT_GT(usable.size.width, 0);
    auto inside = [&](OvRect r) {
        return r.pos.x >= usable.pos.x && r.pos.y >= usable.pos.y &&
               r.pos.x + r.size.width <= usable.pos.x + usable.size.width &&
               r.pos.y + r.size.height <= usable.pos.y + usable.size.height;
    };
    OvRect asked = {{usable.pos.x + 100, usable.pos.y + 100}, {400, 300}};
    OvWindow* kept = ovNewWindow("kept", OV_WINDOW_CREATE_RESIZEABLE, asked);
    OvRect content = ovGetWindowContentRect(kept);
    EXPECT_EQ(content.pos.x, asked.pos.x);
    EXPECT_EQ(content.pos.y, asked.pos.y);
    EXPECT_EQ(content.size.width, asked.size.width);

    OvWindow* high =
        ovNewWindow("high", OV_WINDOW_CREATE_RESIZEABLE,
                    {{usable.pos.x + 200, usable.pos.y + usable.size.height - 100}, {400, 300}});
    EXPECT_TRUE(inside(ovGetWindowFrame(high)));
    EXPECT_TRUE(inside(ovGetWindowContentRect(high)));
    ovSetWindowContentRect(kept, {{usable.pos.x - 300, usable.pos.y - 900}, {4000, 2800}});
    EXPECT_TRUE(inside(ovGetWindowContentRect(kept)));
    EXPECT_GT(ovGetWindowContentRect(kept).size.width, usable.size.width / 2);
    ovDelete(high);
    ovDelete(kept);
}
