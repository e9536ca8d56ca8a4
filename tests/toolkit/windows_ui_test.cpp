#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tests/support/toolkit_environment.h"
#include "tests/support/window_manager_environment.h"
#include "tests/support/x_fence.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"

// Real windows on an X server with a window manager: activation, focus, keys with their real
// scan codes, dragging and display changes, driven from outside with xdotool and xrandr.

namespace {

using vexotest::WithWindowManager;
auto* const environment =
    static_cast<WithWindowManager*>(::testing::AddGlobalTestEnvironment(new WithWindowManager));

std::vector<std::string> seen;

void note(OvReaction r) {
    seen.push_back(static_cast<const char*>(r.controller));
}

std::string idOf(OvWindow* window) {
    return std::to_string(ovQtWindowWidgetOf(window)->winId());
}

// Runs an xdotool or xrandr command, then lets the program handle what it caused: every
// event the server sent before the fence has been delivered once the fence is back.
void drive(const std::string& command) {
    std::string output;
    EXPECT_EQ(vexotest::runCommand(command + " 2>&1", &output), 0) << command << ": " << output;
    std::string why;
    EXPECT_TRUE(vexotest::passXFence(&why)) << why;
}

// Activates the window through the window manager and waits until Qt has it active.
void activate(OvWindow* window) {
    EXPECT_TRUE(vexotest::activateWindow(idOf(window))) << "the window never got the focus";
    EXPECT_TRUE(vexotest::runPassesUntil([&] {
        return QApplication::activeWindow() == ovQtWindowWidgetOf(window);
    })) << "Qt never took the window for the active one";
}

// Waits until the window is shown on the server.
void waitShown(OvWindow* window) {
    QWidget* widget = ovQtWindowWidgetOf(window);
    EXPECT_TRUE(vexotest::runPassesUntil([&] {
        return widget->windowHandle() && widget->windowHandle()->isExposed();
    })) << "the window was never shown";
}

class WindowsUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(environment->manager->ok()) << environment->manager->error();
        ASSERT_EQ(QGuiApplication::platformName(), QString("xcb")) << "these tests need X11";
        seen.clear();
    }
    void TearDown() override { vexotest::flushReleasedViews(); }

    OvWindow* showWindow(const char* title, uint32_t flags, OvRect rect) {
        OvWindow* window = ovNewWindow(title, flags, rect);
        ovShowWindow(window);
        waitShown(window);
        return window;
    }
};

// Activating a window from outside makes it the key window and, unless it is auxiliary,
// the main one; a window that does not accept key takes clicks but stays inactive.
TEST_F(WindowsUiTest, ActivationMakesMainAndKeyButNotForWindowsThatRefuseKey) {
    OvWindow* first = showWindow("first", 0x01, {{100, 300}, {300, 200}});
    OvWindow* second = showWindow("second", 0x01, {{500, 300}, {300, 200}});
    // An auxiliary window is hidden while the program is not the active one, so the palette
    // is shown once a window of the program has the focus.
    activate(second);
    OvWindow* palette = ovNewWindow("", 0x1E, {{900, 300}, {200, 200}});
    ovSetWindowAcceptsKeyReactions(palette, false);
    OvSpace* tools = ovNewSpace(200, 200); // the palette's own content drags it
    ovAddSpaceChild(palette->contentSpace, &tools->head, 0, 0);
    ovShowWindow(palette);
    waitShown(palette);
    ovAddUIReaction(&first->head, OV_UI_PRESSED, note, const_cast<char*>("first main"));
    ovAddUIReaction(&second->head, OV_UI_PRESSED, note, const_cast<char*>("second main"));
    ovAddUIReaction(&tools->head, OV_UI_MOUSE_DOWN, note, const_cast<char*>("palette clicked"));

    activate(first);
    activate(second);
    EXPECT_EQ(QApplication::activeWindow(), ovQtWindowWidgetOf(second));
    EXPECT_EQ(ovGetApplication()->mainWindow, second);
    drive("xdotool mousemove --sync --window " + idOf(palette) + " 50 50 click 1");
    EXPECT_EQ(QApplication::activeWindow(), ovQtWindowWidgetOf(second))
        << "the palette took the key";
    EXPECT_EQ(ovGetApplication()->mainWindow, second);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "palette clicked");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "second main"), 1);
    ovDelete(palette);
    ovDelete(second);
    ovDelete(first);
}

