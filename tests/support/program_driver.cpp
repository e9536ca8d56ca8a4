/*
 * Drives the program under test as a separate process and observes it only through xdotool's
 * printed answers, files and the child's exit state. Nearly every wait goes through one polling
 * loop, so a condition is a small function that is asked again until it holds or its time is up.
 * Window ids travel as the text xdotool prints and are compared as strings. A Program object owns
 * one child: the constructor spawns it, running() notices and collects its end, and wait() and the
 * destructor build on the state running() leaves behind.
 */
#include "tests/support/program_driver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <thread>

#include "tests/support/test_support.h"

extern char** environ;

namespace vexotest {

using namespace std::chrono_literals;

std::string xdotool(const std::string& arguments) {
    std::string output;
    // The arguments pass through a shell, so callers quote them themselves. Error text is dropped
    // and the exit status is not looked at, so a failed query shows only in what was printed.
    runCommand("xdotool " + arguments + " 2>/dev/null", &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// The condition is tested before the clock, so it is asked at least once even with no patience. A
// slow condition is not interrupted and can overrun the limit.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<std::string> windowsNamed(const std::string& title) {
    std::string ids = xdotool("search --onlyvisible --name '^" + title + "$'");
    std::vector<std::string> found;
    size_t start = 0;
    while (start < ids.size()) {
        size_t end = ids.find('\n', start);
        if (end == std::string::npos) end = ids.size();
        if (end > start) found.push_back(ids.substr(start, end - start));
        // Steps over the newline; after the last id this lands past the end and stops the loop.
        // "12\n34" gives "12" and "34".
        start = end + 1;
    }
    return found;
}

std::string waitForWindow(const std::string& title, std::chrono::milliseconds patience) {
    std::string found;
    waitUntil(
        [&] {
            std::vector<std::string> ids = windowsNamed(title);
            if (!ids.empty()) found = ids.front();
            return !found.empty();
        },
        patience);
    return found;
}

bool waitForNoWindow(const std::string& title, std::chrono::milliseconds patience) {
    return waitUntil([&] { return windowsNamed(title).empty(); }, patience);
}

/*
 * xdotool's own --sync waits without a limit; here the answer of the window manager is
 * polled, so a window that never gets the focus fails the test instead of hanging it.
 */
bool activateWindow(const std::string& window, std::chrono::milliseconds patience) {
    // Each round asks once and then polls for at most five seconds, or for the whole patience if
    // that is shorter. The deadline is checked only after a round, so at least one request is
    // made.
    auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        xdotool("windowactivate " + window);
        bool active = waitUntil(
            [&] {
                // Both must name the window, since the active window and the input focus are
                // separate answers and keys follow the focus.
                return xdotool("getactivewindow") == window && xdotool("getwindowfocus") == window;
            },
            std::min<std::chrono::milliseconds>(
                patience, std::chrono::duration_cast<std::chrono::milliseconds>(5s)));
        if (active) return true;
        // The request can be lost while the window is still being managed: ask again.
        if (std::chrono::steady_clock::now() >= end) return false;
    }
}

bool pressUntilGone(const std::string& window, const std::string& keys,
                    std::chrono::milliseconds patience) {
    auto shown = [&] {
        for (const std::string& id : windowsNamed(".*"))
            if (id == window) return true;
        return false;
    };
    return waitUntil(
        [&] {
            if (!shown()) return true;
            // Keys sent to a window directly (XSendEvent) carry no time, and Qt takes
            // some of them for auto-repeats: the server's own keys go to the focus.
            if (!activateWindow(window, std::chrono::milliseconds(5000))) return !shown();
            xdotool("key --clearmodifiers " + keys);
            return waitUntil([&] { return !shown(); }, std::chrono::milliseconds(5000));
        },
        patience);
}

bool movePointer(const std::string& window, int x, int y, std::chrono::milliseconds patience) {
    // The answer has lines such as X=100 and Y=50, the window's corner on the screen; point (5, 7)
    // of the window then becomes (105, 57).
    std::string geometry = xdotool("getwindowgeometry --shell " + window);
    int left = 0, top = 0;
    for (size_t at = 0; at < geometry.size();) {
        size_t end = geometry.find('\n', at);
        if (end == std::string::npos) end = geometry.size();
        std::string line = geometry.substr(at, end - at);
        if (line.rfind("X=", 0) == 0) left = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) top = std::atoi(line.c_str() + 2);
        at = end + 1;
    }
    return movePointerOnScreen(left + x, top + y, patience);
}

bool movePointerOnScreen(int x, int y, std::chrono::milliseconds patience) {
    // The closing blank ends the number: without it, a wanted y of 2 would also match a pointer at
    // y 20.
    std::string wanted = "x:" + std::to_string(x) + " y:" + std::to_string(y) + " ";
    return waitUntil(
        [&] {
            xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
            return xdotool("getmouselocation").rfind(wanted, 0) == 0;
        },
        patience);
}

std::string freshCaseFolder(const std::string& prefix) {
    // Needs a running test, because there is no current test info outside one.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '-';
    std::string folder = scratchDir() + "/" + prefix + name;
    runCommand("rm -rf '" + folder + "' && mkdir -p '" + folder + "'");
    return folder;
}

bool waitForFileChange(const std::string& path, const std::string& before,
                       std::chrono::milliseconds patience) {
    // `before` has to be read ahead of the action that changes the file, or the change is missed.
    return waitUntil([&] { return readFile(path) != before; }, patience);
}

Program::Program(const std::string& config, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        // Inherited values are left out so that the ones added below do not appear twice.
        // QT_QPA_PLATFORM is matched without "=", which also removes QT_QPA_PLATFORMTHEME.
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM", 0) == 0 ||
            entry.rfind("ASAN_OPTIONS=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + config);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("QT_QPA_PLATFORMTHEME=none"); // Qt's own dialogs
    // In the sanitizer build the program's own leak check cannot run at its exit (Mesa has
    // unloaded its driver by then); the shell's tests check the same code for leaks.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (const std::string& e : extraEnv)
        env.push_back(e);
    // These pointers refer into the strings of `env`, which must stay unchanged until the spawn;
    // the same holds for `argv` and `args`. Both lists end with a null pointer.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(VEXO_BINARY_DIR) + "/vexograph";
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Standard error goes to a file of the configuration folder, so that a test can read
    // what the program warned about.
    errorPath_ = config + "/program-stderr-" + std::to_string(getpid()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // A failed spawn leaves the pid unspecified, so it is reset to 0, which started() reports as
    // not started.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
    // Once running() has collected the child, pid_ is 0 and nothing is signalled, as the system
    // may have given that number to another process. Otherwise waitpid after the kill leaves no
    // zombie.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Program::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child lives. An ended child can be
    // collected only once, so its status is stored here and exited_ keeps started() true.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    pid_ = 0;
    exited_ = true;
    // Exit code 3 stays 3; an end by signal 11 becomes 139.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int Program::wait(std::chrono::milliseconds patience) {
    // After the child's end is known, further calls return the stored status immediately.
    if (!waitUntil([&] { return !running(); }, patience)) return -1;
    return status_;
}

std::string Program::errors() const {
    return readFile(errorPath_);
}

} // namespace vexotest
