// The real program's windows as the window manager sees them: each case on an X server of its
// own with openbox, frames read from the server (xwininfo and _NET_FRAME_EXTENTS), the order of
// the windows from _NET_CLIENT_LIST_STACKING and the key window from _NET_ACTIVE_WINDOW, keys
// and the mouse from xdotool, monitors made and removed with xrandr.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "editor/window_setup.h"
#include "foundation/buffer.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tests/support/window_manager.h"
#include "toolkit/preferences.h"

namespace {

using namespace std::chrono_literals;
using vexotest::Program;
using vexotest::waitForWindow;
using vexotest::waitUntil;
using vexotest::xdotool;

// Writes an empty document at VEXO_E2E_FILE and stores for it a setup of one view whose
// window is 1000 x 700 at (300, 220).
VEXO_CHILD_SCENARIO(StoreDocumentWithSetup) {
    ovStartRuntime();
    prefsRegisterAll();
    OvNotifier* notifier = ovNewNotifier(); // setting the path announces it
    ovSetCurrentNotifier(notifier);
    chunkModuleInit(16);
    Document* document = documentCreate(nullptr);
    OvString* path = ovNewStringWithFormat("%s", std::getenv("VEXO_E2E_FILE"));
    documentSetPath(document, path);
    OvBuffer* head = documentWriteHead(document);
    bool written = vexotest::writeFile(std::getenv("VEXO_E2E_FILE"), vexotest::bufferBytes(head));
    ViewSetup view{{0, 0}, 1, {{300, 220}, {1000, 700}}, nullptr};
    WindowSetup setup{&view, 1};
    OvString* key = windowSetupNewKey(documentGetName(document));
    OvString* text = windowSetupNewText(&setup);
    ovSetPreferencesString(ovGetStringUTF8Pointer(key), ovGetStringUTF8Pointer(text));
    ovFlushPreferences();
    ovDelete(text);
    ovDelete(key);
    ovRelease(head);
    ovDelete(path);
    documentDestroy(document);
    chunkModuleShutdown();
    ovSetCurrentNotifier(nullptr);
    ovDeleteNotifier(notifier);
    ovStopRuntime();
    return written ? 0 : 1;
}

struct Box {
    long x = 0, y = 0, width = 0, height = 0;
    bool inside(const Box& area) const {
        return width > 0 && x >= area.x && y >= area.y && x + width <= area.x + area.width &&
               y + height <= area.y + area.height;
    }
};

std::string describe(const Box& b) {
    return std::to_string(b.width) + "x" + std::to_string(b.height) + " at (" +
           std::to_string(b.x) + ", " + std::to_string(b.y) + ")";
}

std::string run(const std::string& command) {
    std::string out;
    vexotest::runCommand(command + " 2>/dev/null", &out);
    return out;
}

// The numbers after the '=' of an xprop line (decimal or hex).
std::vector<long> numbersOf(const std::string& line) {
    std::vector<long> numbers;
    size_t equal = line.find('=');
    if (equal == std::string::npos) equal = line.find('#');
    if (equal == std::string::npos) return numbers;
    std::string rest = line.substr(equal + 1);
    std::replace(rest.begin(), rest.end(), ',', ' ');
    std::istringstream in(rest);
    std::string word;
    while (in >> word)
        numbers.push_back(std::strtol(word.c_str(), nullptr, 0));
    return numbers;
}

// The window manager's border of a client: left, right, top, bottom; empty until it told.
std::vector<long> extentsOf(const std::string& id) {
    std::vector<long> e = numbersOf(run("xprop -id " + id + " _NET_FRAME_EXTENTS"));
    return e.size() == 4 ? e : std::vector<long>{};
}

// The frame of a client on the screen: its place and size with the window manager's border.
Box frameOf(const std::string& id) {
    std::string info = run("xwininfo -id " + id);
    auto field = [&](const char* name) {
        size_t at = info.find(name);
        return at == std::string::npos ? 0L : std::atol(info.c_str() + at + std::strlen(name));
    };
    Box box{field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
            field("Height:")};
    std::vector<long> e = extentsOf(id);
    if (e.empty()) return box;
    return {box.x - e[0], box.y - e[2], box.width + e[0] + e[1], box.height + e[2] + e[3]};
}

Box workArea() {
    std::vector<long> n = numbersOf(run("xprop -root _NET_WORKAREA"));
    return n.size() >= 4 ? Box{n[0], n[1], n[2], n[3]} : Box{};
}

// Client windows from the bottom of the stack to its top.
std::vector<long> stacking() {
    return numbersOf(run("xprop -root _NET_CLIENT_LIST_STACKING"));
}

long activeWindow() {
    std::vector<long> n = numbersOf(run("xprop -root _NET_ACTIVE_WINDOW"));
    return n.empty() ? 0 : n[0];
}

// The program's floating palette: its one utility window.
std::string paletteOf(const Program& program) {
    std::istringstream ids(xdotool("search --onlyvisible --pid " + std::to_string(program.pid())));
    std::string id;
    while (ids >> id)
        if (run("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("UTILITY") != std::string::npos)
            return id;
    return "";
}

// How high in the stack a window is; -1 when not in it.
long levelOf(const std::string& id) {
    std::vector<long> order = stacking();
    auto at = std::find(order.begin(), order.end(), std::atol(id.c_str()));
    return at == order.end() ? -1 : long(at - order.begin());
}

// User time plus system time of a process, in clock ticks.
long cpuTicksOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; i++) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        for (const char* tool : {"xdotool", "xprop", "xwininfo", "xrandr", "openbox"})
            ASSERT_TRUE(vexotest::haveTool(tool)) << tool << " is missing (packages xdotool, "
                                                  << "x11-utils, x11-xserver-utils, openbox)";
        ASSERT_TRUE(display.start(&why)) << why;
        ASSERT_TRUE(waitUntil(vexotest::windowManagerRuns))
            << "openbox does not manage the display";
        // openbox claims the display before it publishes the work area; a test that reads the
        // area too early would size its monitors and expectations from zero.
        ASSERT_TRUE(waitUntil([] { return workArea().width > 0; }))
            << "openbox publishes no work area";
        config = vexotest::freshCaseFolder("windows-");
    }
    void TearDown() override { display.stop(); }

