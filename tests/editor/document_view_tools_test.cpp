// The canvas controller driven as the window drives it: every tool as a gesture (press,
// moves, release, with modifiers) and the document layer, the selection and the undo list it
// leaves; the shift constraint on its own; the pointer mapped from points to cells; the
// status line; presses refused while the work is busy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/symbol.h"
#include "editor/document_view_input.h"
#include "editor/document_view_input_internal.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_status.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/layer_walk.h"
#include "tests/support/work_environment.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"
#include "toolkit/preferences.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

constexpr uint32_t SHIFT = OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t OPTION = OV_KEY_MODIFIER_OPTION;
constexpr uint32_t COMMAND = OV_KEY_MODIFIER_COMMAND;

// The canvas space of every test: 400 x 400 points; at zoom 1 and spacing 10 a cell is
// 10 points, so cell (x, y) lies at point (200 + 10 x, 200 + 10 y).
constexpr double SPACE = 400;
constexpr double SPACING = 10;

void holdModifiers(uint32_t modifiers) {
    ovSetCurrentKeyStroke(ovGetApplication(), ovNewKeyStroke(0, modifiers));
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v + 0.0);
    return text;
}

std::string pos(double x, double y) {
    return number(x) + "," + number(y);
}

// A layer's content as sorted lines: "x,y:sN" for a cell of symbol slot N, "x,y:'c'" for a
// character (with "/colour" when not 0), "e x0,y0>x1,y1" for an edge (with " hS/E fF" when it
// has heads or flags, " tT" when not Thin, "/colour" when not 0), "p x,y" for a point.
std::vector<std::string> describe(Layer* layer) {
    std::multiset<std::string> lines;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        std::string line = pos(static_cast<double>(x), static_cast<double>(y)) + ":";
        line += cellIsSymbol(c) ? "s" + std::to_string(c.code & 0x7f)
                                : "'" + std::string(1, static_cast<char>(c.code)) + "'";
        if (c.colour != 0) line += "/" + std::to_string(c.colour);
        lines.insert(line);
    });
    vexotest::forEachLayerElement(layer, [&](Element* e) {
        if (e->kind == ELEMENT_EDGE) {
            auto* edge = reinterpret_cast<Edge*>(e);
            std::string line =
                "e " + pos(edge->start->x, edge->start->y) + ">" + pos(edge->end->x, edge->end->y);
            if (edge->startArrowHead || edge->endArrowHead || edge->flags)
                line += " h" + std::to_string(edge->startArrowHead) + "/" +
                        std::to_string(edge->endArrowHead) + " f" + std::to_string(edge->flags);
            if (edge->lineThickness != LINE_THICKNESS_THIN)
                line += " t" + std::to_string(edge->lineThickness);
            if (edge->colour != 0) line += "/" + std::to_string(edge->colour);
            lines.insert(line);
        } else {
            auto* p = reinterpret_cast<Point*>(e);
            lines.insert("p " + pos(p->x, p->y));
        }
    });
    return {lines.begin(), lines.end()};
}

// Every edge joins two different points at two different places.
void expectNoDegenerateEdges(Layer* layer) {
    vexotest::forEachLayerElement(layer, [&](Element* e) {
        if (e->kind != ELEMENT_EDGE) return;
        auto* edge = reinterpret_cast<Edge*>(e);
        EXPECT_NE(edge->start, edge->end) << "an edge from a point to itself";
        EXPECT_FALSE(edge->start->x == edge->end->x && edge->start->y == edge->end->y)
            << "a zero-length edge at " << pos(edge->start->x, edge->start->y);
    });
}

// A work with one view without a window, on a Square grid of spacing 10 whose quick symbol
// (slot 2) is small; no modifier held.
struct CanvasFixture : ::testing::Test {
    VexoWork* work = nullptr;
    DocumentView* view = nullptr;

    void SetUp() override {
        OvString* name = ovNewStringWithFormat("%s", "Untitled");
        work = workCreate(name);
        ovDelete(name);
        GridSettings* grid = documentGetGridSettings(work->document);
        gridSettingsSetRasterAspect(grid, RASTER_ASPECT_SQUARE);
        gridSettingsSetGridType(grid, GRID_TYPE_RECTANGLES);
        gridSettingsSetSpacing(grid, SPACING);
        symbolSetLarge(documentGetSymbol(work->document, 2), false);
        view = workAddView(work, nullptr);
        toolStatusSetQuickSymbolId(view->toolStatus, 2);
        toolStatusSetLineThickness(view->toolStatus, LINE_THICKNESS_THIN);
        toolStatusSetArrowHead(view->toolStatus, 3);
        holdModifiers(0);
    }
    void TearDown() override {
        holdModifiers(0);
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
    }

