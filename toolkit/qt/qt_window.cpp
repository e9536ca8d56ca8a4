#include "toolkit/qt/qt_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "foundation/list.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"

namespace {

bool isAuxiliary(const OvWindow* window) {
    return (window->creationFlags & OV_WINDOW_CREATE_AUXILIARY) != 0;
}

Qt::WindowFlags flagsOf(uint32_t creation) {
    Qt::WindowFlags flags = (creation & OV_WINDOW_CREATE_AUXILIARY)
                                ? Qt::WindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint)
                                : Qt::WindowFlags(Qt::Window);
    if (creation & OV_WINDOW_CREATE_TITLELESS) return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (!(creation & OV_WINDOW_CREATE_NOT_CLOSABLE)) flags |= Qt::WindowCloseButtonHint;
    if (!(creation & OV_WINDOW_CREATE_NOT_MINIATURIZABLE)) flags |= Qt::WindowMinimizeButtonHint;
    if (creation & OV_WINDOW_CREATE_RESIZEABLE) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

/*
 * A flag of a window that exists on the screen changes there directly; recreating the
 * platform window (what QWidget::setWindowFlags does) would lose its place and state.
 */
void setLiveFlag(QWidget* widget, Qt::WindowType flag, bool on) {
    if (QWindow* handle = widget->windowHandle()) {
        handle->setFlag(flag, on);
        widget->overrideWindowFlags(handle->flags());
    } else {
        widget->setWindowFlag(flag, on);
    }
}

OvPos centreOf(OvRect rect) {
    return {rect.pos.x + rect.size.width / 2, rect.pos.y + rect.size.height / 2};
}

/*
 * Before the window manager has framed a window, its border is taken to be the last one it
 * gave any window (they share one decoration), or a common title bar's.
 */
QMargins lastKnownMargins(2, 24, 2, 4);

/*
 * Platforms without window managers (offscreen, minimal) put no border around windows.
 */
bool platformFramesWindows() {
    static const bool frames = [] {
        QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
    }();
    return frames;
}

/*
 * The usable area of the screen that holds the point, else of the screen nearest to it.
 */
QRect usableAreaAt(QPoint point) {
    if (!ovQtHasGuiApplication()) return {};
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) {
        qint64 best = 0;
        for (QScreen* candidate : QGuiApplication::screens()) {
            QPoint d = candidate->geometry().center() - point;
            qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (!screen || distance < best) {
                screen = candidate;
                best = distance;
            }
        }
    }
    return screen ? screen->availableGeometry() : QRect();
}

/*
 * A window of fixed size is only moved: shrunk, it would cut off its content. Larger than the
 * area, it keeps its top left corner (the title bar) on it.
 */
QRect fitted(QRect frame, QRect area, bool shrink) {
    if (area.isEmpty()) return frame;
    if (!shrink) area.setSize(area.size().expandedTo(frame.size()));
    OvRect r = ovFitRectIntoArea(
        {{double(frame.x()), double(frame.y())}, {double(frame.width()), double(frame.height())}},
        {{double(area.x()), double(area.y())}, {double(area.width()), double(area.height())}});
    return QRect(int(r.pos.x), int(r.pos.y), int(r.size.width), int(r.size.height));
}

bool anyPlainWindowVisible(OvApplication* application) {
    OvListIterator it;
    ovInitListIterator(&it, &application->windows);
    while (ovIterateListForward(&it)) {
        auto* window = static_cast<OvWindow*>(ovGetListCurrent(&it));
        OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
        if (!isAuxiliary(window) && widget && widget->isVisible()) return true;
    }
    return false;
}

/*
 * Auxiliary windows go away while another program is active and come back with this one.
 * They stay when no other window of the program is on screen: a tool window has no entry in
 * the task bar, so nothing would bring the program back.
 */