    static void activate(const std::string& window) { vexotest::activateWindow(window); }

    // Keys to a window once it has the focus.
    static void key(const std::string& window, const std::string& keys) {
        activate(window);
        xdotool("key --clearmodifiers " + keys);
    }

    // A drag with the left button between two points of a window (window pixels).
    static void drag(const std::string& window, int x0, int y0, int x1, int y1) {
        vexotest::movePointer(window, x0, y0);
        xdotool("mousedown 1");
        for (int i = 1; i <= 8; i++) {
            xdotool("mousemove --window " + window + " " + std::to_string(x0 + (x1 - x0) * i / 8) +
                    " " + std::to_string(y0 + (y1 - y0) * i / 8));
            std::this_thread::sleep_for(20ms); // a pointer moves over time, not in one jump
        }
        xdotool("mouseup 1");
    }

    // A document window once the window manager has framed it.
    static std::string framedWindow(const std::string& title) {
        std::string id = waitForWindow(title);
        if (!id.empty()) waitUntil([&] { return !extentsOf(id).empty(); });
        return id;
    }

    vexotest::OwnDisplay display;
    std::string config;
};

// The cascade gives the frame, title bar included: at the top of the usable area, as high as
// it less 150, 300 narrower; the palette's frame is inside too.
TEST_F(Windows, DocumentFramesAndThePaletteLieInsideTheUsableArea) {
    Program program(config, {});
    std::string first = framedWindow("New Document 1");
    ASSERT_FALSE(first.empty()) << program.errors();
    Box area = workArea();
    ASSERT_GT(area.width, 0) << "openbox gives no work area";
    key(first, "ctrl+n");
    std::string second = framedWindow("New Document 2");
    ASSERT_FALSE(second.empty());
    struct Case {
        std::string id;
        long x;
    } cases[] = {{first, 150}, {second, 180}};
    for (const Case& c : cases) {
        Box wanted{area.x + c.x, area.y, area.width - 300, area.height - 150};
        bool placed = waitUntil([&] {
            Box f = frameOf(c.id);
            return f.x == wanted.x && f.y == wanted.y && f.width == wanted.width &&
                   f.height == wanted.height;
        });
        EXPECT_TRUE(placed) << "frame " << describe(frameOf(c.id)) << ", wanted "
                            << describe(wanted);
    }
    std::string palette = paletteOf(program);
    ASSERT_FALSE(palette.empty()) << "no palette window";
    EXPECT_TRUE(frameOf(palette).inside(area)) << describe(frameOf(palette));
}

