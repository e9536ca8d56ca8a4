// The application's interface record without a display: the interface metrics of each size,
// the cascade of document windows, the active view with the application status and message
// 4, the status in force that the application decides first, and an App whose pictures
// cannot be rendered (no painter) living and dying cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/app_shell_hooks.h"
#include "app/interface_metrics.h"
#include "app/panels/palette_window.h"
#include "document/glyph_table.h"
#include "editor/document_view_input.h"
#include "editor/document_view.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_topic.h"
#include "tests/support/toolkit_environment.h"
#include "tests/support/work_environment.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

struct MetricsRow {
    uint32_t size;
    double scale;
    int64_t buttonSize, spacing, margin, buttonPitch;
    double offsetX, offsetY, inset;
    int64_t stripHeight, row10Width, row10WidthPlusStrip, row5Width, row5WidthPlusOne,
        row10WidthPlusTwoStrips, paletteWidth;
};

TEST(InterfaceMetrics, EachSizeGivesItsTable) {
    const std::vector<MetricsRow> rows = {
        {0, 2.0 / 3.0, 24, 2, 4, 23, -8, 0, 5, 31, 256, 287, 131, 132, 318, 394},
        {1, 1.0, 36, 3, 6, 35, -5, 5, 14, 47, 389, 436, 199, 200, 483, 598},
        {2, 4.0 / 3.0, 48, 4, 8, 47, 0, 10, 19, 63, 522, 585, 267, 268, 648, 802},
    };
    for (const MetricsRow& r : rows) {
        InterfaceMetrics m{};
        interfaceMetricsInit(&m, r.size);
        SCOPED_TRACE(r.size);
        EXPECT_DOUBLE_EQ(m.scale, r.scale);
        EXPECT_EQ(m.buttonSize, r.buttonSize);
        EXPECT_EQ(m.spacing, r.spacing);
        EXPECT_EQ(m.margin, r.margin);
        EXPECT_EQ(m.buttonPitch, r.buttonPitch);
        EXPECT_EQ(m.buttonWidth, static_cast<double>(r.buttonSize));
        EXPECT_EQ(m.buttonHeight, static_cast<double>(r.buttonSize));
        EXPECT_EQ(m.offsetX, r.offsetX);
        EXPECT_EQ(m.offsetY, r.offsetY);
        EXPECT_EQ(m.inset, r.inset);
        EXPECT_EQ(m.stripHeight, r.stripHeight);
        EXPECT_EQ(m.row10Width, r.row10Width);
        EXPECT_EQ(m.row10WidthPlusStrip, r.row10WidthPlusStrip);
        EXPECT_EQ(m.row5Width, r.row5Width);
        EXPECT_EQ(m.row5WidthPlusOne, r.row5WidthPlusOne);
        EXPECT_EQ(m.row5WidthAgain, r.row5Width);
        EXPECT_EQ(m.row10WidthPlusTwoStrips, r.row10WidthPlusTwoStrips);
        EXPECT_EQ(m.paletteWidth, r.paletteWidth);
        EXPECT_EQ((std::vector<int64_t>{m.fixed50, m.fixed24, m.fixed6, m.fixed12, m.fixed27,
                                        m.fixed24b, m.fixed21, m.fixed3}),
                  (std::vector<int64_t>{50, 24, 6, 12, 27, 24, 21, 3}));
    }
}

// Out of range the scale in the record stays and the rest follows it (1.25: 45, 4, 8).
TEST(InterfaceMetrics, OutOfRangeKeepsTheGivenScale) {
    InterfaceMetrics m{};
    m.scale = 1.25;
    m.offsetX = 7;
    interfaceMetricsInit(&m, 3);
    EXPECT_EQ(m.scale, 1.25);
    EXPECT_EQ(m.offsetX, 7);
    EXPECT_EQ(m.buttonSize, 45);
    EXPECT_EQ(m.spacing, 4) << "3.75 rounds up";
    EXPECT_EQ(m.margin, 8) << "7.5 rounds half away from zero";
    EXPECT_EQ(m.stripHeight, 44 + 16);
    EXPECT_EQ(m.paletteWidth, 3 * (16 + 16 + 5 * 44) + 1);
    for (uint32_t size : {0u, 1u, 2u, 3u, 99u})
        EXPECT_EQ(interfaceIconSize(size), size == 0 ? 24 : size == 2 ? 48 : 36) << size;
    EXPECT_EQ(settingsLayoutColumns(1), 12);
    EXPECT_EQ(settingsLayoutColumns(5), 84);
}

struct AppFixture : ::testing::Test {
    App* app = nullptr;
    void SetUp() override {
        appShellCreate();
        appInstallShellHooks();
        app = appCreate();
        appShellGet()->app = app;
    }
    void TearDown() override {
        appDestroy(app);
        appShellFree();
        editorInstallShellHooks(nullptr);
        ovRunNotifier();
    }
};

