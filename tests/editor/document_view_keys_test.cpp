// The keys of a document view as its window hands them on, one table over key, modifiers,
// tool, palette state and text input; the zoom steps with the point that stays in place;
// Center Document; the scroll wheel and the pinch with the scroll preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "editor/document_view_input.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/shell_hooks.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/layer_walk.h"
#include "tests/support/work_environment.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"

namespace {

// The initialiser runs before main, so gtest knows the environment before the first test starts;
// gtest takes ownership and deletes it, and nothing here may free it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

constexpr uint32_t SHIFT = OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t CONTROL = OV_KEY_MODIFIER_CONTROL;
constexpr uint32_t OPTION = OV_KEY_MODIFIER_OPTION;
constexpr uint32_t COMMAND = OV_KEY_MODIFIER_COMMAND;

// Key codes used below.
enum : uint64_t {
    // The code names the key, while the character it types travels separately as text. That is why
    // a row can press E and still deliver an e-acute.
    A = 0, S = 1, D = 2, F = 3, H = 4, G = 5, Z = 6, B = 11, Q = 12, W = 13, E = 14, R = 15,
    T = 17, ONE = 18, THREE = 20, SIX = 22, ZERO = 29, RETURN = 36, M = 46, TAB = 48,
    SPACE = 49, DELETE = 51, ESC = 53, SHIFT_KEY = 56, KEYPAD_ZERO = 82, KEYPAD_THREE = 85,
    F1 = 122, RIGHT = 124,
};

// Counts the calls of the leavePalettePanel hook. The hook is a lambda without captures and cannot
// reach a fixture member, so the counter sits at namespace scope and SetUp sets it back to 0.
int leftPanel = 0;
const ShellHooks kPalette = {.leavePalettePanel = [] { leftPanel++; }};

// Makes a key the application's current one. documentViewKeyDown and documentViewKeyUp are given
// just the view, so this must come before either call. The text length is in bytes up to the first
// NUL: an e-acute counts 2, and the default empty text stands for a key that types nothing.
void stroke(uint64_t key, uint32_t modifiers, const char* text = "") {
    OvApplication* app = ovGetApplication();
    ovSetCurrentKeyStroke(app, ovNewKeyStroke(key, modifiers));
    ovSetCurrentKeyText(app, text, std::strlen(text));
}

// Square cells of 10 points; one view without a window.
struct KeysFixture : ::testing::Test {
    VexoWork* work = nullptr;
    DocumentView* view = nullptr;
    // Preferences outlive a fixture, and a tool key stores its choice there. The tool is therefore
    // put back to Draw before the view is made; SpaceHandLastsUntilSpaceIsReleased relies on that
    // start without choosing a tool itself.
    void SetUp() override {
        editorInstallShellHooks(&kPalette);
        leftPanel = 0;
        prefsSetCurrentTool(TOOL_DRAW);
        work = workCreate(nullptr);
        GridSettings* grid = documentGetGridSettings(work->document);
        // Later numbers rest on this grid: the factor 10 in onScreen, the pan distances in
        // ScrollAndPinch and the two cells that Return goes down in a Square document.
        gridSettingsSetRasterAspect(grid, RASTER_ASPECT_SQUARE);
        gridSettingsSetSpacing(grid, 10);
        view = workAddView(work, nullptr);
        // The current stroke belongs to the application and would carry over from an earlier test.
        // A plain one without modifiers keeps a leftover option key from turning a scroll into a
        // zoom.
        stroke(ESC, 0);
    }
    // The view is closed before its work is destroyed, and the hooks come off last, so kPalette is
    // still installed while the work goes away and the notifier runs. KeyTable calls this between
    // rows, so it has to leave a state from which SetUp can start again.
    void TearDown() override {
        stroke(ESC, 0);
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
        editorInstallShellHooks(nullptr);
    }
    // Returns what the view answers: true when it took the key, false when the key is left to
    // others.
    bool press(uint64_t key, uint32_t modifiers = 0, const char* text = "") {
        stroke(key, modifiers, text);
        return documentViewKeyDown(view);
    }
    void release(uint64_t key, uint32_t modifiers = 0) {
        stroke(key, modifiers);
        documentViewKeyUp(view);
    }
    // Text input as a press of the Text tool leaves it: the button-down flag stays set.
    void startTextInput(double x, double y) {
        // The tool has to be Text before the press, since it is the press that starts the input.
        // Pointer and inside flag are set by hand because no window reports the mouse. A failing
        // ASSERT leaves just this helper, and the calling test goes on.
        toolStatusSetTool(view->toolStatus, TOOL_TEXT);
        view->pointer = OvPos{x, y};
        view->flags |= DOCUMENT_VIEW_POINTER_INSIDE;
        documentViewPress(view);
        ASSERT_TRUE(documentViewIsTextInputActive(view));
    }
    // Lists the uncommitted cells as "x,y:character", for example "4,2:H", in the order of the
    // layer walk. Each code is cut to one byte, which is enough for the ASCII typed here. After a
    // commit the typed cells are no longer among them.
    std::vector<std::string> pending() {
        std::vector<std::string> cells;
        vexotest::forEachLayerCell(work->edit->additions, [&](int64_t x, int64_t y, Cell c) {
            cells.push_back(std::to_string(x) + "," + std::to_string(y) + ":" +
                            std::string(1, char(c.code)));
        });
        return cells;
    }
};

// One key press: the state before it, the key itself and what must hold after it. KeyTable applies
// the fields in a fixed order, with the held bits last.
struct KeyCase {
    const char* name;
    uint64_t key;
    uint32_t modifiers;
    const char* text;
    int32_t tool;     // of the tool status before the key
    int32_t mode;     // the view's own mode: 3 collapsed, 4 tools, 5 a settings panel
    // The press is at cell (4, 2), so a cursor column of 4 means nothing was written, 5 means one
    // character, and 12 means a move of eight.
    bool textInput;   // a Text press before the key
    uint32_t held;    // temporary-tool bits before the key
    // The expected answer of documentViewKeyDown. True does not promise a change: M on a settings
    // panel is taken and the tool stays as it was.
    bool handled;     //
    // Checks the fixture after the key; when null, the answer of the key press is the whole test.
    std::function<void(KeysFixture&)> expect;
};

// The chosen tool, without regard to a temporary one. documentViewGetTool gives the tool in
// effect, so with Space held the two differ: Lines here, Hand there.
int32_t toolOf(KeysFixture& f) {
    return toolStatusGetTool(f.view->toolStatus);
}

// Each row starts from a new work and view, so rows do not depend on their order as long as a row
// that changes a preference other than the tool puts it back. The quick colour digits run from 6
// for index 0 to 0 for index 4, on the keypad as well.
const KeyCase kKeys[] = {
    {"A chooses Arrows and remembers it", A, 0, "a", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolOf(f), TOOL_ARROWS);
         // Both the status and the preference stood at Draw before the key, so finding Arrows in
         // both shows that the key wrote both.
         EXPECT_EQ(prefsGetCurrentTool(), uint32_t(TOOL_ARROWS));
     }},
    {"S Paint Brush", S, 0, "s", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_PAINT_BRUSH); }},
    {"F Lines", F, 0, "f", TOOL_DRAW, 4, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_LINES); }},
    {"Q Diamonds", Q, 0, "q", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_DIAMONDS); }},
    {"W Hexagons", W, 0, "w", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_HEXAGONS); }},
    {"E Eraser", E, 0, "e", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_ERASER); }},
    {"R Rectangles", R, 0, "r", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_RECTANGLES); }},
    {"D Draw while a settings panel shows", D, 0, "d", TOOL_LINES, 5, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_DRAW); }},
    {"T Text", T, 0, "t", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_TEXT); }},
    {"M Select with the palette collapsed", M, 0, "m", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_SELECT); }},
    {"M is taken but changes nothing on a settings panel", M, 0, "m", TOOL_DRAW, 5, false, 0,
     true, [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_DRAW); }},
    {"H shows the crosshair and remembers it", H, 0, "h", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_TRUE(toolStatusIsCrosshairVisible(f.view->toolStatus));
         EXPECT_TRUE(prefsGetCrosshairVisible());
         // SetUp resets just the tool preference. A crosshair left on here would show in the views
         // of later rows, and the row that types H expects it hidden.
         prefsSetCrosshairVisible(false);
     }},
    {"G hides the grid and remembers it", G, 0, "g", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_FALSE(toolStatusIsGridVisible(f.view->toolStatus));
         EXPECT_FALSE(prefsGetGridVisible());
         prefsSetGridVisible(true);
     }},
    {"B shows the ruler", B, 0, "b", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_TRUE(toolStatusIsRulerVisible(f.view->toolStatus));
         prefsSetRulerVisible(false);
     }},
    // The table gives the thickness of the digit's option, 3 -> 2 (Thin); the example in
    // prose says Medium. The table holds.
    {"3 with Lines: Thin", THREE, 0, "3", TOOL_LINES, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolStatusGetLineThickness(f.view->toolStatus), LINE_THICKNESS_THIN);
         // With Lines the digit goes to the thickness alone; the quick symbol stays at the first,
         // where a 3 with Draw would have moved it to index 2.
         EXPECT_EQ(toolStatusGetQuickSymbolIndex(f.view->toolStatus), 0u);
     }},
    {"keypad 3 with Rectangles: Thin", KEYPAD_THREE, 0, "3", TOOL_RECTANGLES, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolStatusGetLineThickness(f.view->toolStatus), LINE_THICKNESS_THIN);
     }},
    {"1 with Paint Brush: Dotted", ONE, 0, "1", TOOL_PAINT_BRUSH, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolStatusGetLineThickness(f.view->toolStatus), LINE_THICKNESS_DOTTED);
     }},
    {"3 with Arrows: head 3", THREE, 0, "3", TOOL_ARROWS, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetArrowHead(f.view->toolStatus), 3); }},
    {"1 with Arrows: head 1", ONE, 0, "1", TOOL_ARROWS, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetArrowHead(f.view->toolStatus), 1); }},
    {"3 with Draw: the third quick symbol", THREE, 0, "3", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetQuickSymbolIndex(f.view->toolStatus), 2u); }},
    {"3 with Lines while the right button erases: the Eraser decides", THREE, 0, "3",
     TOOL_LINES, 3, false, TOOL_STATUS_BUTTON_ERASER, true,
     [](KeysFixture& f) {
         // Digits follow the tool in effect, not the chosen one. Lines is chosen, but the held
         // Eraser makes 3 pick the third quick symbol, index 2, instead of a thickness.
         EXPECT_EQ(toolStatusGetQuickSymbolIndex(f.view->toolStatus), 2u);
     }},
    {"6 the first quick colour", SIX, 0, "6", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetQuickColorIndex(f.view->toolStatus), 0u); }},
    {"0 the fifth quick colour", ZERO, 0, "0", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetQuickColorIndex(f.view->toolStatus), 4u); }},
    {"keypad 0 the fifth quick colour", KEYPAD_ZERO, 0, "0", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolStatusGetQuickColorIndex(f.view->toolStatus), 4u); }},
    {"Tab opens the tools", TAB, 0, "\t", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(workStatusGetState(f.view->mode), WORK_STATUS_TOOLS); }},
    {"Tab collapses the tools", TAB, 0, "\t", TOOL_DRAW, 4, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(workStatusGetState(f.view->mode), WORK_STATUS_COLLAPSED); }},
    {"Tab on a settings panel collapses", TAB, 0, "\t", TOOL_DRAW, 5, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(workStatusGetState(f.view->mode), WORK_STATUS_COLLAPSED); }},
    {"Space holds the Hand", SPACE, 0, " ", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(documentViewGetTool(f.view), TOOL_HAND); }},
    {"Esc collapsed: Select", ESC, 0, "\x1b", TOOL_DRAW, 3, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolOf(f), TOOL_SELECT);
         // The palette hook is for settings panels; a collapsed palette has no panel to leave.
         EXPECT_EQ(leftPanel, 0);
     }},
    {"Esc with the tools: collapsed", ESC, 0, "\x1b", TOOL_DRAW, 4, false, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(workStatusGetState(f.view->mode), WORK_STATUS_COLLAPSED);
         // Esc does one step at a time: with the tools open it collapses them and keeps Draw. It
         // takes a collapsed palette, as in the row before, for Esc to pick Select.
         EXPECT_EQ(toolOf(f), TOOL_DRAW);
     }},
    {"Esc on a settings panel: the palette leaves it", ESC, 0, "\x1b", TOOL_DRAW, 5, false, 0,
     true, [](KeysFixture&) { EXPECT_EQ(leftPanel, 1); }},
    {"Z is no key of the view", Z, 0, "z", TOOL_DRAW, 3, false, 0, false,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_DRAW); }},
    {"Return commits", RETURN, 0, "\r", TOOL_DRAW, 3, false, 0, true, nullptr},
    {"control-Return is left to others", RETURN, CONTROL, "", TOOL_DRAW, 3, false, 0, false,
     nullptr},
    {"Delete deletes the selection", DELETE, 0, "\x7f", TOOL_DRAW, 3, false, 0, true, nullptr},
    {"a modifier key is taken", SHIFT_KEY, SHIFT, "", TOOL_DRAW, 3, false, 0, true, nullptr},
    // Text input: the text keys come before the tool keys.
    {"text H writes H, no crosshair", H, SHIFT, "H", TOOL_TEXT, 3, true, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(f.pending(), (std::vector<std::string>{"4,2:H"}));
         EXPECT_FALSE(toolStatusIsCrosshairVisible(f.view->toolStatus));
         // One character moves the cursor one column, from 4 to 5.
         EXPECT_EQ(documentViewGetCursorCell(f.view).x, 5);
     }},
    {"text: a dead key's e-acute is taken, writes nothing and picks no Eraser", E, 0,
     "\xC3\xA9", TOOL_TEXT, 3, true, 0, true,
     [](KeysFixture& f) {
         // The key is E, which picks the Eraser outside text input. A typed character that cannot
         // be written must still be taken, or it would fall through to the tool keys.
         EXPECT_EQ(toolOf(f), TOOL_TEXT);
         EXPECT_TRUE(f.pending().empty());
         EXPECT_EQ(documentViewGetCursorCell(f.view).x, 4);
     }},
    {"text: CJK is taken and writes nothing", D, 0, "\xE6\xBC\xA2", TOOL_TEXT, 3, true, 0, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolOf(f), TOOL_TEXT);
         EXPECT_TRUE(f.pending().empty());
     }},
    {"text: a key without text goes on to the tools", F1, 0, "", TOOL_TEXT, 3, true, 0, false,
     [](KeysFixture& f) { EXPECT_TRUE(documentViewIsTextInputActive(f.view)); }},
    {"text: a control character goes on (Tab opens the tools)", TAB, 0, "\t", TOOL_TEXT, 3, true,
     0, true,
     [](KeysFixture& f) {
         // The tab character is text too, but a control character is not written, so the key goes
         // on and opens the collapsed tools.
         EXPECT_EQ(workStatusGetState(f.view->mode), WORK_STATUS_TOOLS);
         EXPECT_TRUE(f.pending().empty());
     }},
    {"text: invalid UTF-8 alone goes on", A, 0, "\xFF", TOOL_TEXT, 3, true, 0, true,
     [](KeysFixture& f) { EXPECT_EQ(toolOf(f), TOOL_ARROWS); }},
    {"text: Esc ends the input and, collapsed, also picks Select", ESC, 0, "\x1b", TOOL_TEXT, 3,
     true, 0, true,
     [](KeysFixture& f) {
         // startTextInput leaves the button-down flag set, as a press without a release does, so
         // Esc has to clear it. Since the palette is collapsed, the same key then picks Select as
         // well.
         EXPECT_FALSE(documentViewIsButtonDown(f.view));
         EXPECT_EQ(toolOf(f), TOOL_SELECT);
     }},
    {"text: command-D is no character", D, COMMAND, "d", TOOL_TEXT, 3, true, 0, true,
     [](KeysFixture& f) {
         // With command held the text "d" is ignored, and the key goes on to the tool keys, where
         // D picks Draw.
         EXPECT_EQ(toolOf(f), TOOL_DRAW);
         EXPECT_TRUE(f.pending().empty());
     }},
    {"text: right moves the cursor, eight with shift", RIGHT, SHIFT, "", TOOL_TEXT, 3, true, 0,
     true, [](KeysFixture& f) { EXPECT_EQ(documentViewGetCursorCell(f.view).x, 12); }},
    {"held Hand: the tool keys still count", F, 0, "f", TOOL_DRAW, 3, false,
     TOOL_STATUS_SPACE_HAND, true,
     [](KeysFixture& f) {
         EXPECT_EQ(toolOf(f), TOOL_LINES);
         EXPECT_EQ(documentViewGetTool(f.view), TOOL_HAND);
     }},
};

