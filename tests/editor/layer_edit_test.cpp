// Layer edits: the tool operations seen through what a commit leaves in the base (a table),
// the selection's lift and move, arrow heads on edges, the queries and part swaps that the
// work and the canvas rely on, and collecting a rectangle of a layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "editor/layer_collect.h"
#include "editor/layer_edit.h"
#include "tests/support/layer_walk.h"
#include "tests/support/recording_painter.h"

namespace {

struct ChunkEnvironment : ::testing::Environment {
    void SetUp() override { chunkModuleInit(16); }
    void TearDown() override { chunkModuleShutdown(); }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new ChunkEnvironment);

Cell cell(int code, int colour) {
    return cellMake(static_cast<CellCode>(code), colour);
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string describeElement(Element* e) {
    if (e->kind == ELEMENT_EDGE) {
        auto* edge = reinterpret_cast<Edge*>(e);
        return "e " + number(edge->start->x) + "," + number(edge->start->y) + ">" +
               number(edge->end->x) + "," + number(edge->end->y) + " c" +
               std::to_string(edge->colour) + " t" + std::to_string(edge->lineThickness) + " h" +
               std::to_string(edge->startArrowHead) + "/" + std::to_string(edge->endArrowHead) +
               " f" + std::to_string(edge->flags);
    }
    auto* p = reinterpret_cast<Point*>(e);
    return "p " + number(p->x) + "," + number(p->y);
}

// The content of a layer as sorted lines: "x,y:a/3" for a cell (s7 for symbol slot 7),
// "p x,y" for a point, "e x0,y0>x1,y1 c<colour> t<thickness> h<start>/<end> f<flags>".
std::vector<std::string> describe(Layer* layer) {
    std::multiset<std::string> lines;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        // Built with snprintf: g++ 12 at -O3 warns falsely on the chained string sums.
        char line[96];
        if (cellIsSymbol(c)) {
            std::snprintf(line, sizeof line, "%lld,%lld:s%d/%d", (long long)x, (long long)y,
                          c.code & 0x7f, c.colour);
        } else {
            std::snprintf(line, sizeof line, "%lld,%lld:%c/%d", (long long)x, (long long)y, c.code,
                          c.colour);
        }
        lines.insert(line);
    });
    vexotest::forEachLayerElement(layer, [&](Element* e) { lines.insert(describeElement(e)); });
    return {lines.begin(), lines.end()};
}

Edge* addEdge(Layer* layer, double x0, double y0, double x1, double y1, int32_t colour = 3,
              int32_t startHead = 0, int32_t endHead = 0, uint32_t flags = 0) {
    Point* a = layerAddJointPoint(layer, x0, y0);
    Point* b = layerAddJointPoint(layer, x1, y1);
    return layerAddEdge(layer, a, b, colour, LINE_THICKNESS_THIN, startHead, endHead, flags);
}

void cellRow(Layer* layer, int code, int colour, int64_t x0, int64_t x1, int64_t y) {
    for (int64_t x = x0; x <= x1; x++)
        layerSetCell(layer, cell(code, colour), x, y);
}

// One operation on an edit over a prepared document layer, and the base after the commit.
struct CommitCase {
    const char* name;
    void (*setup)(Layer* base);
    void (*run)(LayerEdit* edit);
    std::vector<std::string> after;
};

