// The tie between records and their Qt objects, the y-up frames of native views, redisplay
// and tracking areas.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "toolkit/native_view.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/space.h"

namespace {

// Objects that carry no view part (screens, menus, the application) keep their record here.
constexpr const char* elementProperty = "ovElement";

// Qt counts in ints; coordinates beyond this are no place a window or view can be.
constexpr double coordinateLimit = 1e7;

int roundEdge(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::floor(std::clamp(v, -coordinateLimit, coordinateLimit) + 0.5));
}

QObject* objectOf(const void* native) {
    return static_cast<QObject*>(const_cast<void*>(native));
}

/*
 * Qt's screen list is empty without a GUI application, so no check of the application object
 * is needed: the pointer's every move converts its position here.
 */
QRect primaryGeometry() {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

/*
 * The toolkit frame of a widget that has none of its own, from its Qt geometry.
 */
OvRect frameOfGeometry(const QWidget* widget) {
    QRect g = widget->geometry();
    int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : g.height();
    return {{double(g.x()), double(parentHeight - g.y() - g.height())},
            {double(g.width()), double(g.height())}};
}

} // namespace

bool ovQtHasWidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Records and objects.

OvQtElementView* ovQtElementViewOf(const void* native) {
    if (!native) return nullptr;
    return dynamic_cast<OvQtElementView*>(objectOf(native));
}

Ov_UIElement* ovQtElementOfObject(const QObject* object) {
    if (!object) return nullptr;
    if (auto* view = dynamic_cast<const OvQtElementView*>(object)) return view->element;
    QVariant value = object->property(elementProperty);
    return value.isValid() ? reinterpret_cast<Ov_UIElement*>(value.value<quintptr>()) : nullptr;
}

void ovAssociateNativeWithElement(Ov_UIElement* element, void* native) {
    if (!native) return;
    if (OvQtElementView* view = ovQtElementViewOf(native)) {
        view->element = element;
        return;
    }
    objectOf(native)->setProperty(elementProperty, QVariant::fromValue(quintptr(element)));
}

void ovRemoveNativeElementAssociation(void* native) {
    if (!native) return;
    if (OvQtElementView* view = ovQtElementViewOf(native)) {
        view->element = nullptr;
        view->forgetElement();
        return;
    }
    objectOf(native)->setProperty(elementProperty, QVariant());
}

Ov_UIElement* ovGetUIElementOfNative(void* native) {
    return ovQtElementOfObject(objectOf(native));
}

/*
 * A reaction may delete the record whose widget it runs from (a panel's own button), so the
 * widget only leaves the screen and its parent now; it is deleted when the next pass
 * begins. The application object belongs to the program's entry.
 */
namespace {
uint64_t releaseCount = 0;
}

uint64_t ovQtReleaseCount() {
    return releaseCount;
}

void ovReleaseNativeObject(void* native) {
    if (!native) return;
    releaseCount++;
    QObject* object = objectOf(native);
    if (object == QCoreApplication::instance()) return;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        QWidget* outer = widget;
        if (OvQtElementView* view = ovQtElementViewOf(native)) outer = view->outerWidget();
        outer->hide();
        outer->setParent(nullptr);
    }
    object->deleteLater();
}

// ---------------------------------------------------------------------------------------
// Frames.

void OvQtElementView::setFrame(OvRect rect) {
    frame = rect;
    framed = true;
    applyFrame();
}

/*
 * A view outside any parent keeps only its size: where it stands means nothing until a space
 * takes it. Only a new height moves what the view holds.
 */
void OvQtElementView::applyFrame() {
    if (!framed) return;
    QWidget* outer = outerWidget();
    QWidget* parent = outer->parentWidget();
    QRect placed = ovQtRectInParent(frame, parent ? parent->height() : 0);
    if (!parent || outer->isWindow())
        outer->resize(placed.size());
    else if (outer->geometry() != placed)
        outer->setGeometry(placed);
    if (placed.height() == appliedHeight) return;
    appliedHeight = placed.height();
    frameApplied();
}

void ovQtApplyChildFrames(Ov_UIElement* element) {
    if (!element || element->type != OV_UI_SPACE) return;
    auto* space = reinterpret_cast<OvSpace*>(element);
    OvListIterator it;
    ovInitListIterator(&it, &space->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<Ov_UIElement*>(ovGetListCurrent(&it));
        if (OvQtElementView* view = ovQtElementViewOf(child->native)) view->applyFrame();
    }
}

