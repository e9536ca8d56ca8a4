// The real program driven from outside: started on an X server of the test's own with
// openbox, each case with a configuration folder of its own (preferences set through the
// program's own layer, in a child), keys and mouse from xdotool, alerts and dialogs found by
// their window titles, documents read back through the document reader.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

namespace {

// ---------------------------------------------------------------------------------------
// Children that use the program's own layers.

// Stores the engine named by VEXO_E2E_ENGINE in the configuration the child was given.
VEXO_CHILD_SCENARIO(SetEnginePreference) {
    ovStartRuntime();
    prefsRegisterAll();
    prefsSetGraphicsEngine(uint32_t(std::atoi(std::getenv("VEXO_E2E_ENGINE"))));
    ovStopRuntime();
    return 0;
}

// Prints the stored engine.
VEXO_CHILD_SCENARIO(PrintEnginePreference) {
    ovStartRuntime();
    prefsRegisterAll();
    std::printf("%u", prefsGetGraphicsEngine());
    ovStopRuntime();
    return 0;
}

// Forgets the version that last opened the configuration, so that the next start stores it
// again once its launch is done.
VEXO_CHILD_SCENARIO(ForgetLastVersion) {
    ovStartRuntime();
    prefsRegisterAll();
    prefsSetLastOpenedVersion("");
    ovStopRuntime();
    return 0;
}

// Prints the version that last opened the configuration.
VEXO_CHILD_SCENARIO(PrintLastVersion) {
    ovStartRuntime();
    prefsRegisterAll();
    OvString* version = prefsGetLastOpenedVersion();
    std::printf("%s", ovGetStringUTF8Pointer(version));
    ovDelete(version);
    ovStopRuntime();
    return 0;
}

// Prints "<cells> <messages>" of the document in VEXO_E2E_FILE.
VEXO_CHILD_SCENARIO(CountCells) {
    ovStartRuntime();
    OvNotifier* notifier = ovNewNotifier(); // the reader announces what it read
    ovSetCurrentNotifier(notifier);
    chunkModuleInit(16);
    OvBuffer* buffer = ovNewBufferWithInputPath(std::getenv("VEXO_E2E_FILE"));
    Document* document = documentCreate(nullptr);
    OvList messages;
    ovInitList(&messages);
    if (buffer) documentReadHead(document, buffer, &messages);
    CellRect bounds = layerGetBounds(documentGetLayer(document));
    long cells = 0;
    for (int64_t y = bounds.y; y < bounds.y + bounds.height; y++)
        for (int64_t x = bounds.x; x < bounds.x + bounds.width; x++)
            if (layerGetCell(documentGetLayer(document), x, y).code != 0) cells++;
    std::printf("%ld %llu", cells, (unsigned long long)ovGetListCount(&messages));
    readMessageClearList(&messages);
    if (buffer) ovRelease(buffer);
    documentDestroy(document);
    chunkModuleShutdown();
    ovSetCurrentNotifier(nullptr);
    ovDeleteNotifier(notifier);
    ovStopRuntime();
    return 0;
}

using vexotest::Program;

// What the program may print on its standard error in normal use: only what comes from below
// it, about the machine the tests run on.
const char* const kKnownErrorLines[] = {
    // The Wayland client library, asked by the graphics drivers whether there is a Wayland
    // display, on a machine without a desktop session.
    "error: XDG_RUNTIME_DIR is invalid or not set in the environment\\.",
    // Qt, on such a machine, where it finds no runtime folder of the session.
    "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-.*'",
};

// Fails on every line of the programs' standard error in `folder` that is not known.
void expectOnlyKnownErrors(const std::string& folder) {
    for (const std::string& name : vexotest::visibleNamesIn(folder)) {
        if (name.rfind("program-stderr-", 0) != 0) continue;
        std::istringstream lines(vexotest::readFile(folder + "/" + name));
        for (std::string line; std::getline(lines, line);) {
            bool known = line.empty();
            for (const char* pattern : kKnownErrorLines)
                known = known || std::regex_match(line, std::regex(pattern));
            EXPECT_TRUE(known) << "the program warned: " << line;
        }
    }
}
using vexotest::waitForWindow;
using vexotest::xdotool;

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ok = display.startForProgram(&why); }
    static void TearDownTestSuite() { display.stop(); }

    void SetUp() override {
        ASSERT_TRUE(ok) << why;
        config = vexotest::freshCaseFolder("e2e-");
    }

    // Every program the case started wrote its standard error into the case's folder; a
    // line there that is not known noise fails the case.
    void TearDown() override { expectOnlyKnownErrors(config); }

    void setEngine(int engine) {
        auto result = vexotest::runChildScenario(
            "SetEnginePreference",
            {"XDG_CONFIG_HOME=" + config, "VEXO_E2E_ENGINE=" + std::to_string(engine)});
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    int storedEngine() {
        auto result =
            vexotest::runChildScenario("PrintEnginePreference", {"XDG_CONFIG_HOME=" + config});
        return result.status == 0 ? std::atoi(result.output.c_str()) : -1;
    }

    void forgetLastVersion() {
        auto result =
            vexotest::runChildScenario("ForgetLastVersion", {"XDG_CONFIG_HOME=" + config});
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    // The program stores its version as the last step of its launch, after the untitled
    // document it makes when no file opened: what a window that must not come waits for.
    bool launchDone() {
        return vexotest::waitUntil([&] {
            auto result =
                vexotest::runChildScenario("PrintLastVersion", {"XDG_CONFIG_HOME=" + config});
            return result.status == 0 && !result.output.empty();
        });
    }

    // Cells drawn and reader messages of a document file.
    std::pair<long, long> cellsOf(const std::string& path) {
        auto result = vexotest::runChildScenario("CountCells", {"VEXO_E2E_FILE=" + path});
        EXPECT_EQ(result.status, 0) << result.errors;
        long cells = -1, messages = -1;
        std::sscanf(result.output.c_str(), "%ld %ld", &cells, &messages);
        return {cells, messages};
    }

    // A drag with the left button from one point of the window to another (window pixels).
    // The server delivers the pointer's events in their order, so each step only waits for
    // the pointer to be where it was put.
    static void drag(const std::string& window, int x0, int y0, int x1, int y1) {
        ASSERT_TRUE(vexotest::activateWindow(window))
            << "the window " << window << " never got the focus";
        ASSERT_TRUE(vexotest::movePointer(window, x0, y0))
            << "the pointer never reached the drag's start";
        xdotool("mousedown 1");
        for (int i = 1; i <= 8; i++)
            ASSERT_TRUE(
                vexotest::movePointer(window, x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8))
                << "the pointer never reached step " << i << " of the drag";
        xdotool("mouseup 1");
    }

    // Keys to the window once it has the focus; the program reads them in their order after
    // the events before them.
    static void key(const std::string& window, const std::string& keys) {
        ASSERT_TRUE(vexotest::activateWindow(window))
            << "the window " << window << " never got the focus";
        xdotool("key --clearmodifiers " + keys);
    }

    // Saves the active document at the path through Qt's own save dialog: done once the
    // dialog has gone and the file is there.
    static bool saveAs(const std::string& window, const std::string& path) {
        key(window, "ctrl+s");
        std::string dialog = waitForWindow("Save As");
        EXPECT_FALSE(dialog.empty()) << "the Save As dialog did not open";
        if (dialog.empty()) return false;
        EXPECT_TRUE(vexotest::activateWindow(dialog)) << "the Save As dialog never got the focus";
        xdotool("key --clearmodifiers ctrl+a");
        xdotool("type --delay 5 '" + path + "'");
        // The name field's completion list may still be open on a busy machine, and a Return
        // then only closes the list: Return is sent again while the dialog is there. Sent to
        // the dialog's own window, it goes nowhere once the dialog has gone.
        EXPECT_TRUE(vexotest::pressUntilGone(dialog, "Return")) << "the Save As dialog stayed open";
        struct stat info;
        bool saved = vexotest::waitUntil([&] { return stat(path.c_str(), &info) == 0; });
        EXPECT_TRUE(saved) << "no file at " << path << " after the dialog closed";
        return saved;
    }

    static bool hasEdge(const std::string& file) {
        return file.find("\nEdge\n") != std::string::npos ||
               file.find("\nEdge\r") != std::string::npos;
    }

    // A drawing saved into the case's folder: a stroke, a line undone; the path.
    std::string drawAndSave(int engine) {
        setEngine(engine);
        Program program(config, {});
        EXPECT_TRUE(program.started());
        std::string window = waitForWindow("New Document 1");
        EXPECT_FALSE(window.empty()) << "no document window";
        if (window.empty()) return "";
        // A step that failed leaves the rest nothing to work on: the case ends there
        // rather than waiting out every later step.
        drag(window, 200, 200, 320, 260);
        key(window, "f");
        drag(window, 200, 350, 400, 350);
        if (HasFatalFailure()) return "";
        std::string path = config + "/drawing.vexo";
        bool saved = saveAs(window, path);
        EXPECT_TRUE(saved);
        if (!saved) return "";
        EXPECT_TRUE(hasEdge(vexotest::readFile(path))) << "F picks Lines, whose drag draws one";
        // The window's setup is stored with the next save.
        xdotool("windowsize " + window + " 900 600");
        EXPECT_TRUE(vexotest::waitUntil([&] {
            return xdotool("getwindowgeometry " + window).find("Geometry: 900x600") !=
                   std::string::npos;
        })) << "the window never took the size 900 x 600";
        key(window, "ctrl+z");
        std::string drawn = vexotest::readFile(path);
        key(window, "ctrl+s");
        if (HasFatalFailure()) return "";
        EXPECT_TRUE(vexotest::waitForFileChange(path, drawn)) << "Ctrl+S saved nothing anew";
        EXPECT_FALSE(hasEdge(vexotest::readFile(path))) << "Ctrl+Z took the line back";
        key(window, "ctrl+q");
        EXPECT_EQ(program.wait(), 0) << "Ctrl+Q after saving quits at once";
        return path;
    }

    static inline vexotest::OwnDisplay display;
    static inline bool ok = false;
    static inline std::string why;
    std::string config;
};

// 1 and 4: the untitled document opens; Ctrl+Q with nothing unsaved asks nothing.
TEST_F(EndToEnd, StartsWithNewDocumentOneAndQuitsWithoutAlert) {
    setEngine(0);
    Program program(config, {});
    ASSERT_TRUE(program.started());
    std::string window = waitForWindow("New Document 1");
    ASSERT_FALSE(window.empty()) << "the window \"New Document 1\" did not open";
    key(window, "ctrl+q");
    // The program ended, so no question came (it would have held the program).
    EXPECT_EQ(program.wait(), 0);
    EXPECT_TRUE(vexotest::windowsNamed("Quit without saving\\?").empty());
}

// 2, 3 and 5: drawing, the Lines tool and undo; saving through Qt's dialog; the file read
// back; reopened from the command line with its title and its window setup.
TEST_F(EndToEnd, DrawsSavesAndReopensFromTheCommandLine) {
    std::string path = drawAndSave(0);
    ASSERT_FALSE(path.empty());
    auto [cells, messages] = cellsOf(path);
    EXPECT_GT(cells, 0) << "the stroke's cells are in the file";
    EXPECT_EQ(messages, 0);

    Program reopened(config, {path});
    std::string window = waitForWindow("drawing");
    ASSERT_FALSE(window.empty()) << "the saved document reopens under its name";
    std::string geometry = xdotool("getwindowgeometry " + window);
    EXPECT_NE(geometry.find("Geometry: 900x600"), std::string::npos)
        << geometry << "\n(the window setup stored with the document)";
    key(window, "ctrl+q");
    EXPECT_EQ(reopened.wait(), 0);
}

// 6: an unsaved change asks before quitting; Cancel keeps the program, Quit ends it and
// leaves the file as it was.
TEST_F(EndToEnd, QuitAsksAboutUnsavedChangesAndKeepsTheFile) {
    std::string path = drawAndSave(0);
    ASSERT_FALSE(path.empty());
    std::string before = vexotest::readFile(path);
    Program program(config, {path});
    std::string window = waitForWindow("drawing");
    ASSERT_FALSE(window.empty());
    drag(window, 150, 400, 250, 450);
    key(window, "ctrl+q");
    std::string alert = waitForWindow("Quit without saving\\?");
    ASSERT_FALSE(alert.empty()) << "the quit question";
    ASSERT_TRUE(vexotest::activateWindow(alert));
    ASSERT_TRUE(vexotest::pressUntilGone(alert, "Return")) // Cancel, the default button
        << "Cancel closes the question";
    EXPECT_TRUE(program.running()) << "Cancel keeps the program running";
    key(window, "ctrl+q");
    alert = waitForWindow("Quit without saving\\?");
    ASSERT_FALSE(alert.empty());
    ASSERT_TRUE(vexotest::activateWindow(alert));
    ASSERT_TRUE(vexotest::pressUntilGone(alert, "Tab space")) // Quit, the second button
        << "the question stayed";
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(vexotest::readFile(path), before);
}

// 7: Vulkan draws and saves as OpenGL does; without a Vulkan driver the program falls back
// to OpenGL and stores it.
TEST_F(EndToEnd, VulkanDrawsAndAMissingDriverFallsBackToOpenGL) {
    std::string path = drawAndSave(1);
    ASSERT_FALSE(path.empty());
    EXPECT_GT(cellsOf(path).first, 0);
    EXPECT_EQ(storedEngine(), 1);

    setEngine(1);
    Program program(config, {},
                    {"VK_ICD_FILENAMES=/nonexistent.json", "VK_DRIVER_FILES=/nonexistent.json"});
    std::string window = waitForWindow("New Document 1");
    ASSERT_FALSE(window.empty());
    key(window, "ctrl+q");
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(storedEngine(), 0) << "the engine that works is stored for the next start";
}

// 8: Alt alone at launch shows the developer note and renders with OpenGL; Alt with Shift
// does not.
TEST_F(EndToEnd, AltAloneAtLaunchGivesDeveloperInfoAndOpenGL) {
    setEngine(1);
    xdotool("keydown alt");
    {
        Program program(config, {});
        std::string alert = waitForWindow("Developer Info");
        xdotool("keyup alt");
        ASSERT_FALSE(alert.empty()) << "the developer note";
        ASSERT_TRUE(vexotest::activateWindow(alert));
        ASSERT_TRUE(vexotest::pressUntilGone(alert, "Return")) << "the alert stayed";
        std::string window = waitForWindow("New Document 1");
        ASSERT_FALSE(window.empty());
        key(window, "ctrl+q");
        EXPECT_EQ(program.wait(), 0);
    }
    EXPECT_EQ(storedEngine(), 0);

    setEngine(1);
    xdotool("keydown alt keydown shift");
    Program program(config, {});
    std::string window = waitForWindow("New Document 1");
    xdotool("keyup shift keyup alt");
    ASSERT_FALSE(window.empty());
    // The note is modal and comes before any document window: it would be open now.
    EXPECT_TRUE(vexotest::windowsNamed("Developer Info").empty());
    key(window, "ctrl+q");
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(storedEngine(), 1);
}

// 9: a file that cannot be read is reported, and the files after it still open; alone it
// leaves the untitled document.
TEST_F(EndToEnd, AnUnreadableFileAtLaunchIsReportedAndStopsNothing) {
    std::string good = drawAndSave(0);
    ASSERT_FALSE(good.empty());
    std::string empty = config + "/empty.vexo";
    ASSERT_TRUE(vexotest::writeFile(empty, ""));
    forgetLastVersion();
    {
        Program program(config, {empty, good});
        std::string alert = waitForWindow("File can not be read completely.");
        ASSERT_FALSE(alert.empty()) << "the reader's report";
        ASSERT_TRUE(vexotest::activateWindow(alert));
        ASSERT_TRUE(vexotest::pressUntilGone(alert, "Return")) << "the alert stayed";
        std::string window = waitForWindow("drawing");
        ASSERT_FALSE(window.empty()) << "the good file after it opens";
        ASSERT_TRUE(launchDone()) << "the launch never stored the program's version";
        EXPECT_TRUE(vexotest::windowsNamed("New Document 1").empty());
        key(window, "ctrl+q");
        EXPECT_EQ(program.wait(), 0);
    }
    Program program(config, {empty});
    std::string alert = waitForWindow("File can not be read completely.");
    ASSERT_FALSE(alert.empty());
    ASSERT_TRUE(vexotest::activateWindow(alert));
    ASSERT_TRUE(vexotest::pressUntilGone(alert, "Return")) << "the alert stayed";
    std::string window = waitForWindow("New Document 1");
    ASSERT_FALSE(window.empty()) << "the untitled document after all";
    key(window, "ctrl+q");
    EXPECT_EQ(program.wait(), 0);
}

} // namespace
