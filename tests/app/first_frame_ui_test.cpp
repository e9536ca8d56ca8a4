// The canvas on the screen right after a start and after each switch of the graphics engine:
// the program as its entry runs it, in a child, under a window manager of the test's own.
// An engine switch gives every document window a new canvas (the first switch to OpenGL
// even makes the window anew) and renders every interface picture again through the new
// engine; the new canvas must reach the screen before that long work, not after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "app/document_view_window.h"
#include "editor/document_view.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/program_driver.h"
#include "tests/support/shell_scenario.h"
#include "tests/support/window_manager.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/image_set.h"
#include "toolkit/qt/qt_native.h"

namespace {

#define CHECK(condition, what)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: failed: %s (%s)\n", __FILE__, __LINE__, #condition,       \
                         what);                                                                    \
            vexotest::shellFailures++;                                                             \
        }                                                                                          \
    } while (0)

// One short turn of what the loop's passes do: Qt's events, deferred deletes, the notifier.
void turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ovRunNotifier();
}

// Turns until the condition holds or the patience runs out; its last answer.
bool turnUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + vexotest::programPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        turn();
    }
    return true;
}

Ov_UIElement* canvasOf(DocumentViewWindow* window) {
    if (window->vulkanSpace) return &window->vulkanSpace->head;
    return window->openGLSpace ? &window->openGLSpace->head : nullptr;
}

/*
 * What the X server shows of the canvas: at least half of a 16 x 16 block left of the
 * middle in the canvas's background colour (the grid's lines cross the rest). A window that
 * was never drawn is black there, and the window's own background is another grey.
 */
bool canvasOnScreen(DocumentViewWindow* window) {
    auto* canvas =
        qobject_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(canvasOf(window))));
    if (!canvas) return false;
    QPoint at = canvas->mapToGlobal(QPoint(canvas->width() * 3 / 10, canvas->height() / 2));
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 16, 16).toImage();
    int matching = 0;
    for (int y = 0; y < shot.height(); y++)
        for (int x = 0; x < shot.width(); x++) {
            QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - 246) <= 3 && std::abs(c.green() - 245) <= 3 &&
                std::abs(c.blue() - 247) <= 3)
                matching++;
        }
    return matching >= 128;
}

/*
 * After the start and after each switch, back and forth: the canvas has come on the screen
 * once the interface pictures are rendered anew (a reference held on the old tool icon keeps
 * its address from being taken by the new one), and it shows the canvas, not a black or
 * unmade window.
 */
VEXO_CHILD_SCENARIO(CanvasComesFirst) {
    return vexotest::runShellScenario(
        [] {
            App* app = appShellGetApp();
            DocumentView* view = nullptr;
            bool active = turnUntil([&] { return (view = appGetActiveView(app)) != nullptr; });
            CHECK(active, "a document window becomes active after the start");
            if (!active) return;
            DocumentViewWindow* window = view->window;
            bool shown =
                turnUntil([&] { return ovGetDrawingSpaceFramesShown(canvasOf(window)) > 0; });
            CHECK(shown, "the start's first frame reaches the screen");
            CHECK(turnUntil([&] { return canvasOnScreen(window); }), "the start shows the canvas");
            uint32_t first = prefsGetGraphicsEngine();
            for (uint32_t engine : {1 - first, first}) {
                OvImageSet* old = appGetToolIcon(0, false);
                ovRetain(old);
                prefsSetGraphicsEngine(engine);
                appShellSetVulkanInUse(engine == 1);
                bool rebuilt = turnUntil([&] { return appGetToolIcon(0, false) != old; });
                CHECK(rebuilt, "the pictures are rendered anew after the switch");
                Ov_UIElement* canvas = canvasOf(window);
                CHECK(canvas && ovGetDrawingSpaceFramesShown(canvas) > 0,
                      engine == 1 ? "the Vulkan canvas was on the screen before the pictures"
                                  : "the OpenGL canvas was on the screen before the pictures");
                CHECK(turnUntil([&] { return canvasOnScreen(window); }),
                      "the new canvas shows the canvas");
                ovRelease(old);
            }
        },
        uint32_t(std::atoi(std::getenv("VEXO_FRAME_ENGINE"))));
}

std::vector<std::string> childEnvironment(int engine) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    return {std::string("LSAN_OPTIONS=") + (lsan ? lsan : "") + ":use_tls=0",
            "VEXO_FRAME_ENGINE=" + std::to_string(engine)};
}

// Started with each engine, under openbox on a server of the test's own.
TEST(FirstFrame, CanvasComesOnTheScreenBeforeThePicturesAfterStartAndSwitches) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    {
        vexotest::WindowManager manager;
        ASSERT_TRUE(manager.ok()) << manager.error();
        for (int engine : {0, 1}) {
            vexotest::ChildResult result =
                vexotest::runChildScenario("CanvasComesFirst", childEnvironment(engine), 120);
            EXPECT_EQ(result.status, 0) << "started with engine " << engine << "\n"
                                        << result.errors;
        }
    }
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