TEST_F(KeysFixture, KeyTable) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once and will run TearDown once at the end. Tearing down
        // first and setting up after keeps the calls paired, so no work is leaked or destroyed
        // twice.
        TearDown();
        SetUp();
        // Mode and tool are set straight on the view, without keys, so a row tests its own key and
        // no other.
        documentViewSetMode(view, c.mode);
        toolStatusSetTool(view->toolStatus, c.tool);
        // Options away from their defaults, so that a key that sets a default shows.
        toolStatusSetLineThickness(view->toolStatus, LINE_THICKNESS_THICK);
        toolStatusSetArrowHead(view->toolStatus, 5);
        if (c.textInput) startTextInput(4, 2);
        // The held bits are added after the text press, so a temporary tool cannot take the place
        // of Text during it. No row uses both at present.
        view->toolStatus->flags |= c.held;
        EXPECT_EQ(press(c.key, c.modifiers, c.text), c.handled);
        if (c.expect) c.expect(*this);
    }
}

// The example of typing "Hi": two cells, the cursor two cells on; Return goes back to the
// press column one text row down (two cells in a Square document), and the cells are one
// pending step until the commit.
TEST_F(KeysFixture, TypingAndNewLine) {
    startTextInput(3, 1);
    EXPECT_TRUE(press(H, SHIFT, "H"));
    // The text decides what is written: key 34 has no name in the list above, and the cell gets
    // the "i" passed with it.
    EXPECT_TRUE(press(34, 0, "i"));
    EXPECT_EQ(pending(), (std::vector<std::string>{"3,1:H", "4,1:i"}));
    EXPECT_EQ(documentViewGetCursorCell(view).x, 5);
    EXPECT_TRUE(press(RETURN, 0, "\r"));
    EXPECT_EQ(documentViewGetCursorCell(view).x, 3);
    // Rows grow upwards, so two cells down from row 1 is row -1.
    EXPECT_EQ(documentViewGetCursorCell(view).y, -1);
    // Return committed the two characters together, which makes one undo step and not two.
    EXPECT_EQ(ovGetListCount(&work->undoList), 1u);
    // Delete erases the cell left of the cursor after committing; the text stays active.
    EXPECT_TRUE(press(H, 0, "h"));
    // The h went to (3, -1) and moved the cursor to column 4; Delete erases that cell and brings
    // the cursor back to 3.
    EXPECT_TRUE(press(DELETE, 0, "\x7f"));
    EXPECT_EQ(documentViewGetCursorCell(view).x, 3);
    EXPECT_TRUE(documentViewIsTextInputActive(view));
    // The erasure is still pending in the edit. Without this commit the document layer would be
    // read too early and still hold the h.
    workCommitEdit(work);
    Cell left = layerGetCell(documentGetLayer(work->document), 3, -1);
    EXPECT_FALSE(cellHasCode(left));
}