const CommitCase commitCases[] = {
    {"cells are added and removed",
     [](Layer* b) {
         layerSetCell(b, cell('a', 1), 0, 0);
         layerSetCell(b, cell('b', 1), 1, 0);
     },
     [](LayerEdit* e) {
         layerEditSetCell(e, cell('c', 2), 2, 0, true);
         layerEditSetCell(e, cell('a', 1), 0, 0, false);
     },
     {"1,0:b/1", "2,0:c/2"}},
    {"a cell in both removals and additions ends with the additions'",
     [](Layer* b) { layerSetCell(b, cell('a', 1), 0, 0); },
     [](LayerEdit* e) {
         layerEditSetCell(e, cell('z', 5), 0, 0, true);
         layerEditSetCell(e, cell('a', 1), 0, 0, false);
     },
     {"0,0:z/5"}},
    {"a stroke of a large symbol keeps to odd cells",
     [](Layer*) {},
     [](LayerEdit* e) { layerEditStrokeLine(e, cell(0x83, 4), true, 2, 2, 6, 2); },
     {"1,1:s3/4", "3,1:s3/4", "5,1:s3/4"}},
    {"a stroke rounds its ends half away from zero",
     [](Layer*) {},
     [](LayerEdit* e) { layerEditStrokeLine(e, cell('x', 2), false, -0.5, 0.4, 1.5, -0.4); },
     {"-1,0:x/2", "0,0:x/2", "1,0:x/2", "2,0:x/2"}},
    {"a stroke overwrites base cells",
     [](Layer* b) { layerSetCell(b, cell('a', 1), 0, 0); },
     [](LayerEdit* e) { layerEditStrokeLine(e, cell('x', 2), false, 0, 0, 0, 1); },
     {"0,0:x/2", "0,1:x/2"}},
    {"paint from 2.3 over a width of 2 reaches cells 3 and 4",
     [](Layer* b) { cellRow(b, 'a', 1, 2, 5, 0); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, 0, 7, false, OvRect{{2.3, -1}, {2, 2}});
     },
     {"2,0:a/1", "3,0:a/7", "4,0:a/7", "5,0:a/1"}},
    {"paint from 3 over a width of 2 reaches cell 4 only",
     [](Layer* b) { cellRow(b, 'a', 1, 2, 5, 0); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, 0, 7, false, OvRect{{3, -1}, {2, 2}});
     },
     {"2,0:a/1", "3,0:a/1", "4,0:a/7", "5,0:a/1"}},
    {"a rectangle narrower than a cell paints the cell nearest its centre",
     [](Layer* b) { cellRow(b, 'a', 1, 2, 5, 0); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, 0, 7, false, OvRect{{3.6, -0.1}, {0.3, 0.2}});
     },
     {"2,0:a/1", "3,0:a/1", "4,0:a/7", "5,0:a/1"}},
    {"a rectangle dragged backwards paints the same cells",
     [](Layer* b) { cellRow(b, 'a', 1, 2, 5, 0); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, 0, 7, false, OvRect{{4.3, 1}, {-2, -2}});
     },
     {"2,0:a/1", "3,0:a/7", "4,0:a/7", "5,0:a/1"}},
    {"paint over empty cells adds nothing",
     [](Layer*) {},
     [](LayerEdit* e) {
         layerEditPaintRect(e, 0, 7, false, OvRect{{0, 0}, {5, 5}});
     },
     {}},
    {"paint restyles the colour of an edge across it",
     [](Layer* b) { addEdge(b, 0, 0, 10, 0, 3, 1, 2, 3); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, LINE_THICKNESS_THICK, 9, false, OvRect{{4, -1}, {2, 2}});
     },
     {"e 0,0>10,0 c9 t2 h1/2 f3", "p 0,0", "p 10,0"}},
    {"paint with the thickness flag restyles the thickness too",
     [](Layer* b) { addEdge(b, 0, 0, 10, 0, 3); },
     [](LayerEdit* e) {
         layerEditPaintRect(e, LINE_THICKNESS_THICK, 9, true, OvRect{{4, -1}, {2, 2}});
         layerEditPaintRect(e, LINE_THICKNESS_THICK, 9, true, OvRect{{5, -1}, {2, 2}});
     },
     {"e 0,0>10,0 c9 t4 h0/0 f0", "p 0,0", "p 10,0"}},
    {"erase takes the cells strictly inside",
     [](Layer* b) { cellRow(b, 'a', 1, 0, 4, 0); },
     [](LayerEdit* e) {
         layerEditEraseRect(e, OvRect{{0.5, -1}, {3, 2}});
     },
     {"0,0:a/1", "4,0:a/1"}},
    {"erase across the middle of an edge leaves two pieces on new joint points",
     [](Layer* b) { addEdge(b, 0, 0, 10, 0, 3, 1, 2, 3); },
     [](LayerEdit* e) {
         layerEditEraseRect(e, OvRect{{4, -1}, {2, 2}});
     },
     {"e 0,0>4,0 c3 t2 h1/0 f1", "e 6,0>10,0 c3 t2 h0/2 f2", "p 0,0", "p 10,0", "p 4,0", "p 6,0"}},
    {"remove everything",
     [](Layer* b) {
         cellRow(b, 'a', 1, -20, 20, 3);
         addEdge(b, 0, 0, 40, 0);
     },
     [](LayerEdit* e) { layerEditRemoveAll(e); },
     {}},
};