void followApplicationState(Qt::ApplicationState state) {
    OvApplication* application = ovGetApplication();
    if (!application) return;
    bool active = state == Qt::ApplicationActive;
    if (!active && !anyPlainWindowVisible(application)) return;
    OvListIterator it;
    ovInitListIterator(&it, &application->windows);
    while (ovIterateListForward(&it)) {
        auto* window = static_cast<OvWindow*>(ovGetListCurrent(&it));
        OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
        if (!widget || !isAuxiliary(window)) continue;
        if (!active && widget->isVisible()) {
            widget->hiddenWhileInactive = true;
            widget->hide();
        } else if (active && widget->hiddenWhileInactive) {
            widget->hiddenWhileInactive = false;
            widget->show();
        }
    }
}

void watchApplicationState() {
    static bool watching = false;
    if (watching || !ovQtHasGuiApplication()) return;
    watching = true;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                     followApplicationState);
}

} // namespace

/*
 * The content space fills the window below its menu bar: a hidden window gets no resize
 * event until it shows, yet its content must have the new size at once (layouts measure it).
 */
OvRect OvQtNativeWindow::contentFrame() const {
    int top = menuBar ? menuBar->height() : 0;
    return {{0, 0}, {double(width()), double(std::max(0, height() - top))}};
}

void OvQtNativeWindow::fitContent() {
    if (menuBar) menuBar->setGeometry(0, 0, width(), menuBar->sizeHint().height());
    if (!qtWindow) return;
    if (OvQtNativeSpace* view = ovQtSpaceWidgetOf(qtWindow->contentSpace))
        view->setFrame(contentFrame());
}

QMargins OvQtNativeWindow::frameMargins() const {
    if (windowFlags() & Qt::FramelessWindowHint) return {};
    if (!marginsKnown) return lastKnownMargins;
    QRect outer = frameGeometry(), inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

/*
 * A window of fixed size keeps the size it is given here as its only one. Until the window
 * manager has framed the window the border is an estimate; the frame asked for is kept and
 * placed again with the true border.
 */
void OvQtNativeWindow::placeFrame(QRect frame, bool fit) {
    QMargins margins = frameMargins();
    bool resizeable = !qtWindow || ovIsWindowResizeable(qtWindow);
    if (fit) frame = fitted(frame, usableAreaAt(frame.center()), resizeable);
    wantedFrame = marginsKnown ? std::nullopt : std::optional<QRect>(frame);
    wantedClient.reset();
    QRect client = frame.marginsRemoved(margins);
    client.setSize(client.size().expandedTo(QSize(1, 1)));
    if (!resizeable) setFixedSize(client.size());
    if (client != geometry()) setGeometry(client);
    fitContent();
}

/*
 * A client rectangle whose frame is already inside stays exactly as asked, also once the
 * window manager tells its true border (a restored window must not creep from run to run).
 */
void OvQtNativeWindow::placeClient(QRect client) {
    QMargins margins = frameMargins();
    QRect frame = client.marginsAdded(margins);
    bool resizeable = !qtWindow || ovIsWindowResizeable(qtWindow);
    QRect inside = fitted(frame, usableAreaAt(frame.center()), resizeable);
    if (inside != frame) {
        // The frame was fitted on an estimated border: once the true one is known, the client
        // asked for is fitted again, so that its size does not take the estimate's error.
        placeFrame(inside, false);
        if (!marginsKnown) wantedClient = client;
        return;
    }
    wantedFrame.reset();
    wantedClient.reset();
    if (!resizeable) setFixedSize(client.size());
    if (client != geometry()) setGeometry(client);
    fitContent();
}

/*
 * The first time the window manager's border shows (the window is framed), the window is
 * placed again by its frame: the one asked for, or the one it has, moved inside if need be.
 */
void OvQtNativeWindow::learnMargins() {
    if (marginsKnown || !isVisible() || (windowFlags() & Qt::FramelessWindowHint)) return;
    QRect outer = frameGeometry(), inner = geometry();
    if (outer == inner) return;
    marginsKnown = true;
    lastKnownMargins = frameMargins();
    std::optional<QRect> wanted = wantedFrame;
    std::optional<QRect> client = wantedClient;
    wantedFrame.reset();
    wantedClient.reset();
    if (ovIsWindowFullscreen(qtWindow)) return;
    if (client) return placeClient(*client);
    QRect frame = wanted ? *wanted : outer;
    placeFrame(frame, true);
}

OvQtNativeWindow* ovQtWindowWidgetOf(const OvWindow* window) {
    if (!window) return nullptr;
    return dynamic_cast<OvQtNativeWindow*>(static_cast<QObject*>(window->head.native));
}

OvQtNativeWindow::OvQtNativeWindow(OvWindow* window, uint32_t creationFlags)
    : QWidget(nullptr, flagsOf(creationFlags)), OvQtElementView(this), qtWindow(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    marginsKnown = (creationFlags & OV_WINDOW_CREATE_TITLELESS) != 0 || !platformFramesWindows();
    if (creationFlags & OV_WINDOW_CREATE_AUXILIARY) watchApplicationState();
}

/*
 * Becoming the active window makes a window the key window; one that is not auxiliary also
 * becomes the main window, announced once per change. A new screen (a new pixel ratio)
 * counts as a move.
 */
bool OvQtNativeWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (qtWindow && !isAuxiliary(qtWindow)) {
            OvApplication* application = ovGetApplication();
            if (application && application->mainWindow != qtWindow) {
                application->mainWindow = qtWindow;
                ovDispatchUICommand(&qtWindow->head, OV_UI_PRESSED);
            }
        }
        break;
    case QEvent::Show:
        // The window manager frames the window between its showing and its first exposure;
        // no move need follow when it keeps the place asked for.
        if (QWindow* handle = windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
        break;
    case QEvent::ScreenChangeInternal:
        if (qtWindow) moveToScreenAndReshape();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool OvQtNativeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && qtWindow) learnMargins();
    return QWidget::eventFilter(watched, event);
}

