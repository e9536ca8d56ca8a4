// Work editing: the shapes as a table of drags with the edges they leave pending, lines on
// existing joint points, the selection's lift, move and delete with the document and undo
// list they leave, and cut, copy and paste through the real clipboard (Qt's offscreen
// platform) with fragments and plain text.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "editor/document_view.h"
#include "editor/document_view_clipboard.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_edit_internal.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/layer_walk.h"
#include "tests/support/test_support.h"
#include "tests/support/work_environment.h"
#include "toolkit/pasteboard.h"
#include "toolkit/preferences.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

// The clipboard needs an application object; kept for the whole program so that Qt never
// drops clipboard entries after the runtime stops.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "work_edit_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string edgeText(const Edge* e) {
    return number(e->start->x) + "," + number(e->start->y) + ">" + number(e->end->x) + "," +
           number(e->end->y);
}

// A layer's content as sorted lines: "x,y:c" for a cell with the character c (colour
// appended when not 0), "e x0,y0>x1,y1" for an edge (with " h<start>/<end> f<flags>" when it
// has heads or flags), "p x,y" for a point.
std::vector<std::string> describe(Layer* layer, bool withPoints = true) {
    std::multiset<std::string> lines;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        char line[64];
        if (c.colour != 0)
            std::snprintf(line, sizeof line, "%lld,%lld:%c/%d", static_cast<long long>(x),
                          static_cast<long long>(y), c.code, c.colour);
        else
            std::snprintf(line, sizeof line, "%lld,%lld:%c", static_cast<long long>(x),
                          static_cast<long long>(y), c.code);
        lines.insert(line);
    });
    vexotest::forEachLayerElement(layer, [&](Element* e) {
        if (e->kind == ELEMENT_EDGE) {
            auto* edge = reinterpret_cast<Edge*>(e);
            std::string line = "e " + edgeText(edge);
            if (edge->startArrowHead || edge->endArrowHead || edge->flags)
                line += " h" + std::to_string(edge->startArrowHead) + "/" +
                        std::to_string(edge->endArrowHead) + " f" + std::to_string(edge->flags);
            lines.insert(line);
        } else if (withPoints) {
            auto* p = reinterpret_cast<Point*>(e);
            lines.insert("p " + number(p->x) + "," + number(p->y));
        }
    });
    return {lines.begin(), lines.end()};
}

std::vector<Edge*> edgesOf(Layer* layer) {
    std::vector<Edge*> edges;
    vexotest::forEachLayerElement(layer, [&](Element* e) {
        if (e->kind == ELEMENT_EDGE) edges.push_back(reinterpret_cast<Edge*>(e));
    });
    return edges;
}

OvRect rectOf(double x, double y, double w, double h) {
    return OvRect{OvPos{x, y}, OvSize{w, h}};
}

// Counts the content messages of the work.
void countMessage(OvMessage message) {
    ++*static_cast<int*>(message.receiver);
}

class WorkEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ovClearPasteboard();
        OvString* name = ovNewStringWithFormat("%s", "Untitled");
        work = workCreate(name);
        ovDelete(name);
        view = workAddView(work, nullptr);
        ovSubscribe(work, workTopic(), WORK_MESSAGE_CONTENT, &contentMessages, countMessage);
    }
    void TearDown() override {
        ovUnsubscribeReceiver(&contentMessages);
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovClearPasteboard();
    }

    Layer* document() { return documentGetLayer(work->document); }
    uint64_t undoSteps() { return ovGetListCount(&work->undoList); }
    int messagesDelivered() {
        contentMessages = 0;
        ovRunNotifier();
        return contentMessages;
    }
    void text(const char* s, double x, double y) {
        for (int i = 0; s[i]; i++)
            workStrokeLine(work, cellMake(static_cast<CellCode>(s[i]), 0), false, x + i, y, x + i,
                           y);
    }
    // "ab" at (0, 0) and an edge from (0, 2) to (3, 2), committed: one undo step.
    void drawSample() {
        text("ab", 0, 0);
        workAddEdgeLine(work, 0, 0, nullptr, nullptr, LINE_THICKNESS_THIN, 0, 2, 3, 2, 0, true);
        workCommitEdit(work);
    }

    VexoWork* work = nullptr;
    DocumentView* view = nullptr;
    int contentMessages = 0;
};

// ---------------------------------------------------------------------------
// Shapes.

enum Shape { RECTANGLE, DIAMOND, HEXAGON, LINE };