TEST(LayerEdit, CommitLeavesTheBaseAsTheOperationSays) {
    for (const CommitCase& c : commitCases) {
        SCOPED_TRACE(c.name);
        Layer* base = layerCreate(true);
        c.setup(base);
        LayerEdit* edit = layerEditCreate(base);
        c.run(edit);
        layerEditCommit(edit);
        EXPECT_EQ(describe(base), c.after);
        EXPECT_FALSE(layerEditHasChanges(edit));
        EXPECT_EQ(edit->base, base);
        ovRelease(edit);
        ovRelease(base);
    }
}

// Elements handed in one by one (what the Select tool and the pasting do): only what the
// base lacks is added, only what it has is removed, and a cell marker stands for its cell.
TEST(LayerEdit, AddingAndRemovingElements) {
    Layer* base = layerCreate(true);
    Edge* kept = addEdge(base, 0, 0, 5, 0);
    Edge* gone = addEdge(base, 0, 2, 5, 2);
    layerSetCell(base, cell('a', 1), 7, 7);
    Layer* scratch = layerCreate(false);
    Edge* fresh = addEdge(scratch, 0, 4, 5, 4, 6);
    LayerEdit* edit = layerEditCreate(base);

    layerEditAddOrRemoveElement(edit, &kept->head, true);   // there already
    layerEditAddOrRemoveElement(edit, &fresh->head, false); // not there
    EXPECT_FALSE(layerEditHasChanges(edit));
    layerEditAddOrRemoveElement(edit, &gone->head, false);
    layerEditAddOrRemoveElement(edit, &fresh->head, true);
    CellMarker* newCell = cellMarkerCreate(cell('q', 2), 8.4, 8.5);
    CellMarker* baseCell = cellMarkerCreate(cell('a', 9), 7, 7); // the base's colour is taken
    layerEditAddOrRemoveElement(edit, &newCell->head, true);
    layerEditAddOrRemoveElement(edit, &baseCell->head, false);

    EXPECT_TRUE(layerEditContainsElement(edit, &kept->head));
    EXPECT_FALSE(layerEditContainsElement(edit, &gone->head));
    EXPECT_TRUE(layerEditContainsElement(edit, &fresh->head));
    EXPECT_TRUE(layerEditContainsElement(edit, &newCell->head));
    EXPECT_FALSE(layerEditContainsElement(edit, &baseCell->head));
    layerEditCommit(edit);
    // The added edge comes without its points: they were not handed in.
    EXPECT_EQ(describe(base), (std::vector<std::string>{"8,9:q/2", "e 0,0>5,0 c3 t2 h0/0 f0",
                                                        "e 0,4>5,4 c6 t2 h0/0 f0", "p 0,0", "p 0,2",
                                                        "p 5,0", "p 5,2"}));
    ovRelease(newCell);
    ovRelease(baseCell);
    ovRelease(edit);
    ovRelease(scratch);
    ovRelease(base);
}

// The Select tool: collect a rectangle into the selection, lift it, move it, commit both
// edits (the document edit first, as the work does).
struct SelectionFixture : ::testing::Test {
    Layer* layer = nullptr;
    LayerEdit* document = nullptr;
    LayerEdit* selection = nullptr;
    void SetUp() override {
        layer = layerCreate(true);
        layerSetCell(layer, cell('a', 1), 1, 1);
        layerSetCell(layer, cell('b', 1), 2, 1);
        layerSetCell(layer, cell('z', 1), 9, 9); // outside the selection
        addEdge(layer, 1, 2, 3, 2);
        document = layerEditCreate(layer);
        selection = layerEditCreate(nullptr);
    }
    void TearDown() override {
        ovRelease(selection);
        ovRelease(document);
        ovRelease(layer);
    }
    void select() {
        layerEditSelectRect(document, selection, true, true, OvRect{{0.5, 0.5}, {3, 2}});
        commitBoth();
    }
    void commitBoth() {
        layerEditRefreshBase(document);
        layerEditRefreshBase(selection);
        layerEditRecordOverwritten(document);
        layerEditRecordOverwritten(selection);
        layerEditCommit(document);
        layerEditCommit(selection);
    }
};

