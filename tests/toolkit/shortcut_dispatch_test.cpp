#include "toolkit/keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <string>
#include <vector>

#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

constexpr uint32_t SHIFT = OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t COMMAND = OV_KEY_MODIFIER_COMMAND;

std::vector<std::string> ran;

void note(OvReaction r) {
    ran.push_back(static_cast<const char*>(r.controller));
}

// A text field as the text elements plug in: a line edit with the view part.
class FieldView : public QLineEdit, public OvQtElementView {
public:
    FieldView() : OvQtElementView(this) {}
};

struct Field {
    Ov_UIElement head;
};
OvTypeInfo fieldType = OV_TYPE_INFO(
    Field, [](void* f) { ovClearUIElement(&static_cast<Field*>(f)->head); }, 0);

// Two windows: the first holds a panel space with a text field inside; shortcuts hang on the
// application, the first window, the panel and the second window.
class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ran.clear();
        first = ovNewWindow("first", OV_WINDOW_CREATE_RESIZEABLE, {{100, 100}, {300, 200}});
        second = ovNewWindow("second", OV_WINDOW_CREATE_RESIZEABLE, {{600, 100}, {300, 200}});
        panel = ovNewSpace(200, 150);
        ovAddSpaceChild(first->contentSpace, &panel->head, 10, 10);
        field = new FieldView;
        fieldElement = vexotest::newTestElement(OV_UI_TEXT_FIELD, field, {{0, 0}, {120, 21}});
        ovAddSpaceChild(panel, fieldElement, 10, 100);

        OvApplication* app = ovGetApplication();
        add(&app->head, 8, COMMAND, "app copy");
        add(&app->head, 1, COMMAND, "app save");
        add(&app->head, 1, COMMAND, "app save again");
        add(&app->head, 1, COMMAND | SHIFT, "app save as");
        add(&first->head, 53, 0, "first escape");
        add(&panel->head, 1, COMMAND, "panel save");
        add(&second->head, 3, 0, "second F");
        ovAddUIReaction(&panel->head, OV_UI_KEY_DOWN, note, const_cast<char*>("panel key down"));

        ovShowWindow(second);
        ovShowWindow(first);
        vexotest::settle();
    }
    void TearDown() override {
        OvApplication* app = ovGetApplication();
        while (ovGetListCount(&app->head.shortcuts) > 0) {
            OvListIterator it;
            ovInitListIterator(&it, &app->head.shortcuts);
            ovIterateListForward(&it);
            ovFreeKeyboardShortcutReaction(
                static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it)));
            ovRemoveListCurrent(&it);
        }
        ovDelete(first);
        ovDelete(second);
        vexotest::flushReleasedViews();
    }

    void add(Ov_UIElement* element, uint64_t code, uint32_t modifiers, const char* name) {
        ovAddUIKeyboardShortcut(element, ovNewKeyStroke(code, modifiers), note,
                                const_cast<char*>(name));
    }

    void activate(OvWindow* window, QWidget* focus) {
        QWidget* widget = ovQtWindowWidgetOf(window);
        widget->activateWindow();
        QApplication::setActiveWindow(widget);
        focus->setFocus();
        vexotest::settle(20);
    }

    // A key press as the platform delivers it: to the active window first.
    // Pressed and released, as a keyboard does: a second press of a key still down would be
    // its repeat.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QWindow* target = QApplication::activeWindow()->windowHandle();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &event);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }

    OvWindow* first = nullptr;
    OvWindow* second = nullptr;
    OvSpace* panel = nullptr;
    FieldView* field = nullptr;
    Ov_UIElement* fieldElement = nullptr;
};

// One table of key presses: who is key and focused, the key, what ran. A shortcut of the
// focused element or an ancestor runs before any widget sees the key, which it swallows;
// modifiers must match pair for pair; a window's shortcuts apply only while it is key.
TEST_F(ShortcutTest, KeysRunTheFirstMatchingShortcutUpTheChain) {
    QWidget* panelView = ovQtSpaceWidgetOf(panel);
    QWidget* secondView = ovQtSpaceWidgetOf(second->contentSpace);
    struct Case {
        bool inSecond;
        bool inField;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {false, false, Qt::Key_S, Qt::ControlModifier, {"panel save"}},
        {false, false, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {"app save as"}},
        {false, false, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, {"panel key down"}},
        {false, false, Qt::Key_C, Qt::ControlModifier, {"app copy"}},
        {false, false, Qt::Key_Escape, Qt::NoModifier, {"first escape"}},
        {false, false, Qt::Key_F, Qt::NoModifier, {"panel key down"}},
        {true, false, Qt::Key_F, Qt::NoModifier, {"second F"}},
        {true, false, Qt::Key_Escape, Qt::NoModifier, {}},
        {true, false, Qt::Key_S, Qt::ControlModifier, {"app save"}},
        {false, true, Qt::Key_S, Qt::ControlModifier, {"panel save"}},
        {false, true, Qt::Key_Escape, Qt::NoModifier, {"first escape"}},
    };
    for (const Case& c : cases) {
        if (c.inSecond)
            activate(second, secondView);
        else
            activate(first, c.inField ? static_cast<QWidget*>(field) : panelView);
        ran.clear();
        press(c.key, c.modifiers);
        EXPECT_EQ(ran, c.ran) << "key " << c.key << " in " << (c.inSecond ? "second" : "first")
                              << (c.inField ? " field" : "");
    }
}

