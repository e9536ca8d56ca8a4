// The palette window without a display: its layout by mode and interface size (window
// sizes, the five spaces of the tools arrangement, centre and bottom kept), the mode
// following the status records of all three levels, the zoom keys with and without a view,
// the title strip, the appearance, and the tip line with its real timer.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>

#include <functional>

#include "app/interface_metrics.h"
#include "app/panels/about_panel.h"
#include "app/panels/canvas_panel.h"
#include "app/panels/color_panel.h"
#include "app/panels/document_panel.h"
#include "app/panels/export_panel.h"
#include "app/panels/symbol_panel.h"
#include "app/panels/title_panel.h"
#include "app/panels/tool_options_panel.h"
#include "app/panels/tool_panel.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "prefs_texts/app_topic.h"
#include "tests/support/palette_environment.h"
#include "tests/support/test_support.h"
#include "toolkit/button.h"
#include "toolkit/key_stroke.h"
#include "toolkit/menu.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

using vexotest::isShown;
using vexotest::labelText;
using vexotest::PaletteFixture;
using vexotest::testApp;
using vexotest::testPalette;

// The export panel is wider than the offscreen platform's own 800-pixel screen, which would
// move its window back onto the screen; on a wide one every mode keeps the centre.
struct WideScreen : ::testing::Environment {
    void SetUp() override {
        std::string path = vexotest::scratchDir() + "/wide-screen.json";
        ASSERT_TRUE(vexotest::writeFile(path, R"({"screens": [{"name": "Wide", "x": 0, "y": 0,
            "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).c_str(), 1);
    }
};
const auto* wide = ::testing::AddGlobalTestEnvironment(new WideScreen);
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::PaletteEnvironment);

// Rectangles compared as "x y w h".
std::string text(OvRect r) {
    return std::to_string(int(r.pos.x)) + " " + std::to_string(int(r.pos.y)) + " " +
           std::to_string(int(r.size.width)) + " " + std::to_string(int(r.size.height));
}
std::string text(double x, double y, double w, double h) {
    return text(OvRect{{x, y}, {w, h}});
}

OvRect windowRect() {
    return ovGetUIElementRect(&testPalette()->window->head);
}

OvRect rectOf(OvSpace* space) {
    return ovGetUIElementRect(&space->head);
}

std::vector<Ov_UIElement*> contentChildren() {
    std::vector<Ov_UIElement*> children;
    OvListIterator it;
    ovInitListIterator(&it, &ovGetWindowContentSpace(testPalette()->window)->children);
    while (ovIterateListForward(&it))
        children.push_back(static_cast<Ov_UIElement*>(ovGetListCurrent(&it)));
    return children;
}

void setToolsSize(uint32_t size) {
    prefsSetToolsSize(size);
    paletteWindowApplyAppearance(testPalette());
    ovRunNotifier();
}

struct SizeRow {
    uint32_t size;
    double width, stripHeight, toolsHeight;
};
const SizeRow sizeRows[] = {
    {0, 394, 31, 318},
    {1, 598, 47, 483},
    {2, 802, 63, 648},
};

// One table of mode x size: the window's size, what it holds and where; centre and bottom
// edge stay through every change. Settings panels give the window their own size.
TEST_F(PaletteFixture, LayoutByModeAndSizeKeepsCentreAndBottom) {
    OvRect first = windowRect();
    double centre = first.pos.x + first.size.width / 2, bottom = first.pos.y;
    for (const SizeRow& row : sizeRows) {
        setToolsSize(row.size);
        SCOPED_TRACE(row.size);
        InterfaceMetrics m{};
        interfaceMetricsInit(&m, row.size);
        PaletteWindow* p = testPalette();
        struct ModeRow {
            int32_t mode;
            double width, height;
            std::vector<OvSpace*> spaces;
        };
        const std::vector<ModeRow> modes = {
            {3, row.width, row.stripHeight, {p->toolOptionsPanel->space}},
            {4,
             row.width,
             row.toolsHeight,
             {p->toolOptionsPanel->space, p->symbolPanel->space, p->toolPanel->space,
              p->colorPanel->space, p->documentPanel->space}},
            {6,
             rectOf(p->canvasPanel->space).size.width,
             rectOf(p->canvasPanel->space).size.height,
             {p->canvasPanel->space}},
            {2,
             rectOf(p->aboutPanel->space).size.width,
             rectOf(p->aboutPanel->space).size.height,
             {p->aboutPanel->space}},
            {8,
             rectOf(p->exportPanel->space).size.width,
             rectOf(p->exportPanel->space).size.height,
             {p->exportPanel->space}},
        };
        for (const ModeRow& mode : modes) {
            setMode(mode.mode);
            SCOPED_TRACE(mode.mode);
            OvRect rect = windowRect();
            EXPECT_EQ(rect.size.width, mode.width);
            EXPECT_EQ(rect.size.height, mode.height);
            EXPECT_NEAR(rect.pos.x + rect.size.width / 2, centre, 1.0);
            EXPECT_EQ(rect.pos.y, bottom);
            std::vector<Ov_UIElement*> expected;
            for (OvSpace* space : mode.spaces)
                expected.push_back(&space->head);
            EXPECT_EQ(contentChildren(), expected);
        }
        // The five spaces of the tools arrangement.
        setMode(4);
        double a = row.stripHeight;
        EXPECT_EQ(text(rectOf(p->toolOptionsPanel->space)), text(0, 0, row.width, a));
        EXPECT_EQ(text(rectOf(p->symbolPanel->space)), text(0, a, m.row5Width, m.row10Width));
        EXPECT_EQ(text(rectOf(p->toolPanel->space)),
                  text(m.row5Width, a, m.row5WidthPlusOne, m.row10Width));
        EXPECT_EQ(text(rectOf(p->colorPanel->space)),
                  text(m.row5Width + m.row5WidthPlusOne, a, m.row5Width, m.row10Width));
        EXPECT_EQ(text(rectOf(p->documentPanel->space)), text(0, a + m.row10Width, row.width, a));
    }
    setToolsSize(1);
}

// The canvas panel's own size is the same at every interface size (points).
TEST_F(PaletteFixture, SettingsPanelsKeepTheirPointSizes) {
    setMode(6);
    OvSize medium = rectOf(testPalette()->canvasPanel->space).size;
    setToolsSize(2);
    EXPECT_EQ(rectOf(testPalette()->canvasPanel->space).size.width, medium.width);
    EXPECT_EQ(rectOf(testPalette()->canvasPanel->space).size.height, medium.height);
    EXPECT_GT(medium.width, 400);
    EXPECT_GT(medium.height, 300);
    setToolsSize(1);
}

// The mode follows whichever level is in force; the palette hears all three.
TEST_F(PaletteFixture, ModeFollowsApplicationWorkAndView) {
    EXPECT_EQ(mode(), 3);
    setMode(4);
    EXPECT_EQ(mode(), 4);
    workSetBusyText(work, "Saving");
    ovRunNotifier();
    EXPECT_EQ(mode(), 1);
    workSetStatus(work, WORK_STATUS_IDLE);
    ovRunNotifier();
    EXPECT_EQ(mode(), 4);
    appShellSetBusyText("Opening");
    ovRunNotifier();
    EXPECT_EQ(mode(), 1);
    appShellSetReady();
    ovRunNotifier();
    EXPECT_EQ(mode(), 4);
    // Done on a settings panel, the title strip's close button and leaving a panel: tools.
    for (auto leave : {+[] { paletteWindowLeavePanel(); },
                       +[] {
                           titlePanelOnClose({nullptr, OV_UI_PRESSED, nullptr});
                       }}) {
        setMode(5);
        EXPECT_EQ(mode(), 5);
        leave();
        ovRunNotifier();
        EXPECT_EQ(mode(), 4);
    }
}

// After the last document closed the application has no active view (0); the next view is
// attached while that is still so, and only then does the application become ready.
TEST_F(PaletteFixture, AViewAttachedWhileNoViewIsActiveIsStillHeard) {
    appSetActiveView(testApp(), nullptr);
    ovRunNotifier();
    EXPECT_EQ(mode(), 0);
    appSetActiveView(testApp(), view);
    ovRunNotifier();
    EXPECT_EQ(mode(), 0);
    appShellSetReady();
    ovRunNotifier();
    EXPECT_EQ(mode(), 3);
    documentViewSetMode(view, 4); // Tab, Ctrl+I and the panel buttons go through the mode
    ovRunNotifier();
    EXPECT_EQ(mode(), 4);
    documentViewSetMode(view, 6);
    ovRunNotifier();
    EXPECT_EQ(mode(), 6);
}

// The export format re-lays out the palette although the mode stays.
TEST_F(PaletteFixture, ExportFormatRelaysOutTheExportPanel) {
    setMode(8);
    prefsSetExportFormat(prefsGetExportFormat() == 3 ? 2 : 3);
    ovRemoveAllSpaceChildren(ovGetWindowContentSpace(testPalette()->window));
    paletteWindowUpdate(testPalette());
    EXPECT_EQ(testPalette()->exportFormat, int32_t(prefsGetExportFormat()));
    EXPECT_EQ(contentChildren().size(), 1u);
}

// The keys are the application's: Ctrl with =, keypad +, -, keypad -, 0, keypad 0.
TEST_F(PaletteFixture, ZoomKeysActOnTheAttachedViewOnly) {
    struct KeyRow {
        uint64_t key;
        double zoomAfter; // from 1
    };
    const KeyRow rows[] = {{24, 2}, {69, 2}, {27, 0.5}, {78, 0.5}};
    OvApplication* app = ovGetApplication();
    for (const KeyRow& row : rows) {
        documentViewSetZoom(view, 1);
        OvKeyStroke* stroke = ovNewKeyStroke(row.key, OV_KEY_MODIFIER_COMMAND);
        EXPECT_TRUE(ovRunKeyboardShortcut(&app->head, stroke));
        EXPECT_EQ(documentViewGetZoom(view), row.zoomAfter) << row.key;
        paletteWindowSetDocumentView(testPalette(), nullptr);
        EXPECT_TRUE(ovRunKeyboardShortcut(&app->head, stroke)); // taken, nothing done
        EXPECT_EQ(documentViewGetZoom(view), row.zoomAfter) << row.key;
        paletteWindowSetDocumentView(testPalette(), view);
        ovDelete(stroke);
    }
}

TEST_F(PaletteFixture, TitleStripFollowsTheMode) {
    const std::pair<int32_t, int32_t> rows[] = {
        {2, TEXT_ABOUT_AND_HELP}, {5, TEXT_PREFERENCES},        {6, TEXT_CANVAS},
        {7, TEXT_SYMBOL_EDITOR},  {8, TEXT_EXPORT_PRINT_TITLE},
    };
    for (auto [m, text] : rows) {
        setMode(m);
        EXPECT_STREQ(titlePanelGetTitle(testPalette()->titlePanel), l10nGetText(text));
    }
    setMode(4); // no title of its own: the last one stays
    EXPECT_STREQ(titlePanelGetTitle(testPalette()->titlePanel),
                 l10nGetText(TEXT_EXPORT_PRINT_TITLE));
    EXPECT_STREQ(l10nGetText(TEXT_PREFERENCES), "Preferences");
}

TEST_F(PaletteFixture, AppearanceSetsTheBackground) {
    struct Row {
        uint32_t look;
        int32_t colour;
    };
    for (Row row : {Row{1, 55}, Row{0, 54}}) {
        prefsSetToolsAppearance(row.look);
        paletteWindowApplyAppearance(testPalette());
        OvSpace* content = ovGetWindowContentSpace(testPalette()->window);
        ASSERT_NE(content->background, nullptr);
        PaletteColor expected = paletteGetRGBA(ColorId(row.colour));
        EXPECT_EQ(content->background->red, expected.red) << row.look;
        EXPECT_EQ(content->background->blue, expected.blue) << row.look;
    }
}

// ---------------------------------------------------------------------------------------
// Tips.

ToolOptionsPanel* strip() {
    return testPalette()->toolOptionsPanel;
}

void hover(void* element) {
    ovDispatchUICommand(static_cast<Ov_UIElement*>(element), OV_UI_MOUSE_ENTERED);
}

TEST_F(PaletteFixture, TipsShowWhatTheirElementsName) {
    setMode(4);
    PaletteWindow* p = testPalette();
    toolStatusSetQuickColorIndex(view->toolStatus, 0);
    toolStatusSetQuickColorId(view->toolStatus, 0);
    struct Row {
        const char* name;
        std::function<void()> act;
        const char* title;
        const char* value; // null: no value line
    };
    const std::vector<Row> rows = {
        {"centre", [&] { hover(p->toolPanel->buttons[TOOL_PANEL_CENTER]); },
         "Center Document (Ctrl+0)", nullptr},
        {"draw", [&] { hover(p->toolPanel->buttons[TOOL_PANEL_DRAW]); }, "Draw (D)", nullptr},
        {"select", [&] { hover(p->toolPanel->buttons[TOOL_PANEL_SELECT]); }, "Select (Esc)",
         nullptr},
        {"zoom in", [&] { hover(p->toolPanel->buttons[TOOL_PANEL_ZOOM_IN]); }, "Zoom In (Ctrl++)",
         nullptr},
        {"orange rgb",
         [&] {
             vexotest::setPreference(prefsGetColorValuesVisible, prefsToggleColorValuesVisible,
                                     true);
             prefsSetColorValuesInCMYK(false);
             hover(p->colorPanel->colorButtons[21]);
         },
         "Orange", "(255, 153, 0) #ff9900"},
        {"orange cmyk",
         [&] {
             prefsSetColorValuesInCMYK(true);
             hover(p->colorPanel->colorButtons[21]);
         },
         "Orange", "(0, 50, 100, 0)"},
        {"arrow head",
         [&] {
             toolStatusSetTool(view->toolStatus, TOOL_ARROWS);
             toolOptionsPanelUpdate(strip());
             hover(strip()->optionButtons[2]);
         },
         "Arrow Head 3", nullptr},
        {"line style",
         [&] {
             toolStatusSetTool(view->toolStatus, TOOL_LINES);
             hover(strip()->optionButtons[2]);
         },
         "Thin (3)", nullptr},
        {"quick colour", [&] { hover(strip()->quickColorButtons[0]); }, "Black (6)", nullptr},
        {"collapse", [&] { hover(strip()->collapseButton); }, "Collapse (Tab)", nullptr},
        {"collapsed",
         [&] {
             setMode(3);
             hover(strip()->collapseButton);
         },
         "Tools (Tab)", nullptr},
        {"document", [&] { hover(p->documentPanel->canvasButton); }, "Canvas", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        toolOptionsPanelShowTip(strip(), "", nullptr);
        row.act();
        EXPECT_EQ(labelText(strip()->tipTitleLabel).toStdString(), row.title);
        EXPECT_EQ(isShown(strip()->tipValueLabel), row.value != nullptr);
        EXPECT_EQ(isShown(strip()->collapseButton), row.value == nullptr);
        if (row.value) {
            EXPECT_EQ(labelText(strip()->tipValueLabel).toStdString(), row.value);
        }
    }
    vexotest::setPreference(prefsGetColorValuesVisible, prefsToggleColorValuesVisible, false);
    // With tips off nothing is shown.
    vexotest::setPreference(prefsGetToolTipsVisible, prefsToggleToolTipsVisible, false);
    toolOptionsPanelShowTip(strip(), "before", nullptr);
    setMode(4);
    for (void* element :
         {(void*)p->toolPanel->buttons[TOOL_PANEL_DRAW], (void*)p->colorPanel->colorButtons[3],
          (void*)strip()->optionButtons[0], (void*)strip()->collapseButton,
          (void*)p->documentPanel->undoButton, (void*)p->symbolPanel->symbolButtons[0]}) {
        hover(element);
        EXPECT_EQ(labelText(strip()->tipTitleLabel).toStdString(), "before");
    }
}

// The hide timer is real: a hover tip stays, a timed one goes after half a second, and a
// later tip cancels an earlier hide request.
TEST_F(PaletteFixture, TipTimerHidesHalfASecondAfterTheLastRequest) {
    setMode(4);
    QElapsedTimer clock;
    auto waitFor = [&](double seconds) {
        vexotest::runPassesUntil([&] { return clock.elapsed() >= seconds * 1000; }, 3000);
    };
    // Hover tip: pinned.
    paletteWindowShowTip("hover", nullptr);
    clock.start();
    waitFor(0.8);
    EXPECT_TRUE(isShown(strip()->tipTitleLabel));
    // Timed tip: still there a little before, gone once the half second is over (a loaded
    // machine may hold the passes longer, so "before" is checked only while it still is).
    paletteWindowShowTipTimed("Undo Draw", "value");
    clock.start();
    EXPECT_FALSE(isShown(strip()->collapseButton));
    waitFor(0.4);
    bool shownBefore = isShown(strip()->tipTitleLabel);
    if (clock.elapsed() < 500) {
        EXPECT_TRUE(shownBefore) << "gone before the half second";
    }
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return !isShown(strip()->tipTitleLabel); }))
        << "the timed tip stayed";
    EXPECT_GE(clock.elapsed(), 500) << "gone before the half second";
    EXPECT_FALSE(isShown(strip()->tipValueLabel));
    EXPECT_TRUE(isShown(strip()->collapseButton));
    // A hide request, then a new tip before it runs out: the new tip stays.
    paletteWindowShowTip("first", nullptr);
    paletteWindowHideTip();
    clock.start();
    waitFor(0.3);
    paletteWindowShowTip("second", nullptr);
    waitFor(0.9);
    EXPECT_TRUE(isShown(strip()->tipTitleLabel));
    EXPECT_EQ(labelText(strip()->tipTitleLabel), "second");
}

