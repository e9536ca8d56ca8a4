/*
 * Exercises edges, points and cell markers through the shared element calls, which take an
 * element's head and answer by its kind. The tests create reference-counted elements, query their
 * geometry and the squares they cross, and release what they own; an edge retains its points, so a
 * creator may drop its point references as soon as the edge exists. Links and partners are set up
 * and undone within their own tests. The last test draws into a recording painter and compares the
 * recorded calls, clearing the record between the plain and the highlighted round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/geometry_pass.h"
#include "foundation/stack.h"
#include "tests/support/recording_painter.h"

namespace {

// An edge between two new joint points; the edge keeps the points alive.
struct TestEdge {
    // Null when edgeCreate refuses the ends, for example because they lie too far apart; the limit
    // tests rely on reading that null.
    Edge* edge;
    TestEdge(double sx, double sy, double ex, double ey, int32_t thickness = LINE_THICKNESS_THIN) {
        Point* s = jointPointCreate(sx, sy);
        Point* e = jointPointCreate(ex, ey);
        edge = edgeCreate(s, e, 3, thickness, 0, 0, 0);
        // Drops the creator's references. An accepted edge holds its own, so the points then live
        // exactly as long as the edge needs them.
        ovRelease(s);
        ovRelease(e);
    }
    ~TestEdge() {
        if (edge) ovRelease(edge);
    }
};

// Returns the keys in the order the stack dump gives them, which the crossing test expects to run
// from the start of the edge to its end. Exponent 4 stands for squares of 16 cells a side.
std::vector<ChunkKey> collectKeys(const Element* element, int32_t exponent) {
    OvStack stack;
    ovInitStack(&stack, sizeof(ChunkKey), 0, 0);
    elementCollectChunkKeys(element, &stack, exponent);
    std::vector<ChunkKey> keys(ovGetStackCount(&stack));
    // Cell markers push no key at all, and an empty vector may have a null data pointer, so the
    // dump is skipped then.
    if (!keys.empty()) ovDumpStack(&stack, keys.data());
    ovClearStack(&stack);
    return keys;
}

// One segment and the squares expected for it, each named by its lowest corner in cell
// coordinates. Corners are multiples of 16 rounded downwards, so y = -20 falls in the square
// starting at -32 and x = -1 in the one starting at -16.
struct CrossCase {
    double sx, sy, ex, ey;
    std::vector<std::pair<int64_t, int64_t>> squares;
};

TEST(EdgeGeometry, SquaresCrossedFollowTheSegmentAndPreferYOnTies) {
    const CrossCase cases[] = {
        {0, 0, 40, 0, {{0, 0}, {16, 0}, {32, 0}}},
        {0, 0, -1, 0, {{0, 0}, {-16, 0}}},
        {3, 3, 3, 3, {{0, 0}}},
        {5, 5, 5, -20, {{0, 0}, {0, -16}, {0, -32}}},
        // Exact corner crossings move in y first.
        {0, 0, 32, 32, {{0, 0}, {0, 16}, {16, 16}, {16, 32}, {32, 32}}},
        // The start square comes from the rounded start: 15.5 rounds to 16.
        {15.5, 1, 20, 1, {{16, 0}}},
        {-0.4, -0.4, -0.4, -0.4, {{0, 0}}},
    };
    for (const CrossCase& c : cases) {
        TestEdge t(c.sx, c.sy, c.ex, c.ey);
        std::vector<ChunkKey> keys = collectKeys(&t.edge->head, 4);
        std::vector<std::pair<int64_t, int64_t>> got;
        for (const ChunkKey& k : keys)
            got.emplace_back(k.x, k.y);
        // The comparison covers order as well as content: the same squares listed in another
        // sequence fail, which is what pins down the y-first rule.
        EXPECT_EQ(got, c.squares) << c.sx << "," << c.sy << " -> " << c.ex << "," << c.ey;
    }
}

TEST(EdgeGeometry, LongestEdgeListsBoundedSquares) {
    // A diagonal of the longest length: each step moves one square, so the count stays near
    // the two axis extents over the square side.
    double d = EDGE_LENGTH_LIMIT / std::sqrt(2.0);
    TestEdge t(-d / 2, -d / 2, d / 2, d / 2);
    ASSERT_NE(t.edge, nullptr);
    size_t count = collectKeys(&t.edge->head, 4).size();
    // Both axis extents are d and the walk changes one axis per step, so it makes about d / 16
    // steps in x and as many in y. The margin of 4 absorbs the end squares and the rounding of the
    // ends.
    EXPECT_LE(count, static_cast<size_t>(2 * d / 16 + 4));
    EXPECT_GE(count, static_cast<size_t>(2 * d / 16 - 4));
}

// Bounds cover the rounded end cells inclusively, whichever end comes first: 5.4 and 1.6 round to
// 5 and 2, so x starts at 2 and the width is 5 - 2 + 1 = 4. A zero-length edge still covers one
// cell.
TEST(EdgeGeometry, BoundsDistanceAndRectangle) {
    struct BoundsCase {
        double sx, sy, ex, ey;
        CellRect bounds;
    };
    const BoundsCase bounds[] = {
        {5.4, 2, 1.6, 2, {2, 2, 4, 1}},
        {-0.5, 0.5, 2.5, -1.5, {-1, -2, 5, 4}}, // halves round away from zero
        {7, 7, 7, 7, {7, 7, 1, 1}},
    };
    for (const BoundsCase& c : bounds) {
        TestEdge t(c.sx, c.sy, c.ex, c.ey);
        EXPECT_TRUE(cellRectEqual(elementGetBounds(&t.edge->head), c.bounds)) << c.sx;
    }

    struct DistanceCase {
        double px, py, expected;
    };
    TestEdge horizontal(0, 0, 10, 0);
    const DistanceCase distances[] = {
        {5, 3, 3},   // foot inside the segment
        {-3, 4, 5},  // nearest is the start
        {13, -4, 5}, // nearest is the end
        {10, 0, 0},
    };
    for (const DistanceCase& c : distances)
        EXPECT_DOUBLE_EQ(elementDistance(&horizontal.edge->head, c.px, c.py), c.expected);
    TestEdge dot(3, 3, 3, 3);
    // A zero-length edge reports 999 even at its own position, the same value a cell marker gives,
    // so callers looking for the nearest element must not expect 0 here.
    EXPECT_EQ(elementDistance(&dot.edge->head, 3, 3), 999);

    struct RectCase {
        OvRect rect;
        bool hit;
    };
    const RectCase rects[] = {
        {{{2, -1}, {2, 2}}, true},   // crossed in the middle
        {{{10, 0}, {1, 1}}, true},   // touches the end on the border
        {{{11, -1}, {2, 2}}, false}, // beyond the end
        {{{2, 0.5}, {2, 2}}, false}, // above the line
    };
    // Rectangles are a corner and a size, and their border counts as part of them: the second case
    // starts at x = 10, just where the edge ends, and still hits.
    for (const RectCase& c : rects)
        EXPECT_EQ(elementIntersectsRect(&horizontal.edge->head, c.rect), c.hit) << c.rect.pos.x;
}

// Markers opt out of the geometry queries: empty bounds, distance 999, no rectangle hit and no
// chunk keys, even where their position lies inside the rectangle. Points answer with their
// position, rounded to a cell for bounds and keys (2.5 becomes 3, -2.5 becomes -3) but exact for
// distances.
TEST(ElementDispatch, KindsAnswerByTheirOwnRules) {
    Cell cell = cellMake('A', 4);
    CellMarker* marker = cellMarkerCreate(cell, 2, 3);
    Point* joint = jointPointCreate(2.5, -2.5);
    Point* anchor = anchorPointCreate(1, 1);

    EXPECT_TRUE(cellRectIsEmpty(elementGetBounds(&marker->head)));
    EXPECT_TRUE(cellRectEqual(elementGetBounds(&joint->head), CellRect{3, -3, 1, 1}));
    EXPECT_EQ(elementDistance(&marker->head, 2, 3), 999);
    EXPECT_DOUBLE_EQ(elementDistance(&anchor->head, 4, 5), 5);
    EXPECT_FALSE(elementIntersectsRect(&marker->head, OvRect{{0, 0}, {10, 10}}));
    EXPECT_TRUE(elementIntersectsRect(&anchor->head, OvRect{{0, 0}, {1, 1}})); // on the corner
    EXPECT_TRUE(collectKeys(&marker->head, 4).empty());
    std::vector<ChunkKey> keys = collectKeys(&joint->head, 4);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].x, 3); // the rounded cell, not a square origin
    EXPECT_EQ(keys[0].y, -3);

    EXPECT_FALSE(elementIsPointOrEdge(&marker->head));
    EXPECT_TRUE(elementIsNotEmpty(&marker->head));
    CellMarker* blank = cellMarkerCreate(Cell{}, 0, 0);
    // A marker counts as empty when its cell has no code; its position plays no part.
    EXPECT_FALSE(elementIsNotEmpty(&blank->head));
    EXPECT_EQ(elementGetKeyPosition(&marker->head).y, 3);

    ovRelease(blank);
    ovRelease(marker);
    ovRelease(joint);
    ovRelease(anchor);
}

// A mark lasts for one pass: the first call in a pass returns true, further ones false until
// passCounterNext starts another. Partnership is symmetric, so setting it on one side sets both,
// and clearing it from either side clears both.
TEST(ElementHead, VisitingPassesAndPartners) {
    Point* a = jointPointCreate(0, 0);
    Point* b = jointPointCreate(1, 0);
    passCounterNext();
    EXPECT_TRUE(elementMarkVisited(&a->head));
    EXPECT_FALSE(elementMarkVisited(&a->head));
    passCounterNext();
    EXPECT_TRUE(elementMarkVisited(&a->head));

    elementSetPartner(&a->head, &b->head);
    EXPECT_EQ(elementGetPartner(&a->head), &b->head);
    EXPECT_EQ(elementGetPartner(&b->head), &a->head);
    elementSetPartner(&b->head, nullptr);
    EXPECT_EQ(elementGetPartner(&a->head), nullptr);
    EXPECT_EQ(elementGetPartner(&b->head), nullptr);
    ovRelease(a);
    ovRelease(b);
}

TEST(EdgeLinks, PointsListEachEdgeOnce) {
    Point* p = jointPointCreate(0, 0);
    Point* q = jointPointCreate(4, 0);
    Edge* e1 = edgeCreate(p, q, 0, 2, 0, 0, 0);
    Edge* e2 = edgeCreate(p, p, 0, 2, 0, 0, 0); // both ends at one point
    EXPECT_EQ(ovGetRefCount(p), 4);             // own, e1, e2 twice

    elementLinkToPoints(&e1->head);
    elementLinkToPoints(&e1->head); // a second link adds no entry
    elementLinkToPoints(&e2->head);
    EXPECT_EQ(ovGetListCount(&p->edges), 2u);
    // q is an end of e1 only. e2 has p at both ends and is still listed there once, although it
    // retains p twice.
    EXPECT_EQ(ovGetListCount(&q->edges), 1u);
    EXPECT_EQ(ovGetListFirst(&p->edges), e1); // in link order
    EXPECT_EQ(ovGetListLast(&p->edges), e2);

    elementUnlinkFromPoints(&e2->head);
    EXPECT_EQ(ovGetListCount(&p->edges), 1u);
    elementUnlinkFromPoints(&e2->head); // not listed any more: nothing changes
    EXPECT_EQ(ovGetListCount(&p->edges), 1u);
    EXPECT_TRUE(pointHasEdge(p, e1));

    elementUnlinkFromPoints(&e1->head);
    EXPECT_EQ(ovGetListCount(&p->edges), 0u);
    EXPECT_EQ(ovGetListCount(&q->edges), 0u);
    ovRelease(e2);
    ovRelease(e1);
    // Releasing e2 returns two references to p and e1 returns one, so 4 falls to 1. Both edges
    // were unlinked beforehand, so no list entry outlives its edge.
    EXPECT_EQ(ovGetRefCount(p), 1);
    EXPECT_EQ(ovGetRefCount(q), 1);
    ovRelease(p);
    ovRelease(q);
}

// The coordinate limit itself is accepted on either sign and the next larger double is not; NaN
// and infinities are refused. Creation must agree with the validity check and return null instead
// of an element.
TEST(ElementLimits, OutOfRangeInputIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double limit = ELEMENT_COORDINATE_LIMIT;
    struct PositionCase {
        double x, y;
        bool valid;
    };
    const PositionCase positions[] = {
        {0, 0, true},           {limit, -limit, true}, {std::nextafter(limit, inf), 0, false},
        {0, -limit - 1, false}, {nan, 0, false},       {0, inf, false},
        {-inf, 0, false},
    };
    for (const PositionCase& c : positions) {
        EXPECT_EQ(elementPositionIsValid(c.x, c.y), c.valid) << c.x << "," << c.y;
        Point* p = jointPointCreate(c.x, c.y);
        EXPECT_EQ(p != nullptr, c.valid);
        if (p) ovRelease(p);
        CellMarker* m = cellMarkerCreate(cellMake('x', 0), c.x, c.y);
        EXPECT_EQ(m != nullptr, c.valid);
        if (m) ovRelease(m);
    }

    struct LengthCase {
        double ex, ey;
        bool valid;
    };
    const LengthCase lengths[] = {
        {EDGE_LENGTH_LIMIT, 0, true},
        {EDGE_LENGTH_LIMIT + 0.5, 0, false},
        {0, -EDGE_LENGTH_LIMIT - 1, false},
        {40000, 40000, true},
        {50000, 50000, false},
    };
    // The limit applies to the length and not to each axis: (40000, 40000) is about 56569 long and
    // passes, while (50000, 50000) is about 70711 and fails.
    for (const LengthCase& c : lengths) {
        EXPECT_EQ(edgeEndsAreValid(0, 0, c.ex, c.ey), c.valid) << c.ex << "," << c.ey;
        TestEdge t(0, 0, c.ex, c.ey);
        EXPECT_EQ(t.edge != nullptr, c.valid);
    }
    EXPECT_EQ(edgeCreate(nullptr, nullptr, 0, 2, 0, 0, 0), nullptr);

    // Colours past the palette are kept as the default colour; the others unchanged.
    const std::pair<int32_t, int32_t> colours[] = {{0, 0},   {49, 49}, {80, 80},
                                                   {81, 20}, {-1, 20}, {255, 20}};
    Point* p = jointPointCreate(0, 0);
    // Indexes 0 to 80 are kept as given; anything outside, negative values included, becomes 20.
    for (auto [given, kept] : colours) {
        Edge* e = edgeCreate(p, p, given, 2, 0, 0, 0);
        EXPECT_EQ(edgeGetColor(e), kept) << given;
        ovRelease(e);
    }
    ovRelease(p);
}

// Positions scale with the cell size and symbol sizes with the unit, here 18 / 9 = 2. The anchor
// at (-1, 1) therefore lands at (-18, 10), and its size goes from 5 units (10) to 7 units (14)
// when highlighted.
TEST(ElementDrawing, MarkersAndPointsThroughThePainter) {
    paletteInit();
    Painter* painter = vexotest::newRecordingPainter();
    painter->cellWidth = 18; // unit 2
    painter->cellHeight = 10;
    CellMarker* marker = cellMarkerCreate(cellMake('A', 0), 1, 2);
    Point* joint = jointPointCreate(1, -1);
    Point* anchor = anchorPointCreate(-1, 1);

    // Not highlighted: only the anchor point draws.
    elementDraw(&marker->head, painter, false);
    elementDraw(&joint->head, painter, false);
    elementDraw(&anchor->head, painter, false);
    vexotest::Recording& r = vexotest::recordingOf(painter);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].op, "ellipse");
    EXPECT_EQ(r.calls[0].args, (std::vector<double>{-18, 10, 10, 0, 0}));
    EXPECT_EQ(r.calls[0].lineWidth, 1);

    r.calls.clear();
    elementDraw(&marker->head, painter, true);
    elementDraw(&joint->head, painter, true);
    elementDraw(&anchor->head, painter, true);
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].op, "quad");
    // The marker at cell (1, 2) has its centre at (18, 20), and the quad reaches half a cell to
    // each side: x from 9 to 27, y from 15 to 25.
    EXPECT_EQ(r.calls[0].args, (std::vector<double>{9, 27, 15, 25}));
    EXPECT_EQ(r.calls[0].lineWidth, 0);
    EXPECT_EQ(r.calls[1].args, (std::vector<double>{18, -10, 8, 0, 0})); // 4 units
    EXPECT_EQ(r.calls[1].lineWidth, 0);
    EXPECT_EQ(r.calls[2].args[2], 14);

    ovRelease(marker);
    ovRelease(joint);
    ovRelease(anchor);
    painterDestroy(painter);
}

} // namespace
