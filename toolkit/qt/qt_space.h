// The native view of a space: a plain widget that paints the space's background and turns
// the mouse and key events of its own area into commands.
#pragma once
#include <QWidget>

#include "toolkit/qt/qt_native.h"
#include "toolkit/space.h"

class OvQtNativeSpace : public QWidget, public OvQtElementView {
public:
    explicit OvQtNativeSpace(OvSpace* space);
    void forgetElement() override { qtSpace = nullptr; }
    void frameApplied() override;

    OvSpace* qtSpace;          // the record, null once it let go
    bool isMoving = false;     // a window drag is under way
    OvPos originMousePos = {}; // where the drag began, in the window

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void resetDrag();
    void startDrag(QMouseEvent* event);
    bool inDraggingWindow() const; // the window has no title bar: its spaces move it
};

// The widget of a space, null for null.
OvQtNativeSpace* ovQtSpaceWidgetOf(const OvSpace* space);
