/*
 * Drives buttons, check boxes and radios through the Qt widgets behind them and checks their
 * states, looks and the commands they send. The tests create elements with the toolkit's own
 * functions, register note as the reaction, then click the widget or send it events. note appends
 * to the shared list seen, so results are compared as ordered strings such as "11 box". The
 * fixture empties that list and makes two image sets before each test, and gives the sets back
 * afterwards.
 */
#include "toolkit/button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QEnterEvent>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/control_window.h"
#include "toolkit/check_box.h"
#include "toolkit/insets.h"
#include "toolkit/radio.h"
#include "toolkit/system_services.h"

namespace {

// The initializer runs before main, so the environment is registered when the tests start.
// GoogleTest takes ownership of it, so nothing here deletes it.
auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

using vexotest::widgetOf;

// Keeps the reactions in the order they ran. A test with several stages clears it in between, so
// that each comparison starts from an empty list.
std::vector<std::string> seen;

// Reads the controller given at registration as a C string, so a registration with a null
// controller must never fire.
void note(OvReaction r) {
    seen.push_back(std::to_string(r.command) + " " + static_cast<const char*>(r.controller));
}

// A set whose base is one colour; its hover and pressed variants are tinted from it.
OvImageSet* newSet(OvColor color) {
    OvFloatImage* base = ovNewFloatImage(36, 36, &color);
    OvImageSet* set = ovNewImageSet(base, 36, 36, 0);
    // Gives up this function's own reference to the base. The caller receives the set alone and
    // has to release it.
    ovRelease(base);
    return set;
}

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        set = newSet({0.2f, 0.4f, 0.8f, 1});
        alternate = newSet({0.9f, 0.3f, 0.1f, 1});
    }
    // Runs after the test body, when its local windows are gone, so the flush comes after every
    // other release.
    void TearDown() override {
        ovRelease(set);
        ovRelease(alternate);
        vexotest::flushReleasedViews();
    }
    OvImageSet* set = nullptr;
    OvImageSet* alternate = nullptr;
};

