// A light window manager for the interface tests that need one (activation, focus, moving
// windows): an X server of the test program's own (Xvfb on a free display, which becomes
// $DISPLAY) with openbox on it, both started by the test and ended by their process ids.
// Test programs run side by side; on one shared display their window managers would fight
// over it and their windows cover each other. Create one per test program, before Qt
// connects to the display.
#pragma once
#include <sys/types.h>

#include <string>

namespace vexotest {

class WindowManager {
public:
    // Starts Xvfb (1920 x 1080, 24 bits) and openbox on it, sets $DISPLAY, and waits (up to
    // the program patience) until openbox manages the screen.
    WindowManager();
    // Ends the openbox and the Xvfb this started, by their pids, and waits for them.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return managed; }              // a window manager runs on the display
    const std::string& error() const { return why; } // what went wrong when not ok
    pid_t pid() const { return started; }            // openbox's, 0 when not running

private:
    bool startServer();
    bool startManager();

    pid_t server = 0; // our Xvfb
    pid_t started = 0;
    bool managed = false;
    std::string why;
};

// True when a window manager announces itself on $DISPLAY (_NET_SUPPORTING_WM_CHECK).
bool windowManagerRuns();

// Waits (within the program patience) until a client can connect to the display (":N"). A
// server that has just taken a number a server before it gave up may not be reachable at
// once: the old one's socket can linger while it ends.
bool waitForDisplay(const std::string& display);

} // namespace vexotest
