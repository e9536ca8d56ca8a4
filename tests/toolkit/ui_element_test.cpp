#include "toolkit/ui_element.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/toolkit_environment.h"
#include "toolkit/insets.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

// What the reactions of a test saw, in order: "holder:command:controller".
std::vector<std::string> seen;

std::string nameOf(void* p) {
    return p ? static_cast<const char*>(p) : "-";
}

void record(OvReaction r) {
    auto* element = static_cast<Ov_UIElement*>(r.uiElement);
    seen.push_back(std::to_string(element->type) + ":" + std::to_string(r.command) + ":" +
                   nameOf(r.controller));
}

Ov_UIElement* newControl(int32_t type, OvRect frame) {
    return vexotest::newTestElement(type, frame);
}

class UIElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        ovSetInsetsVersion(OV_INSETS_VERSION_SECOND);
    }
    void TearDown() override {
        ovSetInsetsVersion(OV_INSETS_VERSION_SECOND);
        vexotest::flushReleasedViews();
    }
};

// ---------------------------------------------------------------------------------------
// Dispatch.

// Reactions on a chain of three spaces: the outer takes mouse down, pressed and entered, the
// middle pressed (registered twice: the first stays); the inner has none.
TEST_F(UIElementTest, CommandsClimbToTheFirstReactionAndEnteredStaysAtHome) {
    OvSpace* outer = ovNewSpace(100, 100);
    OvSpace* middle = ovNewSpace(50, 50);
    OvSpace* inner = ovNewSpace(20, 20);
    ovAddSpaceChild(outer, &middle->head, 0, 0);
    ovAddSpaceChild(middle, &inner->head, 0, 0);
    char a4[] = "outer4", a11[] = "outer11", a7[] = "outer7", b11[] = "middle11",
         again[] = "middle11again";
    ovAddUIReaction(&outer->head, OV_UI_MOUSE_DOWN, record, a4);
    ovAddUIReaction(&outer->head, OV_UI_PRESSED, record, a11);
    ovAddUIReaction(&outer->head, OV_UI_MOUSE_ENTERED, record, a7);
    ovAddUIReaction(&middle->head, OV_UI_PRESSED, record, b11);
    ovAddUIReaction(&middle->head, OV_UI_PRESSED, record, again);

    struct Case {
        OvSpace* at;
        uint32_t command;
        bool taken;
        const char* ran; // "" when no reaction runs
    };
    const Case cases[] = {
        {inner, OV_UI_PRESSED, true, "13:11:middle11"},
        {inner, OV_UI_MOUSE_DOWN, true, "13:4:outer4"},
        {middle, OV_UI_MOUSE_DOWN, true, "13:4:outer4"},
        {inner, OV_UI_MOUSE_UP, false, ""},
        {inner, OV_UI_MOUSE_ENTERED, true, ""},
        {middle, OV_UI_MOUSE_EXITED, true, ""},
        {outer, OV_UI_MOUSE_ENTERED, true, "13:7:outer7"},
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(ovDispatchUICommand(&c.at->head, c.command), c.taken) << c.command;
        std::vector<std::string> expected;
        if (c.ran[0]) expected.push_back(c.ran);
        EXPECT_EQ(seen, expected) << "command " << c.command;
    }
    EXPECT_TRUE(ovHasUIReaction(&middle->head, OV_UI_PRESSED));
    EXPECT_FALSE(ovHasUIReaction(&inner->head, OV_UI_PRESSED));
    EXPECT_EQ(ovGetListCount(&middle->head.reactions), 1u);
    ovDelete(outer);
}

// A key-down reaction that does not use the key says so: the key goes on to the next
// element up with a reaction, and the dispatch answers false when none takes it, so that the
// platform handles it.
void declineKey(OvReaction r) {
    record(r);
    ovDeclineUICommand();
}

TEST_F(UIElementTest, ADecliningReactionLeavesTheCommandToOthers) {
    OvSpace* outer = ovNewSpace(100, 100);
    OvSpace* inner = ovNewSpace(20, 20);
    ovAddSpaceChild(outer, &inner->head, 0, 0);
    char declines[] = "declines", takes[] = "takes";
    ovAddUIReaction(&inner->head, OV_UI_KEY_DOWN, declineKey, declines);
    EXPECT_FALSE(ovDispatchUICommand(&inner->head, OV_UI_KEY_DOWN)) << "nobody took the key";
    EXPECT_EQ(seen, std::vector<std::string>{"13:2:declines"});

    seen.clear();
    ovAddUIReaction(&outer->head, OV_UI_KEY_DOWN, record, takes);
    EXPECT_TRUE(ovDispatchUICommand(&inner->head, OV_UI_KEY_DOWN));
    EXPECT_EQ(seen, (std::vector<std::string>{"13:2:declines", "13:2:takes"}));

    // A decline counts for its own dispatch only: the next one is taken again.
    seen.clear();
    EXPECT_TRUE(ovDispatchUICommand(&outer->head, OV_UI_KEY_DOWN));
    EXPECT_EQ(seen, std::vector<std::string>{"13:2:takes"});
    ovDelete(outer);
}