// Space shows the Hand until Space is released. A press and release of the mouse meanwhile
// ends only the buttons' temporary tools (the window clears bits 1 and 2 on mouse up).
TEST_F(KeysFixture, SpaceHandLastsUntilSpaceIsReleased) {
    EXPECT_TRUE(press(SPACE, 0, " "));
    view->flags |= DOCUMENT_VIEW_POINTER_INSIDE;
    documentViewPress(view);
    EXPECT_EQ(documentViewGetTool(view), TOOL_HAND);
    documentViewRelease(view);
    // There is no window to do this on mouse up, so the test makes the call itself.
    documentViewClearButtonTools(view);
    EXPECT_EQ(documentViewGetTool(view), TOOL_HAND);
    // Puts a button tool on top of the Space Hand: the next clear must drop the Eraser bit and
    // leave the one Space set.
    toolStatusSetButtonEraser(view->toolStatus, true);
    documentViewClearButtonTools(view);
    EXPECT_EQ(documentViewGetTool(view), TOOL_HAND);
    release(SPACE);
    // Draw was the chosen tool all along; the Hand merely covered it, so nothing has to be
    // restored.
    EXPECT_EQ(documentViewGetTool(view), TOOL_DRAW);
}

// Command-shift-right lifts the selection and moves it 8 cells; it stays lifted and pending.
TEST_F(KeysFixture, CommandArrowsMoveTheSelection) {
    EXPECT_TRUE(press(RIGHT, COMMAND, "")); // no selection: taken, nothing happens
    EXPECT_FALSE(workHasLiftedSelection(work));
    // A line that starts and ends at (0, 0) is a single cell. It is committed before the selection
    // so that it is part of the document layer.
    workStrokeLine(work, cellMake('x', 0), false, 0, 0, 0, 0);
    workCommitEdit(work);
    workSelectRect(work, false, OvRect{OvPos{-1, -1}, OvSize{2, 2}});
    workCommitEdit(work);
    // Counted after the selection is committed, so the comparison below sees the move alone:
    // lifting and moving must add no undo step.
    uint64_t steps = ovGetListCount(&work->undoList);
    EXPECT_TRUE(press(RIGHT, COMMAND | SHIFT, ""));
    EXPECT_TRUE(workHasLiftedSelection(work));
    EXPECT_TRUE(documentViewHasFlags(view, DOCUMENT_VIEW_MOVING_SELECTION));
    EXPECT_EQ(work->floatX, 8);
    EXPECT_EQ(ovGetListCount(&work->undoList), steps);
    // Return puts the lifted cell down. The move becomes part of the document here, with x at
    // column 8 and column 0 left empty.
    EXPECT_TRUE(press(RETURN, 0, "\r"));
    EXPECT_TRUE(cellHasCode(layerGetCell(documentGetLayer(work->document), 8, 0)));
    EXPECT_FALSE(cellHasCode(layerGetCell(documentGetLayer(work->document), 0, 0)));
}

