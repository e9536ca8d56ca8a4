// Start-up's registration of the application preferences, each start a child process of its
// own: the first start (no preference file yet) against a start that finds one, in the same
// run, with the number of times the preference file was written during a start, as the
// folder's file-system events count them (each write of the store replaces the file).
#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/bench_ratio.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/preferences.h"

namespace {

// One start in a child process with its preferences under folder; returns the files written
// there and adds the time to *seconds.
int64_t startIn(const std::string& folder, double* seconds) {
    int watch = inotify_init1(IN_NONBLOCK);
    std::string config = folder + "/vexograph";
    std::filesystem::create_directories(config);
    inotify_add_watch(watch, config.c_str(), IN_CREATE | IN_MOVED_TO);
    auto t = BenchClock::now();
    pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ovStartRuntime();
        prefsRegisterAll();
        ovFlushPreferences(); // what the exit would do; _exit skips the exit handlers
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    *seconds += benchSecondsSince(t);
    int64_t written = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            // The store's file appears by a rename over the old one, or by linking a
            // nameless file when there was none; its lock file comes and goes beside it.
            if ((e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len &&
                std::strcmp(e->name, "vexograph.ini") == 0)
                written++;
            p += sizeof(inotify_event) + e->len;
        }
    close(watch);
    return written;
}

void registerPreferences(benchmark::State& state) {
    char made[] = "/tmp/vexo_preferences_bench_XXXXXX";
    if (!mkdtemp(made)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string root = made;
    BenchRatio r;
    int64_t firstWrites = 0, laterWrites = 0, n = 0;
    for (auto _ : state) {
        std::string folder = root + "/" + std::to_string(n++);
        double first = 0, later = 0;
        firstWrites += startIn(folder, &first);
        laterWrites += startIn(folder, &later);
        r.subject += first;
        r.floor += later;
    }
    std::filesystem::remove_all(root);
    r.report(state);
    state.counters["firstStartWrites"] = static_cast<double>(firstWrites) / static_cast<double>(n);
    state.counters["laterStartWrites"] = static_cast<double>(laterWrites) / static_cast<double>(n);
}

BENCHMARK(registerPreferences)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