/*
 * The closes command may refuse (a reaction sets prevent-close); the program's own closes of
 * title-less and unclosable windows need no asking; the window manager's close of an
 * unclosable window is refused. A reaction may delete the record during the command.
 */
void OvQtNativeWindow::closeEvent(QCloseEvent* event) {
    if (!qtWindow || closingAtOnce) {
        closingAtOnce = false;
        event->accept();
        endModalRun();
        return;
    }
    if (qtWindow->creationFlags & OV_WINDOW_CREATE_NOT_CLOSABLE) {
        event->ignore();
        return;
    }
    qtWindow->flags |= OV_WINDOW_CLOSING;
    ovDispatchUICommand(&qtWindow->head, OV_UI_CLOSES);
    if (!qtWindow) {
        event->accept();
        return;
    }
    bool prevented = (qtWindow->flags & OV_WINDOW_PREVENT_CLOSE) != 0;
    qtWindow->flags &= ~uint32_t{OV_WINDOW_CLOSING | OV_WINDOW_PREVENT_CLOSE};
    if (prevented) {
        event->ignore();
        return;
    }
    event->accept();
    endModalRun();
}

/*
 * A window's tracking area lives on its content space.
 */
bool OvQtNativeWindow::tracksMouse() const {
    if (!qtWindow || !qtWindow->contentSpace) return false;
    OvQtElementView* content = ovQtElementViewOf(qtWindow->contentSpace->head.native);
    return content && ovQtIsTracking(content);
}

void OvQtNativeWindow::enterEvent(QEnterEvent* event) {
    if (!tracksMouse()) return QWidget::enterEvent(event);
    OvPos pos = ovPosOfQtGlobalPos(event->globalPosition());
    if (OvMouseStatus* status = ovGetMouseStatus()) ovInitMouseStatusPos(status, pos.x, pos.y);
    ovDispatchUICommand(&qtWindow->head, OV_UI_MOUSE_ENTERED);
}

void OvQtNativeWindow::leaveEvent(QEvent* event) {
    if (!tracksMouse()) return QWidget::leaveEvent(event);
    OvPos pos = ovPosOfQtGlobalPos(QCursor::pos());
    if (OvMouseStatus* status = ovGetMouseStatus()) ovMoveMouseStatus(status, pos.x, pos.y);
    ovDispatchUICommand(&qtWindow->head, OV_UI_MOUSE_EXITED);
}

