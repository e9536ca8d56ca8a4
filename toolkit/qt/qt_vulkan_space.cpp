#include "toolkit/qt/qt_vulkan_space.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QVulkanInstance>

#include <utility>

#include "toolkit/application.h"
#include "toolkit/qt/qt_drawing_input.h"
#include "toolkit/qt/qt_opengl_space.h"

namespace {

// Qt's side of the program's VkInstance, adopted once; the spaces' surfaces are made on it.
QVulkanInstance* sharedInstance = nullptr;
void* sharedHandle = nullptr;
void (*instanceSource)() = nullptr;

} // namespace

void ovSetSharedVulkanInstanceSource(void (*source)()) {
    instanceSource = source;
}

bool ovSetSharedVulkanInstance(void* vkInstance) {
    if (!vkInstance) return false;
    if (sharedInstance) return vkInstance == sharedHandle;
    auto* instance = new QVulkanInstance();
    instance->setVkInstance(static_cast<VkInstance>(vkInstance));
    if (!instance->create()) {
        delete instance;
        return false;
    }
    sharedInstance = instance;
    sharedHandle = vkInstance;
    return true;
}

// ---------------------------------------------------------------------------------------
// The view.

/*
 * The window goes into a container that fills the view; the toolkit places and hides the
 * view like any other. Without a shared instance the window has no Vulkan and the space
 * says so (ovHasVulkanSpaceLayer).
 */
OvQtNativeVulkanSpace::OvQtNativeVulkanSpace(OvVulkanSpace* space)
    : OvQtElementView(this), window(new OvQtVulkanSpaceWindow(this)), qtVulkanSpace(space),
      container(QWidget::createWindowContainer(window, this)) {
    setFocusPolicy(Qt::ClickFocus);
    container->setFocusPolicy(Qt::ClickFocus);
    container->setGeometry(rect());
}

void OvQtNativeVulkanSpace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    container->setGeometry(rect());
}

void OvQtNativeVulkanSpace::needsDisplay() {
    window->requestUpdate();
}

OvQtNativeVulkanSpace* ovQtVulkanSpaceWidgetOf(const OvVulkanSpace* space) {
    if (!space) return nullptr;
    return dynamic_cast<OvQtNativeVulkanSpace*>(static_cast<QObject*>(space->head.native));
}

// ---------------------------------------------------------------------------------------
// Crossing the window.
//
// The window is one of the X server's own inside the views around it, so going onto it
// leaves them for the server, and coming back enters them again; going out of the program's
// window straight from it leaves nothing at all. For the spaces around it, though, the
// pointer over the window is over them: the views around are watched, their leaving for the
// window and coming back are swallowed, and whatever the pointer really leaves or enters by
// way of the window is told so here.

bool OvQtNativeVulkanSpace::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) watchAncestors();
    return QWidget::event(event);
}

void OvQtNativeVulkanSpace::watchAncestors() {
    for (const QPointer<QWidget>& ancestor : ancestors)
        if (ancestor) ancestor->removeEventFilter(this);
    ancestors.clear();
    heldInside.clear();
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        ancestors.append(ancestor);
        if (ancestor->isWindow()) break;
    }
}

bool OvQtNativeVulkanSpace::pointerInWindow() const {
    QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    return inside.contains(QCursor::pos());
}

/*
 * A view left for the window is held inside and its coming back swallowed; a real leave of
 * a held view (the pointer went out of it past the window) ends the hold.
 */
bool OvQtNativeVulkanSpace::eventFilter(QObject* watched, QEvent* event) {
    auto* ancestor = static_cast<QWidget*>(watched);
    if (telling) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Leave) {
        if (isVisible() && pointerInWindow()) {
            heldInside.insert(ancestor);
            return true;
        }
        heldInside.remove(ancestor);
    }
    if (event->type() == QEvent::Enter && heldInside.remove(ancestor)) return true;
    return QWidget::eventFilter(watched, event);
}

void OvQtNativeVulkanSpace::tell(QWidget* ancestor, QEvent* event) {
    telling = true;
    QCoreApplication::sendEvent(ancestor, event);
    telling = false;
}

/*
 * Coming in from outside the program's window, the views around are entered here unless
 * they know already. Going out, the views that the pointer left by way of the window are
 * told once the events of the crossing have all arrived (the server may still send some).
 */
void OvQtNativeVulkanSpace::windowCrossed(bool entered) {
    if (!entered) {
        QTimer::singleShot(0, this, [this] { releaseHeld(); });
        return;
    }
    QPoint global = QCursor::pos();
    for (const QPointer<QWidget>& ancestor : ancestors) {
        QWidget* a = ancestor.data();
        if (!a || a->underMouse() || heldInside.contains(a)) continue;
        heldInside.insert(a);
        QPointF local = a->mapFromGlobal(QPointF(global));
        QEnterEvent enter(local, local, QPointF(global));
        tell(a, &enter);
    }
}

