#include "toolkit/qt/qt_drawing_input.h"

#include <QGuiApplication>

#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/key_stroke.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_key_repeat.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/qt_native.h"

namespace {

OvPos globalPosOf(const QSinglePointEvent* event) {
    return ovPosOfQtGlobalPos(event->globalPosition());
}

uint32_t buttonBitOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return 0;
    if (button == Qt::RightButton) return 1;
    return 2;
}

/*
 * Whether the platform's pressed-buttons mask holds the button's bit.
 */
bool maskHolds(Qt::MouseButtons buttons, uint32_t bit) {
    if (bit == 0) return buttons & Qt::LeftButton;
    if (bit == 1) return buttons & Qt::RightButton;
    return (buttons & ~(Qt::LeftButton | Qt::RightButton)) != 0;
}

void finish(bool taken, QEvent* event, const OvQtPassOn& passOn) {
    if (taken)
        event->accept();
    else
        passOn();
}

/*
 * Command 9 with the step in the transformation, which is the identity again afterwards.
 */
void transformed(Ov_UIElement* element, QEvent* event, const OvQtPassOn& passOn) {
    finish(ovDispatchUICommand(element, OV_UI_TRANSFORMED), event, passOn);
    ovResetSpaceTransformation(element);
}

} // namespace

/*
 * A drawing space always follows the pointer, whether or not it has a reaction of its own:
 * the move climbs to the element that reacts (the document window's content space), as a
 * press does. Only while the program is in front, as tracking elsewhere.
 */
void ovQtDrawingMouseMove(Ov_UIElement* element, QMouseEvent* event, const OvQtPassOn& passOn) {
    bool dragging = event->buttons() != Qt::NoButton;
    bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (!element || (!dragging && !active)) return passOn();
    if (OvMouseStatus* status = ovGetMouseStatus()) {
        OvPos pos = globalPosOf(event);
        ovMoveMouseStatus(status, pos.x, pos.y);
    }
    finish(ovDispatchUICommand(element, OV_UI_MOUSE_MOVED), event, passOn);
}

void ovQtDrawingMouseButton(Ov_UIElement* element, QMouseEvent* event, bool pressed,
                            const OvQtPassOn& passOn) {
    if (!element) return passOn();
    uint32_t bit = buttonBitOf(event->button());
    if (OvMouseStatus* status = ovGetMouseStatus()) {
        OvPos pos = globalPosOf(event);
        if (pressed)
            ovInitMouseStatusPos(status, pos.x, pos.y);
        else
            ovMoveMouseStatus(status, pos.x, pos.y);
        ovSetMouseStatusButton(status, bit, maskHolds(event->buttons(), bit));
    }
    uint32_t command = pressed ? OV_UI_MOUSE_DOWN : OV_UI_MOUSE_UP;
    finish(ovDispatchUICommand(element, command), event, passOn);
}

/*
 * Qt's X11 platform turns a wheel's steps a quarter when Alt is held (the vertical wheel
 * scrolls sideways); with Alt the canvas zooms by the vertical wheel, so the turn is undone.
 */
bool ovQtWheelTurnedByAlt(Qt::KeyboardModifiers modifiers, const QString& platform) {
    return (modifiers & Qt::AltModifier) && platform == QLatin1String("xcb");
}

/*
 * Touchpads give pixels, wheels angles in eighths of a degree: 120 is one notch, which moves
 * a line as the tenth of a pixel step does.
 */
void ovQtDrawingWheel(Ov_UIElement* element, QWheelEvent* event, const OvQtPassOn& passOn) {
    if (!element) return passOn();
    bool swapped = ovQtWheelTurnedByAlt(event->modifiers(), QGuiApplication::platformName());
    QPoint pixels = swapped ? event->pixelDelta().transposed() : event->pixelDelta();
    QPoint angles = swapped ? event->angleDelta().transposed() : event->angleDelta();
    double dx, dy;
    if (!pixels.isNull()) {
        dx = 0.1 * pixels.x();
        dy = 0.1 * pixels.y();
    } else {
        dx = angles.x() / 120.0;
        dy = angles.y() / 120.0;
    }
    ovTranslateSpaceTransformation(element, dx, dy);
    transformed(element, event, passOn);
}

void ovQtDrawingGesture(Ov_UIElement* element, QNativeGestureEvent* event,
                        const OvQtPassOn& passOn) {
    if (!element || event->gestureType() != Qt::ZoomNativeGesture) return passOn();
    ovScaleSpaceTransformation(element, event->value() + 1);
    transformed(element, event, passOn);
}

/*
 * A modifier key is no key of its own: the interceptor has stored the stroke with the state
 * after the change, and each of the four modifiers is told whether it is held now. The
 * event goes on only when none of the four was taken.
 */
void ovQtDrawingKey(Ov_UIElement* element, QKeyEvent* event, const OvQtPassOn& passOn) {
    uint32_t command = event->type() == QEvent::KeyPress ? OV_UI_KEY_DOWN : OV_UI_KEY_UP;
    if (!ovQtIsModifierKey(event)) {
        if (!ovQtDispatchKey(event, element, command, true)) passOn();
        return;
    }
    if (ovQtIsKeyRepeat(event)) return event->accept();
    if (!element) return passOn();
    uint32_t held = ovQtModifiersOfEvent(event);
    bool taken = false;
    for (uint32_t pair : {OV_KEY_MODIFIER_SHIFT, OV_KEY_MODIFIER_OPTION, OV_KEY_MODIFIER_CONTROL,
                          OV_KEY_MODIFIER_COMMAND}) {
        uint32_t modifierCommand = (held & pair) == pair ? OV_UI_KEY_DOWN : OV_UI_KEY_UP;
        taken |= ovDispatchUICommand(element, modifierCommand);
    }
    finish(taken, event, passOn);
}

bool ovQtIsTabPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}
