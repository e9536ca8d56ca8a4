// The start as a user sees it: the real program started with a fresh configuration under the
// current $DISPLAY, timed from the spawn to its document window being viewable and to the
// first painted frame of its canvas, against a bare Qt program with a menu bar and an OpenGL
// widget (bench/bare_window/) timed the same way. Each round starts the three contestants
// (bare, OpenGL, Vulkan) in a turning order, so that a machine loaded by others slows them
// alike; the counters are the medians of the rounds and their ratios, in milliseconds. The
// memory after start (resident set right after the first frame) is reported beside the
// bare program's, split by what holds it.
//
// The window is found through the X server's events (a top-level window of the child's
// process id and title being mapped), the frame by reading back the screen at the canvas
// until it shows the canvas's background colour: an unpainted window is black there, and
// the window's own background is another grey. Without a display the benchmark fails.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// What one start gave; -1 for what never came.
struct StartResult {
    double windowMs = -1;
    double frameMs = -1;
    std::map<std::string, double> memoryKiB; // resident set by what holds it
};

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = 0;
    xcb_atom_t utf8 = 0;
    xcb_atom_t netName = 0;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

// The display of $DISPLAY, connected once; null with the reason when there is none.
Display* display(std::string* why) {
    static Display d;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const char* name = std::getenv("DISPLAY");
        if (!name || !name[0]) {
            failure = "DISPLAY is not set: the start benchmark starts the program on an X server";
        } else {
            d.connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(d.connection)) {
                failure = std::string("cannot connect to the X display ") + name;
                xcb_disconnect(d.connection);
                d.connection = nullptr;
            } else {
                d.root = xcb_setup_roots_iterator(xcb_get_setup(d.connection)).data->root;
                d.pidAtom = atom(d.connection, "_NET_WM_PID");
                d.utf8 = atom(d.connection, "UTF8_STRING");
                d.netName = atom(d.connection, "_NET_WM_NAME");
                uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
                xcb_change_window_attributes(d.connection, d.root, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(d.connection);
            }
        }
    }
    if (!d.connection) *why = failure;
    return d.connection ? &d : nullptr;
}

std::string property(Display* d, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        d->connection, xcb_get_property(d->connection, 0, window, name, type, 0, 256), nullptr);
    std::string value;
    if (reply && reply->type != XCB_NONE)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

bool windowOf(Display* d, xcb_window_t window, pid_t pid, const std::string& title) {
    std::string pidBytes = property(d, window, d->pidAtom, XCB_ATOM_CARDINAL);
    if (pidBytes.size() != 4) return false;
    uint32_t owner = 0;
    std::memcpy(&owner, pidBytes.data(), 4);
    if (owner != uint32_t(pid)) return false;
    std::string name = property(d, window, d->netName, d->utf8);
    if (name.empty()) name = property(d, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return name == title;
}

bool viewable(Display* d, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        d->connection, xcb_get_window_attributes(d->connection, window), nullptr);
    bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

/*
 * Whether the screen shows the canvas's background around the point (window pixels): at
 * least half of a 16 x 16 block within a few levels of it (the grid's lines cross the rest).
 */
bool canvasPainted(Display* d, xcb_window_t window, int x, int y) {
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        d->connection,
        xcb_translate_coordinates(d->connection, window, d->root, int16_t(x), int16_t(y)), nullptr);
    if (!at) return false;
    int16_t rootX = at->dst_x, rootY = at->dst_y;
    std::free(at);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        d->connection,
        xcb_get_image(d->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, d->root, rootX, rootY, 16, 16, ~0u),
        nullptr);
    if (!image) return false;
    const uint8_t* bytes = xcb_get_image_data(image);
    int length = xcb_get_image_data_length(image);
    int matching = 0;
    for (int i = 0; i + 3 < length && i < 16 * 16 * 4; i += 4) {
        // 24-bit visuals read back as B, G, R, pad.
        if (std::abs(bytes[i] - 247) <= 3 && std::abs(bytes[i + 1] - 245) <= 3 &&
            std::abs(bytes[i + 2] - 246) <= 3)
            matching++;
    }
    std::free(image);
    return matching >= 128;
}

/*
 * Resident memory of the process by what holds it: the heap and other anonymous memory, the
 * graphics drivers (Mesa, LLVM), Qt, and the rest of the files mapped.
 */
std::map<std::string, double> memoryOf(pid_t pid) {
    std::map<std::string, double> kib = {
        {"total", 0}, {"anonymous", 0}, {"drivers", 0}, {"qt", 0}, {"files", 0}};
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, mapping;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields, mapping);
            mapping.erase(0, mapping.find_first_not_of(' '));
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        double value = std::atof(line.c_str() + 4);
        kib["total"] += value;
        if (mapping.empty() || mapping[0] == '[')
            kib["anonymous"] += value;
        else if (mapping.find("dri") != std::string::npos ||
                 mapping.find("LLVM") != std::string::npos ||
                 mapping.find("vulkan") != std::string::npos ||
                 mapping.find("gallium") != std::string::npos ||
                 mapping.find("libGL") != std::string::npos ||
                 mapping.find("mesa") != std::string::npos)
            kib["drivers"] += value;
        else if (mapping.find("libQt6") != std::string::npos)
            kib["qt"] += value;
        else
            kib["files"] += value;
    }
    return kib;
}