struct ShapeCase {
    const char* name;
    Shape shape;
    double a, b, c, d; // the rectangle, or the drag from (a, b) to (c, d)
    std::vector<std::string> edges;
};

const ShapeCase shapeCases[] = {
    {"rectangle of fractions",
     RECTANGLE,
     2.3,
     2.3,
     5.3,
     2.9,
     {"2,2>7,2", "7,2>7,5", "7,5>2,5", "2,5>2,2"}},
    {"rectangle of one row", RECTANGLE, 0, 0, 3, 0, {"0,0>3,0"}},
    {"rectangle of one column", RECTANGLE, 1, -2, 0, 2, {"1,-2>1,0"}},
    {"rectangle of one cell", RECTANGLE, 1, 1, 0.4, 0.4, {}},
    {"diamond wide", DIAMOND, 0, 0, 5, 2, {"0,0>3,-2", "3,-2>6,0", "6,0>3,2", "3,2>0,0"}},
    {"diamond wide to the left",
     DIAMOND,
     0,
     0,
     -4,
     1,
     {"0,0>-2,-1", "-2,-1>-4,0", "-4,0>-2,1", "-2,1>0,0"}},
    {"diamond tall downwards",
     DIAMOND,
     0,
     0,
     -1,
     -3,
     {"0,0>-1,-2", "-1,-2>0,-4", "0,-4>1,-2", "1,-2>0,0"}},
    {"diamond rounded",
     DIAMOND,
     0.4,
     -0.4,
     1.6,
     1.4,
     {"0,0>1,-1", "1,-1>2,0", "2,0>1,1", "1,1>0,0"}},
    {"diamond flat", DIAMOND, 0, 0, 0, 4, {"0,0>0,4"}},
    {"diamond of one cell", DIAMOND, 1, 1, 1.2, 0.9, {}},
    {"hexagon wide",
     HEXAGON,
     0,
     0,
     8,
     2,
     {"0,0>2,-2", "2,-2>6,-2", "6,-2>8,0", "8,0>6,2", "6,2>2,2", "2,2>0,0"}},
    {"hexagon wide to the left",
     HEXAGON,
     0,
     0,
     -8,
     -2,
     {"-8,0>-6,-2", "-6,-2>-2,-2", "-2,-2>0,0", "0,0>-2,2", "-2,2>-6,2", "-6,2>-8,0"}},
    {"hexagon tall",
     HEXAGON,
     0,
     0,
     1,
     -4,
     {"0,-4>-1,-3", "-1,-3>-1,-1", "-1,-1>0,0", "0,0>1,-1", "1,-1>1,-3", "1,-3>0,-4"}},
    // A quarter of 2 rounds to 1: the top and bottom sides vanish, no edge of length zero.
    {"hexagon over two cells", HEXAGON, 0, 0, 2, 1, {"0,0>1,-1", "1,-1>2,0", "2,0>1,1", "1,1>0,0"}},
    {"hexagon tall over two cells",
     HEXAGON,
     0,
     0,
     1,
     2,
     {"0,0>-1,1", "-1,1>0,2", "0,2>1,1", "1,1>0,0"}},
    {"hexagon one cell wide",
     HEXAGON,
     0,
     0,
     1,
     1,
     {"0,0>0,-1", "0,-1>1,-1", "1,-1>1,0", "1,0>1,1", "1,1>0,1", "0,1>0,0"}},
    {"hexagon flat", HEXAGON, 3, 0, -1, 0, {"3,0>-1,0"}},
    {"line snapped", LINE, 0.4, 0.4, 2.6, 0, {"0,0>3,0"}},
    {"line within one cell", LINE, 0.4, 0, -0.4, 0.2, {}},
};

