// The canvas settings panel without a display: each control makes exactly one "Canvas" undo
// step that undo takes back (settings and grid preferences) and redo reapplies; a slider
// gesture, by mouse or by key, is one step from the value before; the pressed grid type does
// nothing; units; the Checkers doubling; Done; the fields' parsing and ranges; and a saved
// document reads back with the same settings and no reader message.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSlider>
#include <QTest>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/panels/canvas_panel.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/geometry_length_unit.h"
#include "document/grid_settings.h"
#include "document/reader_message.h"
#include "editor/undo_action.h"
#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/palette_environment.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/text_field.h"

namespace {

using vexotest::labelText;
using vexotest::testPalette;
using vexotest::widgetOf;

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::PaletteEnvironment);

// The steps done since nothing was: undone one by one (they stay for redo).
uint64_t undoAll(VexoWork* work) {
    uint64_t steps = 0;
    for (; workCanUndo(work); ++steps)
        workUndo(work);
    ovRunNotifier();
    return steps;
}

struct CanvasFixture : vexotest::PaletteFixture {
    CanvasPanel* panel = nullptr;
    void SetUp() override {
        PaletteFixture::SetUp();
        setMode(6);
        panel = testPalette()->canvasPanel;
        GridSettings* grid = gridSettingsCopy(settings());
        gridSettingsSetRasterAspect(grid, 1);
        gridSettingsSetGridType(grid, GRID_TYPE_RECTANGLES);
        gridSettingsSetSpacing(grid, 5);
        gridSettingsSetSpacingUnit(grid, LENGTH_UNIT_PT);
        gridSettingsSetLinesWidth(grid, 1);
        gridSettingsSetLinesWidthUnit(grid, LENGTH_UNIT_PT);
        gridSettingsSetSubdivisionsCount(grid, 4);
        gridSettingsSetSubdivisionsVisible(grid, true);
        workSetGridSettings(work, grid);
        ovRunNotifier();
    }
    const GridSettings* settings() const { return documentGetGridSettings(work->document); }
    void dispatch(void* element, uint32_t command) {
        ovDispatchUICommand(static_cast<Ov_UIElement*>(element), command);
        ovRunNotifier();
    }
    void type(OvTextField* field, const char* text) {
        ovSetTextFieldText(field, text);
        dispatch(field, OV_UI_EDIT_FINISHED);
    }
    // A gesture as the slider reports it: pressed, edited at each value, edit finished.
    void drag(OvSlider* slider, std::initializer_list<double> values) {
        ovDispatchUICommand(&slider->head, OV_UI_PRESSED);
        slider->dragging = true;
        for (double value : values) {
            ovSetSliderValue(slider, value);
            dispatch(slider, OV_UI_EDITED);
        }
        slider->dragging = false;
        dispatch(slider, OV_UI_EDIT_FINISHED);
    }
};

