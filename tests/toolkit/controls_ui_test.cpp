#include "toolkit/slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSlider>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/control_window.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tests/support/x_fence.h"
#include "toolkit/text_field.h"

// Controls in a real window on an X server with a window manager, driven from outside with
// xdotool: the pointer drags a slider's knob, the keyboard types into a text field.

namespace {

// An X server and openbox of this program's own, so that no other test's window manager or
// windows are in the way of the pointer; then the application on it.
struct OwnDisplayEnvironment : vexotest::ToolkitEnvironment {
    void SetUp() override {
        if (!display.start(&why)) return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ToolkitEnvironment::SetUp();
    }
    void TearDown() override {
        if (application) ToolkitEnvironment::TearDown();
        display.stop();
    }
    vexotest::OwnDisplay display;
    std::string why;
};
auto* const environment = static_cast<OwnDisplayEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new OwnDisplayEnvironment));

using vexotest::widgetOf;

std::vector<std::string> seen;

void note(OvReaction r) {
    seen.push_back(std::to_string(r.command));
}

// Runs an xdotool command, then lets the program handle what it caused: every event the
// server sent before the fence has been delivered once the fence is back.
void drive(const std::string& command) {
    std::string output;
    EXPECT_EQ(vexotest::runCommand(command + " 2>&1", &output), 0) << command << ": " << output;
    std::string why;
    EXPECT_TRUE(vexotest::passXFence(&why)) << why;
}

class ControlsUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(environment->application, nullptr) << "no X server: " << environment->why;
        ASSERT_EQ(QGuiApplication::platformName(), QString("xcb")) << "these tests need X11";
        seen.clear();
    }
    void TearDown() override { vexotest::flushReleasedViews(); }
};

std::string idOf(vexotest::ControlWindow& window) {
    return std::to_string(ovQtWindowWidgetOf(window.window)->winId());
}

// Activates the window through the window manager: the server's keys and pointer go to it.
void activate(vexotest::ControlWindow& window) {
    EXPECT_TRUE(vexotest::activateWindow(idOf(window))) << "the window never got the focus";
    std::string why;
    EXPECT_TRUE(vexotest::passXFence(&why)) << why;
}

// A real drag from a fifth to four fifths of the way: 11, 12s, one 13, the value where the
// pointer let go; then a plain click on the groove, a gesture of its own.
TEST_F(ControlsUiTest, TheKnobFollowsARealDrag) {
    vexotest::ControlWindow window({{200, 300}, {300, 80}});
    OvSlider* slider = ovNewSlider(250);
    window.add(&slider->head, 25, 20);
    for (uint32_t command : {OV_UI_PRESSED, OV_UI_EDITED, OV_UI_EDIT_FINISHED})
        ovAddUIReaction(&slider->head, command, note, nullptr);
    activate(window);
    auto* widget = widgetOf<QSlider>(slider);
    QPoint from = widget->mapTo(widget->window(), QPoint(50, widget->height() / 2));
    QPoint to = widget->mapTo(widget->window(), QPoint(200, widget->height() / 2));
    std::string id = idOf(window);
    drive("xdotool mousemove --sync --window " + id + " " + std::to_string(from.x()) + " " +
          std::to_string(from.y()) + " mousedown 1");
    for (int step = 1; step <= 5; step++) {
        int x = from.x() + (to.x() - from.x()) * step / 5;
        drive("xdotool mousemove --sync --window " + id + " " + std::to_string(x) + " " +
              std::to_string(from.y()));
    }
    drive("xdotool mouseup 1");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "11");
    EXPECT_EQ(seen.back(), "13");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "13"), 1);
    EXPECT_GE(std::count(seen.begin(), seen.end(), "12"), 2);
    EXPECT_FALSE(slider->dragging);
    EXPECT_NEAR(ovGetSliderValue(slider), 0.8, 0.05);

    seen.clear();
    drive("xdotool mousemove --sync --window " + id + " " + std::to_string(from.x()) + " " +
          std::to_string(from.y()) + " click 1");
    EXPECT_EQ(seen, (std::vector<std::string>{"11", "12", "13"}));
    EXPECT_NEAR(ovGetSliderValue(slider), 0.2, 0.05);
}

// Real keys into a focused field: 12 for each character, 13 once on Return.
TEST_F(ControlsUiTest, TypingIntoAFieldEndsWithOneFinish) {
    vexotest::ControlWindow window({{200, 300}, {300, 80}});
    OvTextField* field = ovNewTextField(200);
    window.add(&field->head, 20, 30);
    ovAddUIReaction(&field->head, OV_UI_EDITED, note, nullptr);
    ovAddUIReaction(&field->head, OV_UI_EDIT_FINISHED, note, nullptr);
    activate(window);
    widgetOf<QWidget>(field)->setFocus(); // at once the window's focus widget
    drive("xdotool type --delay 30 12.5");
    drive("xdotool key Return");
    drive("xdotool key Return");
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "12", "12", "12", "13"}));
    EXPECT_DOUBLE_EQ(ovGetTextFieldDouble(field), 12.5);
}

} // namespace