// A stored setup larger than the screen at scale 2 (1000 x 700 points are 2000 x 1400
// pixels) is moved and shrunk onto it.
TEST_F(Windows, ARestoredSetupAtScaleTwoIsKeptOnTheScreen) {
    std::string path = config + "/large.vexo";
    auto stored = vexotest::runChildScenario(
        "StoreDocumentWithSetup", {"XDG_CONFIG_HOME=" + config, "VEXO_E2E_FILE=" + path});
    ASSERT_EQ(stored.status, 0) << stored.errors;
    Program program(config, {path}, {"QT_SCALE_FACTOR=2"});
    std::string window = framedWindow("large");
    ASSERT_FALSE(window.empty()) << program.errors();
    Box area = workArea();
    EXPECT_TRUE(waitUntil([&] { return frameOf(window).inside(area); }))
        << "frame " << describe(frameOf(window)) << " on " << describe(area);
}

// Two monitors side by side; the left one, which holds the palette and the documents, goes
// away: every window comes onto the right one.
TEST_F(Windows, WindowsOfARemovedMonitorComeOntoTheOneLeft) {
    Box area = workArea();
    long half = area.width / 2;
    std::string size = std::to_string(half) + "/300x" + std::to_string(area.height) + "/300";
    ASSERT_EQ(vexotest::runCommand("xrandr --setmonitor right " + size + "+" +
                                   std::to_string(half) + "+0 screen"),
              0);
    ASSERT_EQ(vexotest::runCommand("xrandr --setmonitor left " + size + "+0+0 none"), 0);
    std::string left = "left " + size + "+0+0";
    ASSERT_TRUE(waitUntil([&] {
        return run("xrandr --listmonitors").find(left) != std::string::npos;
    })) << "the server keeps no monitor "
        << left << ":\n"
        << run("xrandr --listmonitors");
    Program program(config, {});
    std::string first = framedWindow("New Document 1");
    ASSERT_FALSE(first.empty()) << program.errors();
    key(first, "ctrl+n");
    std::string second = framedWindow("New Document 2");
    ASSERT_FALSE(second.empty());
    std::string palette = paletteOf(program);
    ASSERT_FALSE(palette.empty()) << "no palette window";
    auto onLeft = [&](const std::string& id) {
        Box f = frameOf(id);
        return f.width > 0 && f.x + f.width / 2 < area.x + half;
    };
    for (const std::string& id : {first, second, palette})
        ASSERT_TRUE(waitUntil([&] { return onLeft(id); })) << "before: " << describe(frameOf(id));

    ASSERT_EQ(vexotest::runCommand("xrandr --delmonitor left"), 0);
    Box right{area.x + half, area.y, area.width - half, area.height};
    for (const std::string& id : {first, second, palette})
        EXPECT_TRUE(waitUntil([&] { return frameOf(id).inside(right); }))
            << "window " << id << " at " << describe(frameOf(id)) << ", the monitor "
            << describe(right);
}

// Over the expanded palette: the quit alert, the save alert and the save dialog come above it
// with the keys; Escape answers each alert as Cancel, and Return as its first button.
TEST_F(Windows, AlertsAndTheSaveDialogComeAboveThePaletteAndEscapeCancels) {
    Program program(config, {});
    std::string window = framedWindow("New Document 1");
    ASSERT_FALSE(window.empty()) << program.errors();
    key(window, "Tab"); // the palette expands over the tools
    drag(window, 300, 300, 500, 400);
    std::string palette = paletteOf(program);
    ASSERT_FALSE(palette.empty()) << "no palette window";

    auto expectOnTopWithKeys = [&](const std::string& dialog, const char* what) {
        EXPECT_TRUE(waitUntil([&] { return levelOf(dialog) > levelOf(palette); }))
            << what << " under the palette";
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == std::atol(dialog.c_str()); }))
            << what << " has not the keys";
        EXPECT_TRUE(frameOf(dialog).inside(workArea()))
            << what << " at " << describe(frameOf(dialog));
    };
    auto gone = [](const std::string& id) {
        return waitUntil(
            [&] { return run("xwininfo -id " + id).find("IsViewable") == std::string::npos; });
    };

    key(window, "ctrl+q");
    std::string quit = waitForWindow("Quit without saving\\?");
    ASSERT_FALSE(quit.empty()) << "no quit alert";
    expectOnTopWithKeys(quit, "the quit alert");
    key(quit, "Escape");
    EXPECT_TRUE(gone(quit)) << "Escape leaves the quit alert open";
    EXPECT_TRUE(program.running());
    // The window manager's close (openbox's Alt+F4) is the close button's answer: Cancel.
    key(window, "ctrl+q");
    quit = waitForWindow("Quit without saving\\?");
    ASSERT_FALSE(quit.empty()) << "no quit alert the second time";
    key(quit, "alt+F4");
    EXPECT_TRUE(gone(quit)) << "the alert came back after the window manager closed it";
    EXPECT_TRUE(program.running());

    key(window, "ctrl+w");
    std::string ask = waitForWindow("Save the document\\?");
    ASSERT_FALSE(ask.empty()) << "no save alert";
    expectOnTopWithKeys(ask, "the save alert");
    key(ask, "Escape");
    EXPECT_TRUE(gone(ask)) << "Escape leaves the save alert open";
    EXPECT_FALSE(vexotest::windowsNamed("New Document 1\\*?").empty())
        << "Cancel closed the window";

    key(window, "ctrl+w");
    ask = waitForWindow("Save the document\\?");
    ASSERT_FALSE(ask.empty()) << "no save alert the second time";
    key(ask, "Return"); // Save
    std::string dialog = waitForWindow("Save As");
    ASSERT_FALSE(dialog.empty()) << "Return did not answer Save";
    expectOnTopWithKeys(dialog, "the Save As dialog");
    key(dialog, "Escape");
    EXPECT_TRUE(gone(dialog));
    EXPECT_FALSE(vexotest::windowsNamed("New Document 1\\*?").empty());
}

