#include "toolkit/qt/qt_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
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

// The content space fills the window below its menu bar: a hidden window gets no resize
// event until it shows, yet its content must have the new size at once (layouts measure it).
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

OvQtNativeWindow* ovQtWindowWidgetOf(const OvWindow* window) {
    if (!window) return nullptr;
    return dynamic_cast<OvQtNativeWindow*>(static_cast<QObject*>(window->head.native));
}

OvQtNativeWindow::OvQtNativeWindow(OvWindow* window, uint32_t creationFlags)
    : QWidget(nullptr, flagsOf(creationFlags)), OvQtElementView(this), qtWindow(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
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
    case QEvent::ScreenChangeInternal:
        if (qtWindow) moveToScreenAndReshape();
        break;
    default:
        break;
    }
    return QWidget::event(event);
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

// A window's tracking area lives on its content space.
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
    if (qtWindow) moveToScreenAndReshape();
}

// The content space fills the window, whatever the window manager made of its size.
void OvQtNativeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!qtWindow) return;
    if (OvSpace* content = qtWindow->contentSpace) {
        fitContent();
        ovRefreshUIElementTracking(&content->head);
    }
    moveToScreenAndReshape();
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
    QRect geometry = ovQtGlobalRectOf(contentRect);
    if (!(creationFlags & OV_WINDOW_CREATE_RESIZEABLE)) widget->setFixedSize(geometry.size());
    widget->setGeometry(geometry);
    ovInitWindowRecord(window, static_cast<QObject*>(widget), screen, nullptr, false,
                       (creationFlags & OV_WINDOW_CREATE_RESIZEABLE) != 0, relative);
    window->creationFlags = creationFlags;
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

// An empty palette gives the window the application's again, which follows the desktop.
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
    if (on)
        window->flags |= OV_WINDOW_FULLSCREEN;
    else
        window->flags &= ~uint32_t{OV_WINDOW_FULLSCREEN};
    if (OvQtNativeSpace* view = ovQtSpaceWidgetOf(window->contentSpace)) view->setFocus();
}

// ---------------------------------------------------------------------------------------
// Geometry.

OvRect ovGetWindowContentRect(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget ? ovRectOfQtGlobalRect(widget->geometry()) : OvRect{};
}

// A window of fixed size keeps the size it is given here as its only one.
void ovSetWindowContentRect(OvWindow* window, OvRect rect) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    QRect geometry = ovQtGlobalRectOf(rect);
    if (geometry == widget->geometry()) return;
    if (!ovIsWindowResizeable(window)) widget->setFixedSize(geometry.size());
    widget->setGeometry(geometry);
    widget->fitContent();
}

OvRect ovGetWindowFrame(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget ? ovRectOfQtGlobalRect(widget->frameGeometry()) : OvRect{};
}

// The frame's place is where the window manager's frame goes; the content takes the rest.
void ovSetWindowFrame(OvWindow* window, OvRect rect) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    QRect frame = ovQtGlobalRectOf(rect);
    QRect outer = widget->frameGeometry(), inner = widget->geometry();
    QSize margins(outer.width() - inner.width(), outer.height() - inner.height());
    QSize content = (frame.size() - margins).expandedTo(QSize(0, 0));
    if (!ovIsWindowResizeable(window)) widget->setFixedSize(content);
    widget->resize(content);
    widget->move(frame.topLeft());
    widget->fitContent();
    widget->update();
}

OvRect ovGetWindowOuterRect(const OvWindow* window) {
    return ovGetWindowContentRect(window);
}

OvRect ovGetWindowContentFrame(void* nativeWindow) {
    auto* widget = qobject_cast<QWidget*>(static_cast<QObject*>(nativeWindow));
    return widget ? ovRectOfQtGlobalRect(widget->geometry()) : OvRect{};
}
