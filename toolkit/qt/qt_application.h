// The program's application object on Qt and what the Qt layer shares about the loop: the
// interceptor runs in notify(), platform changes that come as many signals are gathered for
// one handling at the end of the loop pass.
#pragma once
#include <QApplication>

#include <cstdint>

class OvQtApplication : public QApplication {
public:
    OvQtApplication(int& argc, char** argv);
    ~OvQtApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Gathered during a pass, handled once at its end.
    bool screensChanged = false;    // displays added, removed or changed
    bool appearanceChanged = false; // the application palette or the theme changed

private:
    void watchScreen(class QScreen* screen);
    const QEvent* intercepting = nullptr; // the key event on its way from its window
};

// The application object when it is the program's, else null.
OvQtApplication* ovQtApplication();

// Milliseconds for a delay in seconds: NaN and negative delays run at the next turn, and
// the longest a Qt timer can wait (about 24 days) caps the rest; rounded up, so that a call
// never comes early.
int ovQtDelayMilliseconds(double seconds);

// Passes of the toolkit's loop run so far (each one collected the garbage first).
uint64_t ovQtLoopPassCount();

// True while a dialog or popup that is not one of the program's elements is open: the
// loop's end-of-pass work and the interceptor wait for it to close.
bool ovQtIsForeignModalOpen();

// The modifier keys: Ctrl, Alt, Super and Shift, left and right.
bool ovQtIsModifierKey(const class QKeyEvent* event);
