#include "toolkit/qt/qt_space.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/window.h"

namespace {

QColor qtColorOf(const OvColor& c) {
    auto unit = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
}

OvPos globalPosOf(const QSinglePointEvent* event) {
    return ovPosOfQtGlobalPos(event->globalPosition());
}

/*
 * Mouse status changes: both positions for a new press or entry, else a move.
 */
void initStatus(OvPos pos) {
    if (OvMouseStatus* status = ovGetMouseStatus()) ovInitMouseStatusPos(status, pos.x, pos.y);
}

void moveStatus(OvPos pos) {
    if (OvMouseStatus* status = ovGetMouseStatus()) ovMoveMouseStatus(status, pos.x, pos.y);
}

void setLeftButton(bool pressed) {
    if (OvMouseStatus* status = ovGetMouseStatus()) ovSetMouseStatusButton(status, 0, pressed);
}

} // namespace

OvQtNativeSpace::OvQtNativeSpace(OvSpace* space) : OvQtElementView(this), qtSpace(space) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

OvQtNativeSpace* ovQtSpaceWidgetOf(const OvSpace* space) {
    if (!space) return nullptr;
    return dynamic_cast<OvQtNativeSpace*>(static_cast<QObject*>(space->head.native));
}

/*
 * Qt takes Tab for moving the focus; a space hands it to the program like any other key.
 */
bool OvQtNativeSpace::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

/*
 * The colours are read from this view's palette, so that a window given its own appearance
 * paints its spaces in it.
 */
void OvQtNativeSpace::paintEvent(QPaintEvent*) {
    if (!qtSpace) return;
    QPalette own = palette();
    OvQtPaletteScope scope(own);
    OvColor color;
    ovComputeSpaceBackground(&color, qtSpace);
    QPainter painter(this);
    painter.fillRect(rect(), qtColorOf(color));
}

/*
 * Children stand at their distance from the bottom: a new height moves them all, whether the
 * toolkit or the window manager gave it.
 */
void OvQtNativeSpace::frameApplied() {
    if (qtSpace) ovQtApplyChildFrames(&qtSpace->head);
}

void OvQtNativeSpace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (qtSpace) ovQtApplyChildFrames(&qtSpace->head);
}

/*
 * A move without buttons reaches the space only through its tracking area; with a button
 * held it is a drag, which belongs to the press that started it.
 */
void OvQtNativeSpace::mouseMoveEvent(QMouseEvent* event) {
    if (!qtSpace) return QWidget::mouseMoveEvent(event);
    if (isMoving) {
        // The window ended the drag on the release, which it took while it followed the
        // pointer. Only a drag asks for the window: every move of the pointer comes here.
        auto* top = dynamic_cast<OvQtNativeWindow*>(window());
        if (top && top->isDragging()) {
            top->followDrag(event->globalPosition()); // the window has the pointer: it sees most
            return event->accept();
        }
        resetDrag();
    }
    bool dragging = event->buttons() != Qt::NoButton;
    if (!dragging && !ovQtIsTracking(this)) return QWidget::mouseMoveEvent(event);
    moveStatus(globalPosOf(event));
    if (!ovDispatchUICommand(&qtSpace->head, OV_UI_MOUSE_MOVED)) QWidget::mouseMoveEvent(event);
}

/*
 * A title-less window is moved from its space: its content space, or any space laid over it
 * (the panels) whose press no reaction takes.
 */
