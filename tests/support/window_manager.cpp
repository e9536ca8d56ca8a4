#include "tests/support/window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/program_driver.h"

namespace vexotest {

namespace {

void sleepMilliseconds(long ms) {
    timespec t = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

bool exited(pid_t pid, int waitMs) {
    for (int waited = 0; waited <= waitMs; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        sleepMilliseconds(20);
    }
    return false;
}

} // namespace

/*
 * A window manager that follows the standard names a window of its own on the root window's
 * _NET_SUPPORTING_WM_CHECK property; openbox sets it once it manages the screen.
 */
bool windowManagerRuns() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; i++)
        xcb_screen_next(&it);
    bool found = false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE && it.rem) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, it.data->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        found = property && xcb_get_property_value_length(property) == 4;
        std::free(property);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return found;
}

bool waitForDisplay(const std::string& display) {
    long patience = static_cast<long>(programPatience.count());
    for (long waited = 0; waited < patience; waited += 20) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        bool up = connection && !xcb_connection_has_error(connection);
        if (connection) xcb_disconnect(connection);
        if (up) return true;
        sleepMilliseconds(20);
    }
    return false;
}

/*
 * Xvfb picks a free display number itself and writes it to the pipe it is given once it
 * accepts connections, so no two test programs can race for one number.
 */
bool WindowManager::startServer() {
    int fds[2];
    if (pipe(fds) != 0) {
        why = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return false;
    }
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        why = std::string("Xvfb could not be started: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
            close(quiet);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    server = pid;
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        why = "Xvfb gave no display number (package xvfb)";
        return false;
    }
    if (!waitForDisplay(":" + number)) {
        why = "Xvfb took display :" + number + " but no client could connect to it";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

WindowManager::WindowManager() {
    if (!startServer()) return;
    // openbox may fail to open a display that has just come up on a loaded machine (it
    // ends at once); it is started again a few times.
    for (int attempt = 0; attempt < 5; attempt++) {
        if (startManager()) return;
        if (started > 0) return; // it runs but never took the display
    }
}

bool WindowManager::startManager() {
    // The window manager keeps none of the test's output pipes open (the test runner waits
    // for them to close) and ends with the test even when the test dies without cleaning up.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        why = std::string("openbox could not be started: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
            close(quiet);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    started = pid;
    // A loaded machine with cold caches can take long for a first openbox.
    long patience = static_cast<long>(programPatience.count());
    for (long waited = 0; waited < patience; waited += 20) {
        if (windowManagerRuns()) {
            managed = true;
            return true;
        }
        if (exited(pid, 0)) {
            started = 0;
            why = "openbox ended at once (package openbox)";
            return false;
        }
        sleepMilliseconds(20);
    }
    why = "openbox did not take the display within " + std::to_string(patience / 1000) + " s";
    return false;
}

WindowManager::~WindowManager() {
    for (pid_t pid : {started, server}) {
        if (pid <= 0) continue;
        kill(pid, SIGTERM);
        if (!exited(pid, 2000)) {
            kill(pid, SIGKILL);
            exited(pid, 2000);
        }
    }
}

} // namespace vexotest