TEST_F(WorkEditTest, ShapesLeaveTheirEdgesPending) {
    for (const ShapeCase& sc : shapeCases) {
        SCOPED_TRACE(sc.name);
        layerEditDiscardChanges(work->edit);
        switch (sc.shape) {
        case RECTANGLE:
            workAddRectangleEdges(work, false, false, LINE_THICKNESS_MEDIUM, 7,
                                  rectOf(sc.a, sc.b, sc.c, sc.d));
            break;
        case DIAMOND:
            workAddDiamondEdges(work, true, false, LINE_THICKNESS_MEDIUM, 7, sc.a, sc.b, sc.c,
                                sc.d);
            break;
        case HEXAGON:
            workAddHexagonEdges(work, false, true, LINE_THICKNESS_MEDIUM, 7, sc.a, sc.b, sc.c,
                                sc.d);
            break;
        case LINE:
            workAddEdgeLine(work, 0, 0, nullptr, nullptr, LINE_THICKNESS_MEDIUM, sc.a, sc.b, sc.c,
                            sc.d, 7, true);
            break;
        }
        std::vector<Edge*> edges = edgesOf(work->edit->additions);
        std::multiset<std::string> got, want(sc.edges.begin(), sc.edges.end());
        std::set<Point*> points;
        for (Edge* e : edges) {
            got.insert(edgeText(e));
            points.insert(e->start);
            points.insert(e->end);
            EXPECT_EQ(e->colour, 7);
            EXPECT_EQ(e->lineThickness, LINE_THICKNESS_MEDIUM);
            EXPECT_EQ(e->startArrowHead + e->endArrowHead, 0);
            EXPECT_EQ(e->flags, 0u);
        }
        EXPECT_EQ(got, want);
        // Every side has two joint points of its own, and nothing else is pending.
        EXPECT_EQ(points.size(), 2 * edges.size());
        EXPECT_EQ(describe(work->edit->additions).size(), 3 * edges.size());
        EXPECT_TRUE(layerIsEmpty(document()));
    }
}

// Lines reuse the joint points they start and end on, and never join a place to itself.
TEST_F(WorkEditTest, LinesJoinExistingPointsButNeverAPointToItself) {
    workAddEdgeLine(work, 0, 0, nullptr, nullptr, LINE_THICKNESS_THIN, 0, 0, 4, 0, 0, true);
    workCommitEdit(work);
    Edge* first = edgesOf(document()).at(0);
    Point* a = first->start;
    Point* b = first->end;
    messagesDelivered();

    // From the point at (0, 0), found a cell away, to one at (4, 0): both are reused.
    workAddEdgeLine(work, ARROW_HEAD_TRIANGLE, 0, &a->head, &b->head, LINE_THICKNESS_THIN, 0.6, 0.3,
                    4.4, 0.4, 0, true);
    EXPECT_EQ(messagesDelivered(), 1);
    std::vector<Edge*> added = edgesOf(work->edit->additions);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->start, a);
    EXPECT_EQ(added[0]->end, b);
    EXPECT_EQ(added[0]->flags, EDGE_FLAG_START_TURNED);
    EXPECT_EQ(describe(work->edit->additions), (std::vector<std::string>{"e 0,0>4,0 h1/0 f1"}));
    layerEditDiscardChanges(work->edit);

    struct Refused {
        const char* name;
        Element* start;
        Element* end;
        double x0, y0, x1, y1;
    } refused[] = {
        // The pointer moved, but the same point stayed under it.
        {"same point at both ends", &a->head, &a->head, 0, 0, 3, 2},
        // A new end exactly where the reused start lies.
        {"new end on the start point", &b->head, nullptr, 1, 1, 4, 0},
        {"equal coordinates", nullptr, nullptr, 2, 2, 2.2, 1.8},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        workAddEdgeLine(work, 0, 0, r.start, r.end, LINE_THICKNESS_THIN, r.x0, r.y0, r.x1, r.y1, 0,
                        true);
        EXPECT_TRUE(layerIsEmpty(work->edit->additions));
    }
    // An edge the layer refuses (longer than the limit) leaves no joint points behind.
    workAddEdgeLine(work, 0, 0, nullptr, nullptr, LINE_THICKNESS_THIN, 0, 0, 70000, 0, 0, true);
    EXPECT_TRUE(layerIsEmpty(work->edit->additions));
    workCommitEdit(work);
    EXPECT_EQ(describe(document()), (std::vector<std::string>{"e 0,0>4,0", "p 0,0", "p 4,0"}));
}

// Strokes stay pending and commit as one step; the Arrows tool changes only edges.
TEST_F(WorkEditTest, ToolsOnThePendingEdit) {
    drawSample();
    text("c", 2, 0);
    workStrokeLine(work, cellMake('x', 4), false, 0, -1, 2, -1);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
    workEraseRect(work, rectOf(-0.5, -0.5, 1, 1));             // the a
    workPaintRect(work, 0, 9, false, rectOf(0.5, -0.5, 1, 1)); // the b
    Edge* edge = edgesOf(document()).at(0);
    Element* cellNotEdge = layerEditFindNearest(work->edit, 1, 0, 0.5);
    workSetEdgeArrowHead(work, cellNotEdge, ARROW_HEAD_OPEN, 1, 0, 3, 0);
    ovRelease(cellNotEdge);
    workSetEdgeArrowHead(work, &edge->head, ARROW_HEAD_OPEN, 0.2, 2, 2, 2);
    workCommitEdit(work);
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,-1:x/4", "1,-1:x/4", "1,0:b/9", "2,-1:x/4", "2,0:c",
                                        "e 0,2>3,2 h5/0 f1"}));
    workUndo(work);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
}

