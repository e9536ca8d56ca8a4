// The tools arrangement's panels without a display, one table of reactions each: the 17 tool
// buttons, the swatches and their marking, the symbol slots, the document panel's buttons and
// menu, and the tool options strip by tool, its quick colours and the collapse button.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/panels/color_panel.h"
#include "app/panels/document_panel.h"
#include "app/panels/symbol_panel.h"
#include "app/panels/tool_options_panel.h"
#include "app/panels/tool_panel.h"
#include "document/document.h"
#include "document/grid_settings.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "editor/undo_action.h"
#include "editor/work_edit.h"
#include "foundation/list.h"
#include "tests/support/palette_environment.h"
#include "toolkit/button.h"
#include "toolkit/menu.h"

namespace {

using vexotest::isShown;
using vexotest::labelText;
using vexotest::testPalette;

// Presses the palette's buttons and menu items as commands, then compares the view's tool status,
// the stored preferences and the states the buttons show. Button states follow through the
// notifier, so a test that calls a setter directly runs the notifier before it looks at a button.
// The tests work on the view, tool status and work that the fixture provides. Where a test
// detaches the view from the palette, it attaches it again before it ends. The environment is
// registered during static initialisation, ahead of the tests, and GoogleTest owns it from then
// on.
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::PaletteEnvironment);

// The base SetUp comes first and mode 4 is chosen after it, so every test here starts from the
// same arrangement and needs setMode only to leave it or come back.
struct PanelsFixture : vexotest::PaletteFixture {
    void SetUp() override {
        PaletteFixture::SetUp();
        setMode(4);
    }
    // Dispatches the press and then runs the notifier, so the caller can check button states at
    // once. The void pointer is cast without any adjustment: pass only objects that begin with
    // their Ov_UIElement, as buttons and menu items do here.
    void press(void* element) {
        ovDispatchUICommand(static_cast<Ov_UIElement*>(element), OV_UI_PRESSED);
        ovRunNotifier();
    }
    // Reads the fixture's own view and not the palette's, so it still answers while the palette
    // has no view.
    ToolStatus* status() const { return view->toolStatus; }
};

TEST_F(PanelsFixture, ToolButtons) {
    ToolPanel* panel = testPalette()->toolPanel;
    struct Row {
        int32_t button;
        int32_t tool; // -1: the tool stays
    };
    const Row tools[] = {
        {TOOL_PANEL_SELECT, TOOL_SELECT},
        {TOOL_PANEL_HAND, TOOL_HAND},
        {TOOL_PANEL_TEXT, TOOL_TEXT},
        {TOOL_PANEL_DRAW, TOOL_DRAW},
        {TOOL_PANEL_ERASER, TOOL_ERASER},
        {TOOL_PANEL_PAINT_BRUSH, TOOL_PAINT_BRUSH},
        {TOOL_PANEL_LINES, TOOL_LINES},
        {TOOL_PANEL_ARROWS, TOOL_ARROWS},
        {TOOL_PANEL_HEXAGONS, TOOL_HEXAGONS},
        {TOOL_PANEL_DIAMONDS, TOOL_DIAMONDS},
        {TOOL_PANEL_RECTANGLES, TOOL_RECTANGLES},
    };
    // Each press must reach the tool status, the stored preference and the marking. The inner loop
    // runs from 0 to TOOL_PANEL_RECTANGLES, so it relies on the tool buttons holding the lowest
    // indices; exactly one of them may be on.
    for (const Row& row : tools) {
        press(panel->buttons[row.button]);
        EXPECT_EQ(toolStatusGetTool(status()), row.tool) << row.button;
        EXPECT_EQ(prefsGetCurrentTool(), uint32_t(row.tool)) << row.button;
        for (int32_t i = 0; i <= TOOL_PANEL_RECTANGLES; ++i)
            EXPECT_EQ(ovGetButtonState(panel->buttons[i]), i == row.button)
                << row.button << " " << i;
    }
    // The temporary Hand shows as the tool in force.
    toolStatusSetSpaceHand(status(), true);
    // The setter was called directly and not through a press, so the notifier has to be run by
    // hand before the button is read.
    ovRunNotifier();
    EXPECT_TRUE(ovGetButtonState(panel->buttons[TOOL_PANEL_HAND]));
    toolStatusSetSpaceHand(status(), false);
    ovRunNotifier();
    // Zoom and centre act on the view and never stay on.
    documentViewSetZoom(view, 1);
    // From 1 one press in gives 2; two presses out then lead to 0.5. The view keeps this 0.5 for
    // the check without a view at the end.
    press(panel->buttons[TOOL_PANEL_ZOOM_IN]);
    EXPECT_EQ(documentViewGetZoom(view), 2);
    press(panel->buttons[TOOL_PANEL_ZOOM_OUT]);
    press(panel->buttons[TOOL_PANEL_ZOOM_OUT]);
    EXPECT_EQ(documentViewGetZoom(view), 0.5);
    EXPECT_FALSE(ovGetButtonState(panel->buttons[TOOL_PANEL_ZOOM_OUT]));
    // The toggles change the view and remember the new state.
    struct Toggle {
        int32_t button;
        bool (*shown)(const ToolStatus*);
        bool (*stored)();
    };
    const Toggle toggles[] = {
        {TOOL_PANEL_GRID, toolStatusIsGridVisible, prefsGetGridVisible},
        {TOOL_PANEL_CROSSHAIR, toolStatusIsCrosshairVisible, prefsGetCrosshairVisible},
        {TOOL_PANEL_RULER, toolStatusIsRulerVisible, prefsGetRulerVisible},
    };
    // Two rounds for each toggle cover both directions and leave the view's state as it was found.
    for (const Toggle& toggle : toggles)
        for (int round = 0; round < 2; ++round) {
            bool before = toggle.shown(status());
            press(panel->buttons[toggle.button]);
            EXPECT_EQ(toggle.shown(status()), !before) << toggle.button;
            EXPECT_EQ(toggle.stored(), !before) << toggle.button;
            EXPECT_EQ(ovGetButtonState(panel->buttons[toggle.button]), !before) << toggle.button;
        }
    // Without a view nothing happens.
    paletteWindowSetDocumentView(testPalette(), nullptr);
    // The last tool chosen above was Rectangles, so a press on Select that got through would show
    // as a change of tool. The values are read before the presses and compared after them.
    int32_t tool = toolStatusGetTool(status());
    bool grid = toolStatusIsGridVisible(status());
    press(panel->buttons[TOOL_PANEL_SELECT]);
    press(panel->buttons[TOOL_PANEL_GRID]);
    press(panel->buttons[TOOL_PANEL_ZOOM_IN]);
    EXPECT_EQ(toolStatusGetTool(status()), tool);
    EXPECT_EQ(toolStatusIsGridVisible(status()), grid);
    EXPECT_EQ(documentViewGetZoom(view), 0.5);
    paletteWindowSetDocumentView(testPalette(), view);
}

