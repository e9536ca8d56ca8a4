/*
 * Runs a named scenario in a process of its own by starting the same executable again, with the
 * name in an environment variable. The child gets no arguments, so that variable alone tells it
 * from a normal run; it looks the name up in a table that must be filled by then, and hands the
 * scenario's result to its caller as the exit code. The parent collects both output streams until
 * they close or time runs out, then reaps the child.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

extern char** environ;

namespace vexotest {

namespace {

constexpr const char* scenarioVariable = "VEXO_CHILD_SCENARIO";

// Built on first use, so registrations from static initialisers in other files work whatever order
// those run in.
std::map<std::string, ChildScenario>& scenarios() {
    static std::map<std::string, ChildScenario> table;
    return table;
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

bool registerChildScenario(const char* name, ChildScenario scenario) {
    scenarios()[name] = scenario;
    return true;
}

bool runChildScenarioIfAsked(int* exitCode) {
    const char* name = std::getenv(scenarioVariable);
    if (!name) return false;
    auto found = scenarios().find(name);
    *exitCode = found == scenarios().end() ? 99 : found->second();
    return true;
}

/*
 * Both pipes are read while the child runs, so that a child that writes much never blocks;
 * past the time limit the child is killed, which shows as status 128 + 9.
 */
ChildResult runChildScenario(const std::string& name, const std::vector<std::string>& env,
                             int seconds) {
    ChildResult result;
    int out[2], err[2];
    if (pipe(out) != 0) return result;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    // An extra entry takes the place of an inherited one of the same name: getenv finds the
    // first, so a duplicate would never be seen.
    auto overridden = [&env](const char* entry) {
        for (const std::string& extra : env) {
            size_t equals = extra.find('=');
            if (equals != std::string::npos && std::strncmp(entry, extra.c_str(), equals + 1) == 0)
                return true;
        }
        return false;
    };
    std::vector<std::string> entries;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, scenarioVariable, std::strlen(scenarioVariable)) != 0 &&
            !overridden(*e))
            entries.push_back(*e);
    entries.push_back(std::string(scenarioVariable) + "=" + name);
    for (const std::string& extra : env)
        entries.push_back(extra);
    // These pointers refer into entries, so no string may be added to it from here on: growth
    // would move them.
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    char self[4096];
    // readlink writes no terminating zero, hence the byte held back for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return result;
    self[length] = 0;
    char* argv[] = {self, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the pipe never reports its end and the loop below would
    // wait until the deadline.
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }

    double deadline = now() + seconds;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        // The remaining time is recomputed for each poll: 1.5 s left gives 1500, and less than a
        // millisecond truncates to 0 and counts as expired.
        int wait = static_cast<int>((deadline - now()) * 1000);
        if (wait <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, 2, wait) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            // poll ignores a negative descriptor, which is how a finished stream drops out.
            // POLLHUP must also lead to a read, since the read returning 0 is what closes the
            // stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char chunk[4096];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.status = 128 + WTERMSIG(status);
    if (killed) result.errors += "\n(killed after the time limit)";
    return result;
}

} // namespace vexotest