    Layer* layer() { return documentGetLayer(work->document); }
    Layer* selection() { return workGetFloating(work)->base; }
    uint64_t steps() { return ovGetListCount(&work->undoList); }

    // The mouse at the cell, as the window reports it; with the button down the tool steps.
    OvPos last{0, 0};
    void moveTo(OvPos cell, bool inside = true) {
        OvRect space{OvPos{0, 0}, OvSize{SPACE, SPACE}};
        double px = SPACE / 2 + (cell.x - view->center.x) * SPACING * view->zoom;
        double py = SPACE / 2 + (cell.y - view->center.y) * SPACING * view->zoom;
        documentViewMouseMoved(view, inside, px, py, (cell.x - last.x) * SPACING * view->zoom,
                               (cell.y - last.y) * SPACING * view->zoom, space);
        last = cell;
    }
    // Press at the first cell, a step at every further one, release at the last (the window
    // does not release the Text tool, whose text input stays active).
    void gesture(const std::vector<OvPos>& path) {
        last = path.front();
        moveTo(path.front());
        documentViewPress(view);
        for (size_t i = 1; i < path.size(); i++) {
            moveTo(path[i]);
            if (documentViewIsButtonDown(view)) documentViewApplyTool(view);
        }
        if (documentViewGetTool(view) != TOOL_TEXT) documentViewRelease(view);
    }

    // Content committed before the gesture under test (one undo step each).
    void cells(const std::vector<OvPos>& at, char code = 'a') {
        for (OvPos p : at)
            workStrokeLine(work, cellMake(code, 0), false, p.x, p.y, p.x, p.y);
        workCommitEdit(work);
    }
    void edge(OvPos a, OvPos b) {
        workAddEdgeLine(work, 0, 0, nullptr, nullptr, LINE_THICKNESS_THIN, a.x, a.y, b.x, b.y, 0,
                        true);
        workCommitEdit(work);
    }
    // An edge laid out as the document reader lays it out: its points listed before it.
    void readEdge(OvPos a, OvPos b) {
        Point* p = layerAddJointPoint(layer(), a.x, a.y);
        Point* q = layerAddJointPoint(layer(), b.x, b.y);
        layerAddEdge(layer(), p, q, 0, LINE_THICKNESS_THIN, 0, 0, 0);
    }
    void select(OvRect rect) {
        workSelectRect(work, false, rect);
        workCommitEdit(work);
    }
};

OvRect rectOf(double x, double y, double w, double h) {
    return OvRect{OvPos{x, y}, OvSize{w, h}};
}

struct ToolCase {
    const char* name;
    int32_t tool;
    uint32_t modifiers; // held through the whole gesture
    std::function<void(CanvasFixture&)> setup;
    std::vector<OvPos> path;
    std::vector<std::string> layer;     // the document layer after the release
    std::vector<std::string> selection; // the selection's content after the release
    uint64_t steps;                     // undo steps the gesture added
};

void none(CanvasFixture&) {}

// Four cells on row 0 and the two on the left selected.
void rowWithSelection(CanvasFixture& f) {
    f.cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    f.select(rectOf(-0.5, -0.5, 2, 1));
}

const std::vector<std::string> fourCells = {"0,0:'a'", "1,0:'a'", "2,0:'a'", "3,0:'a'"};