// Keys from the keyboard carry their scan codes: the position decides the code, the layout
// the text; Tab reaches a space as a key like any other.
TEST_F(WindowsUiTest, RealKeysArriveWithTheirPositionsAndTabReachesASpace) {
    OvWindow* window = showWindow("keys", 0x01, {{200, 300}, {300, 200}});
    static std::vector<std::string> strokes;
    strokes.clear();
    ovAddUIReaction(
        &window->contentSpace->head, OV_UI_KEY_DOWN,
        [](OvReaction) {
            const OvKeyStroke* stroke = ovGetCurrentKeyStroke();
            strokes.push_back(std::to_string(stroke->keyCode) + "/" +
                              std::to_string(stroke->modifiers) + "/" + ovGetCurrentKeyText());
        },
        nullptr);
    activate(window);
    ovSetWindowFirstResponder(window, &window->contentSpace->head);
    QWidget* focus = ovQtSpaceWidgetOf(window->contentSpace);
    drive("xdotool key --delay 20 y Tab shift+z");
    EXPECT_EQ(strokes, (std::vector<std::string>{"16/0/y", "48/0/\t", "6/3/Z"}));
    EXPECT_EQ(QApplication::focusWidget(), focus) << "Tab moved the focus";
    ovDelete(window);
}

// A title-less window moves when its content is dragged; no mouse command is sent. The
// window manager takes over from the first motion on, so that one is kept to a pixel.
TEST_F(WindowsUiTest, ATitlelessWindowIsDraggedWithoutAMouseCommand) {
    OvWindow* window = showWindow("", 0x1C, {{300, 300}, {200, 120}});
    for (uint32_t command : {OV_UI_MOUSE_DOWN, OV_UI_MOUSE_UP})
        ovAddUIReaction(&window->contentSpace->head, command, note, const_cast<char*>("mouse"));
    OvRect before = ovGetWindowContentRect(window);
    drive("xdotool mousemove --sync --window " + idOf(window) + " 40 40 mousedown 1");
    drive("xdotool mousemove_relative --sync 1 1");
    drive("xdotool mousemove_relative --sync 50 -40");
    drive("xdotool mouseup 1");
    OvRect after = ovGetWindowContentRect(window);
    EXPECT_NEAR(after.pos.x - before.pos.x, 50, 2);
    EXPECT_NEAR(after.pos.y - before.pos.y, 40, 2) << "y grows upwards";
    EXPECT_TRUE(seen.empty());
    ovDelete(window);
}

std::string screenNameOf(OvWindow* window) {
    Ov_UIElement* parent = window->head.parent;
    if (!parent || parent->type != OV_UI_SCREEN) return "(none)";
    return ovGetStringUTF8Pointer(reinterpret_cast<OvScreen*>(parent)->name);
}

// A monitor added on the right takes the windows whose centre lies on it; removing it puts
// them back on the screen that is left.
TEST_F(WindowsUiTest, MonitorsAddedAndRemovedReHomeTheWindows) {
    QRect whole = QGuiApplication::primaryScreen()->geometry();
    int half = whole.width() / 2;
    OvWindow* left = showWindow("left", 0x01, {{100, 300}, {300, 200}});
    OvWindow* right = showWindow("right", 0x01, {{double(half + 100), 300}, {300, 200}});
    std::string screen = screenNameOf(left);
    EXPECT_EQ(screenNameOf(right), screen);

    std::string geometry = std::to_string(whole.width() - half) + "/254x" +
                           std::to_string(whole.height()) + "/286+" + std::to_string(half) + "+0";
    drive("xrandr --setmonitor '*vexo-right' " + geometry + " none");
    EXPECT_TRUE(vexotest::runPassesUntil([] { return ovGetScreenCount() == 2; }));
    EXPECT_EQ(screenNameOf(right), "vexo-right");
    EXPECT_EQ(screenNameOf(left), screen);

    drive("xrandr --delmonitor vexo-right");
    EXPECT_TRUE(vexotest::runPassesUntil([] { return ovGetScreenCount() == 1; }));
    EXPECT_EQ(screenNameOf(right), screen);
    EXPECT_EQ(screenNameOf(left), screen);
    ovDelete(left);
    ovDelete(right);
}

} // namespace