// ---------------------------------------------------------------------------
// Selection.

// Selection rectangles as the Select tool passes them: from the first cell with the size in
// cells. This one holds the cells (0, 0) and (1, 0).
const OvRect cellsAB = rectOf(0, 0, 1, 0);

TEST_F(WorkEditTest, SelectionIsOneUndoStepOfItsOwn) {
    drawSample();
    EXPECT_FALSE(workHasSelection(work));
    workSelectRect(work, false, cellsAB);
    EXPECT_TRUE(workHasSelection(work));
    workCommitEdit(work);
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(describe(workGetFloating(work)->base), (std::vector<std::string>{"0,0:a", "1,0:b"}));
    // Taking the b out again; undo brings it back.
    workDeselectRect(work, true, rectOf(1, 0, 0, 0));
    workCommitEdit(work);
    EXPECT_EQ(describe(workGetFloating(work)->base), (std::vector<std::string>{"0,0:a"}));
    workUndo(work);
    EXPECT_EQ(describe(workGetFloating(work)->base), (std::vector<std::string>{"0,0:a", "1,0:b"}));
    // With follow an edge brings its end points; a new selection drops the old one first, as
    // a press of the Select tool does.
    workDeselect(work);
    workCommitEdit(work);
    workSelectRect(work, true, rectOf(2, 1, 2, 2));
    workCommitEdit(work);
    EXPECT_EQ(describe(workGetFloating(work)->base),
              (std::vector<std::string>{"e 0,2>3,2", "p 0,2", "p 3,2"}));
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
}

struct LiftCase {
    const char* name;
    bool copy;
    std::vector<std::string> document; // after the move by (3, -2) and (1, 1) is committed
};

const LiftCase liftCases[] = {
    {"move", false, {"4,-1:a", "5,-1:b", "e 0,2>3,2"}},
    {"copy", true, {"0,0:a", "1,0:b", "4,-1:a", "5,-1:b", "e 0,2>3,2"}},
};

