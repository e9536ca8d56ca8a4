// The canvas of the real program under the hand: started on an X server of the test's own
// with openbox (its key and mouse bindings left out, so that Alt with the wheel reaches the
// program), driven by xdotool with both engines. What the program shows is read from the
// window's pixels (the crosshair, the palette's status line), and where the view went from
// the window setup that saving stores with the document (centre in cells, zoom).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "foundation/buffer.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

namespace {

using namespace std::chrono_literals;
using vexotest::Program;
using vexotest::waitForWindow;
using vexotest::waitUntil;
using vexotest::xdotool;

// Points of a cell at zoom 1 in a new document (grid spacing 9 points, square cells).
constexpr double kCellPoints = 9;

// ---------------------------------------------------------------------------------------
// Children that use the program's own layers.

// Stores the engine of VEXO_E2E_ENGINE with the crosshair shown, and writes an empty
// document at VEXO_E2E_FILE, so that saving needs no dialog.
VEXO_CHILD_SCENARIO(PrepareCanvasCase) {
    ovStartRuntime();
    OvNotifier* notifier = ovNewNotifier();
    ovSetCurrentNotifier(notifier);
    chunkModuleInit(16);
    prefsRegisterAll();
    prefsSetGraphicsEngine(uint32_t(std::atoi(std::getenv("VEXO_E2E_ENGINE"))));
    prefsSetCrosshairVisible(true);
    OvString* name = ovNewStringWithFormat("canvas");
    Document* document = documentCreate(name);
    ovDelete(name);
    OvBuffer* bytes = documentWriteHead(document);
    bool written = vexotest::writeFile(std::getenv("VEXO_E2E_FILE"), vexotest::bufferBytes(bytes));
    ovRelease(bytes);
    documentDestroy(document);
    chunkModuleShutdown();
    ovSetCurrentNotifier(nullptr);
    ovDeleteNotifier(notifier);
    ovStopRuntime();
    return written ? 0 : 1;
}

// ---------------------------------------------------------------------------------------
// What the screen shows.

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, rows from the top
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const Shot& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// The window's place on the screen and what the screen shows there (other windows on top
// included, as a user sees it).
Shot grab(const std::string& window) {
    Shot shot;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return shot;
    }
    auto id = xcb_window_t(std::stoul(window));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (geometry && place) {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, place->dst_x,
                          place->dst_y, geometry->width, geometry->height, ~0u),
            nullptr);
        if (image && xcb_get_image_data_length(image) >= geometry->width * geometry->height * 4) {
            const uint8_t* data = xcb_get_image_data(image);
            shot.width = geometry->width;
            shot.height = geometry->height;
            shot.pixels.resize(size_t(shot.width) * size_t(shot.height));
            for (size_t i = 0; i < shot.pixels.size(); i++)
                shot.pixels[i] =
                    uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 1]) << 8 | data[4 * i];
        }
        std::free(image);
    }
    std::free(geometry);
    std::free(place);
    xcb_disconnect(connection);
    return shot;
}

// The crosshair's colour is the only orange on a new canvas.
bool isCrosshair(uint32_t rgb) {
    int r = int(rgb >> 16 & 255), g = int(rgb >> 8 & 255), b = int(rgb & 255);
    return r > 200 && g > 90 && g < 210 && b < 110 && r - b > 120;
}