// A timer that comes before the half second has passed (a coarse timer may) waits for the
// rest instead of leaving the tip up for good.
TEST_F(PaletteFixture, AnEarlyTimerStillHidesTheTip) {
    setMode(4);
    paletteWindowShowTip("tip", nullptr);
    paletteWindowHideTip();
    toolOptionsPanelOnTipTimer(strip()); // early: now the rest is waited for
    EXPECT_TRUE(isShown(strip()->tipTitleLabel));
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return !isShown(strip()->tipTitleLabel); }))
        << "the tip stayed up";
}

// ---------------------------------------------------------------------------------------
// Relabelling: every text of these panels in all eight languages.

TEST_F(PaletteFixture, RelabelSetsEveryTextInEachLanguage) {
    setMode(6);
    PaletteWindow* p = testPalette();
    CanvasPanel* c = p->canvasPanel;
    DocumentPanel* d = p->documentPanel;
    const char* languages[] = {"da", "de", "en", "fr", "hi", "ja", "es", "zh"};
    for (const char* language : languages) {
        setenv("LANGUAGE", language, 1);
        ovRegisterPreferredLanguages();
        paletteWindowUpdateTexts(p);
        SCOPED_TRACE(language);
        struct LabelRow {
            OvLabel* label;
            int32_t text;
        };
        for (LabelRow row : {LabelRow{c->titleLabel, TEXT_CANVAS},
                             {c->gridTypeLabel, TEXT_GRID_TYPE},
                             {c->portraitLabel, TEXT_RASTER_PORTRAIT},
                             {c->squareLabel, TEXT_RASTER_SQUARE},
                             {c->landscapeLabel, TEXT_RASTER_LANDSCAPE},
                             {c->subdivisionsLabel, TEXT_SUBDIVISIONS},
                             {c->spacingLabel, TEXT_GRID_SPACING},
                             {c->linesWidthLabel, TEXT_GRID_LINES_WIDTH},
                             {c->pagesLabel, TEXT_PAGES}})
            EXPECT_EQ(labelText(row.label).toStdString(), l10nGetText(row.text)) << row.text;
        EXPECT_EQ(vexotest::widgetOf<QAbstractButton>(c->doneButton)->text().toStdString(),
                  l10nGetText(TEXT_DONE));
        EXPECT_EQ(
            vexotest::widgetOf<QAbstractButton>(c->subdivisionsCheckBox)->text().toStdString(),
            l10nGetText(TEXT_SHOW));
        EXPECT_STREQ(titlePanelGetTitle(p->titlePanel), l10nGetText(TEXT_CANVAS));
        struct ItemRow {
            OvMenuItem* item;
            int32_t text;
        };
        for (ItemRow row : {ItemRow{d->newItem, TEXT_MENU_NEW},
                            {d->saveAllItem, TEXT_MENU_SAVE_ALL},
                            {d->fileItem, TEXT_MENU_FILE},
                            {d->quitItem, TEXT_MENU_QUIT},
                            {d->aboutItem, TEXT_MENU_ABOUT},
                            {d->canvasItem, TEXT_MENU_CANVAS}}) {
            auto* action = static_cast<QAction*>(static_cast<QObject*>(row.item->head.native));
            EXPECT_TRUE(action->text().startsWith(QString::fromUtf8(l10nGetText(row.text))))
                << row.text;
        }
        EXPECT_STREQ(p->toolPanel->buttons[TOOL_PANEL_RULER]->toolTipText, l10nGetText(TEXT_RULER));
        // The strip shows the tool's name of the new language.
        toolStatusSetTool(view->toolStatus, TOOL_ERASER);
        setMode(3);
        paletteWindowUpdateTexts(p);
        EXPECT_EQ(labelText(strip()->toolNameLabel).toStdString(), l10nGetText(TEXT_TOOL_ERASER));
        setMode(6);
    }
    setenv("LANGUAGE", "en", 1);
    ovRegisterPreferredLanguages();
    paletteWindowUpdateTexts(p);
}

} // namespace