TEST_F(WorkEditTest, LiftedSelectionMovesOrCopiesInOneStep) {
    for (const LiftCase& lc : liftCases) {
        SCOPED_TRACE(lc.name);
        drawSample();
        workSelectRect(work, false, cellsAB);
        workCommitEdit(work);
        uint64_t before = undoSteps();
        workLiftSelection(work, lc.copy);
        EXPECT_TRUE(workHasLiftedSelection(work));
        workMoveSelectionTo(work, 2.6, -2.4); // rounded to (3, -2)
        workMoveSelectionTo(work, 3, -2);     // each move replaces the last
        workMoveSelectionBy(work, 1, 1);
        EXPECT_EQ(work->floatX, 4);
        EXPECT_EQ(work->floatY, -1);
        workCommitEdit(work);
        EXPECT_FALSE(workHasLiftedSelection(work));
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_EQ(describe(document(), false), lc.document);
        EXPECT_EQ(describe(workGetFloating(work)->base),
                  (std::vector<std::string>{"4,-1:a", "5,-1:b"}));
        workUndo(work);
        EXPECT_EQ(describe(document(), false),
                  (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
        EXPECT_EQ(describe(workGetFloating(work)->base),
                  (std::vector<std::string>{"0,0:a", "1,0:b"}));
        // Back to an empty work for the next case.
        while (workCanUndo(work))
            workUndo(work);
        EXPECT_TRUE(layerIsEmpty(document()));
    }
}

struct DeleteCase {
    const char* name;
    bool follow;                       // the selection takes the edge with its points
    int lift;                          // 0 not lifted, 1 lifted move, 2 lifted copy
    std::vector<std::string> document; // after the delete
};

const DeleteCase deleteCases[] = {
    {"selected cells", false, 0, {"e 0,2>3,2", "p 0,2", "p 3,2"}},
    {"selected edge with its points", true, 0, {"0,0:a", "1,0:b"}},
    {"lifted and moved", false, 1, {"e 0,2>3,2", "p 0,2", "p 3,2"}},
    {"lifted copy", false, 2, {"0,0:a", "1,0:b", "e 0,2>3,2", "p 0,2", "p 3,2"}},
};

TEST_F(WorkEditTest, DeletingTheSelection) {
    for (const DeleteCase& dc : deleteCases) {
        SCOPED_TRACE(dc.name);
        drawSample();
        workSelectRect(work, dc.follow, dc.follow ? rectOf(-1, 1, 5, 2) : cellsAB);
        workCommitEdit(work);
        uint64_t before = undoSteps();
        if (dc.lift) {
            workLiftSelection(work, dc.lift == 2);
            workMoveSelectionTo(work, 5, 0);
        }
        workDeleteSelection(work);
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_FALSE(workHasSelection(work));
        EXPECT_FALSE(workHasLiftedSelection(work));
        EXPECT_EQ(describe(document()), dc.document);
        // Nothing of the moved copy may come back: a new lift and commit of whatever the
        // selection holds now changes nothing.
        workLiftSelection(work, false);
        workMoveSelectionTo(work, 1, 0);
        workCommitEdit(work);
        EXPECT_EQ(describe(document()), dc.document);

        workUndo(work);
        EXPECT_EQ(describe(document(), false),
                  (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
        EXPECT_TRUE(workHasSelection(work));
        while (workCanUndo(work))
            workUndo(work);
    }
    // Without a selection nothing happens at all.
    drawSample();
    uint64_t before = undoSteps();
    workDeleteSelection(work);
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(layerEditHasChanges(work->edit), false);
}

// ---------------------------------------------------------------------------
// Clipboard.

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

void putText(const char* text) {
    clipboard()->setText(QString::fromUtf8(text));
}

void putFragmentBytes(const std::string& bytes) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE),
                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    clipboard()->setMimeData(data);
}

TEST_F(WorkEditTest, CopyAndPasteAFragment) {
    drawSample();
    workSelectRect(work, true, rectOf(-1, -1, 5, 4)); // everything
    workCommitEdit(work);
    documentViewCopy(view);
    const QMimeData* data = clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE)));
    EXPECT_FALSE(data->hasText());

    // The content spans (0, 0) to (3, 2): its centre (2, 1) lands on the anchor.
    workSetPasteAnchor(work, 10.4, 20.6);
    uint64_t before = undoSteps();
    documentViewPaste(view);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FALSE(workHasSelection(work));
    EXPECT_EQ(describe(document()),
              (std::vector<std::string>{"0,0:a", "1,0:b", "8,20:a", "9,20:b", "e 0,2>3,2",
                                        "e 8,22>11,22", "p 0,2", "p 11,22", "p 3,2", "p 8,22"}));
    // The pasted edge is joined to its points in the document.
    for (Edge* e : edgesOf(document())) {
        EXPECT_TRUE(pointHasEdge(e->start, e));
        EXPECT_TRUE(pointHasEdge(e->end, e));
    }
    // One undo takes the paste and the dropped selection back.
    workUndo(work);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,0:a", "1,0:b", "e 0,2>3,2"}));
    EXPECT_TRUE(workHasSelection(work));
}

TEST_F(WorkEditTest, CutTakesTheSelectionAndPastePutsItBack) {
    drawSample();
    workSelectRect(work, false, cellsAB);
    workCommitEdit(work);
    uint64_t before = undoSteps();
    documentViewCut(view);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(describe(document(), false), (std::vector<std::string>{"e 0,2>3,2"}));
    workSetPasteAnchor(work, 1, -3); // centre (1, 0) of the two cells
    documentViewPaste(view);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,-3:a", "1,-3:b", "e 0,2>3,2"}));
    // Pasting twice pastes twice, both times one step.
    workSetPasteAnchor(work, 1, -5);
    documentViewPaste(view);
    EXPECT_EQ(undoSteps(), before + 3);
    EXPECT_EQ(describe(document(), false),
              (std::vector<std::string>{"0,-3:a", "0,-5:a", "1,-3:b", "1,-5:b", "e 0,2>3,2"}));
}

struct TextCase {
    const char* name;
    const char* text;
    int32_t aspect;
    int64_t tabWidth;
    std::vector<std::string> cells; // with the paste anchor at (10, 10)
};

