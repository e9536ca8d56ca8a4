// An X server and window manager of a test program's own: Xvfb on a free display with
// openbox on it, started by the test and ended by their process ids, so that the windows
// a test grabs are never covered by another test's windows running at the same time.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/program_driver.h"
#include "tests/support/window_manager.h"

extern char** environ;

namespace vexotest {

class OwnDisplay {
public:
    // Starts the server (and the window manager when openbox is there); false with the
    // reason when there is no server to be had.
    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) return fail(why, "no pipe for Xvfb");
        std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) !=
            0) {
            close(fds[0]);
            close(fds[1]);
            return fail(why, "Xvfb cannot be started (package xvfb)");
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            return fail(why, "Xvfb gave no display number");
        }
        display_ = ":" + number;
        if (!waitForDisplay(display_)) {
            stop();
            return fail(why, "Xvfb took a display number but no client could connect to it");
        }
        setenv("DISPLAY", display_.c_str(), 1);
        // openbox may fail to open a display that has just come up on a loaded machine; it
        // is started again until it manages the screen.
        const char* wm[] = {"openbox", nullptr};
        for (int attempt = 0; attempt < 5; attempt++) {
            if (posix_spawnp(&manager_, "openbox", nullptr, nullptr, const_cast<char**>(wm),
                             environ) != 0) {
                manager_ = 0;
                break;
            }
            bool ended = false;
            bool runs = waitUntil([&] {
                if (windowManagerRuns()) return true;
                ended = waitpid(manager_, nullptr, WNOHANG) == manager_;
                return ended;
            });
            if (runs && !ended) break;
            if (!ended) {
                kill(manager_, SIGTERM);
                waitpid(manager_, nullptr, 0);
            }
            manager_ = 0;
        }
        if (manager_ <= 0) {
            stop();
            return fail(why, "openbox did not take the display (package openbox)");
        }
        return true;
    }

    void stop() {
        for (pid_t* pid : {&manager_, &server_}) {
            if (*pid <= 0) continue;
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = 0;
        }
    }

    const std::string& display() const { return display_; }

private:
    static bool fail(std::string* why, const char* reason) {
        *why = reason;
        return false;
    }
    pid_t server_ = 0;
    pid_t manager_ = 0;
    std::string display_;
};

} // namespace vexotest
