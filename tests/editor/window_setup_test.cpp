// Window setups: the JSON text of a document's views read back as written (temporary tool
// bits included), the bounds that damaged or edited setups are held to, and the preference
// key made from the document's name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "document/canvas_element.h"
#include "document/chunk.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "editor/window_setup.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_window_setup.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/support/work_environment.h"
#include "toolkit/application.h"
#include "toolkit/preferences.h"
#include "toolkit/screen.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

std::string textOf(OvString* string) {
    std::string text = ovGetStringUTF8Pointer(string);
    ovDelete(string);
    return text;
}

void expectSameStatus(const ToolStatus* a, const ToolStatus* b) {
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++) {
        EXPECT_EQ(a->quickSymbolIds[i], b->quickSymbolIds[i]) << i;
        EXPECT_EQ(a->quickColorIds[i], b->quickColorIds[i]) << i;
    }
    EXPECT_EQ(a->quickSymbolIndex, b->quickSymbolIndex);
    EXPECT_EQ(a->quickColorIndex, b->quickColorIndex);
    EXPECT_EQ(a->lineThickness, b->lineThickness);
    EXPECT_EQ(a->arrowHead, b->arrowHead);
    EXPECT_EQ(a->tool, b->tool);
    EXPECT_EQ(a->flags, b->flags);
}

// One display of 1920 x 1080 at the origin.
uint64_t oneScreen(OvScreenDescription* out, uint64_t capacity) {
    if (capacity > 0) out[0] = {nullptr, true, "test", OvRect{OvPos{0, 0}, OvSize{1920, 1080}}, 1};
    return 1;
}