TEST_F(AppFixture, CascadeStepsAndWrapsRelativeToTheUsableOrigin) {
    EXPECT_EQ(app->cascadeX, 120);
    EXPECT_EQ(app->cascadeY, 150);
    const OvRect usable{{40, 30}, {1600, 1000}};
    std::vector<double> lefts;
    for (int i = 0; i < 8; i++) {
        OvRect r = appNextWindowRectIn(app, usable);
        lefts.push_back(r.pos.x - usable.pos.x);
        EXPECT_EQ(r.pos.y, usable.pos.y + 150);
        EXPECT_EQ(r.size.width, 1300);
        EXPECT_EQ(r.size.height, 850);
    }
    EXPECT_EQ(lefts, (std::vector<double>{150, 180, 210, 240, 270, 300, 150, 180}));

    struct Area {
        OvSize usable;
        OvSize window;
    };
    for (Area a : {Area{{350, 200}, {100, 100}}, Area{{420, 260}, {120, 110}},
                   Area{{0, 0}, {100, 100}}}) {
        OvRect r = appNextWindowRectIn(app, OvRect{{0, 0}, a.usable});
        EXPECT_EQ(r.size.width, a.window.width) << a.usable.width;
        EXPECT_EQ(r.size.height, a.window.height) << a.usable.height;
    }
}

struct Heard {
    int count = 0;
    void* sender = reinterpret_cast<void*>(1);
};

void onActiveView(OvMessage message) {
    auto* heard = static_cast<Heard*>(message.receiver);
    heard->count++;
    heard->sender = message.object;
}

// Setting a view attaches the palette and tells who is active now; setting none also makes
// the application status "no active view", which the palette hears of first.
TEST_F(AppFixture, ActiveViewSetsStatusPaletteAndMessage) {
    vexotest::ensureQtApplication(); // the palette is a window with widgets
    appCreatePalette(app);
    OvString* name = ovNewStringWithFormat("%s", "A");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    DocumentView* view = workAddView(work, nullptr); // without a window: no GPU here
    Heard heard;
    ovSubscribe(nullptr, appTopic(), APP_MESSAGE_ACTIVE_VIEW, &heard, onActiveView);
    appShellSetReady();

    appSetActiveView(app, view);
    ovRunNotifier();
    EXPECT_EQ(appGetActiveView(app), view);
    EXPECT_EQ(appGetActiveView(), view);
    EXPECT_EQ(shellGetActiveView(app), view) << "the editor asks through its hook";
    EXPECT_EQ(app->palette->view, view);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.sender, view);
    EXPECT_EQ(workStatusGetState(appShellGetStatus()), WORK_STATUS_READY);

    appSetActiveView(app, nullptr);
    ovRunNotifier();
    EXPECT_EQ(app->palette->view, nullptr);
    EXPECT_EQ(heard.count, 2);
    EXPECT_EQ(heard.sender, nullptr);
    EXPECT_EQ(workStatusGetState(appShellGetStatus()), WORK_STATUS_NO_VIEW);

    ovUnsubscribeReceiver(&heard);
    workCloseView(work, nullptr, nullptr, app);
    workDestroy(work);
}

// The application decides first: busy (or without an active view) no canvas takes input;
// ready passes to the work and the view; without a shell record the application is ready.
TEST_F(AppFixture, StatusInForceStartsWithTheApplication) {
    OvString* name = ovNewStringWithFormat("%s", "A");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    DocumentView* view = workAddView(work, nullptr); // without a window: no GPU here
    workStatusSet(view->mode, 6);

    appShellSetBusyText("Opening");
    EXPECT_EQ(documentViewGetModeObject(view), appShellGetStatus());
    EXPECT_EQ(workGetEffectiveStatus(work), appShellGetStatus());
    appShellSetReady();
    EXPECT_EQ(documentViewGetModeObject(view), view->mode);
    EXPECT_EQ(workGetEffectiveStatus(work), work->status);
    workSetBusyText(work, "Saving");
    EXPECT_EQ(documentViewGetModeObject(view), work->status);
    workSetStatus(work, WORK_STATUS_IDLE);

    appShellSetIdle();
    workStatusSet(view->mode, WORK_STATUS_TOOLS);
    EXPECT_EQ(workStatusGetState(documentViewGetModeObject(view)), WORK_STATUS_NO_VIEW);

    WorkStatus* own = appShellGet()->status;
    appShellGet()->status = nullptr; // as in a program without a shell record
    EXPECT_EQ(documentViewGetModeObject(view), view->mode);
    appShellGet()->status = own;

    workCloseView(work, nullptr, nullptr, nullptr);
    workDestroy(work);
}

// Without a painter nothing can be rendered: every picture slot stays empty, the getters
// answer null and the App is destroyed without releasing anything twice; the glyphs are
// adopted all the same.
TEST_F(AppFixture, PicturesWithoutAPainterStayEmpty) {
    appBuildIcons(app);
    EXPECT_EQ(appGetButtonFrame(0, 1), nullptr);
    EXPECT_EQ(appGetButtonFrame(0, 3), nullptr);
    EXPECT_EQ(appGetToolIcon(0, false), nullptr);
    EXPECT_EQ(appGetSwatch(3, true), nullptr);
    EXPECT_EQ(appGetSwatch(50, false), nullptr);
    EXPECT_NE(app->glyphs[0], nullptr);
    EXPECT_EQ(app->glyphs['A' - 32], appGetGlyph('A'));
    appRebuildIcons(app);
    EXPECT_EQ(appGetExportIcon(4, false), nullptr);
    EXPECT_EQ(appTopicSender(), app);
}

} // namespace
