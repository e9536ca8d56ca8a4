// The native window of a window element: a top-level widget that plays the window's close
// protocol and turns its moves, resizes, activation and keys into commands.
#pragma once
#include <QEventLoop>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QDialog;

#include "toolkit/qt/qt_native.h"
#include "toolkit/window.h"

class OvQtNativeWindow : public QWidget, public OvQtElementView {
public:
    OvQtNativeWindow(OvWindow* window, uint32_t creationFlags);
    void forgetElement() override { qtWindow = nullptr; }

    OvWindow* qtWindow;               // the record, null once it let go
    bool closingAtOnce = false;       // the program closes it without asking
    bool hiddenWhileInactive = false; // an auxiliary window put away with the program
    QPointer<QEventLoop> modalLoop;   // the run of ovRunModalWindow, while it lasts
    QPointer<QWidget> menuBar;        // the bar above the content (toolkit/menu_bar.h), or none

    // The content space's frame: the whole window below the menu bar.
    OvRect contentFrame() const;
    void fitContent();

    // Places the window so that its frame (the client and the window manager's border) lies
    // inside the usable area of the screen holding the frame's centre, when `fit`; `frame` or
    // the client rectangle, in Qt's global coordinates.
    void placeFrame(QRect frame, bool fit);
    void placeClient(QRect client);
    // The window manager's border: its own answer, or an estimate until it gave one.
    QMargins frameMargins() const;

    // A drag on a space of a title-less window: the window takes the pointer and follows it
    // until the button goes up. The window and not the space holds it, since a reshape may
    // lay the spaces out anew during the drag.
    void beginDrag(QPointF globalPos);
    void followDrag(QPointF globalPos);
    void endDrag();
    bool isDragging() const { return dragging; }

    bool marginsKnown = false;         // the window manager has told this window's border
    std::optional<QRect> wantedFrame;  // placed on estimated margins: placed again once known
    std::optional<QRect> wantedClient; // the client asked for when its frame had to be fitted

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool tracksMouse() const;
    Ov_UIElement* keyTarget(const QKeyEvent* event) const; // null: not the window's key
    void moveToScreenAndReshape();
    void learnMargins();

    bool dragging = false;
    QPointF dragPos; // the pointer's last global place during a drag
    void endModalRun();
};

OvQtNativeWindow* ovQtWindowWidgetOf(const OvWindow* window); // null for null

// While it lives, the program's floating windows (the palette) stay on top no more, so that
// the dialog the user must answer comes above them; a nested one leaves them as they are.
class OvQtAboveFloatingWindows {
public:
    OvQtAboveFloatingWindows();
    ~OvQtAboveFloatingWindows();
    OvQtAboveFloatingWindows(const OvQtAboveFloatingWindows&) = delete;
    OvQtAboveFloatingWindows& operator=(const OvQtAboveFloatingWindows&) = delete;

    // Runs the dialog modally, brought to the front with the keys once it shows.
    static int exec(QDialog* dialog);

private:
    std::vector<QPointer<OvQtNativeWindow>> lowered;
};