OvRect ovGetNativeViewFrame(void* native) {
    if (!native) return {};
    if (OvQtElementView* view = ovQtElementViewOf(native))
        return view->framed ? view->frame : frameOfGeometry(view->outerWidget());
    if (auto* widget = qobject_cast<QWidget*>(objectOf(native))) return frameOfGeometry(widget);
    return {};
}

void ovSetNativeViewFrame(void* native, OvRect rect) {
    if (!native) return;
    if (OvQtElementView* view = ovQtElementViewOf(native)) {
        view->setFrame(rect);
        return;
    }
    if (auto* widget = qobject_cast<QWidget*>(objectOf(native))) {
        int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
        widget->setGeometry(ovQtRectInParent(rect, parentHeight));
    }
}

/*
 * Showing a view without a parent would open it as a window of its own; it becomes visible
 * when a space takes it.
 */
void ovSetNativeViewVisible(void* native, bool visible) {
    if (!native) return;
    QWidget* outer = qobject_cast<QWidget*>(objectOf(native));
    OvQtElementView* view = ovQtElementViewOf(native);
    if (view) {
        view->hiddenByToolkit = !visible;
        outer = view->outerWidget();
    }
    if (!outer) return;
    if (!visible)
        outer->hide();
    else if (outer->parentWidget())
        outer->show();
}

// ---------------------------------------------------------------------------------------
// Redisplay and tracking.

void ovSetUIElementNeedsDisplay(Ov_UIElement* element) {
    if (!element) return;
    if (OvQtElementView* view = ovQtElementViewOf(element->native))
        view->needsDisplay();
    else if (auto* widget = qobject_cast<QWidget*>(objectOf(element->native)))
        widget->update();
}

/*
 * The timer hangs on the native object, so it dies with it; a view released but not yet
 * deleted has no record any more and is left alone.
 */
void ovSetUIElementNeedsDisplayLater(Ov_UIElement* element, double delaySeconds) {
    if (!element || !element->native || !ovQtHasGuiApplication()) return;
    QObject* native = objectOf(element->native);
    QTimer::singleShot(ovQtDelayMilliseconds(delaySeconds), Qt::PreciseTimer, native, [native]() {
        if (Ov_UIElement* owner = ovQtElementOfObject(native)) ovSetUIElementNeedsDisplay(owner);
    });
}

void* ovAddTrackingArea(Ov_UIElement* element) {
    OvQtElementView* view = ovQtElementViewOf(element->native);
    if (!view) return nullptr;
    view->tracking = true;
    view->view->setMouseTracking(true);
    return view->view;
}

void ovRemoveTrackingArea(Ov_UIElement* element, void*) {
    OvQtElementView* view = ovQtElementViewOf(element->native);
    if (!view) return;
    view->tracking = false;
    view->view->setMouseTracking(false);
}

bool ovQtIsTracking(const OvQtElementView* view) {
    return view->tracking && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// ---------------------------------------------------------------------------------------
// Geometry.

QRect ovQtRectInParent(OvRect frame, int parentHeight) {
    int left = roundEdge(frame.pos.x);
    int right = roundEdge(frame.pos.x + frame.size.width);
    int bottom = roundEdge(frame.pos.y);
    int top = roundEdge(frame.pos.y + frame.size.height);
    int width = std::max(0, right - left);
    int height = std::max(0, top - bottom);
    return QRect(left, parentHeight - bottom - height, width, height);
}

QRect ovQtGlobalRectOf(OvRect rect) {
    QRect p = primaryGeometry();
    int left = roundEdge(rect.pos.x) + p.x();
    int right = roundEdge(rect.pos.x + rect.size.width) + p.x();
    int bottom = roundEdge(rect.pos.y);
    int top = roundEdge(rect.pos.y + rect.size.height);
    int height = std::max(0, top - bottom);
    return QRect(left, p.y() + p.height() - bottom - height, std::max(0, right - left), height);
}

OvRect ovRectOfQtGlobalRect(const QRect& rect) {
    QRect p = primaryGeometry();
    return {{double(rect.x() - p.x()), double(p.y() + p.height() - rect.y() - rect.height())},
            {double(rect.width()), double(rect.height())}};
}

OvPos ovPosOfQtGlobalPos(QPointF pos) {
    QRect p = primaryGeometry();
    return {pos.x() - p.x(), p.y() + p.height() - pos.y()};
}

QPoint ovQtGlobalPosOf(OvPos pos) {
    QRect p = primaryGeometry();
    return QPoint(roundEdge(pos.x) + p.x(), p.y() + p.height() - roundEdge(pos.y));
}