// The column of the crosshair's vertical line: the one with the most crosshair pixels, -1
// when no column has them over a third of the height.
int crosshairColumn(const Shot& shot) {
    int best = -1, bestCount = shot.height / 3;
    for (int x = 0; x < shot.width; x++) {
        int count = 0;
        for (int y = 0; y < shot.height; y++)
            count += isCrosshair(shot.at(x, y));
        if (count > bestCount) {
            best = x;
            bestCount = count;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------

struct ViewSetup {
    double x = NAN, y = NAN, zoom = NAN;
};

class CanvasInput : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        std::string config = vexotest::scratchDir() + "/openbox-no-bindings.xml";
        vexotest::writeFile(config, "<?xml version=\"1.0\"?>\n"
                                    "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                    "  <keyboard></keyboard>\n  <mouse></mouse>\n"
                                    "</openbox_config>\n");
        ok = display.startForProgram(&why, config);
    }
    static void TearDownTestSuite() { display.stop(); }

    void SetUp() override {
        ASSERT_TRUE(ok) << why;
        config = vexotest::freshCaseFolder("canvas-e2e-");
        file = config + "/canvas.vexo";
        auto result = vexotest::runChildScenario("PrepareCanvasCase",
                                                 {"XDG_CONFIG_HOME=" + config,
                                                  "VEXO_E2E_ENGINE=" + std::to_string(GetParam()),
                                                  "VEXO_E2E_FILE=" + file});
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    // The program with the document, its window active and drawn; "" when it did not come.
    std::string open(Program& program) {
        if (!program.started()) return "";
        std::string window = waitForWindow("canvas");
        if (window.empty()) return "";
        vexotest::activateWindow(window);
        // Drawn: the canvas shows its grid (a new canvas is never one flat colour).
        waitUntil([&] {
            Shot shot = grab(window);
            if (shot.pixels.empty()) return false;
            for (uint32_t p : shot.pixels)
                if (p != shot.pixels[0]) return true;
            return false;
        });
        return window;
    }

    static void moveTo(const std::string& window, int x, int y) {
        EXPECT_TRUE(vexotest::movePointer(window, x, y))
            << "the pointer never reached " << x << ", " << y;
    }

    // The view as the last save stored it.
    ViewSetup stored() const {
        QSettings settings(QString::fromStdString(config + "/vexograph/vexograph.ini"),
                           QSettings::IniFormat);
        QJsonDocument json = QJsonDocument::fromJson(
            settings.value(QStringLiteral("windowSetup_canvas")).toString().toUtf8());
        QJsonObject view = json.array().at(0).toObject();
        QJsonObject center = view.value(QStringLiteral("center")).toObject();
        ViewSetup setup;
        if (view.isEmpty()) return setup;
        setup.x = center.value(QStringLiteral("x")).toDouble(NAN);
        setup.y = center.value(QStringLiteral("y")).toDouble(NAN);
        setup.zoom = view.value(QStringLiteral("zoom")).toDouble(NAN);
        return setup;
    }

    // A click of the Draw tool where the pointer is (an edit, so that there is something to
    // save), then Ctrl+S; the view as saved.
    ViewSetup editAndSave(const std::string& window) {
        struct stat before {};
        stat(file.c_str(), &before);
        xdotool("click 1");
        vexotest::activateWindow(window);
        xdotool("key --clearmodifiers ctrl+s");
        std::string preferences = config + "/vexograph/vexograph.ini";
        auto later = [](const timespec& a, const timespec& b) {
            return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
        };
        // The window setup is stored before the document is written, and the preferences
        // reach their file when the program flushes them: a flush after the document's.
        struct stat document {};
        bool saved = waitUntil([&] {
            struct stat settings {};
            return stat(file.c_str(), &document) == 0 && later(document.st_mtim, before.st_mtim) &&
                   stat(preferences.c_str(), &settings) == 0 &&
                   !later(document.st_mtim, settings.st_mtim);
        });
        EXPECT_TRUE(saved) << "Ctrl+S wrote nothing";
        return stored();
    }

    static void quit(const std::string& window, Program& program) {
        vexotest::activateWindow(window);
        xdotool("key --clearmodifiers ctrl+q");
        EXPECT_EQ(program.wait(), 0) << program.errors();
    }

    static inline vexotest::OwnDisplay display;
    static inline bool ok = false;
    static inline std::string why;
    std::string config;
    std::string file;
};

INSTANTIATE_TEST_SUITE_P(BothEngines, CanvasInput, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "OpenGL" : "Vulkan"; });

// Moving without a button, after leaving the canvas and coming back, moves the crosshair
// with the pointer and the status line with it; coming back to a place shows it as before.
TEST_P(CanvasInput, HoverMovesTheCrosshairAndTheStatusLine) {
    Program program(config, {file});
    std::string window = open(program);
    ASSERT_FALSE(window.empty()) << "no document window\n" << program.errors();
    // The palette: the program's smallest visible window besides the document's (the
    // Vulkan canvas is a window of its own too).
    std::string palette;
    long paletteArea = 0;
    for (const std::string& id : vexotest::windowsNamed(".*")) {
        if (id == window || xdotool("getwindowpid " + id) != std::to_string(program.pid()))
            continue;
        Shot seen = grab(id);
        long area = long(seen.width) * seen.height;
        if (area > 0 && (palette.empty() || area < paletteArea)) {
            palette = id;
            paletteArea = area;
        }
    }
    Shot first = grab(window);
    int width = first.width, height = first.height;
    ASSERT_GT(width, 400) << "the window is " << width << " wide";

    // Into the canvas, out of the window and back in at another place.
    moveTo(window, width / 2 - 150, height / 2);
    vexotest::movePointerOnScreen(2, 2);
    moveTo(window, width / 2 - 100, height / 2 + 40);
    Shot statusBefore, statusAt;
    int x = width / 2 - 100;
    for (int step = 1; step <= 4; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        x += 20;
        moveTo(window, x, height / 2 + 40);
        int column = -1;
        bool followed = waitUntil(
            [&] {
                column = crosshairColumn(grab(window));
                return column >= 0 && std::abs(column - x) <= 6;
            },
            10s);
        EXPECT_TRUE(followed) << "the crosshair stands at " << column << ", the pointer at " << x;
        if (step == 2 && !palette.empty()) statusAt = grab(palette);
    }
    if (!palette.empty()) {
        // The status line shows the pointer's cell: another place shows another text, and
        // the same place the same text again.
        Shot elsewhere = grab(palette);
        EXPECT_FALSE(elsewhere == statusAt) << "the status line did not follow the pointer";
        moveTo(window, width / 2 - 60, height / 2 + 40);
        EXPECT_TRUE(waitUntil([&] { return grab(palette) == statusAt; }, 10s))
            << "back at a place the status line shows it as before";
    } else {
        ADD_FAILURE() << "no palette window to read the status line from";
    }
    quit(window, program);
}

// With key auto-repeat on, as X has it by default, a drag with Space held pans the view by
// exactly the distance dragged, as the middle button does.
TEST_P(CanvasInput, SpaceDragPansByTheDistanceDragged) {
    std::string settings;
    // A short delay and a quick rate: the held Space repeats many times during the drag.
    ASSERT_EQ(vexotest::runCommand("xset r on && xset r rate 200 30 && xset q", &settings), 0);
    ASSERT_NE(settings.find("auto repeat:  on"), std::string::npos) << settings;
    Program program(config, {file});
    std::string window = open(program);
    ASSERT_FALSE(window.empty()) << "no document window\n" << program.errors();
    Shot shot = grab(window);
    int x0 = shot.width / 2 - 100, y0 = shot.height / 2;
    constexpr int kDrag = 90, kSteps = 9;

    auto drag = [&](const std::string& press, const std::string& release) {
        moveTo(window, x0, y0);
        xdotool(press);
        for (int i = 1; i <= kSteps; i++) {
            moveTo(window, x0 + kDrag * i / kSteps, y0);
            std::this_thread::sleep_for(150ms); // the hold, over the repeat delay
        }
        xdotool(release);
    };
    moveTo(window, x0 - 50, y0 + 60);
    ViewSetup start = editAndSave(window);
    ASSERT_FALSE(std::isnan(start.x)) << "no window setup saved";
    drag("keydown space sleep 0.3 mousedown 1", "mouseup 1 keyup space");
    moveTo(window, x0 + 40, y0 + 60); // the edit that lets the save write lands elsewhere
    ViewSetup spaced = editAndSave(window);
    drag("mousedown 2", "mouseup 2");
    moveTo(window, x0 + 40, y0 + 80);
    ViewSetup middle = editAndSave(window);

    double spaceCells = spaced.x - start.x, middleCells = middle.x - spaced.x;
    EXPECT_NEAR(middleCells, -kDrag / kCellPoints, 1e-9) << "the middle button's pan";
    EXPECT_NEAR(spaceCells, middleCells, 1e-9)
        << "Space panned " << -spaceCells * kCellPoints << " points for " << kDrag;
    EXPECT_NEAR(spaced.y, start.y, 1e-9);
    quit(window, program);
}

// Alt with the wheel zooms (the option modifier) about the pointer: the layer point under
// the pointer stays under it.
TEST_P(CanvasInput, AltWheelZoomsAboutThePointer) {
    Program program(config, {file});
    std::string window = open(program);
    ASSERT_FALSE(window.empty()) << "no document window\n" << program.errors();
    Shot shot = grab(window);
    int px = shot.width / 2 - 240, py = shot.height / 2;
    moveTo(window, px + 30, py - 50);
    ViewSetup before = editAndSave(window);
    ASSERT_FALSE(std::isnan(before.x)) << "no window setup saved";
    moveTo(window, px, py);
    xdotool("keydown alt");
    for (int notch = 0; notch < 5; notch++)
        xdotool("click 4");
    xdotool("keyup alt");
    moveTo(window, px + 30, py + 50); // the edit that lets the save write lands elsewhere
    ViewSetup after = editAndSave(window);
    ASSERT_GT(after.zoom, before.zoom * 1.2) << "Alt with the wheel did not zoom in";
    // P + a (c0 - P) = c1 with a = z0 / z1: the fixed point P, in points from the old centre.
    double a = before.zoom / after.zoom;
    double fixedX = (after.x - a * before.x) / (1 - a) - before.x;
    // The canvas spans the window's width; its middle is the window's.
    EXPECT_NEAR(fixedX * kCellPoints * before.zoom, px - shot.width / 2.0, 1.5)
        << "the zoom's fixed point is not the pointer";
    quit(window, program);
}

} // namespace
