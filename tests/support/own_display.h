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
#include <thread>
#include <vector>

#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tests/support/window_manager.h"

extern char** environ;

namespace vexotest {

class OwnDisplay {
public:
    // Starts the server (and the window manager when openbox is there); false with the
    // reason when there is no server to be had. With a configuration file openbox reads
    // that one instead of its own (whose bindings take Alt with the wheel and drags).
    bool start(std::string* why, const std::string& openboxConfig = "") {
        // openbox now and then cannot open a display that has just come up while many servers
        // start and end beside it. Such a server is kept running until the end, so that its
        // number is not handed out again, and the next server is tried.
        std::string reason = "openbox did not take the display (package openbox)";
        for (int server = 0; server < 3; server++) {
            if (!startServer(why)) return false;
            std::string output;
            if (startManager(openboxConfig, &output)) return true;
            if (!output.empty()) reason = "openbox did not take the display: " + output;
            abandoned_.push_back(server_);
            server_ = 0;
        }
        stop();
        return fail(why, reason.c_str());
    }

    // start(), and xdotool there to drive the program: what an end-to-end test needs.
    bool startForProgram(std::string* why, const std::string& openboxConfig = "") {
        if (!start(why, openboxConfig)) return false;
        if (haveTool("xdotool")) return true;
        stop();
        return fail(why, "xdotool is missing (package xdotool)");
    }

    void stop() {
        for (pid_t* pid : {&manager_, &server_})
            end(pid);
        for (pid_t& pid : abandoned_)
            end(&pid);
        abandoned_.clear();
    }

    const std::string& display() const { return display_; }

private:
    // Xvfb on a number it picks itself, once a client can connect to it.
    bool startServer(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) return fail(why, "no pipe for Xvfb");
        std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) !=
            0) {
            close(fds[0]);
            close(fds[1]);
            server_ = 0;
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
        return true;
    }

    // openbox on the current server, twice at most; what it printed when it did not take
    // the screen.
    bool startManager(const std::string& config, std::string* output) {
        char path[] = "/tmp/vexo-openbox-XXXXXX";
        int log = mkstemp(path);
        for (int attempt = 0; attempt < 4; attempt++) {
            // A failed start is tried again after a growing pause: what kept openbox from
            // the display (many servers and window managers starting at once) passes.
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250 << attempt));
            const char* wm[] = {"openbox", config.empty() ? nullptr : "--config-file",
                                config.c_str(), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            if (log >= 0) {
                posix_spawn_file_actions_adddup2(&actions, log, 1);
                posix_spawn_file_actions_adddup2(&actions, log, 2);
            }
            int spawned = posix_spawnp(&manager_, "openbox", &actions, nullptr,
                                       const_cast<char**>(wm), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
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
            if (ended) manager_ = 0;
            end(&manager_);
            // Whether another client reaches the server now tells a refused display from a
            // window manager that fails on its own.
            bool reachable = runCommand("xdotool getdisplaygeometry >/dev/null 2>&1") == 0;
            if (log >= 0)
                dprintf(log, "(attempt %d: the display %s reachable by another client)\n",
                        attempt + 1, reachable ? "was" : "was not");
        }
        if (log >= 0) {
            close(log);
            *output = readFile(path);
            while (!output->empty() && (output->back() == '\n' || output->back() == ' '))
                output->pop_back();
            unlink(path);
        }
        return manager_ > 0;
    }

    // Ends a child: politely, then for good when it does not go within ten seconds.
    static void end(pid_t* pid) {
        if (*pid <= 0) return;
        kill(*pid, SIGTERM);
        if (!waitUntil([&] { return waitpid(*pid, nullptr, WNOHANG) == *pid; },
                       std::chrono::seconds(10))) {
            kill(*pid, SIGKILL);
            waitpid(*pid, nullptr, 0);
        }
        *pid = 0;
    }

    static bool fail(std::string* why, const char* reason) {
        *why = reason;
        return false;
    }
    pid_t server_ = 0;
    pid_t manager_ = 0;
    std::vector<pid_t> abandoned_; // servers on which openbox failed, ended at the end
    std::string display_;
};

} // namespace vexotest
