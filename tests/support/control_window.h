// A window for the controls' tests: made and shown on the test's platform, with controls
// added to its content space, made the active window (so that tracked elements see the
// pointer), and key presses delivered as the platform delivers them: to the window first.
#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "tests/support/toolkit_environment.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace vexotest {

class ControlWindow {
public:
    explicit ControlWindow(OvRect rect = {{100, 100}, {400, 300}}) {
        window = ovNewWindow("controls", OV_WINDOW_CREATE_RESIZEABLE, rect);
        ovShowWindow(window);
        QWidget* widget = ovQtWindowWidgetOf(window);
        runPassesUntil(
            [&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
    }
    ~ControlWindow() {
        ovDelete(window);
        flushReleasedViews();
    }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The content space owns what it holds: the window's end deletes it.
    void add(Ov_UIElement* element, double x = 10, double y = 10) {
        ovAddSpaceChild(window->contentSpace, element, x, y);
    }
    void activate(QWidget* focus = nullptr) {
        QWidget* widget = ovQtWindowWidgetOf(window);
        widget->activateWindow();
        QApplication::setActiveWindow(widget);
        if (focus) focus->setFocus();
        settle(20);
    }
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QWindow* target = ovQtWindowWidgetOf(window)->windowHandle();
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &up);
    }

    OvWindow* window;
};

// The widget of an element's native object.
template <class W = QWidget> W* widgetOf(const void* element) {
    return qobject_cast<W*>(
        static_cast<QObject*>(static_cast<const Ov_UIElement*>(element)->native));
}

} // namespace vexotest