void OvQtNativeSpace::mousePressEvent(QMouseEvent* event) {
    if (!qtSpace || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (qtSpace->dragsWindow) return startDrag(event);
    initStatus(globalPosOf(event));
    setLeftButton(true);
    if (ovDispatchUICommand(&qtSpace->head, OV_UI_MOUSE_DOWN)) return;
    if (inDraggingWindow()) {
        setLeftButton(false);
        return startDrag(event);
    }
    QWidget::mousePressEvent(event);
}

void OvQtNativeSpace::startDrag(QMouseEvent* event) {
    isMoving = true;
    QPointF inWindow = mapTo(window(), event->position().toPoint());
    originMousePos = {inWindow.x(), double(window()->height()) - inWindow.y()};
    if (auto* top = dynamic_cast<OvQtNativeWindow*>(window()))
        top->beginDrag(event->globalPosition());
    event->accept();
}

bool OvQtNativeSpace::inDraggingWindow() const {
    auto* window = reinterpret_cast<OvWindow*>(ovGetUIElementWindow(&qtSpace->head));
    return window && window->contentSpace && window->contentSpace->dragsWindow;
}

void OvQtNativeSpace::mouseReleaseEvent(QMouseEvent* event) {
    if (!qtSpace || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (qtSpace->dragsWindow || isMoving) {
        resetDrag();
        event->accept();
        return;
    }
    moveStatus(globalPosOf(event));
    setLeftButton(false);
    if (!ovDispatchUICommand(&qtSpace->head, OV_UI_MOUSE_UP)) QWidget::mouseReleaseEvent(event);
}

void OvQtNativeSpace::enterEvent(QEnterEvent* event) {
    if (!qtSpace || !ovQtIsTracking(this)) return QWidget::enterEvent(event);
    initStatus(globalPosOf(event));
    ovDispatchUICommand(&qtSpace->head, OV_UI_MOUSE_ENTERED);
}

void OvQtNativeSpace::leaveEvent(QEvent* event) {
    if (!qtSpace || !ovQtIsTracking(this)) return QWidget::leaveEvent(event);
    moveStatus(ovPosOfQtGlobalPos(QCursor::pos()));
    ovDispatchUICommand(&qtSpace->head, OV_UI_MOUSE_EXITED);
}

/*
 * Modifier keys are no key presses of their own here (the interceptor has stored them; the
 * drawing spaces make commands of them). Escape also ends a window drag.
 */
void OvQtNativeSpace::keyPressEvent(QKeyEvent* event) {
    if (isMoving && event->key() == Qt::Key_Escape && !event->isAutoRepeat()) resetDrag();
    Ov_UIElement* element = qtSpace && !ovQtIsModifierKey(event) ? &qtSpace->head : nullptr;
    if (!ovQtDispatchKey(event, element, OV_UI_KEY_DOWN, true)) QWidget::keyPressEvent(event);
}

void OvQtNativeSpace::keyReleaseEvent(QKeyEvent* event) {
    Ov_UIElement* element = qtSpace && !ovQtIsModifierKey(event) ? &qtSpace->head : nullptr;
    if (!ovQtDispatchKey(event, element, OV_UI_KEY_UP, true)) QWidget::keyReleaseEvent(event);
}

void OvQtNativeSpace::resetDrag() {
    if (isMoving)
        if (auto* top = dynamic_cast<OvQtNativeWindow*>(window())) top->endDrag();
    isMoving = false;
    originMousePos = {0, 0};
}

// ---------------------------------------------------------------------------------------
// Records.

OvSpace* ovNewSpace(double width, double height) {
    auto* space = ovNewStructOf<OvSpace>(&ovSpaceType);
    auto* view = new OvQtNativeSpace(space);
    ovInitSpaceRecord(space, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, height}});
    return space;
}

/*
 * A view of the toolkit is moved through its outer widget (a wrapped control's wrapper);
 * once in its parent it is placed from its frame, and shown unless the toolkit hid it.
 */
void ovAttachChildView(OvSpace* space, Ov_UIElement* child) {
    QWidget* parent = ovQtSpaceWidgetOf(space);
    OvQtElementView* view = ovQtElementViewOf(child->native);
    QWidget* outer =
        view ? view->outerWidget() : qobject_cast<QWidget*>(static_cast<QObject*>(child->native));
    if (!parent || !outer) return;
    outer->setParent(parent);
    if (view) view->applyFrame();
    if (!view || !view->hiddenByToolkit) outer->show();
}

void ovDetachChildView(Ov_UIElement* child) {
    OvQtElementView* view = ovQtElementViewOf(child->native);
    QWidget* outer =
        view ? view->outerWidget() : qobject_cast<QWidget*>(static_cast<QObject*>(child->native));
    if (outer) outer->setParent(nullptr);
}