TEST_F(SelectionFixture, SelectingTakesCellsAndEdgesWithTheirPoints) {
    select();
    EXPECT_EQ(describe(selection->base),
              (std::vector<std::string>{"1,1:a/1", "2,1:b/1", "e 1,2>3,2 c3 t2 h0/0 f0", "p 1,2",
                                        "p 3,2"}));
    EXPECT_EQ(describe(layer).size(), 6u); // selecting changes nothing in the document
}

TEST_F(SelectionFixture, MovingMovesTheContentAndTheSelection) {
    select();
    layerEditLiftSelection(document, selection, false);
    layerEditMoveSelection(document, selection, 1.5, -0.4); // by (2, 0)
    commitBoth();
    const std::vector<std::string> moved{"3,1:a/1", "4,1:b/1", "e 3,2>5,2 c3 t2 h0/0 f0", "p 3,2",
                                         "p 5,2"};
    EXPECT_EQ(describe(selection->base), moved);
    std::vector<std::string> expected = moved;
    expected.push_back("9,9:z/1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(describe(layer), expected);
}

// Lifting puts the selection at offset (0, 0) first: the additions must be a copy, else the
// commit takes the whole base out of them and the selection is lost.
TEST_F(SelectionFixture, LiftingInPlaceKeepsTheSelection) {
    select();
    std::vector<std::string> before = describe(layer);
    std::vector<std::string> selected = describe(selection->base);
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        layerEditLiftSelection(document, selection, copy);
        layerEditMoveSelection(document, selection, 0, 0);
        EXPECT_NE(selection->additions, selection->base);
        EXPECT_NE(document->additions, selection->additions);
        commitBoth();
        EXPECT_EQ(describe(selection->base), selected);
        // In place the content is the same; copying in place lays a second set of elements
        // over the first.
        std::vector<std::string> now = describe(layer);
        if (!copy) {
            EXPECT_EQ(now, before);
        } else {
            EXPECT_EQ(now.size(), before.size() + 3u); // one more edge and two more points
        }
    }
}

TEST_F(SelectionFixture, CopyingLeavesTheOriginal) {
    select();
    layerEditLiftSelection(document, selection, true);
    layerEditMoveSelection(document, selection, 0, 5);
    layerEditMoveSelection(document, selection, 0, 3); // the last move counts
    commitBoth();
    std::vector<std::string> got = describe(layer);
    for (const char* line : {"1,1:a/1", "1,4:a/1", "2,4:b/1", "e 1,2>3,2 c3 t2 h0/0 f0",
                             "e 1,5>3,5 c3 t2 h0/0 f0", "p 1,5"})
        EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line;
    EXPECT_EQ(got.size(), 11u);
    // An offset off the sheet changes nothing.
    Layer* additions = selection->additions;
    layerEditMoveSelection(document, selection, NAN, 0);
    layerEditMoveSelection(document, selection, 1e300, 0);
    EXPECT_EQ(selection->additions, additions);
}

// Removing the layer of another edit (deleting the selection from the document) brings the
// end points of its edges, also those that the selection lacks.
TEST(LayerEdit, RemovingTheLayerOfAnotherEdit) {
    Layer* base = layerCreate(true);
    Edge* e = addEdge(base, 0, 0, 40, 0);
    LayerEdit* document = layerEditCreate(base);
    LayerEdit* selection = layerEditCreate(nullptr);
    layerRegisterElement(selection->base, &e->head, true);
    layerEditRemoveLayerOf(document, selection);
    EXPECT_TRUE(layerContainsElement(document->removals, &e->start->head));
    EXPECT_TRUE(layerContainsElement(document->removals, &e->end->head));
    layerEditCommit(document);
    EXPECT_TRUE(layerIsEmpty(base));
    EXPECT_EQ(ovGetListCount(&e->start->edges), 0u); // unlinked by the owning base
    ovRelease(selection);
    ovRelease(document);
    ovRelease(base);
}