TEST_F(PanelsFixture, SwatchesAndTheirMarking) {
    ColorPanel* panel = testPalette()->colorPanel;
    // Slot 2 is made the current quick colour first, because a swatch press writes into the
    // current slot: button 22 puts colour 22 there. The button's index is the colour's id.
    toolStatusSetQuickColorIndex(status(), 2);
    press(panel->colorButtons[22]);
    EXPECT_EQ(toolStatusGetQuickColorIdAt(status(), 2), 22u);
    for (int32_t i = 0; i < COLOR_PANEL_BUTTON_COUNT; ++i)
        EXPECT_EQ(ovGetButtonState(panel->colorButtons[i]), i == 22) << i;
    // Hidden (another mode), the swatches are left alone; shown again, they are marked.
    setMode(6);
    // The current slot changes while the swatches are hidden. The old mark on 22 has to survive
    // the notifier run and moves only when mode 4 returns.
    toolStatusSetQuickColorIndex(status(), 0);
    ovRunNotifier();
    EXPECT_TRUE(ovGetButtonState(panel->colorButtons[22]));
    EXPECT_FALSE(ovGetButtonState(panel->colorButtons[0]));
    setMode(4);
    // Slot 0 is current now, and the check counts on it holding colour 0 from the start.
    EXPECT_TRUE(ovGetButtonState(panel->colorButtons[0]));
    EXPECT_FALSE(ovGetButtonState(panel->colorButtons[22]));
    // The values of the tip.
    vexotest::setPreference(prefsGetColorValuesVisible, prefsToggleColorValuesVisible, false);
    // With the colour values switched off the result is null, not an empty text.
    EXPECT_EQ(colorPanelValueText(21), nullptr);
}

