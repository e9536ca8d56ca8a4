#include "toolkit/qt/qt_vulkan_space.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QVulkanInstance>

#include "toolkit/qt/qt_drawing_input.h"

namespace {

// Qt's side of the program's VkInstance, adopted once; the spaces' surfaces are made on it.
QVulkanInstance* sharedInstance = nullptr;
void* sharedHandle = nullptr;

} // namespace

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
    : OvQtElementView(this), qtVulkanSpace(space), window(new OvQtVulkanSpaceWindow(this)),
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
// The window.

OvQtVulkanSpaceWindow::OvQtVulkanSpaceWindow(OvQtNativeVulkanSpace* owner) : owner(owner) {
    setSurfaceType(QSurface::VulkanSurface);
    if (sharedInstance) setVulkanInstance(sharedInstance);
}

Ov_UIElement* OvQtVulkanSpaceWindow::element() const {
    return owner->qtVulkanSpace ? &owner->qtVulkanSpace->head : nullptr;
}

void OvQtVulkanSpaceWindow::redraw() {
    if (isExposed() && hasVulkan()) {
        if (Ov_UIElement* e = element()) ovDispatchUICommand(e, OV_UI_REDRAW);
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
    (void)entered;
}

void OvQtVulkanSpaceWindow::mouseMoveEvent(QMouseEvent* event) {
    ovQtDrawingMouseMove(element(), event, ovQtIsTracking(owner),
                         [&] { QWindow::mouseMoveEvent(event); });
}

// A click gives the window the keyboard, as it does a widget that takes focus on click.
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

void* ovGetVulkanSpaceLayer(const OvVulkanSpace* space) {
    OvQtNativeVulkanSpace* view = ovQtVulkanSpaceWidgetOf(space);
    if (!view || !view->window->hasVulkan()) return nullptr;
    return static_cast<QWindow*>(view->window);
}