// Press and release around a horizontal edge from (0, 0) to (10, 0) with heads 1 at the
// start and 2 at the end, both turned (flags 3 plus an unknown bit that stays).
TEST(LayerEdit, ArrowHeadsFollowTheDrag) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        const char* after;
    };
    const Case cases[] = {
        {"click near the start", 1, 0.2, 1, 0.2, "e 0,0>10,0 c3 t2 h0/2 f258"},
        {"click near the end", 8, 0, 8, 0, "e 0,0>10,0 c3 t2 h1/0 f257"},
        {"a tie goes to the end", 5, 3, 5, 3, "e 0,0>10,0 c3 t2 h1/0 f257"},
        {"a drag of 0.3 is a click", 1, 0, 1.3, 0, "e 0,0>10,0 c3 t2 h0/2 f258"},
        {"towards the end near the start", 1, 0, 3, 0, "e 0,0>10,0 c3 t2 h5/2 f259"},
        {"towards the start near the start", 3, 0, 1, 0, "e 0,0>10,0 c3 t2 h5/2 f258"},
        {"towards the end near the end", 7, 0, 9, 0.5, "e 0,0>10,0 c3 t2 h1/5 f257"},
        {"towards the start near the end", 9, 0, 7, 0, "e 0,0>10,0 c3 t2 h1/5 f259"},
        {"across the edge clears", 9, -1, 9, 1, "e 0,0>10,0 c3 t2 h1/0 f257"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* base = layerCreate(true);
        Edge* e = addEdge(base, 0, 0, 10, 0, 3, 1, 2, 3 | 0x100);
        LayerEdit* edit = layerEditCreate(base);
        Point* start = e->start;
        layerEditSetEdgeArrowHead(edit, e, ARROW_HEAD_OPEN, c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(layerContainsElement(edit->removals, &e->head));
        layerEditCommit(edit); // the old edge may be gone now
        EXPECT_EQ(describe(base), (std::vector<std::string>{c.after, "p 0,0", "p 10,0"}));
        // The new edge sits on the same points, linked into their lists by the base.
        EXPECT_EQ(ovGetListCount(&start->edges), 1u);
        ovRelease(edit);
        ovRelease(base);
    }
}

// A head that drawing does not know is refused by the layer: the edge must stay rather
// than being removed without a replacement.
TEST(LayerEdit, AnUnknownArrowHeadLeavesTheEdge) {
    Layer* base = layerCreate(true);
    Edge* e = addEdge(base, 0, 0, 10, 0, 3, 1, 2, 0);
    LayerEdit* edit = layerEditCreate(base);
    layerEditSetEdgeArrowHead(edit, e, 99, 1, 0, 3, 0);
    EXPECT_FALSE(layerEditHasChanges(edit));
    layerEditCommit(edit);
    EXPECT_EQ(describe(base),
              (std::vector<std::string>{"e 0,0>10,0 c3 t2 h1/2 f0", "p 0,0", "p 10,0"}));
    ovRelease(edit);
    ovRelease(base);
}

TEST(LayerEdit, StateAndBounds) {
    Layer* base = layerCreate(true);
    LayerEdit* edit = layerEditCreate(base);
    CellRect r{1, 1, 1, 1};
    layerEditGetBounds(&r, edit);
    EXPECT_TRUE(cellRectEqual(r, CellRect{0, 0, 0, 0}));
    EXPECT_TRUE(layerEditIsEmpty(edit));
    EXPECT_FALSE(layerEditHasChanges(edit));

    // An empty base: the additions alone; removals never count.
    layerEditSetCell(edit, cell('a', 1), 3, 4, true);
    layerEditSetCell(edit, cell('a', 1), -50, -50, false);
    EXPECT_FALSE(layerEditIsEmpty(edit));
    EXPECT_TRUE(layerEditHasChanges(edit));
    layerEditGetBounds(&r, edit);
    EXPECT_TRUE(cellRectEqual(r, CellRect{3, 4, 1, 1}));
    layerSetCell(base, cell('b', 1), 10, 6);
    layerEditGetBounds(&r, edit);
    EXPECT_TRUE(cellRectEqual(r, CellRect{3, 4, 8, 3}));

    layerEditDiscardAdditions(edit);
    EXPECT_TRUE(layerIsEmpty(edit->additions));
    EXPECT_FALSE(layerIsEmpty(edit->removals));
    layerEditDiscardChanges(edit);
    EXPECT_FALSE(layerEditHasChanges(edit));
    EXPECT_FALSE(layerEditIsEmpty(edit)); // the base still holds its cell

    // Recording what the additions overwrite: only places where both have a code.
    layerEditSetCell(edit, cell('c', 2), 10, 6, true);
    layerEditSetCell(edit, cell('c', 2), 11, 6, true);
    layerEditRecordOverwritten(edit);
    EXPECT_EQ(describe(edit->removals), std::vector<std::string>{"10,6:b/1"});
    ovRelease(edit);
    ovRelease(base);

    // Without a layer the edit gets a base of its own.
    LayerEdit* own = layerEditCreate(nullptr);
    ASSERT_NE(own->base, nullptr);
    EXPECT_FALSE(layerOwnsElements(own->base));
    ovRelease(own);
}

// Undo hands the held layers back as they are; any other offset makes a moved copy.
TEST(LayerEdit, SettingThePartsSharesOrCopies) {
    Layer* other = layerCreate(false);
    layerSetCell(other, cell('a', 1), 0, 0);
    LayerEdit* edit = layerEditCreate(nullptr);
    layerEditSetRemovals(edit, other);
    EXPECT_EQ(edit->removals, other);
    layerEditSetAdditions(edit, other, 0, 0);
    EXPECT_EQ(edit->additions, other);
    EXPECT_EQ(ovGetRefCount(other), 3);
    layerEditSetAdditions(edit, other, 0.5, -0.5);
    EXPECT_NE(edit->additions, other);
    EXPECT_EQ(describe(edit->additions), std::vector<std::string>{"1,-1:a/1"});
    layerEditSetAdditions(edit, other, NAN, 0);
    EXPECT_TRUE(layerIsEmpty(edit->additions));
    ovRelease(edit);
    EXPECT_EQ(ovGetRefCount(other), 1);
    ovRelease(other);
}

TEST(LayerEdit, NearestElementOrAnEmptyCell) {
    Layer* base = layerCreate(true);
    Edge* e = addEdge(base, 0, 0, 10, 0);
    LayerEdit* edit = layerEditCreate(base);
    Element* found = layerEditFindNearest(edit, 5, 0.2, 0.5);
    EXPECT_EQ(found, &e->head);
    ovRelease(found);
    found = layerEditFindNearest(edit, 5.5, 3.5, 0.5);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->kind, ELEMENT_CELL_MARKER);
    auto* marker = reinterpret_cast<CellMarker*>(found);
    EXPECT_EQ(marker->x, 6);
    EXPECT_EQ(marker->y, 4);
    EXPECT_FALSE(cellHasCode(marker->cell));
    EXPECT_FALSE(layerEditContainsElement(edit, found));
    ovRelease(found);
    EXPECT_EQ(layerEditFindNearest(edit, NAN, 0, 0.5), nullptr);
    EXPECT_EQ(layerEditFindNearest(edit, 1e12, 0, 0.5), nullptr);
    ovRelease(edit);
    ovRelease(base);
}