const ToolCase toolCases[] = {
    // Arrows: a click makes a shaft of 2 ending at the press cell pointing along +x; a drag
    // points the way of the drag; a thick line triples the shaft.
    {"ArrowsClickOnEmptyCanvas",
     TOOL_ARROWS,
     0,
     none,
     {{3, 2}},
     {"e 1,2>3,2 h0/3 f0", "p 1,2", "p 3,2"},
     {},
     1},
    {"ArrowsDragPointsItsWay",
     TOOL_ARROWS,
     0,
     none,
     {{0, 0}, {0, 2}, {1, 5}},
     {"e 0,-2>0,0 h0/3 f0", "p 0,-2", "p 0,0"},
     {},
     1},
    {"ArrowsThickClick",
     TOOL_ARROWS,
     0,
     [](CanvasFixture& f) { toolStatusSetLineThickness(f.view->toolStatus, LINE_THICKNESS_THICK); },
     {{0, 0}},
     {"e -6,0>0,0 h0/3 f0 t4", "p -6,0", "p 0,0"},
     {},
     1},
    // On an edge the drag's direction picks the end that gets the head.
    {"ArrowsDragTowardsTheEnd",
     TOOL_ARROWS,
     0,
     [](CanvasFixture& f) {
         f.edge({0, 0}, {8, 0});
     },
     {{6, 0}, {7, 0}, {8, 0}},
     {"e 0,0>8,0 h0/3 f0", "p 0,0", "p 8,0"},
     {},
     1},
    {"ArrowsDragTowardsTheStart",
     TOOL_ARROWS,
     0,
     [](CanvasFixture& f) {
         f.edge({0, 0}, {8, 0});
     },
     {{2, 0}, {1, 0}, {0, 0}},
     {"e 0,0>8,0 h3/0 f0", "p 0,0", "p 8,0"},
     {},
     1},
    {"ArrowsDragFromTheEndBackwards",
     TOOL_ARROWS,
     0,
     [](CanvasFixture& f) {
         f.edge({0, 0}, {8, 0});
     },
     {{6, 0}, {4, 0}},
     {"e 0,0>8,0 h0/3 f2", "p 0,0", "p 8,0"},
     {},
     1},
    {"ArrowsDragFromTheStartForwards",
     TOOL_ARROWS,
     0,
     [](CanvasFixture& f) {
         f.edge({0, 0}, {8, 0});
     },
     {{2, 0}, {4, 0}},
     {"e 0,0>8,0 h3/0 f1", "p 0,0", "p 8,0"},
     {},
     1},
    // Shapes are drawn anew on every step: only the last one stays.
    {"Diamonds",
     TOOL_DIAMONDS,
     0,
     none,
     {{0, 0}, {2, 7}, {5, 2}},
     {"e 0,0>3,-2", "e 3,-2>6,0", "e 3,2>0,0", "e 6,0>3,2", "p 0,0", "p 0,0", "p 3,-2", "p 3,-2",
      "p 3,2", "p 3,2", "p 6,0", "p 6,0"},
     {},
     1},
    {"Hexagons",
     TOOL_HEXAGONS,
     0,
     none,
     {{0, 0}, {3, 3}, {8, 2}},
     {"e 0,0>2,-2", "e 2,-2>6,-2", "e 2,2>0,0", "e 6,-2>8,0", "e 6,2>2,2", "e 8,0>6,2", "p 0,0",
      "p 0,0", "p 2,-2", "p 2,-2", "p 2,2", "p 2,2", "p 6,-2", "p 6,-2", "p 6,2", "p 6,2", "p 8,0",
      "p 8,0"},
     {},
     1},
    // Two cells wide: the quarter rounds up to a whole cell and two sides have no length.
    {"HexagonsOfTwoCells",
     TOOL_HEXAGONS,
     0,
     none,
     {{0, 0}, {2, 1}},
     {"e 0,0>1,-1", "e 1,-1>2,0", "e 1,1>0,0", "e 2,0>1,1", "p 0,0", "p 0,0", "p 1,-1", "p 1,-1",
      "p 1,1", "p 1,1", "p 2,0", "p 2,0"},
     {},
     1},
    // Draw adds along the drag; a shifted drag adds a line from the press point every step.
    {"Draw",
     TOOL_DRAW,
     0,
     none,
     {{0, 0}, {2, 0}, {2, 1}},
     {"0,0:s2", "1,0:s2", "2,0:s2", "2,1:s2"},
     {},
     1},
    {"DrawShifted",
     TOOL_DRAW,
     SHIFT,
     none,
     {{0, 0}, {3, 1}, {4, 3}},
     {"0,0:s2", "1,0:s2", "1,1:s2", "2,0:s2", "2,2:s2", "3,0:s2", "3,3:s2", "4,4:s2"},
     {},
     1},
    {"DrawLargeSymbol",
     TOOL_DRAW,
     0,
     [](CanvasFixture& f) { symbolSetLarge(documentGetSymbol(f.work->document, 2), true); },
     {{1, 1}, {4, 1}, {6, 1}},
     {"1,1:s2", "3,1:s2", "5,1:s2"},
     {},
     1},
    // The Eraser's box (half-side 1 at zoom 1) takes cells and cuts the edge it crosses.
    {"EraserAcrossAnEdge",
     TOOL_ERASER,
     0,
     [](CanvasFixture& f) {
         f.edge({0, 0}, {10, 0});
         f.cells({{5, 3}, {8, 3}});
     },
     {{5, 3}, {5, 2}, {5, 1}, {5, 0}, {5, -1}},
     {"8,3:'a'", "e 0,0>4,0", "e 6,0>10,0", "p 0,0", "p 10,0", "p 4,0", "p 6,0"},
     {},
     1},
    {"Hand",
     TOOL_HAND,
     0,
     [](CanvasFixture& f) {
         f.cells({{1, 1}});
     },
     {{0, 0}, {3, 0}, {5, 2}},
     {"1,1:'a'"},
     {},
     0},
    {"Lines",
     TOOL_LINES,
     0,
     none,
     {{0, 0}, {2, 3}, {4, 1}},
     {"e 0,0>4,1", "p 0,0", "p 4,1"},
     {},
     1},
    {"LinesHeadAtTheStartWithOption",
     TOOL_LINES,
     OPTION,
     none,
     {{0, 0}, {4, 0}},
     {"e 0,0>4,0 h3/0 f1", "p 0,0", "p 4,0"},
     {},
     1},
    {"LinesHeadAtTheEndWithCommand",
     TOOL_LINES,
     COMMAND,
     none,
     {{0, 0}, {4, 0}},
     {"e 0,0>4,0 h0/3 f0", "p 0,0", "p 4,0"},
     {},
     1},
    {"LinesShiftedKeepHorizontal",
     TOOL_LINES,
     SHIFT,
     none,
     {{0, 0}, {5, 2}},
     {"e 0,0>5,0", "p 0,0", "p 5,0"},
     {},
     1},
    // From a joint point to a joint point: both are reused, no new point.
    {"LinesJoinTwoPoints",
     TOOL_LINES,
     0,
     [](CanvasFixture& f) {
         f.readEdge({0, 0}, {0, 4});
         f.readEdge({6, 0}, {6, 4});
     },
     {{0, 0}, {3, 0}, {6, 0}},
     {"e 0,0>0,4", "e 0,0>6,0", "e 6,0>6,4", "p 0,0", "p 0,4", "p 6,0", "p 6,4"},
     {},
     1},
    // The point under the pointer is the pressed one: the end gets a point of its own.
    {"LinesNeverJoinAPointToItself",
     TOOL_LINES,
     0,
     [](CanvasFixture& f) {
         f.readEdge({0, 0}, {0, 4});
     },
     {{0, 0}, {0.6, 0.3}},
     {"e 0,0>0,4", "e 0,0>1,0", "p 0,0", "p 0,4", "p 1,0"},
     {},
     1},
    // A rectangle corner holds two joint points at one place: no edge between them.
    {"LinesBetweenPointsAtOnePlace",
     TOOL_LINES,
     0,
     [](CanvasFixture& f) {
         workAddRectangleEdges(f.work, false, false, LINE_THICKNESS_THIN, 0, rectOf(0, 0, 4, 4));
         workCommitEdit(f.work);
     },
     {{0, 0}, {0.3, 0.2}},
     {"e 0,0>4,0", "e 0,4>0,0", "e 4,0>4,4", "e 4,4>0,4", "p 0,0", "p 0,0", "p 0,4", "p 0,4",
      "p 4,0", "p 4,0", "p 4,4", "p 4,4"},
     {},
     0},
    {"LinesClickMakesNothing", TOOL_LINES, 0, none, {{2, 2}}, {}, {}, 0},
    // The Paint Brush recolours cells and crossed edges; with option the thickness too.
    {"PaintBrushWithOption",
     TOOL_PAINT_BRUSH,
     OPTION,
     [](CanvasFixture& f) {
         f.cells({{0, 0}, {4, 4}});
         f.edge({0, 2}, {4, 2});
         toolStatusSetQuickColorId(f.view->toolStatus, 22);
         toolStatusSetLineThickness(f.view->toolStatus, LINE_THICKNESS_THICK);
     },
     {{0, 0}, {0, 1}, {0, 2}},
     {"0,0:'a'/22", "4,4:'a'", "e 0,2>4,2 t4/22", "p 0,2", "p 4,2"},
     {},
     1},
    {"Rectangles",
     TOOL_RECTANGLES,
     0,
     none,
     {{0, 0}, {5, 5}, {3, 2}},
     {"e 0,0>3,0", "e 0,2>0,0", "e 3,0>3,2", "e 3,2>0,2", "p 0,0", "p 0,0", "p 0,2", "p 0,2",
      "p 3,0", "p 3,0", "p 3,2", "p 3,2"},
     {},
     1},
    {"RectanglesShiftedAreSquares",
     TOOL_RECTANGLES,
     SHIFT,
     none,
     {{0, 0}, {-3, 1}},
     {"e -3,0>0,0", "e -3,3>-3,0", "e 0,0>0,3", "e 0,3>-3,3", "p -3,0", "p -3,0", "p -3,3",
      "p -3,3", "p 0,0", "p 0,0", "p 0,3", "p 0,3"},
     {},
     1},
    // Select: a plain drag makes a new selection of every cell the rubber band covers, from
    // the press cell to the end cell; elsewhere it drops the old one in a step of its own.
    {"SelectRect",
     TOOL_SELECT,
     0,
     [](CanvasFixture& f) {
         f.cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
     },
     {{-1, -1}, {2, 1}},
     fourCells,
     {"0,0:'a'", "1,0:'a'", "2,0:'a'"},
     1},
    {"SelectElsewhereDropsTheOld",
     TOOL_SELECT,
     0,
     rowWithSelection,
     {{1.6, -1}, {4, 1}},
     fourCells,
     {"2,0:'a'", "3,0:'a'"},
     2},
    // Shift adds, even on the selection (no lift).
    {"SelectShiftAdds",
     TOOL_SELECT,
     SHIFT,
     [](CanvasFixture& f) {
         f.cells({{0, 0}, {1, 0}, {2, 1}});
         f.select(rectOf(-0.5, -0.5, 2, 1));
     },
     {{1, 0}, {3, 2}},
     {"0,0:'a'", "1,0:'a'", "2,1:'a'"},
     {"0,0:'a'", "1,0:'a'", "2,1:'a'"},
     1},
    // Option takes away, also when pressed on the selection.
    {"SelectOptionTakesAway",
     TOOL_SELECT,
     OPTION,
     [](CanvasFixture& f) {
         f.cells({{0, 0}, {1, 1}});
         f.select(rectOf(-0.5, -0.5, 2, 2));
     },
     {{1, 1}, {2, 2}},
     {"0,0:'a'", "1,1:'a'"},
     {"0,0:'a'"},
     1},
    // On the selection: moved; with command and option: a copy moved, the original stays.
    {"SelectMovesTheSelection",
     TOOL_SELECT,
     0,
     rowWithSelection,
     {{0, 0}, {2, 1}, {4, 2}},
     {"2,0:'a'", "3,0:'a'", "4,2:'a'", "5,2:'a'"},
     {"4,2:'a'", "5,2:'a'"},
     1},
    {"SelectCommandOptionCopies",
     TOOL_SELECT,
     COMMAND | OPTION,
     rowWithSelection,
     {{1, 0}, {3, 2}, {5, 2}},
     {"0,0:'a'", "1,0:'a'", "2,0:'a'", "3,0:'a'", "4,2:'a'", "5,2:'a'"},
     {"4,2:'a'", "5,2:'a'"},
     1},
    {"Text", TOOL_TEXT, 0, none, {{2, 3}, {5, 5}}, {}, {}, 0},
};