TEST_F(PanelsFixture, SymbolSlots) {
    SymbolPanel* panel = testPalette()->symbolPanel;
    // The Eraser is set directly on the status, so the press below has a tool to switch away from.
    toolStatusSetTool(status(), TOOL_ERASER);
    toolStatusSetQuickSymbolIndex(status(), 1);
    uint32_t storedTool = prefsGetCurrentTool();
    press(panel->symbolButtons[12]);
    EXPECT_EQ(toolStatusGetQuickSymbolIdAt(status(), 1), 12);
    EXPECT_EQ(toolStatusGetTool(status()), TOOL_DRAW);
    // Choosing a symbol switches to Draw without storing it, unlike a press on a tool button,
    // which also writes the preference.
    EXPECT_EQ(prefsGetCurrentTool(), storedTool);
    for (int32_t i = 0; i < SYMBOL_PANEL_BUTTON_COUNT; ++i)
        EXPECT_EQ(ovGetButtonState(panel->symbolButtons[i]), i == 12) << i;
    // Without a view presses and hovers are ignored.
    paletteWindowSetDocumentView(testPalette(), nullptr);
    press(panel->symbolButtons[3]);
    EXPECT_EQ(toolStatusGetQuickSymbolIdAt(status(), 1), 12);
    paletteWindowSetDocumentView(testPalette(), view);
}