// Drawing starts its own visiting pass: a walk just before (here a merge that stamped the
// edge) must not make the next drawing leave the edge out.
TEST(LayerEdit, RenderingDrawsEveryElementEachTime) {
    Layer* base = layerCreate(true);
    Edge* e = addEdge(base, 0, 0, 10, 0);
    LayerEdit* edit = layerEditCreate(base);
    Painter* painter = vexotest::newRecordingPainter();
    size_t lines[2];
    for (size_t& count : lines) {
        Layer* scratch = layerCreate(false);
        layerMerge(scratch, base, true); // visits the edge
        vexotest::recordingOf(painter).calls.clear();
        layerEditRender(edit, nullptr, painter, nullptr, false);
        count = vexotest::recordingOf(painter).calls.size();
        ovRelease(scratch);
    }
    EXPECT_GT(lines[0], 0u);
    EXPECT_EQ(lines[0], lines[1]);
    // The document edit tints what it removes; the selection's glow leaves it out.
    vexotest::recordingOf(painter).calls.clear();
    layerEditRender(edit, nullptr, painter, nullptr, true);
    size_t glowing = vexotest::recordingOf(painter).calls.size();
    layerEditAddOrRemoveElement(edit, &e->head, false);
    vexotest::recordingOf(painter).calls.clear();
    layerEditRender(edit, nullptr, painter, nullptr, false);
    EXPECT_EQ(vexotest::recordingOf(painter).calls.size(), lines[0]);
    vexotest::recordingOf(painter).calls.clear();
    layerEditRender(edit, nullptr, painter, nullptr, true);
    EXPECT_LT(vexotest::recordingOf(painter).calls.size(), glowing);
    painterDestroy(painter);
    ovRelease(edit);
    ovRelease(base);
}