// ---------------------------------------------------------------------------------------
// Zoom, centre and scrolling.

// Where a layer point appears on the canvas, in points from its middle.
OvPos onScreen(const DocumentView* view, OvPos p) {
    // The distance from the centre in cells, times the fixture's 10 points per cell, times the
    // zoom. With the centre at (3, -2) and zoom 1, the point (10, 5) appears 70 points away on
    // both axes.
    return OvPos{(p.x - view->center.x) * 10 * view->zoom, (p.y - view->center.y) * 10 * view->zoom};
}

// A step goes to the next power of two in its direction, also from a zoom between two of them: 5
// goes in to 8 and out to 4. The ends 8 and 1/16 stay put. Powers of two are exact in a double, so
// the results can be compared with EXPECT_EQ.
TEST_F(KeysFixture, ZoomSteps) {
    struct Step {
        double from, in, out;
    } steps[] = {{0.3, 0.5, 0.25}, {1, 2, 0.5},   {8, 8, 4},
                 {1.0 / 16, 1.0 / 8, 1.0 / 16}, {5, 8, 4}, {0.5, 1, 0.25}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        view->zoom = s.from;
        documentViewZoomIn(view);
        EXPECT_EQ(view->zoom, s.in);
        view->zoom = s.from;
        documentViewZoomOut(view);
        EXPECT_EQ(view->zoom, s.out);
    }
    // A zoom set directly is held to the same ends as the steps: 20 becomes 8 and 0.001 becomes
    // 1/16.
    documentViewSetZoom(view, 20);
    EXPECT_EQ(view->zoom, 8);
    documentViewSetZoom(view, 0.001);
    EXPECT_EQ(view->zoom, 1.0 / 16);
    // NaN compares false with both limits, so a plain range check could let it through. The zoom
    // must still be the 1/16 set just before.
    documentViewSetZoom(view, NAN);
    EXPECT_EQ(view->zoom, 1.0 / 16);
}

