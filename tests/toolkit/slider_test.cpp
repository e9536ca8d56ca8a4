#include "toolkit/slider.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/control_window.h"
#include "toolkit/image_space.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

using vexotest::widgetOf;

// What each command found: its number and the dragging flag when it came.
std::vector<std::string> seen;

void note(OvReaction r) {
    auto* slider = static_cast<OvSlider*>(r.uiElement);
    seen.push_back(std::to_string(r.command) + (slider->dragging ? "d" : ""));
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        slider = ovNewSlider(200);
        for (uint32_t command : {OV_UI_PRESSED, OV_UI_EDITED, OV_UI_EDIT_FINISHED})
            ovAddUIReaction(&slider->head, command, note, nullptr);
    }
    void TearDown() override {
        if (!inWindow) ovDelete(slider);
        vexotest::flushReleasedViews();
    }
    // The window's space owns what it holds.
    void addTo(vexotest::ControlWindow& window) {
        window.add(&slider->head);
        inWindow = true;
    }
    OvSlider* slider = nullptr;
    bool inWindow = false;
};

// Values map onto the native 0..1 exactly; a range without extent and values that are no
// numbers give the minimum, values beyond the ends stop there; the program sends nothing.
TEST_F(SliderTest, ValuesMapOntoTheNativeRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double minimum, maximum, value, native, readBack;
    };
    const Case cases[] = {
        {10, 20, 15, 0.5, 15}, {10, 20, 25, 1, 20},  {10, 20, -3, 0, 10},
        {3, 3, 5, 0, 3},       {10, 20, nan, 0, 10}, {0, 1, 0.3, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        ovSetSliderRange(slider, c.minimum, c.maximum, 0);
        ovSetSliderValue(slider, c.value);
        EXPECT_DOUBLE_EQ(ovGetSliderNativeValue(slider), c.native) << c.value;
        EXPECT_DOUBLE_EQ(ovGetSliderValue(slider), c.readBack) << c.value;
    }
    ovSetSliderRange(slider, 10, 20, 0);
    ovSetSliderValue(slider, 15);
    EXPECT_EQ(ovGetSliderStaticValue(slider), 15);
    EXPECT_TRUE(seen.empty());
}

// Ticks make the positions: five ticks five positions, none ten thousand, one a single
// position; the native value stays what the program set.
TEST_F(SliderTest, TicksMakeThePositions) {
    auto* widget = widgetOf<QSlider>(slider);
    struct Case {
        uint64_t ticks;
        int maximum, position;
    };
    const Case cases[] = {{5, 4, 1}, {0, 10000, 3000}, {1, 0, 0}};
    for (const Case& c : cases) {
        ovSetSliderRange(slider, 0, 1, c.ticks);
        ovSetSliderValue(slider, 0.3);
        EXPECT_EQ(widget->maximum(), c.maximum) << c.ticks;
        EXPECT_EQ(widget->value(), c.position) << c.ticks;
        EXPECT_DOUBLE_EQ(ovGetSliderValue(slider), 0.3) << c.ticks;
        (void)widget->grab(); // the marks are drawn for every count
    }
    EXPECT_TRUE(seen.empty());
}

// A drag and a click on the groove are each one gesture: 11, then 12s while dragging, then
// one 13; the knob goes where the pointer is. A value the program sets during the gesture
// leaves the static value and the knob alone.
TEST_F(SliderTest, DragsAndClicksAreWholeGestures) {
    vexotest::ControlWindow window;
    addTo(window);
    window.activate();
    auto* widget = widgetOf<QSlider>(slider);
    ovSetSliderRange(slider, 0, 100, 0);
    ovSetSliderValue(slider, 20);
    int y = widget->height() / 2;
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(40, y));
    QTest::mouseMove(widget, QPoint(100, y));
    ovSetSliderValue(slider, 90); // as a reaction to 12 would
    QTest::mouseMove(widget, QPoint(160, y));
    double during = ovGetSliderValue(slider);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(160, y));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), "11");
    EXPECT_EQ(seen.back(), "13d");
    for (size_t i = 1; i + 1 < seen.size(); i++)
        EXPECT_EQ(seen[i], "12d") << i;
    EXPECT_FALSE(slider->dragging);
    EXPECT_EQ(ovGetSliderStaticValue(slider), 20);
    EXPECT_GT(during, 70) << "the knob left the pointer";

    seen.clear();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(30, y));
    EXPECT_EQ(seen, (std::vector<std::string>{"11", "12d", "13d"}));
    EXPECT_LT(ovGetSliderValue(slider), 20) << "the knob did not jump to the pointer";
}

// A key makes a whole gesture, so that each step is one undoable change.
TEST_F(SliderTest, AnArrowKeyIsAWholeGesture) {
    vexotest::ControlWindow window;
    addTo(window);
    auto* widget = widgetOf<QSlider>(slider);
    window.activate(widget);
    ovSetSliderRange(slider, 0, 1, 5);
    ovSetSliderValue(slider, 0.5);
    QTest::keyClick(widget, Qt::Key_Right);
    EXPECT_EQ(seen, (std::vector<std::string>{"11", "12d", "13d"}));
    EXPECT_FALSE(slider->dragging);
    EXPECT_DOUBLE_EQ(ovGetSliderValue(slider), 0.75);
}

// An image space without a set paints nothing and still reports moves while tracked.
TEST(ImageSpaceTest, MovesAreReportedWithoutASet) {
    vexotest::ControlWindow window;
    OvImageSpace* space = ovNewImageSpace(nullptr, 50, 40);
    window.add(&space->head);
    static int moves = 0;
    moves = 0;
    ovAddUIReaction(
        &space->head, OV_UI_MOUSE_MOVED, [](OvReaction) { moves++; }, nullptr);
    window.activate();
    auto* widget = widgetOf<QWidget>(space);
    QPointF local(10, 10);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(moves, 1);
    (void)widget->grab();
    OvColor grey = {0.5f, 0.5f, 0.5f, 1};
    OvFloatImage* base = ovNewFloatImage(80, 80, &grey);
    OvImageSet* set = ovNewImageSet(base, 80, 80, 0);
    ovRelease(base);
    ovSetImageSpaceImage(space, set);
    ovRelease(set);
    QImage shown = widget->grab().toImage();
    EXPECT_NE(shown.pixelColor(25, 20), shown.pixelColor(2, 20)) << "the set is not scaled to fit";
    EXPECT_EQ(shown.pixelColor(25, 20), shown.pixelColor(6, 20));
}

} // namespace
