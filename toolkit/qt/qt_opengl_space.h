// The native view of the OpenGL space: a compatibility-profile QOpenGLWidget whose paintGL
// is the redraw (command 0) and whose input becomes commands.
#pragma once
#include <QOpenGLWidget>

#include "toolkit/drawing_space.h"
#include "toolkit/qt/qt_native.h"

class OvQtNativeOpenGLSpace : public QOpenGLWidget, public OvQtElementView {
public:
    OvQtNativeOpenGLSpace(OvOpenGLSpace* space, OvOpenGLSpaceInitFunc initFunc, void* initData);
    void forgetElement() override { qtOpenGLSpace = nullptr; }

    OvOpenGLSpace* qtOpenGLSpace;   // the record, null once it let go
    OvOpenGLSpaceInitFunc initFunc; // run once the context is made, or null
    void* initData;                 //
    uint64_t framesShown = 0;       // frames its window composed and swapped

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Ov_UIElement* element() const { return qtOpenGLSpace ? &qtOpenGLSpace->head : nullptr; }
};

// The view of an OpenGL space, null for null.
OvQtNativeOpenGLSpace* ovQtOpenGLSpaceWidgetOf(const OvOpenGLSpace* space);