// The pointer over the canvas stays over the same cell; outside, the centre stays; in text
// input the text cursor stays in place whatever the pointer does.
TEST_F(KeysFixture, ZoomKeepsItsFixedPoint) {
    view->center = OvPos{3, -2};
    view->pointer = OvPos{10, 5};
    view->flags |= DOCUMENT_VIEW_POINTER_INSIDE;
    OvPos before = onScreen(view, view->pointer);
    // For (10, 5) to stay 70 points from the middle when the zoom goes from 1 to 2, the centre has
    // to move from (3, -2) to (6.5, 1.5).
    documentViewZoomIn(view);
    EXPECT_EQ(view->zoom, 2);
    OvPos after = onScreen(view, view->pointer);
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);

    // With the flag off, the pointer position kept in the view must be ignored, though it still
    // differs from the centre.
    view->flags &= ~uint32_t(DOCUMENT_VIEW_POINTER_INSIDE);
    OvPos center = view->center;
    documentViewZoomOut(view);
    EXPECT_EQ(view->center.x, center.x);
    EXPECT_EQ(view->center.y, center.y);

    startTextInput(-7, 4);
    // startTextInput set the inside flag again, so the pointer counts as over the canvas. Moved
    // far from the cursor, it would pull the view elsewhere if it were still the fixed point.
    view->pointer = OvPos{50, 50};
    before = onScreen(view, view->cursor);
    documentViewSetZoom(view, 4);
    after = onScreen(view, view->cursor);
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);
}