class ToolScenario : public CanvasFixture, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolScenario, LeavesLayerSelectionAndUndoList) {
    const ToolCase& c = GetParam();
    c.setup(*this);
    uint64_t before = steps();
    toolStatusSetTool(view->toolStatus, c.tool);
    holdModifiers(c.modifiers);
    gesture(c.path);
    holdModifiers(0);
    EXPECT_EQ(describe(layer()), c.layer);
    EXPECT_EQ(describe(selection()), c.selection);
    EXPECT_EQ(steps() - before, c.steps);
    EXPECT_FALSE(layerEditHasChanges(work->edit)) << "the release leaves nothing pending";
    expectNoDegenerateEdges(layer());
    EXPECT_FALSE(toolStatusIsTemporaryEraser(view->toolStatus));
    EXPECT_FALSE(toolStatusIsTemporaryHand(view->toolStatus));
    if (c.tool == TOOL_TEXT) {
        EXPECT_TRUE(documentViewIsTextInputActive(view));
        EXPECT_EQ(view->cursor.x, 2.0);
        EXPECT_EQ(view->cursor.y, 3.0);
    } else {
        EXPECT_EQ(view->flags & ~static_cast<uint32_t>(DOCUMENT_VIEW_POINTER_INSIDE), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolScenario, ::testing::ValuesIn(toolCases),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                             return std::string(info.param.name);
                         });

// The Hand pans by the pointer's movement and commits nothing: what was pending stays so.
TEST_F(CanvasFixture, HandPansAndLeavesPendingEditsAlone) {
    workStrokeLine(work, cellMake('a', 0), false, 1, 1, 1, 1);
    uint64_t before = steps();
    toolStatusSetTool(view->toolStatus, TOOL_HAND);
    moveTo({0, 0});
    documentViewPress(view);
    EXPECT_TRUE(toolStatusIsTemporaryHand(view->toolStatus));
    moveTo({3, 1});
    documentViewApplyTool(view);
    EXPECT_DOUBLE_EQ(view->center.x, -3);
    EXPECT_DOUBLE_EQ(view->center.y, -1);
    // The step again without a movement (a tool or modifier change while dragging, such as
    // the middle button setting the Hand) moves the view no further.
    documentViewApplyTool(view);
    EXPECT_DOUBLE_EQ(view->center.x, -3);
    EXPECT_DOUBLE_EQ(view->center.y, -1);
    documentViewRelease(view);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(layerEditHasChanges(work->edit));
}

// The right button's Eraser wins over the chosen tool and ends with the release.
TEST_F(CanvasFixture, TemporaryEraserErasesWhateverTheTool) {
    cells({{0, 0}, {5, 0}});
    toolStatusSetTool(view->toolStatus, TOOL_LINES);
    toolStatusSetButtonEraser(view->toolStatus, true);
    gesture({{0, 0}, {1, 0}});
    EXPECT_EQ(describe(layer()), std::vector<std::string>{"5,0:'a'"});
    EXPECT_EQ(documentViewGetTool(view), TOOL_LINES);
}

// A press is taken only while the status in force is a tools mode (3 or 4).
TEST_F(CanvasFixture, PressRefusedWhileTheWorkIsBusy) {
    toolStatusSetTool(view->toolStatus, TOOL_DRAW);
    workStatusSetBusyText(work->status, "Saving");
    gesture({{0, 0}, {3, 0}});
    EXPECT_EQ(describe(layer()), std::vector<std::string>{});
    EXPECT_FALSE(documentViewIsButtonDown(view));
    workStatusSet(work->status, WORK_STATUS_IDLE);
    workStatusSet(view->mode, 5); // the preferences panel
    gesture({{0, 0}, {3, 0}});
    EXPECT_EQ(describe(layer()), std::vector<std::string>{});
    workStatusSet(view->mode, WORK_STATUS_TOOLS);
    gesture({{0, 0}, {1, 0}});
    EXPECT_EQ(describe(layer()), (std::vector<std::string>{"0,0:s2", "1,0:s2"}));
}

// Undo ends a gesture under way; the steps after it need the button again.
TEST_F(CanvasFixture, UndoEndsTheGesture) {
    toolStatusSetTool(view->toolStatus, TOOL_DRAW);
    gesture({{0, 0}, {1, 0}});
    moveTo({4, 4});
    documentViewPress(view);
    workUndo(work);
    EXPECT_FALSE(documentViewIsButtonDown(view));
    moveTo({6, 4});
    documentViewApplyTool(view);
    documentViewRelease(view);
    EXPECT_EQ(describe(layer()), (std::vector<std::string>{"0,0:s2", "1,0:s2"}));
}

struct ConstraintCase {
    int32_t mode;
    OvPos start, end;
    OvPos expected;
};

// The sign rule: the bent coordinate follows the other when both offsets point the same way
// (both positive or both not positive), else it runs against it. The press point is rounded.
TEST_F(CanvasFixture, ShiftConstraintBendsTheEnd) {
    const ConstraintCase cases[] = {
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0.4, -0.4}, {5, 2}, {5, 0}}, // horizontal
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {4, 3}, {4, 4}},      // 45, x kept
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {4, -3}, {4, -4}},    // 45, x kept
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {-4, -3}, {-4, -4}},  // 45, x kept
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {3, 5}, {5, 5}},      // 45, y kept
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {-3, 5}, {-5, 5}},    // 45, y kept
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {1, 1}, {2, 6}, {1, 6}},      // vertical
        {DOCUMENT_VIEW_CONSTRAIN_LINES, {0, 0}, {0, 0}, {0, 0}},      // no drag
        {DOCUMENT_VIEW_CONSTRAIN_SQUARE, {0, 0}, {5, 2}, {5, 5}},   // square: the longer side kept
        {DOCUMENT_VIEW_CONSTRAIN_SQUARE, {0, 0}, {5, -2}, {5, -5}}, // square: the longer side kept
        {DOCUMENT_VIEW_CONSTRAIN_SQUARE, {0, 0}, {-2, 5}, {-5, 5}}, // square: the longer side kept
        {DOCUMENT_VIEW_CONSTRAIN_SQUARE, {-0.5, 0.5}, {-4, -3}, {-5, -3}}, // start (-1, 1)
    };
    for (const ConstraintCase& c : cases) {
        view->start = c.start;
        view->end = c.end;
        view->previous = OvPos{99, 99};
        documentViewConstrainDrag(view, c.mode);
        SCOPED_TRACE(pos(c.end.x, c.end.y) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(pos(view->end.x, view->end.y), pos(c.expected.x, c.expected.y));
        EXPECT_EQ(pos(view->previous.x, view->previous.y), pos(view->start.x, view->start.y));
        EXPECT_EQ(view->start.x, std::round(c.start.x));
        EXPECT_DOUBLE_EQ(view->pointerBox.pos.x, view->end.x - 1);
    }
}