/*
 * One start of `program` with a fresh configuration (the ini text, when any), timed until
 * its window `title` is viewable and its canvas shows a frame; then the program is killed.
 */
StartResult startOnce(Display* d, const std::string& program, const std::string& title,
                      const std::string& ini) {
    StartResult result;
    char folder[] = "/tmp/vexo_start_bench_XXXXXX";
    if (!mkdtemp(folder)) return result;
    std::string config = folder;
    if (!ini.empty()) {
        std::string dir = config + "/vexograph";
        mkdir(dir.c_str(), 0700);
        std::ofstream(dir + "/vexograph.ini") << ini;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + config);
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    // Events of windows made before this start are not this start's.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(d->connection))
        std::free(stale);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Clock::time_point start = Clock::now();
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;

    std::set<xcb_window_t> created;
    xcb_window_t found = 0;
    int fd = xcb_get_file_descriptor(d->connection);
    auto deadline = start + std::chrono::seconds(120);
    while (result.windowMs < 0 && Clock::now() < deadline) {
        pollfd wait = {fd, POLLIN, 0};
        poll(&wait, 1, 50);
        bool mapped = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(d->connection)) {
            uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto* made = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (made->parent == d->root) {
                    created.insert(made->window);
                    // Its own map arrives too once a window manager has taken it in.
                    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(d->connection, made->window, XCB_CW_EVENT_MASK,
                                                 &mask);
                }
            }
            if (type == XCB_MAP_NOTIFY) mapped = true;
            std::free(event);
        }
        if (!mapped) continue;
        // Once the window is known, only its own state counts: a map of another window
        // (its frame, the palette) is not the document window's.
        for (xcb_window_t window : created) {
            if (found) break;
            if (windowOf(d, window, pid, title)) found = window;
        }
        if (found && viewable(d, found)) result.windowMs = msSince(start);
    }
    if (found && result.windowMs >= 0) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(d->connection, xcb_get_geometry(d->connection, found), nullptr);
        int x = geometry ? geometry->width * 3 / 10 : 100;
        int y = geometry ? geometry->height / 2 : 100;
        std::free(geometry);
        while (Clock::now() < deadline) {
            if (canvasPainted(d, found, x, y)) {
                result.frameMs = msSince(start);
                break;
            }
            usleep(500);
        }
        result.memoryKiB = memoryOf(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string remove = "rm -rf '" + config + "'";
    if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", folder);
    return result;
}

struct Contestant {
    const char* name;
    std::string program;
    std::string title;
    std::string ini;
    std::vector<double> window, frame;
    std::map<std::string, std::vector<double>> memory;
};

/*
 * Rounds of three starts in a turning order. The program's two engines are chosen by the
 * stored preference; Vulkan, the default, starts from an empty configuration.
 */
void startToFirstFrame(benchmark::State& state) {
    std::string why;
    Display* d = display(&why);
    if (!d) {
        std::fprintf(stderr, "start_bench: %s\n", why.c_str());
        std::exit(2);
    }
    // Another build of the program may stand in, for figures before and after a change.
    const char* other = std::getenv("VEXO_START_BENCH_PROGRAM");
    std::string program = other && other[0] ? other : VEXO_PROGRAM;
    std::vector<Contestant> contestants = {
        {"bare", VEXO_BARE_WINDOW, "Bare Window", "", {}, {}, {}},
        {"openGL", program, "New Document 1", "[General]\ngraphicsEngine=1\n", {}, {}, {}},
        {"vulkan", program, "New Document 1", "", {}, {}, {}},
    };
    size_t round = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < contestants.size(); i++) {
            Contestant& c = contestants[(round + i) % contestants.size()];
            StartResult r = startOnce(d, c.program, c.title, c.ini);
            if (r.windowMs < 0 || r.frameMs < 0) {
                state.SkipWithError((std::string(c.name) + ": no window or no painted frame "
                                                           "within 120 s")
                                        .c_str());
                return;
            }
            c.window.push_back(r.windowMs);
            c.frame.push_back(r.frameMs);
            for (auto& [what, kib] : r.memoryKiB)
                c.memory[what].push_back(kib);
        }
        round++;
    }
    const Contestant& bare = contestants[0];
    double bareWindow = benchMedian(bare.window), bareFrame = benchMedian(bare.frame);
    for (const Contestant& c : contestants) {
        std::string n = c.name;
        state.counters[n + "WindowMs"] = benchMedian(c.window);
        state.counters[n + "FrameMs"] = benchMedian(c.frame);
        for (auto& [what, kib] : c.memory)
            state.counters[n + "MiB_" + what] = benchMedian(kib) / 1024;
        if (&c == &bare) continue;
        state.counters[n + "WindowOverBare"] =
            bareWindow > 0 ? benchMedian(c.window) / bareWindow : 0;
        state.counters[n + "FrameOverBare"] = bareFrame > 0 ? benchMedian(c.frame) / bareFrame : 0;
    }
}

} // namespace

// Seven rounds; one in the smoke run.
BENCHMARK(startToFirstFrame)->Iterations(benchSize(7, 1))->Unit(benchmark::kMillisecond);