/*
 * Keys that no view inside took end here; a repeated key goes nowhere. A modifier key is no
 * key press of a window (the interceptor has stored its stroke): a view that lets it pass
 * must not make a key-down of it here.
 */
void OvQtNativeWindow::keyPressEvent(QKeyEvent* event) {
    if (!ovQtDispatchKey(event, keyTarget(event), OV_UI_KEY_DOWN, false))
        QWidget::keyPressEvent(event);
}

void OvQtNativeWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!ovQtDispatchKey(event, keyTarget(event), OV_UI_KEY_UP, false))
        QWidget::keyReleaseEvent(event);
}

Ov_UIElement* OvQtNativeWindow::keyTarget(const QKeyEvent* event) const {
    return qtWindow && !ovQtIsModifierKey(event) ? &qtWindow->head : nullptr;
}

void OvQtNativeWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!qtWindow) return;
    learnMargins();
    moveToScreenAndReshape();
}

/*
 * The content space fills the window, whatever the window manager made of its size.
 */
void OvQtNativeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!qtWindow) return;
    if (OvSpace* content = qtWindow->contentSpace) {
        fitContent();
        ovRefreshUIElementTracking(&content->head);
    }
    learnMargins();
    moveToScreenAndReshape();
}

void OvQtNativeWindow::beginDrag(QPointF globalPos) {
    dragging = true;
    dragPos = globalPos;
    grabMouse();
}

void OvQtNativeWindow::endDrag() {
    if (!dragging) return;
    dragging = false;
    releaseMouse();
}

void OvQtNativeWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) return QWidget::mouseMoveEvent(event);
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) return endDrag();
    followDrag(event->globalPosition());
}

void OvQtNativeWindow::followDrag(QPointF globalPos) {
    if (!dragging) return;
    QPoint delta = (globalPos - dragPos).toPoint();
    dragPos = globalPos;
    if (!delta.isNull()) move(pos() + delta);
}

void OvQtNativeWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging) return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton) endDrag();
}

void OvQtNativeWindow::moveToScreenAndReshape() {
    OvPos c = centreOf(ovGetWindowContentRect(qtWindow));
    ovMoveWindowToScreen(qtWindow, ovFindScreenAtPos(c.x, c.y));
    if (qtWindow) ovDispatchUICommand(&qtWindow->head, OV_UI_RESHAPE);
}

void OvQtNativeWindow::endModalRun() {
    if (modalLoop) modalLoop->quit();
}

// ---------------------------------------------------------------------------------------
// Creation and configuration.

/*
 * The window opens where the rectangle says, on the screen that holds its centre; the record
 * keeps the rectangle relative to that screen as its windowed frame. Title-less windows are
 * dragged by their content space.
 */
OvWindow* ovNewWindow(const char* title, uint32_t creationFlags, OvRect contentRect) {
    auto* window = ovNewStructOf<OvWindow>(&ovWindowType);
    OvPos c = centreOf(contentRect);
    OvScreen* screen = ovFindScreenAtPos(c.x, c.y);
    OvRect relative = contentRect;
    if (screen) {
        relative.pos.x -= screen->frame.pos.x;
        relative.pos.y -= screen->frame.pos.y;
    }
    auto* widget = new OvQtNativeWindow(window, creationFlags);
    ovInitWindowRecord(window, static_cast<QObject*>(widget), screen, nullptr, false,
                       (creationFlags & OV_WINDOW_CREATE_RESIZEABLE) != 0, relative);
    window->creationFlags = creationFlags;
    widget->placeClient(ovQtGlobalRectOf(contentRect));
    ovSetWindowTitle(window, title);
    OvSpace* content = ovNewSpace(contentRect.size.width, contentRect.size.height);
    if (creationFlags & OV_WINDOW_CREATE_TITLELESS) ovSetSpaceDragsWindow(content, true);
    ovSetWindowContentSpace(window, content);
    return window;
}

/*
 * Mouse tracking asked of the window lives on its content space; a new content space takes
 * over what the window's reactions asked for.
 */