// One tracking area however many reactions ask for it; a window's lives on its content
// space and goes over to a new content space.
TEST_F(UIElementTest, TrackingAreasAreCountedAndFollowTheContentSpace) {
    OvSpace* space = ovNewSpace(10, 10);
    ovAddUIReaction(&space->head, OV_UI_MOUSE_MOVED, record, nullptr);
    ovAddUIReaction(&space->head, OV_UI_MOUSE_MOVED, record, nullptr);
    ovAddUIReaction(&space->head, OV_UI_MOUSE_ENTERED, record, nullptr);
    EXPECT_EQ(space->head.mouseTrackingCount, 1u + 1u);
    EXPECT_EQ(space->head.trackingAreaCount, 2u);
    ASSERT_NE(space->head.trackingArea, nullptr);
    EXPECT_TRUE(
        static_cast<QWidget*>(static_cast<QObject*>(space->head.native))->hasMouseTracking());
    ovDelete(space);

    OvWindow* window =
        ovNewWindow("tracking", OV_WINDOW_CREATE_RESIZEABLE, {{100, 100}, {200, 100}});
    ovAddUIReaction(&window->head, OV_UI_MOUSE_EXITED, record, nullptr);
    EXPECT_EQ(window->head.trackingArea, nullptr);
    EXPECT_NE(window->contentSpace->head.trackingArea, nullptr);
    OvSpace* replacement = ovNewSpace(200, 100);
    ovSetWindowContentSpace(window, replacement);
    EXPECT_EQ(window->contentSpace, replacement);
    EXPECT_EQ(replacement->head.trackingAreaCount, 1u);
    EXPECT_NE(replacement->head.trackingArea, nullptr);
    EXPECT_EQ(replacement->head.parent, &window->head);
    ovDelete(window);
}

// ---------------------------------------------------------------------------------------
// Geometry.

TEST_F(UIElementTest, AbsoluteRectangleAddsEveryOriginUpToTheWindow) {
    OvWindow* window = ovNewWindow("abs", OV_WINDOW_CREATE_RESIZEABLE, {{300, 200}, {400, 300}});
    OvSpace* panel = ovNewSpace(200, 150);
    ovAddSpaceChild(window->contentSpace, &panel->head, 30, 40);
    Ov_UIElement* control = newControl(OV_UI_IMAGE_SPACE, {{5, 7}, {20, 10}});
    ovAddSpaceChild(panel, control, 5, 7);
    OvRect r = ovGetUIElementRectAbsolute(control);
    OvRect content = ovGetWindowContentRect(window);
    EXPECT_EQ(content.pos.x, 300);
    EXPECT_EQ(content.pos.y, 200);
    EXPECT_EQ(r.pos.x, 5 + 30 + 0 + 300);
    EXPECT_EQ(r.pos.y, 7 + 40 + 0 + 200);
    EXPECT_EQ(r.size.width, 20);
    EXPECT_EQ(r.size.height, 10);
    ovDelete(window);
}