// Every kind: its widget, whether it shows text and follows the pointer, one 11 for each
// press by the user, the alternate text or image while on, and no command for states the
// program sets (a push button takes none).
TEST_F(ButtonsTest, EachKindPressesAndShowsItsState) {
    // make takes both sets so that all kinds fit one signature; the text kinds ignore them.
    // pushButton tells whether the widget is a QPushButton, state whether it can stay on. image
    // also decides whether a free size and one tracking area are expected.
    struct Kind {
        const char* name;
        std::function<OvButton*(OvImageSet*, OvImageSet*)> make;
        bool pushButton, state, image;
    };
    const Kind kinds[] = {
        {"text push", [](OvImageSet*, OvImageSet*) { return ovNewTextPushButton("OK & go", 80); },
         true, false, false},
        {"text state",
         [](OvImageSet*, OvImageSet*) { return ovNewTextStateButton("Off", "On", 80); }, true, true,
         false},
        {"icon push", [](OvImageSet* s, OvImageSet*) { return ovNewIconPushButton(s, 40); }, true,
         false, true},
        {"icon state", [](OvImageSet* s, OvImageSet* a) { return ovNewIconStateButton(s, a, 40); },
         true, true, true},
        {"image push", [](OvImageSet* s, OvImageSet*) { return ovNewImagePushButton(s, 36, 36); },
         false, false, true},
        {"image state",
         [](OvImageSet* s, OvImageSet* a) { return ovNewImageStateButton(s, a, 36, 36); }, false,
         true, true},
    };
    for (const Kind& kind : kinds) {
        seen.clear();
        OvButton* button = kind.make(set, alternate);
        // The two plain image kinds are no QPushButton, so the common base class is asked for here
        // and the cast below tells them apart.
        auto* widget = widgetOf<QAbstractButton>(button);
        ASSERT_NE(widget, nullptr) << kind.name;
        EXPECT_EQ(qobject_cast<QPushButton*>(widget) != nullptr, kind.pushButton) << kind.name;
        EXPECT_EQ(widget->isCheckable(), kind.state) << kind.name;
        EXPECT_EQ(ovIsTextButton(button), !kind.image) << kind.name;
        EXPECT_EQ(ovIsUIElementSizeFree(&button->head), kind.image) << kind.name;
        EXPECT_EQ(button->head.trackingAreaCount, kind.image ? 1u : 0u) << kind.name;
        ovAddUIReaction(&button->head, OV_UI_PRESSED, note, const_cast<char*>(kind.name));

        ovSetButtonState(button, true);
        // kind.state doubles as the expected value: a state button is now on, while a push button
        // still reports false.
        EXPECT_EQ(ovGetButtonState(button), kind.state) << kind.name;
        ovSetButtonState(button, false);
        EXPECT_TRUE(seen.empty()) << kind.name << ": the program's state sent a command";

        widget->click();
        EXPECT_EQ(seen, std::vector<std::string>{"11 " + std::string(kind.name)});
        EXPECT_EQ(ovGetButtonState(button), kind.state) << kind.name;
        if (!kind.image) {
            // Qt takes a single ampersand in a button's text as the mark of a shortcut letter, so
            // "OK & go" has to reach the widget as "OK && go" to show one.
            EXPECT_EQ(widget->text(), kind.state ? "On" : "OK && go") << kind.name;
        }
        // Only the two icon kinds pass both conditions; they carry the image as the icon of a
        // QPushButton.
        if (auto* push = qobject_cast<QPushButton*>(widget); push && kind.image) {
            EXPECT_FALSE(push->icon().isNull()) << kind.name;
        }
        // Switching off is a press too: a state button goes back to "Off" and seen grows to two
        // entries, just as for a push button.
        widget->click();
        EXPECT_EQ(seen.size(), 2u) << kind.name;
        EXPECT_FALSE(ovGetButtonState(button)) << kind.name;
        if (!kind.image) {
            EXPECT_EQ(widget->text(), kind.state ? "Off" : "OK && go") << kind.name;
        }
        ovDelete(button);
    }
}

// The variant an image button paints follows the pointer and the press, but a disabled
// button keeps its look through entering and leaving.
TEST_F(ButtonsTest, HoverShowsOnlyWhileEnabledAndTheDisabledLookHolds) {
    vexotest::ControlWindow window;
    OvButton* button = ovNewImagePushButton(set, 36, 36);
    window.add(&button->head);
    window.activate();
    auto* widget = widgetOf<QAbstractButton>(button);
    // Renders the widget into an image, so that two looks can be compared pixel by pixel.
    auto look = [&] { return widget->grab().toImage(); };
    // Hands the event straight to the widget, so the real pointer need not move. The point 5, 5
    // lies inside the 36 x 36 button.
    auto cross = [&](bool enter) {
        if (enter) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(widget, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &event);
        }
    };
    QImage normal = look();
    cross(true);
    QImage hover = look();
    EXPECT_NE(hover, normal) << "no hover variant";
    cross(false);
    EXPECT_EQ(look(), normal);
    // setDown changes the look without emitting pressed or clicked, so this is about painting
    // alone.
    widget->setDown(true);
    EXPECT_NE(look(), normal) << "no pressed variant";
    widget->setDown(false);

    // The pointer has left and the button is up again, so the enabled flag is the only difference
    // from the normal look.
    ovSetButtonEnabled(button, false);
    QImage disabled = look();
    EXPECT_NE(disabled, normal) << "a disabled button looks enabled";
    cross(true);
    EXPECT_EQ(look(), disabled) << "the hover variant replaced the disabled one";
    cross(false);
    EXPECT_EQ(look(), disabled);
}

