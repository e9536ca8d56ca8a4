// The keyboard-shortcut interceptor: every key press and modifier change passes here before
// any widget sees it.
#include <QApplication>
#include <QKeyEvent>

#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/qt_native.h"

namespace {

/*
 * Text elements handle the clipboard keys themselves, before any shortcut of the program.
 */
bool isTextElement(const Ov_UIElement* element) {
    return element->type == OV_UI_LABEL || element->type == OV_UI_TEXT_BOX ||
           element->type == OV_UI_TEXT_FIELD;
}

bool isClipboardKey(const QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress || !(event->modifiers() & Qt::ControlModifier))
        return false;
    int key = event->key();
    return key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V || key == Qt::Key_A;
}

enum class StartKind { Element, LeaveToWidget, Nothing };

struct Start {
    StartKind kind;
    Ov_UIElement* element;
};

/*
 * Shortcuts are looked for from the focused element up. Without a key window the
 * application's own shortcuts apply; a key window without focus starts at its element. A
 * focused widget that belongs to no element hands over to its nearest ancestor that does,
 * and to the application once the window itself is reached.
 */
Start startOf(const QKeyEvent* event, OvApplication* application) {
    QWidget* keyWindow = QApplication::activeWindow();
    if (!keyWindow) return {StartKind::Element, &application->head};
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != keyWindow) {
        Ov_UIElement* element = ovQtElementOfObject(keyWindow);
        if (!element) return {StartKind::Nothing, nullptr};
        return {StartKind::Element, element};
    }
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (Ov_UIElement* element = ovQtElementOfObject(widget)) {
            if (isTextElement(element) && isClipboardKey(event))
                return {StartKind::LeaveToWidget, nullptr};
            return {StartKind::Element, element};
        }
        if (widget == keyWindow) return {StartKind::Element, &application->head};
    }
    return {StartKind::Nothing, nullptr};
}

} // namespace

bool ovInterceptKeyboardShortcut(void* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key) return false;
    bool press = key->type() == QEvent::KeyPress;
    bool modifierChange = ovQtIsModifierKey(key);
    if (!press && !(key->type() == QEvent::KeyRelease && modifierChange)) return false;
    OvApplication* application = ovGetApplication();
    if (!application) return false;
    ovCaptureKeyStroke(key);
    Start start = startOf(key, application);
    if (start.kind != StartKind::Element) return false;
    return ovRunKeyboardShortcut(start.element, ovGetCurrentKeyStroke());
}