// Points map through centre, zoom and cell size; a drag that leaves the canvas stays inside.
TEST_F(CanvasFixture, PointerFromPointsToCells) {
    view->center = OvPos{4, -2};
    OvRect space{OvPos{0, 0}, OvSize{SPACE, SPACE}};
    documentViewMouseMoved(view, true, SPACE / 2 + 25, SPACE / 2, 25, 0, space);
    EXPECT_DOUBLE_EQ(view->pointer.x, 6.5);
    EXPECT_DOUBLE_EQ(documentViewGetPointerCell(view).x, 7);
    EXPECT_DOUBLE_EQ(view->delta.x, 2.5);
    view->zoom = 2;
    documentViewMouseMoved(view, true, SPACE / 2 - 25, SPACE / 2 + 10, 0, 0, space);
    EXPECT_DOUBLE_EQ(view->pointer.x, 2.75);
    EXPECT_DOUBLE_EQ(view->pointer.y, -1.5);
    EXPECT_DOUBLE_EQ(documentViewGetPointerCell(view).x, 3);
    documentViewMouseMoved(view, false, -50, 0, 0, 0, space);
    EXPECT_FALSE(documentViewIsPointerInside(view));
    view->flags |= DOCUMENT_VIEW_BUTTON_DOWN;
    documentViewMouseMoved(view, false, -50, 0, 0, 0, space);
    EXPECT_TRUE(documentViewIsPointerInside(view));
    // A space of no size maps to no number: the pointer stays where it was.
    OvPos was = view->pointer;
    gridSettingsSetSpacing(documentGetGridSettings(work->document), 0);
    documentViewMouseMoved(view, true, 10, 10, 1, 1, space);
    EXPECT_EQ(view->pointer.x, was.x);
    EXPECT_TRUE(std::isfinite(view->delta.x));
    EXPECT_NE(view->hovered, nullptr);
}