// The record may hold the set's only reference when the same set is given again.
TEST_F(ButtonsTest, SettingTheSameSetAgainKeepsItAlive) {
    OvImageSet* own = newSet({0.5f, 0.5f, 0.5f, 1});
    OvButton* button = ovNewImageStateButton(own, nullptr, 36, 36);
    ovRelease(own);
    // The argument is the very set the record holds. A setter that released the old set before
    // retaining the new one could free it and then store a dead pointer.
    ovSetButtonImage(button, button->imageSet);
    ovSetButtonAlternateImage(button, button->imageSet);
    // The same case for the other setter: the alternate field is given its own content.
    ovSetButtonAlternateImage(button, button->alternateImageSet);
    // Both start at 0, so the 36 can only come from a set that is still readable.
    uint64_t width = 0, height = 0;
    ovGetImageSetBaseSize(button->imageSet, &width, &height);
    EXPECT_EQ(width, 36u);
    (void)widgetOf<QWidget>(button)->grab();
    ovDelete(button);
}

// The button gives back what it took at creation, whatever it shows by then: a text button
// given an image took nothing, an image button whose set went still holds its own.
TEST_F(ButtonsTest, CreationTrackingIsGivenBackExactlyOnce) {
    OvButton* text = ovNewTextPushButton("Go", 60);
    ovAddUIReaction(&text->head, OV_UI_MOUSE_ENTERED, note, const_cast<char*>("enter"));
    ovSetButtonImage(text, set);
    // This one area belongs to the mouse-entered reaction. A release that went by the image shown
    // now would bring the count down to 0.
    EXPECT_EQ(text->head.trackingAreaCount, 1u);
    ovReleaseButtonCreationTracking(text);
    EXPECT_EQ(text->head.trackingAreaCount, 1u) << "the reaction's tracking was taken";

    OvButton* image = ovNewImagePushButton(set, 36, 36);
    ovSetButtonImage(image, nullptr);
    // Creation took one area. The first call takes the count from 1 to 0, and the second must find
    // nothing left to give back.
    ovReleaseButtonCreationTracking(image);
    ovReleaseButtonCreationTracking(image);
    EXPECT_EQ(image->head.trackingAreaCount, 0u);
    ovDelete(text);
    ovDelete(image);
}

// Return and keypad Enter reach the submit callback once, through the window's shortcuts;
// the default button itself sends nothing. Tool tips are kept and never shown.
TEST_F(ButtonsTest, SubmitRunsOnceFromReturnAndTipsStayHidden) {
    vexotest::ControlWindow window;
    OvButton* button = ovNewTextPushButton("OK", 80);
    window.add(&button->head);
    ovAddUIReaction(&button->head, OV_UI_PRESSED, note, const_cast<char*>("pressed"));
    ovSetButtonSubmit(button, note, const_cast<char*>("submit"));
    ovSetButtonAbort(button, note, const_cast<char*>("abort"));
    ovSetButtonTooltip(button, "Confirms");
    EXPECT_TRUE(widgetOf<QPushButton>(button)->isDefault());
    EXPECT_STREQ(button->toolTipText, "Confirms");
    EXPECT_TRUE(widgetOf<QWidget>(button)->toolTip().isEmpty());
    window.activate(widgetOf<QWidget>(button));
    window.press(Qt::Key_Return, Qt::NoModifier, "\r");
    window.press(Qt::Key_Escape, Qt::NoModifier);
    window.press(Qt::Key_Period, Qt::ControlModifier, ".");
    // Escape and Control with the period both run the abort callback, hence two abort entries. An
    // "11 pressed" here would mean that Return had clicked the button as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"14 submit", "14 abort", "14 abort"}));
    OvButton* loose = ovNewTextPushButton("Loose", 80);
    ovSetButtonSubmit(loose, note, nullptr); // in no window: nothing to hang it on
    EXPECT_FALSE(widgetOf<QPushButton>(loose)->isDefault());
    ovDelete(loose);
}