using Key = std::pair<int64_t, int64_t>;

// Every cell with a code of a layer, by place.
std::map<Key, Cell> allCells(Layer* layer) {
    std::map<Key, Cell> out;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) { out[{x, y}] = c; });
    return out;
}

TEST(LayerCollect, CollectingARectangle) {
    Layer* base = layerCreate(true);
    layerSetCell(base, cell('a', 1), 2, 2);
    layerSetCell(base, cell('b', 1), 5, 5);
    layerSetCell(base, cell('c', 1), 9, 9);
    Edge* across = addEdge(base, -10, 4, 20, 4);   // both ends outside
    Edge* oneEnd = addEdge(base, 3, 3, 3, 30);     // start inside
    Edge* outside = addEdge(base, 30, 30, 40, 30); // apart
    struct {
        bool whole;
        bool acrossStart, oneEndEnd;
    } cases[] = {{false, true, false}, {true, true, true}};
    for (auto& c : cases) {
        LayerEdit* selection = layerEditCreate(nullptr);
        passCounterNext();
        // From (1.6, 1.6) to (6.9, 6.9): cells 2 to 6 on both axes.
        layerCollectRect(base, selection, true, c.whole, OvRect{{1.6, 1.6}, {5.3, 5.3}});
        Layer* got = selection->additions;
        std::map<Key, Cell> cells = allCells(got);
        EXPECT_EQ(cells.size(), 2u);
        EXPECT_TRUE(cells.count({2, 2}) && cells.count({5, 5}));
        EXPECT_TRUE(layerContainsElement(got, &across->head));
        EXPECT_EQ(layerContainsElement(got, &across->start->head), c.acrossStart);
        EXPECT_TRUE(layerContainsElement(got, &across->end->head));
        EXPECT_TRUE(layerContainsElement(got, &oneEnd->start->head));
        EXPECT_EQ(layerContainsElement(got, &oneEnd->end->head), c.oneEndEnd);
        EXPECT_FALSE(layerContainsElement(got, &outside->head));
        ovRelease(selection);
    }
    // Collecting for removal takes the base's own cells and elements into the removals.
    LayerEdit* edit = layerEditCreate(base);
    passCounterNext();
    layerCollectRect(base, edit, false, true, OvRect{{8.6, 8.6}, {0.2, 0.2}});
    EXPECT_TRUE(cellEqual(layerGetCell(edit->removals, 9, 9), cell('c', 1)));
    EXPECT_TRUE(layerIsEmpty(edit->additions));
    // A NaN rectangle collects nothing.
    passCounterNext();
    layerCollectRect(base, edit, true, true, OvRect{{NAN, 0}, {1, 1}});
    EXPECT_TRUE(layerIsEmpty(edit->additions));
    ovRelease(edit);
    ovRelease(base);
}

} // namespace