// The hovered element follows the pointer; a press keeps it as the pressed one.
TEST_F(CanvasFixture, HoverFindsTheNearestElement) {
    readEdge({0, 0}, {8, 0});
    moveTo({4, 0.4});
    EXPECT_EQ(view->hovered->kind, ELEMENT_EDGE);
    moveTo({4, 5});
    EXPECT_EQ(view->hovered->kind, ELEMENT_CELL_MARKER);
    moveTo({8, 0.2});
    EXPECT_EQ(view->hovered->kind, ELEMENT_JOINT_POINT);
    documentViewBeginDrag(view);
    EXPECT_EQ(view->pressed, view->hovered);
}

struct StatusCase {
    int32_t aspect;
    int32_t gridType;
    OvPos start, end;
    const char* title;
    const char* value;
};

// Half cells with one decimal, or whole cells (and a count of cells) on the Checkers grid.
TEST_F(CanvasFixture, StatusLineInHalfOrWholeCells) {
    const StatusCase cases[] = {
        {RASTER_ASPECT_PORTRAIT,
         GRID_TYPE_RECTANGLES,
         {1, -1},
         {4, 0},
         "2.0 / 0.0",
         "\u0394 1.5 / 0.5"},
        {RASTER_ASPECT_SQUARE, GRID_TYPE_CHECKERS, {1, -1}, {3, -1}, "3 / -1", "\u0394 3 / 1"},
        {RASTER_ASPECT_SQUARE,
         GRID_TYPE_RECTANGLES,
         {0, 0},
         {-0.3, 0.2},
         "0.0 / 0.0",
         "\u0394 0.0 / 0.0"},
    };
    toolStatusSetTool(view->toolStatus, TOOL_RECTANGLES);
    GridSettings* grid = documentGetGridSettings(work->document);
    const char* title;
    const char* value;
    for (const StatusCase& c : cases) {
        gridSettingsSetRasterAspect(grid, c.aspect);
        gridSettingsSetGridType(grid, c.gridType);
        OvSize cell = rasterAspectCellSize(c.aspect, SPACING);
        OvRect space{OvPos{0, 0}, OvSize{SPACE, SPACE}};
        auto at = [&](OvPos p) {
            documentViewMouseMoved(view, true, SPACE / 2 + p.x * cell.width,
                                   SPACE / 2 + p.y * cell.height, 0, 0, space);
        };
        at(c.start);
        documentViewPress(view);
        at(c.end);
        documentViewApplyTool(view);
        canvasStatusTexts(view, &title, &value);
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(value, c.value);
        documentViewRelease(view);
        canvasStatusTexts(view, &title, &value);
        EXPECT_EQ(value, nullptr);
        workUndo(work);
    }
    // Outside the canvas there is no position; text input shows the cursor.
    view->flags = 0;
    canvasStatusTexts(view, &title, &value);
    EXPECT_EQ(title, nullptr);
    toolStatusSetTool(view->toolStatus, TOOL_TEXT);
    gridSettingsSetGridType(grid, GRID_TYPE_RECTANGLES);
    view->flags = DOCUMENT_VIEW_BUTTON_DOWN;
    documentViewSetCursorCell(view, 3, -2.4);
    canvasStatusTexts(view, &title, &value);
    EXPECT_STREQ(title, "1.5 / -1.0");
    EXPECT_STREQ(value, l10nGetText(95));
}