// The key holds the name as it is (the store encodes for its file); the older builds' key,
// still read, encoded every byte outside a safe set.
TEST(WindowSetup, KeyHoldsTheNameAndTheOlderKeyOnlySafeBytes) {
    struct {
        const char* name;
        const char* olderKey;
    } cases[] = {
        {"Plan", "windowSetup_Plan"},
        {"x.y_z-09", "windowSetup_x.y_z-09"},
        {"a b/c\\d", "windowSetup_a%20b%2Fc%5Cd"},
        {"100%", "windowSetup_100%25"},
        {"\xC3\xA9t\xC3\xA9", "windowSetup_%C3%A9t%C3%A9"},
        {"", "windowSetup_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textOf(windowSetupNewKey(c.name)), std::string("windowSetup_") + c.name);
        EXPECT_EQ(textOf(windowSetupNewOlderKey(c.name)), c.olderKey) << c.name;
    }
}

// ---------------------------------------------------------------------------------------
// A setup across a restart: written by one process, read by the next, as the program does.

// The names of the documents: spaces and letters beyond ASCII; the second one's setup is
// stored as older builds stored it.
const char kNewName[] = "Zeichnung \xC3\xBC\xC3\xA4 \xE5\x9B\xB3 1";
const char kOlderName[] = "Alter Plan \xC3\xB8";

// The runtime, chunks and preferences of a process, as the program starts them.
struct SetupProcess {
    OvNotifier* notifier;
    OvApplication* application;
    SetupProcess() {
        ovStartRuntime();
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        chunkModuleInit(16);
        application = ovNewApplicationRecord();
        prefsRegisterAll();
    }
    ~SetupProcess() {
        ovDelete(application);
        chunkModuleShutdown();
        ovSetCurrentNotifier(nullptr);
        ovDeleteNotifier(notifier);
        ovStopRuntime();
    }
};

VexoWork* workNamed(const char* name) {
    OvString* text = ovNewStringWithFormat("%s", name);
    VexoWork* work = workCreate(text);
    ovDelete(text);
    return work;
}

// Saves the setup of a view at (4, -3), zoom 2, for the first name; writes the second
// name's setup (at (7, 5), zoom 0.5) under the key older builds used.
VEXO_CHILD_SCENARIO(WriteSetups) {
    SetupProcess process;
    VexoWork* work = workNamed(kNewName);
    DocumentView* view = workAddView(work, nullptr);
    documentViewSetCenter(view, 4, -3);
    documentViewSetZoom(view, 2);
    workWriteWindowSetup(work);
    workCloseView(work, nullptr, nullptr, nullptr);
    workDestroy(work);
    OvString* older = windowSetupNewOlderKey(kOlderName);
    ovSetPreferencesString(ovGetStringUTF8Pointer(older),
                           "[{\"center\": {\"x\": 7, \"y\": 5}, \"zoom\": 0.5}]");
    ovDelete(older);
    ovFlushPreferences();
    return 0;
}

// Prints "x y zoom" of the first view each name's setup gives.
VEXO_CHILD_SCENARIO(ReadSetups) {
    SetupProcess process;
    for (const char* name : {kNewName, kOlderName}) {
        VexoWork* work = workNamed(name);
        workAddSetupViews(work, nullptr);
        auto* view = static_cast<DocumentView*>(ovGetListFirst(&work->views));
        std::printf("%g %g %g\n", view->center.x, view->center.y, view->zoom);
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
    }
    return 0;
}

// The setup of a document whose name holds spaces and non-ASCII letters comes back after a
// restart, and so does one that an older build stored; the file holds the name encoded once
// (by the store's own format: a space as "%20"), never "%25" of an encoding encoded again.
TEST(WindowSetup, ComesBackAfterARestart) {
    std::string config = vexotest::scratchDir() + "/restart-config";
    vexotest::ChildResult written =
        vexotest::runChildScenario("WriteSetups", {"XDG_CONFIG_HOME=" + config});
    ASSERT_EQ(written.status, 0) << written.errors;
    std::string file = vexotest::readFile(config + "/vexograph/vexograph.ini");
    size_t at = file.find("windowSetup_Zeichnung");
    ASSERT_NE(at, std::string::npos) << file;
    std::string line = file.substr(at, file.find('=', at) - at);
    EXPECT_EQ(line.find("%25"), std::string::npos) << line;
    EXPECT_NE(line.find("Zeichnung%20"), std::string::npos) << line;

    vexotest::ChildResult read =
        vexotest::runChildScenario("ReadSetups", {"XDG_CONFIG_HOME=" + config});
    ASSERT_EQ(read.status, 0) << read.errors;
    EXPECT_EQ(read.output, "4 -3 2\n7 5 0.5\n");
}

// Two views written and read again: every field comes back, the temporary tools of Space,
// the button and the Eraser included; the text is a JSON array others can read.
TEST(WindowSetup, RoundTripKeepsEveryField) {
    ToolStatus* first = toolStatusCreate();
    ToolStatus* second = toolStatusCreate();
    first->quickSymbolIds[3] = 49;
    first->quickColorIds[4] = 50;
    first->quickSymbolIndex = 4;
    first->quickColorIndex = 3;
    first->lineThickness = 4;
    first->arrowHead = 1;
    first->tool = TOOL_TEXT;
    first->flags = TOOL_STATUS_SPACE_HAND | TOOL_STATUS_BUTTON_HAND | TOOL_STATUS_BUTTON_ERASER |
                   TOOL_STATUS_RULER_VISIBLE;
    second->flags = 0;
    ViewSetup views[] = {
        {OvPos{-12.5, 3e9}, 0.125, OvRect{OvPos{40, 50}, OvSize{640.5, 480}}, first},
        {OvPos{1.0 / 3, -7}, 8, OvRect{OvPos{0, 0}, OvSize{0, 0}}, second},
    };
    WindowSetup setup{views, 2};
    OvString* text = windowSetupNewText(&setup);
    std::string json = ovGetStringUTF8Pointer(text);
    EXPECT_EQ(json.find('\n'), std::string::npos) << json;
    EXPECT_EQ(vexotest::runPython("import json, sys\n"
                                  "v = json.loads(sys.stdin.read())\n"
                                  "print(len(v), v[0]['toolStatus']['flags'], v[1]['zoom'],\n"
                                  "      v[0]['windowPosition']['size']['width'])\n",
                                  json),
              "2 263 8 640.5\n");
    WindowSetup back;
    windowSetupRead(&back, ovGetStringUTF8Pointer(text));
    ovDelete(text);
    ASSERT_EQ(back.count, 2u);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const ViewSetup& v = back.views[i];
        EXPECT_EQ(v.center.x, views[i].center.x);
        EXPECT_EQ(v.center.y, views[i].center.y);
        EXPECT_EQ(v.zoom, views[i].zoom);
        EXPECT_EQ(v.windowPosition.pos.x, views[i].windowPosition.pos.x);
        EXPECT_EQ(v.windowPosition.size.width, views[i].windowPosition.size.width);
        ASSERT_NE(v.toolStatus, nullptr);
        ToolStatus* restored = toolStatusCreate();
        toolStatusTakeStored(restored, v.toolStatus);
        expectSameStatus(restored, views[i].toolStatus);
        toolStatusDestroy(restored);
    }
    windowSetupFree(&back);
    toolStatusDestroy(first);
    toolStatusDestroy(second);
}