const TextCase textCases[] = {
    // a (0, 0), b (1, 0), c (0, -2): 2 x 3 cells from (0, -2), centre (1, -1).
    {"CR LF in a square raster",
     "ab\r\nc",
     RASTER_ASPECT_SQUARE,
     4,
     {"10,11:b", "9,11:a", "9,9:c"}},
    // Bounds 1 x 3 from (0, -2), centre (0, -1).
    {"LF LF is two rows", "a\n\nc", RASTER_ASPECT_PORTRAIT, 4, {"10,11:a", "10,9:c"}},
    // CR LF and CR are two breaks, LF CR two more; rows 3 apart. b (0, -6), c (0, -12):
    // bounds 1 x 13 from (0, -12), centre (0, -6).
    {"CR and LF CR", "a\r\n\rb\n\rc", RASTER_ASPECT_LANDSCAPE, 4, {"10,10:b", "10,16:a", "10,4:c"}},
    // a (0, 0), b (3, 0), c (8, 0): TAB adds the width to the column. Centre (4, 0).
    {"tabs", "a\tb\t\tc", RASTER_ASPECT_SQUARE, 2, {"14,10:c", "6,10:a", "9,10:b"}},
    // Only 32 to 126 take a column: the bytes of UTF-8, NUL-free controls and DEL do not.
    {"other bytes skipped", "a\x01\x7f\xc3\xa9z", RASTER_ASPECT_SQUARE, 4, {"10,10:z", "9,10:a"}},
    {"empty", "", RASTER_ASPECT_SQUARE, 4, {}},
};

TEST_F(WorkEditTest, PasteOfPlainText) {
    for (const TextCase& tc : textCases) {
        SCOPED_TRACE(tc.name);
        layerEditRemoveAll(work->edit);
        workCommitEdit(work);
        documentGetGridSettings(work->document)->rasterAspect = tc.aspect;
        prefsSetTabToSpacesCount(tc.tabWidth);
        putText(tc.text);
        workSetPasteAnchor(work, 10, 10);
        documentViewPaste(view);
        EXPECT_EQ(describe(document()), tc.cells);
    }
}

// Damaged fragments paste what the reader could use; nothing on the pasteboard pastes an
// empty layer, which still drops the selection as one step.
TEST_F(WorkEditTest, DamagedFragmentsAndAnEmptyPasteboard) {
    drawSample();
    workSelectRect(work, false, cellsAB);
    workCommitEdit(work);
    documentViewCopy(view);
    QByteArray good =
        clipboard()->mimeData()->data(QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE));
    std::string fragment(good.constData(), static_cast<size_t>(good.size()));
    ASSERT_FALSE(fragment.empty());

    const std::string damaged[] = {
        fragment.substr(0, fragment.size() / 2),
        fragment.substr(fragment.size() / 3),
        std::string("Chunk 1e300 -1e300\nData ****\nEnd Chunk\n"),
        std::string(100000, '\0'),
        std::string("Edge\nStart nan inf\nEnd 1 1\nEnd Edge\nEnd Section\n"),
    };
    workSetPasteAnchor(work, 100, 100);
    for (const std::string& bytes : damaged) {
        putFragmentBytes(bytes);
        documentViewPaste(view);
    }
    // Whatever was read came in, but never outside the sheet, and the original stays.
    std::vector<std::string> lines = describe(document(), false);
    std::set<std::string> content(lines.begin(), lines.end());
    EXPECT_TRUE(content.count("0,0:a") && content.count("1,0:b"));
    CellRect bounds = layerGetBounds(document());
    EXPECT_LE(bounds.width, 2 * ELEMENT_COORDINATE_LIMIT);

    workSelectRect(work, false, cellsAB);
    workCommitEdit(work);
    ovClearPasteboard();
    uint64_t before = undoSteps();
    documentViewPaste(view);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FALSE(workHasSelection(work));
    EXPECT_EQ(describe(document(), false), lines);
}

// A text whose characters each need a chunk of their own stops at the chunk limit.
TEST_F(WorkEditTest, PastedTextIsBounded) {
    prefsSetTabToSpacesCount(32);
    std::string text;
    for (int64_t i = 0; i < WORK_PASTE_TEXT_CHUNK_LIMIT + 500; i++)
        text += "a\t";
    putText(text.c_str());
    documentViewPaste(view);
    EXPECT_EQ(static_cast<int64_t>(describe(document()).size()), WORK_PASTE_TEXT_CHUNK_LIMIT);
}

} // namespace