// The cursor moves by whole cells and text rows of the raster aspect; a new line goes back to
// the column of the press.
TEST_F(CanvasFixture, TextCursorRowsAndColumns) {
    toolStatusSetTool(view->toolStatus, TOOL_TEXT);
    gesture({{3, 5}});
    documentViewCursorRight(view);
    documentViewCursorRight(view);
    documentViewMoveCursor(view, 0, 0);
    EXPECT_EQ(pos(view->cursor.x, view->cursor.y), "5,5");
    documentViewNewLine(view);
    EXPECT_EQ(pos(view->cursor.x, view->cursor.y), "3,3");
    gridSettingsSetRasterAspect(documentGetGridSettings(work->document), RASTER_ASPECT_LANDSCAPE);
    documentViewCursorUp(view);
    EXPECT_EQ(pos(view->cursor.x, view->cursor.y), "3,6");
    documentViewMoveCursor(view, -2, 1);
    EXPECT_EQ(pos(view->cursor.x, view->cursor.y), "1,7");
}

struct MarkCase {
    int32_t tool;
    uint32_t flags;
    uint32_t toolFlags;
    int32_t mark;
};

TEST_F(CanvasFixture, PointerMarkByToolAndButton) {
    const MarkCase cases[] = {
        {TOOL_ARROWS, 0, 0, 1},
        {TOOL_ARROWS, DOCUMENT_VIEW_BUTTON_DOWN, 0, 5},
        {TOOL_HEXAGONS, DOCUMENT_VIEW_BUTTON_DOWN, 0, 4},
        {TOOL_RECTANGLES, DOCUMENT_VIEW_BUTTON_DOWN, 0, 6},
        {TOOL_PAINT_BRUSH, 0, 0, 2},
        {TOOL_SELECT, DOCUMENT_VIEW_BUTTON_DOWN, 0, 7},
        {TOOL_SELECT, DOCUMENT_VIEW_BUTTON_DOWN | DOCUMENT_VIEW_MOVING_SELECTION, 0, 0},
        {TOOL_TEXT, DOCUMENT_VIEW_BUTTON_DOWN, 0, 3},
        {TOOL_LINES, DOCUMENT_VIEW_BUTTON_DOWN, TOOL_STATUS_BUTTON_ERASER, 2},
        {TOOL_LINES, 0, TOOL_STATUS_SPACE_HAND, 0},
    };
    for (const MarkCase& c : cases) {
        view->toolStatus->tool = c.tool;
        view->toolStatus->flags = c.toolFlags;
        view->flags = c.flags;
        EXPECT_EQ(documentViewGetPointerMark(view), c.mark) << "tool " << c.tool;
    }
}

} // namespace