void OvQtNativeVulkanSpace::releaseHeld() {
    if (pointerInWindow()) return;
    QPoint global = QCursor::pos();
    for (const QPointer<QWidget>& ancestor : ancestors) {
        QWidget* a = ancestor.data();
        if (!a || !heldInside.contains(a)) continue;
        if (QRect(a->mapToGlobal(QPoint(0, 0)), a->size()).contains(global)) continue;
        heldInside.remove(a);
        QEvent leave(QEvent::Leave);
        tell(a, &leave);
    }
}

// ---------------------------------------------------------------------------------------
// The window.

OvQtVulkanSpaceWindow::OvQtVulkanSpaceWindow(OvQtNativeVulkanSpace* owner) : owner(owner) {
    setSurfaceType(QSurface::VulkanSurface);
    if (!sharedInstance && instanceSource) std::exchange(instanceSource, nullptr)();
    if (sharedInstance) setVulkanInstance(sharedInstance);
}

Ov_UIElement* OvQtVulkanSpaceWindow::element() const {
    return owner->qtVulkanSpace ? &owner->qtVulkanSpace->head : nullptr;
}

void OvQtVulkanSpaceWindow::redraw() {
    if (isExposed() && hasVulkan()) {
        if (Ov_UIElement* e = element()) ovDispatchUICommand(e, OV_UI_REDRAW);
        if (framesShown++ == 0) ovNoteStartupStep("vulkan-frame-shown");
    }
}

void OvQtVulkanSpaceWindow::exposeEvent(QExposeEvent*) {
    redraw();
}

/*
 * Tab is a key like any other here; gestures have no handler of their own. Entering and
 * leaving the window count as moving inside the view that holds it.
 */
bool OvQtVulkanSpaceWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::UpdateRequest:
        redraw();
        return true;
    case QEvent::NativeGesture: {
        bool handled = true;
        ovQtDrawingGesture(element(), static_cast<QNativeGestureEvent*>(event),
                           [&] { handled = QWindow::event(event); });
        return handled;
    }
    case QEvent::Enter:
        crossed(true);
        break;
    case QEvent::Leave:
        crossed(false);
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

void OvQtVulkanSpaceWindow::crossed(bool entered) {
    owner->windowCrossed(entered);
}

void OvQtVulkanSpaceWindow::mouseMoveEvent(QMouseEvent* event) {
    ovQtDrawingMouseMove(element(), event, [&] { QWindow::mouseMoveEvent(event); });
}

/*
 * A click gives the window the keyboard, as it does a widget that takes focus on click.
 */
void OvQtVulkanSpaceWindow::mousePressEvent(QMouseEvent* event) {
    if (QGuiApplication::focusWindow() != this) requestActivate();
    ovQtDrawingMouseButton(element(), event, true, [&] { QWindow::mousePressEvent(event); });
}

void OvQtVulkanSpaceWindow::mouseReleaseEvent(QMouseEvent* event) {
    ovQtDrawingMouseButton(element(), event, false, [&] { QWindow::mouseReleaseEvent(event); });
}

void OvQtVulkanSpaceWindow::wheelEvent(QWheelEvent* event) {
    ovQtDrawingWheel(element(), event, [&] { QWindow::wheelEvent(event); });
}

void OvQtVulkanSpaceWindow::keyPressEvent(QKeyEvent* event) {
    ovQtDrawingKey(element(), event, [&] { QWindow::keyPressEvent(event); });
}

void OvQtVulkanSpaceWindow::keyReleaseEvent(QKeyEvent* event) {
    ovQtDrawingKey(element(), event, [&] { QWindow::keyReleaseEvent(event); });
}

// ---------------------------------------------------------------------------------------
// Records.

OvVulkanSpace* ovNewVulkanSpace(double width, double height) {
    auto* space = ovNewStructOf<OvVulkanSpace>(&ovVulkanSpaceType);
    auto* view = new OvQtNativeVulkanSpace(space);
    ovInitVulkanSpaceRecord(space, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, height}});
    return space;
}

bool ovHasVulkanSpaceLayer(const OvVulkanSpace* space) {
    OvQtNativeVulkanSpace* view = ovQtVulkanSpaceWidgetOf(space);
    return view && view->window->hasVulkan();
}

uint64_t ovGetDrawingSpaceFramesShown(const Ov_UIElement* space) {
    if (!space) return 0;
    if (space->type == OV_UI_VULKAN_SPACE) {
        OvQtNativeVulkanSpace* view =
            ovQtVulkanSpaceWidgetOf(reinterpret_cast<const OvVulkanSpace*>(space));
        return view ? view->window->framesShown : 0;
    }
    if (space->type == OV_UI_OPENGL_SPACE) {
        OvQtNativeOpenGLSpace* view =
            ovQtOpenGLSpaceWidgetOf(reinterpret_cast<const OvOpenGLSpace*>(space));
        return view ? view->framesShown : 0;
    }
    return 0;
}

void* ovGetVulkanSpaceLayer(const OvVulkanSpace* space) {
    OvQtNativeVulkanSpace* view = ovQtVulkanSpaceWidgetOf(space);
    if (!view || !view->window->hasVulkan()) return nullptr;
    return static_cast<QWindow*>(view->window);
}
