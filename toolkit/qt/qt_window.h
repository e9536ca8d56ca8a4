// The native window of a window element: a top-level widget that plays the window's close
// protocol and turns its moves, resizes, activation and keys into commands.
#pragma once
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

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

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool tracksMouse() const;
    Ov_UIElement* keyTarget(const QKeyEvent* event) const; // null: not the window's key
    void moveToScreenAndReshape();
    void endModalRun();
};

OvQtNativeWindow* ovQtWindowWidgetOf(const OvWindow* window); // null for null