void ovSetWindowContentSpace(OvWindow* window, OvSpace* space) {
    if (window->contentSpace == space) return;
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    OvQtNativeSpace* view = ovQtSpaceWidgetOf(space);
    OvSpace* previous = window->contentSpace;
    window->contentSpace = space;
    if (space) {
        space->head.parent = &window->head;
        if (view && widget) {
            view->setParent(widget);
            view->setFrame(widget->contentFrame());
            if (!view->hiddenByToolkit) view->show();
            view->setFocus();
        }
        for (uint64_t i = 0; i < window->head.mouseTrackingCount; i++)
            ovRetainUIElementTracking(&space->head);
    }
    if (previous) ovDelete(previous);
}

void ovSetWindowTitle(OvWindow* window, const char* text) {
    if (OvQtNativeWindow* widget = ovQtWindowWidgetOf(window))
        widget->setWindowTitle(QString::fromUtf8(text ? text : "") + QStringLiteral("[*]"));
}

void ovMarkWindowChanged(OvWindow* window, bool changed) {
    if (OvQtNativeWindow* widget = ovQtWindowWidgetOf(window)) widget->setWindowModified(changed);
}

void ovSetWindowKeepOnTop(OvWindow* window, bool on) {
    if (OvQtNativeWindow* widget = ovQtWindowWidgetOf(window))
        setLiveFlag(widget, Qt::WindowStaysOnTopHint, on);
}

void ovSetWindowAcceptsKeyReactions(OvWindow* window, bool accepts) {
    if (accepts)
        window->flags |= OV_WINDOW_ACCEPTS_KEY;
    else
        window->flags &= ~uint32_t{OV_WINDOW_ACCEPTS_KEY};
    if (OvQtNativeWindow* widget = ovQtWindowWidgetOf(window))
        setLiveFlag(widget, Qt::WindowDoesNotAcceptFocus, !accepts);
}

/*
 * An empty palette gives the window the application's again, which follows the desktop.
 */
void ovSetWindowAppearance(OvWindow* window, int32_t appearance) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    switch (appearance) {
    case 0:
    case 3:
        widget->setPalette(QPalette());
        break;
    case 1:
        widget->setPalette(ovQtLightPalette());
        break;
    case 2:
        widget->setPalette(ovQtDarkPalette());
        break;
    default:
        break;
    }
}

void ovSetWindowRepresentedPath(OvWindow* window, const char* path) {
    if (OvQtNativeWindow* widget = ovQtWindowWidgetOf(window))
        widget->setWindowFilePath(path ? QString::fromUtf8(path) : QString());
}

void ovSetWindowFirstResponder(OvWindow* window, Ov_UIElement* element) {
    if (!element) return;
    if (auto* widget = qobject_cast<QWidget*>(static_cast<QObject*>(element->native)))
        widget->setFocus();
    (void)window;
}

void ovShowWindow(OvWindow* window) {
    ovRefreshUIElementResolution(&window->head);
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    widget->show();
    // A window that has the keys already is in front: asking again would answer the window
    // manager's own activation (its focus after a close) with one more of the program's, and
    // two windows asked for in turn would take the focus from each other without end.
    if (widget->isActiveWindow()) return;
    widget->raise();
    if (window->flags & OV_WINDOW_ACCEPTS_KEY) widget->activateWindow();
}

void ovCloseWindow(OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    if (window->creationFlags & (OV_WINDOW_CREATE_TITLELESS | OV_WINDOW_CREATE_NOT_CLOSABLE))
        widget->closingAtOnce = true;
    widget->close();
}

void ovRunModalWindow(OvWindow* window) {
    QPointer<OvQtNativeWindow> widget = ovQtWindowWidgetOf(window);
    if (!widget || widget->modalLoop) return;
    QEventLoop run;
    widget->modalLoop = &run;
    widget->setWindowModality(Qt::ApplicationModal);
    ovShowWindow(window);
    run.exec(QEventLoop::DialogExec);
    // The run may have ended with the window itself.
    if (widget) widget->setWindowModality(Qt::NonModal);
}

