// The real program driven from outside, for the end-to-end tests: started as a child with a
// configuration folder of its own, its standard error collected, keys and the mouse through
// xdotool, windows found by their titles. Every wait is for an event under a ceiling that is
// generous for the slowest build on a loaded machine.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vexotest {

// What a wait for the program allows before it gives up: the sanitizer build on a loaded
// machine with cold caches takes many seconds for a first window.
inline constexpr std::chrono::milliseconds programPatience{120000};

// Runs xdotool with the arguments; what it printed, without the trailing blanks.
std::string xdotool(const std::string& arguments);

// Calls `done` until it answers true or the patience runs out; its last answer.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds patience = programPatience);

// The first visible window whose title matches the regular expression as a whole; "" when
// none comes within the patience.
std::string waitForWindow(const std::string& title,
                          std::chrono::milliseconds patience = programPatience);

// The visible windows whose titles match, now (no waiting).
std::vector<std::string> windowsNamed(const std::string& title);

// True once no visible window's title matches (within the patience).
bool waitForNoWindow(const std::string& title,
                     std::chrono::milliseconds patience = programPatience);

// Activates the window and waits until the server reports it as the active window
// (_NET_ACTIVE_WINDOW) that has the keyboard focus; false when it never became so.
bool activateWindow(const std::string& window,
                    std::chrono::milliseconds patience = programPatience);

// Presses the keys while the window has the focus until it is no longer shown, asking
// again every five seconds: a key that comes before the program has made the window its
// active one (a modal alert, say) is dropped. For keys that close the window; each try
// first checks that it is still there and has the focus. False when it stayed.
bool pressUntilGone(const std::string& window, const std::string& keys,
                    std::chrono::milliseconds patience = programPatience);

// Moves the pointer to (x, y) of the window and waits until the server has it there.
bool movePointer(const std::string& window, int x, int y,
                 std::chrono::milliseconds patience = programPatience);
// The same for (x, y) of the screen.
bool movePointerOnScreen(int x, int y, std::chrono::milliseconds patience = programPatience);

// Waits until the file's content differs from `before` (a missing file reads as ""); false
// when it still reads the same after the patience.
bool waitForFileChange(const std::string& path, const std::string& before,
                       std::chrono::milliseconds patience = programPatience);

// A fresh, empty folder for the running test case (the prefix, then the case's name with
// every '/' a '-'), to give the program as its configuration folder.
std::string freshCaseFolder(const std::string& prefix);

class Program {
public:
    // Starts the program (the build's vexograph) with XDG_CONFIG_HOME set to `config`, on
    // the current $DISPLAY through xcb, with the extra environment entries ("NAME=value").
    Program(const std::string& config, const std::vector<std::string>& arguments,
            const std::vector<std::string>& extraEnv = {});
    // Kills the program if it still runs.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0 || exited_; }
    pid_t pid() const { return pid_; }
    // The exit status (128 + signal for a signal), or -1 while it still runs after the
    // patience.
    int wait(std::chrono::milliseconds patience = programPatience);
    // True while the program runs, checked now.
    bool running();
    // What the program wrote on its standard error so far.
    std::string errors() const;

private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int status_ = -1;
    std::string errorPath_;
};

} // namespace vexotest