// Center Document: the middle of the covered cells, pending additions too, at zoom 1 around
// that middle, wherever the pointer is (zooming about the pointer moved the centre off the
// document). An empty document centres (0, 0).
TEST_F(KeysFixture, CenterDocumentKeepsTheNewCenter) {
    workStrokeLine(work, cellMake('a', 0), false, 3, 1, 3, 1);
    workCommitEdit(work);
    workStrokeLine(work, cellMake('b', 0), false, 7, 2, 7, 2); // pending
    view->zoom = 4;
    view->pointer = OvPos{40, 40};
    view->flags |= DOCUMENT_VIEW_POINTER_INSIDE;
    documentViewUpdateExtent(view);
    EXPECT_EQ(view->zoom, 1);
    // The covered cells reach from column 3 to 7 and from row 1 to 2, so the middle is (5, 1.5).
    // Without the pending b it would be the committed cell itself, (3, 1).
    EXPECT_EQ(view->center.x, 5);
    EXPECT_EQ(view->center.y, 1.5);

    // The fixture's work already holds cells, so the empty case needs a work of its own, which the
    // test closes and destroys itself. Centre and zoom start away from the expected values so that
    // a call without effect would show.
    VexoWork* empty = workCreate(nullptr);
    DocumentView* other = workAddView(empty, nullptr);
    other->center = OvPos{9, 9};
    other->zoom = 0.25;
    documentViewUpdateExtent(other);
    EXPECT_EQ(other->center.x, 0);
    EXPECT_EQ(other->center.y, 0);
    EXPECT_EQ(other->zoom, 1);
    workCloseView(empty, nullptr, nullptr, nullptr);
    workDestroy(empty);
}