// Frames and library rectangles, colours, and radios that never switch each other off.
TEST_F(ButtonsTest, CheckBoxesAndRadios) {
    // The insets version is shared by the whole program, so it is put back once both rectangles
    // have been read.
    double previous = ovGetInsetsVersion();
    ovSetInsetsVersion(OV_INSETS_VERSION_SECOND);
    OvCheckBox* box = ovNewCheckBox("Grid & more", 120);
    OvRect native = ovGetUIElementNativeRect(&box->head);
    OvRect library = ovGetUIElementRect(&box->head);
    EXPECT_EQ(native.pos.y, 0);
    EXPECT_EQ(native.size.width, 120);
    EXPECT_EQ(native.size.height, 18);
    // The inset moves the rectangle and leaves its size alone: native y 0 becomes library y -5,
    // and the height stays 18.
    EXPECT_EQ(library.pos.y, -5);
    EXPECT_EQ(library.size.height, 18);
    ovSetInsetsVersion(previous);
    EXPECT_EQ(widgetOf<QCheckBox>(box)->text(), "Grid && more");
    OvColor red = {1, 0, 0, 1};
    ovSetCheckBoxColor(box, &red);
    EXPECT_EQ(widgetOf<QWidget>(box)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ovSetCheckBoxColor(box, nullptr);
    // A null colour brings back the label colour. Its red, from 0 to 1, is scaled to Qt's 0 to 255
    // for the comparison.
    OvColor label;
    ovFillLabelColor(&label);
    EXPECT_EQ(widgetOf<QWidget>(box)->palette().color(QPalette::WindowText).red(),
              qRound(label.red * 255));
    ovAddUIReaction(&box->head, OV_UI_PRESSED, note, const_cast<char*>("box"));
    widgetOf<QCheckBox>(box)->click();
    EXPECT_TRUE(ovGetCheckBoxState(box));
    // Set by the program, so it adds no second entry to seen.
    ovSetCheckBoxState(box, false);
    EXPECT_EQ(seen, std::vector<std::string>{"11 box"});

    seen.clear();
    OvSpace* space = ovNewSpace(200, 100);
    OvRadio* first = ovNewRadio("First", 100);
    OvRadio* second = ovNewRadio("Second", 100);
    ovAddSpaceChild(space, &first->head, 10, 20);
    ovAddSpaceChild(space, &second->head, 10, 50);
    // The reaction sits on the space and not on the radios, so each click has to climb to the
    // parent to be noted.
    ovAddUIReaction(&space->head, OV_UI_PRESSED, note, const_cast<char*>("choice"));
    auto* one = widgetOf<QRadioButton>(first);
    auto* two = widgetOf<QRadioButton>(second);
    // Qt makes radio buttons with the same parent exclusive by default; a parent for each lets
    // both stay on.
    EXPECT_NE(one->parentWidget(), two->parentWidget()) << "radios share a container";
    // Library y 20 is native y 25 with the radio's inset; Qt counts from the top.
    EXPECT_EQ(one->parentWidget()->geometry(), QRect(10, 100 - 25 - 18, 100, 18));
    // Measured inside the radio's own container, so x is 0 although the radio stands at 10 in the
    // space.
    OvRect inner = ovGetUIElementNativeRect(&first->head);
    EXPECT_EQ(inner.pos.x, 0);
    EXPECT_EQ(inner.size.width, 100);
    one->click();
    // Clicking a radio that is already on changes nothing but still sends a command, which makes
    // three entries for three clicks.
    one->click();
    two->click();
    EXPECT_TRUE(ovGetRadioState(first)) << "a radio that is on went off when clicked";
    EXPECT_TRUE(ovGetRadioState(second));
    EXPECT_EQ(seen, (std::vector<std::string>{"11 choice", "11 choice", "11 choice"}));
    ovDelete(box);
    ovDelete(space);
}

} // namespace