// What a stored text that nobody wrote this way gives: nothing that cannot be a view, and
// each out-of-range value its default while the others keep their stored values.
TEST(WindowSetup, DamagedTextsTakeDefaults) {
    struct {
        const char* text;
        uint64_t views;
    } counts[] = {{"", 0}, {"[]", 0}, {"not json {", 0}, {"{\"zoom\": 2}", 0},
                  {"[{}]", 1}, {"[{}, 7, {\"zoom\": \"x\"}]", 2}, {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", 0},
                  {"[{\"toolStatus\": {}, \"toolStatus\": {}}]", 0}, {"[{}] [{}]", 0}};
    for (const auto& c : counts) {
        WindowSetup setup;
        windowSetupRead(&setup, c.text);
        EXPECT_EQ(setup.count, c.views) << c.text;
        windowSetupFree(&setup);
    }

    WindowSetup setup;
    windowSetupRead(&setup,
                    "[{\"center\": {\"x\": 1e300, \"y\": -5}, \"zoom\": 20, \"toolStatus\": "
                    "{\"quickSymbolIds\": [60, 7, 8, 9, 10], \"quickColorIds\": [-1, 90, 3, 4, 5],"
                    " \"quickSymbolIndex\": -1, \"quickColorIndex\": 4, \"lineThickness\": 9,"
                    " \"arrowHead\": 0, \"tool\": 42, \"flags\": -1}},"
                    " {\"center\": {\"x\": null}, \"zoom\": -3}]");
    ASSERT_EQ(setup.count, 2u);
    OvPos center = viewSetupBoundCenter(setup.views[0].center);
    EXPECT_EQ(center.x, ELEMENT_COORDINATE_LIMIT);
    EXPECT_EQ(center.y, -5);
    EXPECT_EQ(viewSetupBoundZoom(setup.views[0].zoom), 8);
    EXPECT_EQ(viewSetupBoundZoom(setup.views[1].zoom), 1);
    EXPECT_EQ(setup.views[1].toolStatus, nullptr);
    prefsSetCurrentTool(TOOL_HEXAGONS);
    ToolStatus* status = toolStatusCreate();
    ToolStatus* defaults = toolStatusCreate();
    toolStatusTakeStored(status, setup.views[0].toolStatus);
    const uint8_t symbols[] = {2, 7, 8, 9, 10};
    const uint32_t colors[] = {0, 20, 3, 4, 5};
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++) {
        EXPECT_EQ(status->quickSymbolIds[i], symbols[i]) << i;
        EXPECT_EQ(status->quickColorIds[i], colors[i]) << i;
    }
    EXPECT_EQ(status->quickSymbolIndex, 0u);
    EXPECT_EQ(status->quickColorIndex, 4u);
    EXPECT_EQ(status->lineThickness, defaults->lineThickness);
    EXPECT_EQ(status->arrowHead, defaults->arrowHead);
    EXPECT_EQ(status->tool, TOOL_HEXAGONS);
    EXPECT_EQ(status->flags, 0x1C7u);
    toolStatusDestroy(status);
    toolStatusDestroy(defaults);
    prefsSetCurrentTool(TOOL_DRAW);
    windowSetupFree(&setup);

    const double zooms[][2] = {{NAN, 1}, {0, 1}, {-INFINITY, 1}, {INFINITY, 8},
                               {0.001, 1.0 / 16}, {0.3, 0.3}};
    for (const auto& z : zooms)
        EXPECT_EQ(viewSetupBoundZoom(z[0]), z[1]) << z[0];
    OvPos bounded = viewSetupBoundCenter(OvPos{NAN, -INFINITY});
    EXPECT_EQ(bounded.x, 0);
    EXPECT_EQ(bounded.y, 0);
}

// A stored window rectangle is used only where a window can be: with an area, of a size a
// screen can hold, and meeting a screen.
TEST(WindowSetup, RectanglesOnNoScreenAreRefused) {
    ovSetScreenSource(oneScreen);
    ovResetScreens();
    struct {
        OvRect rect;
        bool usable;
    } cases[] = {
        {{{100, 100}, {800, 600}}, true},
        {{{-700, -500}, {800, 600}}, true}, // partly on the screen
        {{{100, 100}, {0, 600}}, false},
        {{{100, 100}, {800, -1}}, false},
        {{{3000, 100}, {800, 600}}, false}, // right of the only screen
        {{{100, -900}, {800, 600}}, false}, // below it
        {{{NAN, 100}, {800, 600}}, false},
        {{{100, 100}, {INFINITY, 600}}, false},
        {{{0, 0}, {1e9, 1e9}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewSetupIsRectUsable(c.rect), c.usable)
            << c.rect.pos.x << "," << c.rect.pos.y << " " << c.rect.size.width << "x"
            << c.rect.size.height;
    ovSetScreenSource(nullptr);
    ovResetScreens();
}

} // namespace