// The insets table by column, seen through setting a library rectangle and reading both.
TEST_F(UIElementTest, InsetsShiftTheNativeFrameByTypeAndColumn) {
    struct Case {
        double version;
        int32_t type;
        OvRect library;
        double nativeY;
    };
    const Case cases[] = {
        {OV_INSETS_VERSION_SECOND, OV_UI_LABEL, {{0, 10}, {80, 17}}, 15},
        {OV_INSETS_VERSION_THIRD, OV_UI_LABEL, {{0, 10}, {80, 17}}, 13},
        {OV_INSETS_VERSION_FIRST, OV_UI_CHECK_BOX, {{10, 20}, {120, 18}}, 25},
        {OV_INSETS_VERSION_SECOND, OV_UI_SELECT, {{0, 10}, {80, 25}}, 9},
        {OV_INSETS_VERSION_THIRD, OV_UI_SLIDER, {{0, 10}, {80, 26}}, 8},
        {OV_INSETS_VERSION_FIRST, OV_UI_TEXT_FIELD, {{0, 10}, {80, 21}}, 14},
        {OV_INSETS_VERSION_SECOND, OV_UI_BUTTON, {{0, 10}, {80, 24}}, 10},
        // The third column's text box keeps a 24-point body: the inset depends on the height
        // being set, and reading gives back what was set.
        {OV_INSETS_VERSION_THIRD, OV_UI_TEXT_BOX, {{0, 10}, {80, 30}}, 4},
        {OV_INSETS_VERSION_THIRD, OV_UI_TEXT_BOX, {{0, 10}, {80, 50}}, -16},
        {OV_INSETS_VERSION_FIRST, OV_UI_TEXT_BOX, {{0, 10}, {80, 50}}, 11},
    };
    for (const Case& c : cases) {
        ovSetInsetsVersion(c.version);
        Ov_UIElement* control = newControl(c.type, {{0, 0}, {1, 1}});
        ovSetUIElementRect(control, c.library);
        OvRect native = ovGetUIElementNativeRect(control);
        OvRect library = ovGetUIElementRect(control);
        std::string what = "type " + std::to_string(c.type) + " at " + std::to_string(c.version);
        EXPECT_EQ(native.pos.y, c.nativeY) << what;
        EXPECT_EQ(native.size.height, c.library.size.height) << what;
        EXPECT_EQ(library.pos.y, c.library.pos.y) << what;
        EXPECT_EQ(library.size.height, c.library.size.height) << what;
        ovDelete(control);
    }
}

// A space places a check box by its library rectangle: the native frame moves by the inset.
TEST_F(UIElementTest, AddingAChildPlacesItsLibraryRectangle) {
    ovSetInsetsVersion(OV_INSETS_VERSION_FIRST);
    OvSpace* space = ovNewSpace(200, 100);
    Ov_UIElement* box = newControl(OV_UI_CHECK_BOX, {{0, 0}, {120, 18}});
    ovAddSpaceChild(space, box, 10, 20);
    OvRect native = ovGetUIElementNativeRect(box);
    EXPECT_EQ(native.pos.x, 10);
    EXPECT_EQ(native.pos.y, 25);
    EXPECT_EQ(native.size.width, 120);
    ovDelete(space);
}

TEST_F(UIElementTest, NullAndFramelessElementsHaveTheUnitRectangle) {
    EXPECT_EQ(ovGetUIElementRect(nullptr).size.width, 1);
    Ov_UIElement menu;
    ovInitUIElement(&menu, OV_UI_MENU, nullptr);
    ovSetUIElementNativeRect(&menu, {{4, 4}, {40, 40}});
    OvRect r = ovGetUIElementRect(&menu);
    EXPECT_EQ(r.pos.x, 0);
    EXPECT_EQ(r.size.width, 1);
    EXPECT_EQ(r.size.height, 1);
    Ov_UIElement bare;
    ovInitUIElement(&bare, OV_UI_SLIDER, nullptr);
    EXPECT_EQ(ovGetUIElementNativeRect(&bare).size.width, 0);
    ovClearUIElement(&menu);
    ovClearUIElement(&bare);
}

TEST_F(UIElementTest, ControlsWithANaturalHeightAreNotSizeFree) {
    const int32_t fixed[] = {OV_UI_CHECK_BOX, OV_UI_LABEL,  OV_UI_MENU_ITEM, OV_UI_RADIO,
                             OV_UI_SELECT,    OV_UI_SLIDER, OV_UI_TEXT_FIELD};
    const int32_t free[] = {OV_UI_IMAGE_SPACE,  OV_UI_SPACE,        OV_UI_TEXT_BOX,
                            OV_UI_OPENGL_SPACE, OV_UI_VULKAN_SPACE, OV_UI_WINDOW};
    for (int32_t type : fixed) {
        Ov_UIElement e;
        ovInitUIElement(&e, type, nullptr);
        EXPECT_FALSE(ovIsUIElementSizeFree(&e)) << type;
    }
    for (int32_t type : free) {
        Ov_UIElement e;
        ovInitUIElement(&e, type, nullptr);
        EXPECT_TRUE(ovIsUIElementSizeFree(&e)) << type;
    }
}

// ---------------------------------------------------------------------------------------
// Resolution and redraw.

int refreshes = 0;
const OvUIElementOps countingOps = {
    .refreshResolution = [](Ov_UIElement*) { refreshes++; },
};