// Every control: exactly one step; undo gives back the settings and the preferences that
// follow them, redo the change.
TEST_F(CanvasFixture, EachChangeIsOneCanvasStep) {
    struct Row {
        const char* name;
        std::function<void()> act;
        std::function<bool(const GridSettings*)> changed;
    };
    const std::vector<Row> rows = {
        {"grid type", [&] { dispatch(panel->landscapeButtons[4], OV_UI_PRESSED); },
         [](const GridSettings* g) {
             return g->rasterAspect == 2 && g->gridType == GRID_TYPE_CHECKERS;
         }},
        {"subdivisions shown",
         [&] {
             ovSetCheckBoxState(panel->subdivisionsCheckBox, false);
             dispatch(panel->subdivisionsCheckBox, OV_UI_PRESSED);
         },
         [](const GridSettings* g) { return !gridSettingsGetSubdivisionsVisible(g); }},
        {"page boundaries",
         [&] {
             ovSetCheckBoxState(panel->pageBoundariesCheckBox, true);
             dispatch(panel->pageBoundariesCheckBox, OV_UI_PRESSED);
         },
         [](const GridSettings* g) { return gridSettingsGetPageBoundariesVisible(g); }},
        {"subdivisions drag",
         [&] {
             drag(panel->subdivisionsSlider, {5, 7.4, 9.6});
         },
         [](const GridSettings* g) { return g->subdivisionsCount == 10; }},
        {"spacing drag",
         [&] {
             drag(panel->spacingSlider, {14, 20});
         },
         [](const GridSettings* g) { return g->spacing == 10; }},
        {"spacing field", [&] { type(panel->spacingField, "12"); },
         [](const GridSettings* g) { return g->spacing == 6; }},
        {"spacing unit", [&] { dispatch(panel->spacingMmItem, OV_UI_PRESSED); },
         [](const GridSettings* g) { return g->spacingUnit == LENGTH_UNIT_MM && g->spacing == 5; }},
        {"width drag", [&] { drag(panel->linesWidthSlider, {2.2}); },
         [](const GridSettings* g) { return g->linesWidth == 2.2; }},
        {"width field", [&] { type(panel->linesWidthField, "0.5"); },
         [](const GridSettings* g) { return g->linesWidth == 0.5; }},
        {"width unit", [&] { dispatch(panel->linesWidthMilItem, OV_UI_PRESSED); },
         [](const GridSettings* g) { return g->linesWidthUnit == LENGTH_UNIT_MIL; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GridSettings* before = gridSettingsCopy(settings());
        row.act();
        EXPECT_TRUE(row.changed(settings()));
        EXPECT_FALSE(workIsSaved(work));
        EXPECT_EQ(undoAll(work), 1u);
        EXPECT_TRUE(gridSettingsEqual(settings(), before));
        EXPECT_EQ(prefsGetGridSpacing(), before->spacing);
        EXPECT_EQ(prefsGetGridSubdivisionsCount(), before->subdivisionsCount);
        EXPECT_EQ(prefsGetGridLinesWidth(), before->linesWidth);
        workRedo(work);
        ovRunNotifier();
        EXPECT_TRUE(row.changed(settings()));
        workUndo(work);
        ovRunNotifier();
        ovDelete(before);
    }
}

// A slider moved by a key, the wheel or a click in its groove is a whole gesture from the
// toolkit: one step from the value before, the document not saved any more.
TEST_F(CanvasFixture, ASliderKeyStepIsOneStepFromTheValueBefore) {
    auto* slider = widgetOf<QSlider>(panel->spacingSlider);
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ovRunNotifier();
    EXPECT_EQ(settings()->spacing, 6); // the next of the 15 ticks: 12 pt shown
    EXPECT_FALSE(workIsSaved(work));
    EXPECT_EQ(undoAll(work), 1u);
    EXPECT_EQ(settings()->spacing, 5);
    EXPECT_FALSE(panel->spacingSlider->dragging);
}

// The shown values: twice the stored spacing in its unit with one decimal, the Checkers
// doubling, and a unit change that keeps the stored value.
TEST_F(CanvasFixture, ShownValuesFollowTheUnitsAndTheGridType) {
    EXPECT_EQ(labelText(panel->subdivisionsValueLabel), "4");
    dispatch(panel->squareButtons[3], OV_UI_PRESSED); // Checkers
    EXPECT_EQ(labelText(panel->subdivisionsValueLabel), "8");
    OvString* text = ovNewStringWithTextFieldText(panel->spacingField);
    EXPECT_STREQ(ovGetStringUTF8Pointer(text), "10.0");
    ovDelete(text);
    dispatch(panel->spacingMmItem, OV_UI_PRESSED);
    EXPECT_EQ(settings()->spacing, 5);
    text = ovNewStringWithTextFieldText(panel->spacingField);
    EXPECT_STREQ(ovGetStringUTF8Pointer(text), "3.5");
    ovDelete(text);
    EXPECT_EQ(panel->spacingSlider->minimum, 1);
    EXPECT_EQ(panel->spacingSlider->maximum, 10);
}

// Pressing the grid type in force changes nothing and leaves it pressed (the press flipped
// the button off natively).
TEST_F(CanvasFixture, ThePressedGridTypeStaysAndChangesNothing) {
    OvButton* button = panel->squareButtons[0];
    ASSERT_TRUE(ovGetButtonState(button));
    QTest::mouseClick(widgetOf<QAbstractButton>(button), Qt::LeftButton);
    ovRunNotifier();
    EXPECT_FALSE(workCanUndo(work));
    EXPECT_TRUE(ovGetButtonState(button));
    int pressed = 0;
    for (OvButton* b : panel->portraitButtons)
        pressed += ovGetButtonState(b);
    for (OvButton* b : panel->landscapeButtons)
        pressed += ovGetButtonState(b);
    EXPECT_EQ(pressed, 0);
}

// Text that is no finite number is refused (nothing performed, the field restored); a
// number is kept inside the range that the preferences and the document reader keep.
TEST_F(CanvasFixture, FieldsRefuseWhatIsNoNumberAndKeepTheRange) {
    struct Row {
        const char* text;
        double spacing; // stored, after typing into the spacing field (pt)
        double width;   // stored, after typing into the width field (pt)
    };
    const Row rows[] = {
        {"0", 1, 0.1}, {"-5", 1, 0.1}, {"1e9", 15.2, 3}, {"", 5, 1},         {"abc", 5, 1},
        {"nan", 5, 1}, {"inf", 5, 1},  {"2,5", 5, 1},    {" 7.5 ", 3.75, 3}, {"3", 1.5, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        type(panel->spacingField, row.text);
        type(panel->linesWidthField, row.text);
        EXPECT_EQ(settings()->spacing, row.spacing);
        EXPECT_EQ(settings()->linesWidth, row.width);
        OvString* shown = ovNewStringWithTextFieldText(panel->spacingField);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.1f", 2 * row.spacing);
        EXPECT_STREQ(ovGetStringUTF8Pointer(shown), expected);
        ovDelete(shown);
        EXPECT_EQ(undoAll(work), uint64_t(row.spacing != 5) + uint64_t(row.width != 1));
    }
    double value = 0;
    EXPECT_FALSE(canvasPanelParseLength("12pt", &value));
    EXPECT_TRUE(canvasPanelParseLength("+0.25", &value));
    EXPECT_EQ(value, 0.25);
}

// Done: the tools, or the collapsed strip with "autoCloseTools".
TEST_F(CanvasFixture, DoneLeavesForTheToolsOrTheStrip) {
    for (bool autoClose : {false, true}) {
        setMode(6);
        vexotest::setPreference(prefsGetAutoCloseTools, prefsToggleAutoCloseTools, autoClose);
        dispatch(panel->doneButton, OV_UI_PRESSED);
        EXPECT_EQ(mode(), autoClose ? 3 : 4);
    }
    vexotest::setPreference(prefsGetAutoCloseTools, prefsToggleAutoCloseTools, false);
}

// What the panel stores a saved document keeps: read back, the settings are the same and
// the reader has nothing to say.
TEST_F(CanvasFixture, SavedSettingsReadBackUnchanged) {
    type(panel->spacingField, "0");
    type(panel->linesWidthField, "1e9");
    dispatch(panel->landscapeButtons[1], OV_UI_PRESSED);
    dispatch(panel->linesWidthMmItem, OV_UI_PRESSED);
    OvBuffer* file = documentWriteHead(work->document);
    Document* read = documentCreate(nullptr);
    OvList messages;
    ovInitList(&messages);
    documentReadHead(read, file, &messages);
    EXPECT_EQ(ovGetListCount(&messages), 0u);
    // The file keeps lengths in their units with a few decimals (3 pt in mm reads back a
    // millionth short); everything else comes back exactly.
    const GridSettings* back = documentGetGridSettings(read);
    const GridSettings* kept = settings();
    EXPECT_EQ(back->rasterAspect, kept->rasterAspect);
    EXPECT_EQ(back->gridType, kept->gridType);
    EXPECT_EQ(back->flags, kept->flags);
    EXPECT_EQ(back->subdivisionsCount, kept->subdivisionsCount);
    EXPECT_EQ(back->spacing, kept->spacing);
    EXPECT_NEAR(back->linesWidth, kept->linesWidth, 1e-5);
    EXPECT_EQ(back->linesWidthUnit, kept->linesWidthUnit);
    EXPECT_EQ(back->spacingUnit, kept->spacingUnit);
    EXPECT_EQ(settings()->spacing, 1);
    EXPECT_EQ(settings()->linesWidth, 3);
    readMessageClearList(&messages);
    ovRelease(file);
    documentDestroy(read);
}

} // namespace