// The wheel pans by cell widths in x and by 9 in y, scaled by the speed and the zoom; with
// option it zooms; a pinch zooms either way. Each preference flips its direction.
TEST_F(KeysFixture, ScrollAndPinch) {
    struct Gesture {
        const char* name;
        double scale, tx, ty, zoom;
        uint32_t modifiers;
        bool flipNavigation, flipZoom;
        double centerX, centerY, zoomAfter;
    } gestures[] = {
        {"pan", 1, 4, -2, 1, 0, false, false, -20, -9, 1},
        {"pan flipped", 1, 4, -2, 1, 0, true, false, 20, 9, 1},
        {"pan zoomed in moves less", 1, 4, -2, 2, 0, false, false, -10, -4.5, 2},
        {"option zooms out", 1, 0, -2, 1, OPTION, false, false, 0, 0, 0.5091261479},
        {"option zooms in", 1, 0, 2, 1, OPTION, false, false, 0, 0, 1.4908738521},
        {"option flipped", 1, 0, -2, 1, OPTION, false, true, 0, 0, 1.9641497577},
        {"pinch", 1.5, 0, 0, 1, 0, false, false, 0, 0, 1.5},
        {"pinch flipped zoom with option", 1.5, 0, -2, 1, OPTION, false, true, 0, 0,
         1.5 / 0.5091261479},
    };
    // With speed 5 and zoom 1, a tx of 4 gives 4 * 5 * 10 = 200 points, or 20 cells in x; a ty of
    // -2 gives 2 * 5 * 9 = 90 points, or 9 cells in y. Zoom 2 halves both.
    prefsSetScrollSpeed(5);
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        // A gesture changes the centre or zoom it finds, so both are set anew for each row.
        view->center = OvPos{0, 0};
        view->zoom = g.zoom;
        // The preferences offer a toggle here and no setter, so the current value is compared
        // first; toggling blindly would depend on the row before.
        if (prefsGetFlipScrollNavigation() != g.flipNavigation) prefsToggleFlipScrollNavigation();
        if (prefsGetFlipScrollZoom() != g.flipZoom) prefsToggleFlipScrollZoom();
        // The gesture reads its modifiers from the application's current stroke. No key is pressed
        // on the view, so Esc itself has no effect.
        stroke(ESC, g.modifiers);
        // Scale on the diagonal and translation in the last three entries. Flipping the zoom turns
        // the scroll factor into its reciprocal, 1 / 0.5091 = 1.9641, not into the 1.4909 of the
        // opposite scroll. A pinch factor is not flipped: 1.5 with the flipped scroll gives 1.5 /
        // 0.5091.
        double t[9] = {g.scale, 0, 0, 0, g.scale, 0, g.tx, g.ty, 1};
        documentViewApplyTransformation(view, t);
        EXPECT_NEAR(view->center.x, g.centerX, 1e-9);
        EXPECT_NEAR(view->center.y, g.centerY, 1e-9);
        EXPECT_NEAR(view->zoom, g.zoomAfter, 1e-9);
    }
    // SetUp does not reset the scroll preferences, so they are put back here for the tests that
    // follow.
    if (prefsGetFlipScrollNavigation()) prefsToggleFlipScrollNavigation();
    if (prefsGetFlipScrollZoom()) prefsToggleFlipScrollZoom();
    prefsSetScrollSpeed(1);
    // While the work is busy the gesture does nothing.
    workSetBusyText(work, "busy");
    double t[9] = {1, 0, 0, 0, 1, 0, 4, 4, 1};
    documentViewApplyTransformation(view, t);
    // At speed 1 this translation would otherwise have moved the centre 4 cells to x = -4.
    EXPECT_EQ(view->center.x, 0);
}

} // namespace
