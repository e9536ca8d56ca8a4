#include "toolkit/qt/qt_opengl_space.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include "toolkit/application.h"
#include "toolkit/qt/qt_drawing_input.h"

OvQtNativeOpenGLSpace::OvQtNativeOpenGLSpace(OvOpenGLSpace* space, OvOpenGLSpaceInitFunc initFunc,
                                             void* initData)
    : OvQtElementView(this), qtOpenGLSpace(space), initFunc(initFunc), initData(initData) {
    // The painter draws in immediate mode, which only the compatibility profile has.
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setSwapInterval(1);
    setFormat(format);
    setFocusPolicy(Qt::ClickFocus);
    // Qt sends a widget moves without a button only while it tracks the mouse.
    setMouseTracking(true);
    // The widget's picture is on the screen once its window has composed and swapped.
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (framesShown++ == 0) ovNoteStartupStep("opengl-frame-shown");
    });
}

OvQtNativeOpenGLSpace* ovQtOpenGLSpaceWidgetOf(const OvOpenGLSpace* space) {
    if (!space) return nullptr;
    return dynamic_cast<OvQtNativeOpenGLSpace*>(static_cast<QObject*>(space->head.native));
}

/*
 * Qt takes Tab for moving the focus, and has no handler of its own for gestures: both are
 * caught here.
 */
bool OvQtNativeOpenGLSpace::event(QEvent* event) {
    if (ovQtIsTabPress(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        bool handled = true;
        ovQtDrawingGesture(element(), static_cast<QNativeGestureEvent*>(event),
                           [&] { handled = QOpenGLWidget::event(event); });
        return handled;
    }
    return QOpenGLWidget::event(event);
}

void OvQtNativeOpenGLSpace::initializeGL() {
    if (initFunc) initFunc(initData);
}

/*
 * The context is current here and the view's framebuffer bound: the redraw draws into it.
 * The view is opaque, but translucent fills blended with source alpha leave the
 * framebuffer's alpha below one, and Qt takes that alpha as premultiplied wherever it
 * composes the view's picture with the window (grabs, a compositing desktop): tints over
 * the white page then come out dark or wrapped into other colours. So once the frame is
 * drawn, its alpha alone is set to one; the colours stay as drawn.
 */
void OvQtNativeOpenGLSpace::paintGL() {
    if (!qtOpenGLSpace || !ovDispatchUICommand(&qtOpenGLSpace->head, OV_UI_REDRAW))
        QOpenGLWidget::paintGL();
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current != context()) return;
    QOpenGLFunctions* gl = current->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void OvQtNativeOpenGLSpace::mouseMoveEvent(QMouseEvent* event) {
    ovQtDrawingMouseMove(element(), event, [&] { QOpenGLWidget::mouseMoveEvent(event); });
}

void OvQtNativeOpenGLSpace::mousePressEvent(QMouseEvent* event) {
    ovQtDrawingMouseButton(element(), event, true, [&] { QOpenGLWidget::mousePressEvent(event); });
}

void OvQtNativeOpenGLSpace::mouseReleaseEvent(QMouseEvent* event) {
    ovQtDrawingMouseButton(element(), event, false,
                           [&] { QOpenGLWidget::mouseReleaseEvent(event); });
}

void OvQtNativeOpenGLSpace::wheelEvent(QWheelEvent* event) {
    ovQtDrawingWheel(element(), event, [&] { QOpenGLWidget::wheelEvent(event); });
}

void OvQtNativeOpenGLSpace::keyPressEvent(QKeyEvent* event) {
    ovQtDrawingKey(element(), event, [&] { QOpenGLWidget::keyPressEvent(event); });
}

void OvQtNativeOpenGLSpace::keyReleaseEvent(QKeyEvent* event) {
    ovQtDrawingKey(element(), event, [&] { QOpenGLWidget::keyReleaseEvent(event); });
}

// ---------------------------------------------------------------------------------------
// Records.

OvOpenGLSpace* ovNewOpenGLSpace(double width, double height, OvOpenGLSpaceInitFunc init,
                                void* initData) {
    auto* space = ovNewStructOf<OvOpenGLSpace>(&ovOpenGLSpaceType);
    auto* view = new OvQtNativeOpenGLSpace(space, init, initData);
    ovInitOpenGLSpaceRecord(space, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, height}});
    return space;
}

void* ovGetOpenGLSpaceContext(const OvOpenGLSpace* space) {
    QOpenGLWidget* view = ovQtOpenGLSpaceWidgetOf(space);
    return view;
}

void ovSwapOpenGLSpaceBuffer(OvOpenGLSpace* space) {
    OvQtNativeOpenGLSpace* view = ovQtOpenGLSpaceWidgetOf(space);
    QOpenGLContext* context = view ? view->context() : nullptr;
    if (context && QOpenGLContext::currentContext() == context) context->functions()->glFlush();
}