// A swallowed key reaches no widget; one no shortcut takes goes on to the focused field.
// The clipboard keys act on a focused text field, never on the application's shortcuts.
TEST_F(ShortcutTest, ShortcutsSwallowTheirKeysAndTextFieldsKeepTheClipboardKeys) {
    activate(first, field);
    press(Qt::Key_H, Qt::NoModifier, "h");
    press(Qt::Key_I, Qt::NoModifier, "i");
    EXPECT_EQ(field->text(), "hi");
    press(Qt::Key_S, Qt::ControlModifier, "\x13");
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(ran, std::vector<std::string>{"panel save"});

    ran.clear();
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran, std::vector<std::string>{}) << "no application shortcut ran";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hi") << "the field copied its selection";

    // The key stroke of every press is kept, taken or not.
    EXPECT_EQ(ovGetCurrentKeyStroke()->keyCode, 8u);
    EXPECT_EQ(ovGetCurrentKeyStroke()->modifiers, COMMAND);
}

// A modifier change is offered to the shortcuts and stored, with the state after it; a plain
// space lets it pass, and the window makes no key command of it either.
TEST_F(ShortcutTest, ModifierChangesAreStoredAsStrokes) {
    ovAddUIReaction(&first->head, OV_UI_KEY_DOWN, note, const_cast<char*>("first key down"));
    ovAddUIReaction(&first->head, OV_UI_KEY_UP, note, const_cast<char*>("first key up"));
    activate(first, ovQtSpaceWidgetOf(first->contentSpace));
    ran.clear();
    QWindow* target = QApplication::activeWindow()->windowHandle();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &shift);
    EXPECT_EQ(ovGetCurrentKeyStroke()->keyCode, 56u);
    EXPECT_EQ(ovGetCurrentKeyStroke()->modifiers, SHIFT);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(ovGetCurrentKeyStroke()->modifiers, 0u);
    EXPECT_EQ(ran, std::vector<std::string>{});

    press(Qt::Key_G, Qt::NoModifier, "g");
    EXPECT_EQ(ran, (std::vector<std::string>{"first key down", "first key up"}))
        << "other keys still reach it";
}

// Real mouse events on an inner space climb to the outer space's reaction, which learns of
// itself as the holder; entering the inner space runs nothing of the outer's.
TEST_F(ShortcutTest, MouseCommandsClimbAndEnteredStaysOnTheElement) {
    OvSpace* inner = ovNewSpace(50, 50);
    ovAddSpaceChild(panel, &inner->head, 5, 5);
    std::vector<std::string> holders;
    static std::vector<std::string>* sink;
    sink = &holders;
    auto holder = [](OvReaction r) {
        sink->push_back(std::string(static_cast<const char*>(r.controller)) + " held by " +
                        (r.uiElement == r.controller
                             ? "?"
                             : std::to_string(static_cast<Ov_UIElement*>(r.uiElement)->type)));
    };
    ovAddUIReaction(&panel->head, OV_UI_MOUSE_DOWN, holder, const_cast<char*>("panel down"));
    ovAddUIReaction(&panel->head, OV_UI_MOUSE_ENTERED, holder, const_cast<char*>("panel entered"));
    ovAddUIReaction(&inner->head, OV_UI_MOUSE_MOVED, holder, const_cast<char*>("inner moved"));
    activate(first, ovQtSpaceWidgetOf(panel));

    QWidget* view = ovQtSpaceWidgetOf(inner);
    QPointF local(10, 10);
    QPointF global = view->mapToGlobal(local);
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &down);
    QEnterEvent enter(local, local, global);
    QCoreApplication::sendEvent(view, &enter);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    EXPECT_EQ(holders,
              (std::vector<std::string>{"panel down held by 13", "inner moved held by 13"}));
    OvPos pos = ovGetMouseStatusPos(ovGetMouseStatus());
    EXPECT_EQ(pos.x, global.x());
    EXPECT_TRUE(ovIsMouseStatusButton(ovGetMouseStatus(), 0));
}

} // namespace