// The palette has no title bar: a drag on its empty space moves it by the pointer's way.
TEST_F(Windows, ADragOnThePalettesSpaceMovesIt) {
    Program program(config, {});
    ASSERT_FALSE(framedWindow("New Document 1").empty()) << program.errors();
    std::string palette = paletteOf(program);
    ASSERT_FALSE(palette.empty()) << "no palette window";
    Box before = frameOf(palette);
    // Left of the middle of the strip, between the tool options and the tip, nothing is. The
    // pointer goes by the screen: the window moves under it.
    long x = before.x + before.width * 2 / 5, y = before.y + before.height / 2;
    vexotest::movePointerOnScreen(int(x), int(y));
    xdotool("mousedown 1");
    for (int i = 1; i <= 8; i++) {
        xdotool("mousemove " + std::to_string(x - 10 * i) + " " + std::to_string(y - 25 * i));
        std::this_thread::sleep_for(20ms); // a pointer moves over time, not in one jump
    }
    xdotool("mouseup 1");
    EXPECT_TRUE(waitUntil([&] {
        Box after = frameOf(palette);
        return after.x == before.x - 80 && after.y == before.y - 200;
    })) << "from "
        << describe(before) << " to " << describe(frameOf(palette));
}

// Closing the active document of the last work makes the previous work's view active: once,
// while openbox gives the focus to the most recently used window. The program then rests.
TEST_F(Windows, ClosingADocumentSettlesOnThePreviousWork) {
    Program program(config, {});
    std::string one = framedWindow("New Document 1");
    ASSERT_FALSE(one.empty()) << program.errors();
    key(one, "ctrl+n");
    ASSERT_FALSE(framedWindow("New Document 2").empty());
    key(one, "ctrl+n");
    std::string three = framedWindow("New Document 3");
    ASSERT_FALSE(three.empty());
    key(three, "Tab");
    key(three, "ctrl+n");
    ASSERT_FALSE(framedWindow("New Document 4").empty());
    key(three, "ctrl+n");
    std::string five = framedWindow("New Document 5");
    std::string four = waitForWindow("New Document 4");
    ASSERT_FALSE(five.empty());
    activate(five);
    key(four, "ctrl+w");
    ASSERT_TRUE(waitUntil([] { return vexotest::windowsNamed("New Document 4").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == std::atol(three.c_str()); }))
        << "the previous work's view did not become active";
    // From here on nothing should move: over a second the view stays active and the program
    // takes next to no time.
    long before = cpuTicksOf(program.pid());
    auto end = std::chrono::steady_clock::now() + 1s;
    bool stayed = true;
    while (std::chrono::steady_clock::now() < end) {
        stayed = stayed && activeWindow() == std::atol(three.c_str());
        std::this_thread::sleep_for(50ms);
    }
    long spent = cpuTicksOf(program.pid()) - before;
    EXPECT_TRUE(stayed) << "the active window changed again";
    EXPECT_LT(spent, sysconf(_SC_CLK_TCK) / 2)
        << "the program kept working: " << spent << " ticks in a second";
}

} // namespace
