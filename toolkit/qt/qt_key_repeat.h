// Which key events are repeats of a held key. X repeats a held key on its own, and Qt marks
// those repeats only when the release and the press of a repeat reached it together, which
// they often do not: a held Space then looks like many presses and releases. The program
// asks the server to repeat held keys as presses alone, and every key event is looked at once,
// when it first reaches a window: a press of a key that is down already is a repeat.
#pragma once
#include <QKeyEvent>

#include <cstdint>
#include <vector>

// The keys held down, as the key events tell them. A key is known by its scan code, or by
// its Qt key for events without one (synthetic events).
class OvQtHeldKeys {
public:
    // Notes a key press or release; true when it is a repeat of a held key.
    bool note(QEvent::Type type, uint32_t key, bool markedRepeat);
    // Forgets every key (the keyboard went to another program: its releases come there).
    void clear() { held.clear(); }

private:
    std::vector<uint32_t> held;
};

// The identity of the event's key for OvQtHeldKeys.
uint32_t ovQtHeldKeyOf(const QKeyEvent* event);

// One key event on its way through the program's windows, from its first window on.
struct OvQtKeyDelivery {
    const QKeyEvent* event; //
    bool repeat;            // a repeat of a held key
    bool dispatched;        // an element's reaction had it already
};

// While it lives, the event is on its way: the held keys are told of it once, and what
// became of it can be asked below. Deliveries nest (a window inside a window hands it on).
class OvQtKeyDeliveryScope {
public:
    explicit OvQtKeyDeliveryScope(const QKeyEvent* event);
    ~OvQtKeyDeliveryScope();
    OvQtKeyDeliveryScope(const OvQtKeyDeliveryScope&) = delete;
    OvQtKeyDeliveryScope& operator=(const OvQtKeyDeliveryScope&) = delete;
};

// The delivery of the event under way, or null (an event handed straight to a view).
OvQtKeyDelivery* ovQtKeyDeliveryOf(const QKeyEvent* event);
// Whether the event repeats a held key: as its delivery found, else as Qt marked it.
bool ovQtIsKeyRepeat(const QKeyEvent* event);
// Forgets the held keys; run when the program stops being the active one.
void ovQtForgetHeldKeys();
// Asks the X server to repeat a held key as presses without releases, for this program's
// connection; false where there is no X11 or its keyboard extension refuses.
bool ovQtAskForPressOnlyRepeats();