void ovEndWindowSheet(OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (widget && widget->modalLoop) widget->modalLoop->quit();
}

/*
 * Full screen is a frameless window over the main screen, above the others; leaving it gives
 * the window a frame with every button and its former place back.
 */
void ovSetWindowFullscreen(OvWindow* window, bool on) {
    if (ovIsWindowFullscreen(window) == on) return;
    // The flag first: the full-screen frame is the one frame not kept to the usable area.
    if (on)
        window->flags |= OV_WINDOW_FULLSCREEN;
    else
        window->flags &= ~uint32_t{OV_WINDOW_FULLSCREEN};
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (widget) {
        if (on) {
            window->windowedFrame = ovGetWindowFrame(window);
            setLiveFlag(widget, Qt::FramelessWindowHint, true);
            setLiveFlag(widget, Qt::WindowStaysOnTopHint, true);
            ovSetWindowFrame(window, ovGetMainScreenFrame());
        } else {
            setLiveFlag(widget, Qt::FramelessWindowHint, false);
            setLiveFlag(widget, Qt::WindowStaysOnTopHint, false);
            for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowCloseButtonHint,
                                        Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
                setLiveFlag(widget, hint, true);
            ovSetWindowFrame(window, window->windowedFrame);
        }
    }
    if (OvQtNativeSpace* view = ovQtSpaceWidgetOf(window->contentSpace)) view->setFocus();
}

// ---------------------------------------------------------------------------------------
// Geometry.

OvRect ovGetWindowContentRect(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget ? ovRectOfQtGlobalRect(widget->geometry()) : OvRect{};
}

/*
 * A restored or laid-out rectangle never puts the window's frame out of reach.
 */
void ovSetWindowContentRect(OvWindow* window, OvRect rect) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    QRect geometry = ovQtGlobalRectOf(rect);
    if (geometry == widget->geometry() && !widget->wantedFrame && !widget->wantedClient) return;
    widget->placeClient(geometry);
}

OvRect ovGetWindowFrame(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget ? ovRectOfQtGlobalRect(widget->frameGeometry()) : OvRect{};
}

/*
 * The frame's place is where the window manager's frame goes; the content takes the rest. A
 * full-screen frame covers the whole screen, bars and panels too.
 */
void ovSetWindowFrame(OvWindow* window, OvRect rect) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    widget->placeFrame(ovQtGlobalRectOf(rect), !(window->flags & OV_WINDOW_FULLSCREEN));
    widget->update();
}

OvRect ovGetWindowOuterRect(const OvWindow* window) {
    return ovGetWindowContentRect(window);
}

OvRect ovGetWindowContentFrame(void* nativeWindow) {
    auto* widget = qobject_cast<QWidget*>(static_cast<QObject*>(nativeWindow));
    return widget ? ovRectOfQtGlobalRect(widget->geometry()) : OvRect{};
}

// ---------------------------------------------------------------------------------------
// Dialogs above the floating windows.

OvQtAboveFloatingWindows::OvQtAboveFloatingWindows() {
    OvApplication* application = ovGetApplication();
    if (!application) return;
    OvListIterator it;
    ovInitListIterator(&it, &application->windows);
    while (ovIterateListForward(&it)) {
        OvQtNativeWindow* widget =
            ovQtWindowWidgetOf(static_cast<OvWindow*>(ovGetListCurrent(&it)));
        if (!widget || !(widget->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        if (ovIsWindowFullscreen(widget->qtWindow)) continue;
        setLiveFlag(widget, Qt::WindowStaysOnTopHint, false);
        lowered.emplace_back(widget);
    }
}

OvQtAboveFloatingWindows::~OvQtAboveFloatingWindows() {
    for (const QPointer<OvQtNativeWindow>& widget : lowered)
        if (widget) setLiveFlag(widget, Qt::WindowStaysOnTopHint, true);
}

int OvQtAboveFloatingWindows::exec(QDialog* dialog) {
    OvQtAboveFloatingWindows above;
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
    return dialog->exec();
}