// The pop-up menu: order, shown key strokes, and the submenu.
TEST_F(PanelsFixture, DocumentMenuAndButtons) {
    DocumentPanel* panel = testPalette()->documentPanel;
    // Flattens a menu to one text per row, with "-" for a separator. The key stroke is part of the
    // action's text, after a tab, so a single comparison covers order, wording and keys.
    auto rows = [](OvMenu* menu) {
        std::vector<std::string> texts;
        auto* widget = static_cast<QMenu*>(static_cast<QObject*>(menu->head.native));
        for (QAction* action : widget->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    };
    EXPECT_EQ(
        rows(panel->mainMenu),
        (std::vector<std::string>{"Additional View\tCtrl+Shift+N", "Canvas ...\tCtrl+I",
                                  "Symbol Editor ...\tCtrl+U", "-", "File", "Export ...\tCtrl+E",
                                  "Print ...\tCtrl+P", "-", "Preferences ...\tCtrl+,",
                                  "About and Help ...", "Quit\tCtrl+Q"}));
    EXPECT_EQ(rows(panel->fileMenu),
              (std::vector<std::string>{"New\tCtrl+N", "Open ...\tCtrl+O", "Close\tCtrl+W", "-",
                                        "Save\tCtrl+S", "Save As ...\tCtrl+Shift+S",
                                        "Save all\tCtrl+Alt+S"}));
    EXPECT_EQ(panel->fileItem->submenu, panel->fileMenu);
    // Undo and Redo follow the work.
    EXPECT_FALSE(vexotest::widgetOf<QWidget>(panel->undoButton)->isEnabled());
    // The edit is made on a copy, which is handed to the action and not released here. Performing
    // the action gives the work its first step to undo.
    GridSettings* grid = gridSettingsCopy(documentGetGridSettings(work->document));
    gridSettingsSetSubdivisionsCount(grid, 7);
    workPerformAction(work, &gridSettingsActionCreate(work->document, grid)->head);
    ovRunNotifier();
    EXPECT_TRUE(vexotest::widgetOf<QWidget>(panel->undoButton)->isEnabled());
    EXPECT_FALSE(vexotest::widgetOf<QWidget>(panel->redoButton)->isEnabled());
    // Undoing the only step must swap the two buttons: nothing left to undo, one step to redo.
    workUndo(work);
    ovRunNotifier();
    EXPECT_FALSE(vexotest::widgetOf<QWidget>(panel->undoButton)->isEnabled());
    EXPECT_TRUE(vexotest::widgetOf<QWidget>(panel->redoButton)->isEnabled());
    // The settings buttons open their panels (the commands act on the App's active view).
    struct Row {
        OvButton* button;
        int32_t mode;
    };
    for (Row row : {Row{panel->canvasButton, 6}, Row{panel->symbolEditorButton, 7},
                    Row{panel->preferencesButton, 5}, Row{panel->exportButton, 8}}) {
        // Going back to mode 4 before each press makes sure the mode read afterwards comes from
        // this button and not from the one before.
        setMode(4);
        press(row.button);
        EXPECT_EQ(mode(), row.mode);
    }
    struct ItemRow {
        OvMenuItem* item;
        int32_t mode;
    };
    // Only the first entry has to name ItemRow: the element type is deduced from it and the bare
    // braces convert to it. Print leads to mode 8, the same as the export button above.
    for (ItemRow row : {ItemRow{panel->canvasItem, 6},
                        {panel->symbolEditorItem, 7},
                        {panel->preferencesItem, 5},
                        {panel->aboutItem, 2},
                        {panel->printItem, 8}}) {
        setMode(4);
        press(row.item);
        EXPECT_EQ(mode(), row.mode);
    }
    setMode(4);
    EXPECT_EQ(labelText(panel->nameLabel).toStdString(), documentGetName(work->document));
}

// Every row of the strip's table by tool: pictures, states, the tool's name, what a press
// does.
TEST_F(PanelsFixture, ToolOptionsByTool) {
    ToolOptionsPanel* panel = testPalette()->toolOptionsPanel;
    struct Row {
        int32_t tool;
        const char* name;                   // shown tool name, or null when hidden
        int32_t on;                         // the option button on (0-4), -1: none
        std::function<bool()> pressedThird; // what pressing button 3 did
    };
    // These values decide which button is on: arrow head 3 lights button 2, counting from one,
    // while thickness 1 lights button 1 and quick symbol 4 lights button 4, counting from zero.
    toolStatusSetArrowHead(status(), 3);
    toolStatusSetLineThickness(status(), 1);
    toolStatusSetQuickSymbolIndex(status(), 4);
    // The lambdas capture by reference and run after the press, so they read the status as the
    // press left it. For Arrows the pressed button is the one already on, and the head stays 3.
    const std::vector<Row> rows = {
        {TOOL_ARROWS, nullptr, 2, [&] { return toolStatusGetArrowHead(status()) == 3; }},
        {TOOL_DIAMONDS, nullptr, 1, [&] { return toolStatusGetLineThickness(status()) == 2; }},
        {TOOL_HEXAGONS, nullptr, 1, [&] { return toolStatusGetLineThickness(status()) == 2; }},
        {TOOL_LINES, nullptr, 1, [&] { return toolStatusGetLineThickness(status()) == 2; }},
        {TOOL_PAINT_BRUSH, nullptr, 1, [&] { return toolStatusGetLineThickness(status()) == 2; }},
        {TOOL_RECTANGLES, nullptr, 1, [&] { return toolStatusGetLineThickness(status()) == 2; }},
        {TOOL_DRAW, nullptr, 4,
         [&] {
             return toolStatusGetQuickSymbolIndex(status()) == 2 &&
                    toolStatusGetTool(status()) == TOOL_DRAW;
         }},
        {TOOL_ERASER, "Eraser", -1,
         [&] {
             return toolStatusGetQuickSymbolIndex(status()) == 2 &&
                    toolStatusGetTool(status()) == TOOL_DRAW;
         }},
        {TOOL_HAND, "Hand", -1, [&] { return toolStatusGetTool(status()) == TOOL_DRAW; }},
        {TOOL_SELECT, "Select", -1, [&] { return toolStatusGetTool(status()) == TOOL_DRAW; }},
        {TOOL_TEXT, "Text", -1, [&] { return toolStatusGetTool(status()) == TOOL_DRAW; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        toolStatusSetTool(status(), row.tool);
        // Set again for every row, since a press under Draw or Eraser leaves the quick symbol at 2
        // and the Draw row expects button 4 to be on.
        toolStatusSetQuickSymbolIndex(status(), 4);
        ovRunNotifier();
        EXPECT_EQ(isShown(panel->toolNameLabel), row.name != nullptr);
        if (row.name) {
            EXPECT_EQ(labelText(panel->toolNameLabel).toStdString(), row.name);
        }
        for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k)
            EXPECT_EQ(ovGetButtonState(panel->optionButtons[k]), k == row.on) << k;
        press(panel->optionButtons[2]);
        EXPECT_TRUE(row.pressedThird());
        // Puts back what the press may have changed. Without it a thickness row would leave 2
        // behind, and the next one would find button 2 on instead of button 1.
        toolStatusSetArrowHead(status(), 3);
        toolStatusSetLineThickness(status(), 1);
    }
    // Quick colours: the swatch of each slot, the current one on; a press chooses the slot.
    for (int32_t k = 0; k < TOOL_OPTIONS_BUTTON_COUNT; ++k) {
        press(panel->quickColorButtons[k]);
        EXPECT_EQ(toolStatusGetQuickColorIndex(status()), uint64_t(k));
        for (int32_t j = 0; j < TOOL_OPTIONS_BUTTON_COUNT; ++j)
            EXPECT_EQ(ovGetButtonState(panel->quickColorButtons[j]), j == k);
    }
    // Collapse: 4 to 3 and back; the button is on while not collapsed.
    EXPECT_TRUE(ovGetButtonState(panel->collapseButton));
    press(panel->collapseButton);
    EXPECT_EQ(mode(), 3);
    EXPECT_FALSE(ovGetButtonState(panel->collapseButton));
    // The same button expands again from mode 3, so the press has to work while the strip is
    // collapsed.
    press(panel->collapseButton);
    EXPECT_EQ(mode(), 4);
}

} // namespace