// A drawing space of another type plugs in its resolution refresh; spaces and windows pass the
// refresh on to everything inside.
TEST_F(UIElementTest, ResolutionRefreshReachesEveryDrawingSpaceInside) {
    ovSetUIElementTypeOps(OV_UI_VULKAN_SPACE, &countingOps);
    OvWindow* window = ovNewWindow("scale", OV_WINDOW_CREATE_RESIZEABLE, {{0, 0}, {100, 100}});
    OvSpace* panel = ovNewSpace(50, 50);
    ovAddSpaceChild(window->contentSpace, &panel->head, 0, 0);
    refreshes = 0;
    ovAddSpaceChild(panel, newControl(OV_UI_VULKAN_SPACE, {{0, 0}, {10, 10}}), 0, 0);
    ovAddSpaceChild(window->contentSpace, newControl(OV_UI_VULKAN_SPACE, {{0, 0}, {10, 10}}), 20,
                    0);
    EXPECT_EQ(refreshes, 2) << "each one as it is added";
    refreshes = 0;
    ovRefreshUIElementResolution(&window->head);
    EXPECT_EQ(refreshes, 2);
    refreshes = 0;
    ovRefreshUIElementResolution(&panel->head);
    EXPECT_EQ(refreshes, 1);
    ovDelete(window);
    ovSetUIElementTypeOps(OV_UI_VULKAN_SPACE, nullptr);
}

TEST_F(UIElementTest, ResolutionFactorComesFromTheNearestScreen) {
    Ov_UIElement child;
    ovInitUIElement(&child, OV_UI_SPACE, nullptr);
    EXPECT_EQ(ovGetUIElementResolutionFactor(&child), 1.0);
    OvScreen screen;
    ovInitScreenRecord(&screen, nullptr, false, "test", 2.0, {{0, 0}, {10, 10}});
    Ov_UIElement window;
    ovInitUIElement(&window, OV_UI_WINDOW, nullptr);
    window.parent = &screen.head;
    child.parent = &window;
    EXPECT_EQ(ovGetUIElementResolutionFactor(&child), 2.0);
    EXPECT_EQ(ovGetUIElementWindow(&child), &window);
    ovDestructScreen(&screen);
}

// A widget that counts how often it is painted.
class PaintCounter : public vexotest::TestView {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { paints++; }
};

// Redraws asked with a delay come once, later; one asked for an element deleted meanwhile
// never comes; a NaN or negative delay is the next turn.
TEST_F(UIElementTest, DelayedRedrawsComeOnceAndNeverForAGoneElement) {
    OvWindow* window = ovNewWindow("redraw", OV_WINDOW_CREATE_RESIZEABLE, {{0, 0}, {100, 100}});
    auto* counter = new PaintCounter;
    Ov_UIElement* control =
        vexotest::newTestElement(OV_UI_OPENGL_SPACE, counter, {{0, 0}, {50, 50}});
    ovAddSpaceChild(window->contentSpace, control, 0, 0);
    ovShowWindow(window);
    QWidget* shown = ovQtWindowWidgetOf(window);
    ASSERT_TRUE(vexotest::runPassesUntil(
        [&] { return shown->windowHandle() && shown->windowHandle()->isExposed(); }));
    ASSERT_TRUE(vexotest::runPassesUntil([&] { return counter->paints >= 1; }))
        << "the new window never painted the element";
    vexotest::settle(100); // and whatever else its showing paints

    for (double delay : {0.05, std::nan(""), -3.0}) {
        counter->paints = 0;
        QElapsedTimer since;
        since.start();
        ovRefreshUIElement(control, delay);
        QCoreApplication::processEvents();
        // Only while the delay has not passed can its absence be told (a loaded machine may
        // hold this thread past it).
        if (delay > 0 && since.elapsed() < 50) {
            EXPECT_EQ(counter->paints, 0) << "not before the delay";
        }
        EXPECT_TRUE(vexotest::runPassesUntil([&] { return counter->paints >= 1; })) << delay;
        vexotest::settle(150); // a second paint would come in these passes
        EXPECT_EQ(counter->paints, 1) << delay;
    }

    OvSpace* doomed = ovNewSpace(10, 10);
    ovAddSpaceChild(window->contentSpace, &doomed->head, 60, 60);
    ovRefreshUIElement(&doomed->head, 0.02);
    ovRemoveSpaceChild(window->contentSpace, &doomed->head);
    ovDelete(doomed);
    vexotest::settle(80);
    vexotest::flushReleasedViews();
    ovDelete(window);
}

} // namespace
