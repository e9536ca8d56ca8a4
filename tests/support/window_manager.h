// A light window manager for the interface tests that need one (activation, focus, moving
// windows): openbox on the test's display, started by the test and ended by its process id.
// Create one per test program (or per test) while the display is in use; it does not touch
// a display that already has a window manager.
#pragma once
#include <sys/types.h>

#include <string>

namespace vexotest {

class WindowManager {
public:
    // Starts openbox on $DISPLAY and waits (up to five seconds) until it manages the screen.
    WindowManager();
    // Ends the openbox this started, by its pid, and waits for it.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return managed; }              // a window manager runs on the display
    const std::string& error() const { return why; } // what went wrong when not ok
    pid_t pid() const { return started; }            // 0 when an existing one is used

private:
    pid_t started = 0;
    bool managed = false;
    std::string why;
};

// True when a window manager announces itself on $DISPLAY (_NET_SUPPORTING_WM_CHECK).
bool windowManagerRuns();

} // namespace vexotest
