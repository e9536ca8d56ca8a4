/*
 * Draws single edges into a recording painter and compares the device calls received with values
 * worked out by hand. The fixture makes painters and keeps them until the test ends; its draw
 * helper builds an edge, runs edgeDraw and returns the painter's recording. Coordinates go in as
 * cells and come out as device units, so with the default cell width of 9 an edge 10 cells long
 * spans 90. The cases cover line widths, arrow heads, the reduced text output, dots and dashes
 * under a clip, and the highlight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/edge_draw.h"
#include "document/palette.h"
#include "tests/support/recording_painter.h"

namespace {

using vexotest::DrawCall;
using vexotest::Recording;

class EdgeDrawing : public ::testing::Test {
protected:
    void SetUp() override { paletteInit(); }
    // Runs after the test body, so recordings that a test still refers to keep their painter until
    // its last check.
    void TearDown() override {
        for (Painter* p : painters)
            painterDestroy(p);
    }

    // Cells are square, so x and y scale alike. Width 9 is the size at which a Thin line is 1 wide
    // with a head of 9; width 18 doubles both.
    Painter* painter(int32_t kind = PAINTER_KIND_OPENGL, double cellWidth = 9) {
        Painter* p = vexotest::newRecordingPainter(kind);
        p->cellWidth = cellWidth;
        p->cellHeight = cellWidth;
        // Registering the painter here hands it to TearDown, so tests must not destroy it
        // themselves.
        painters.push_back(p);
        return p;
    }

    // Draws an edge between new points and returns what the device received.
    Recording& draw(Painter* p, double sx, double sy, double ex, double ey, int32_t thickness,
                    int32_t startHead, int32_t endHead, uint32_t flags, int32_t colour = 5) {
        Point* s = jointPointCreate(sx, sy);
        Point* e = jointPointCreate(ex, ey);
        Edge* edge = edgeCreate(s, e, colour, thickness, startHead, endHead, flags);
        // Clearing first means the recording holds this edge's calls alone. It also empties what
        // an earlier draw on the same painter returned, because both are references to one
        // recording.
        vexotest::recordingOf(p).calls.clear();
        edgeDraw(edge, p);
        // Gives back the references from the three create calls. The returned recording belongs to
        // the painter and stays usable without the edge.
        ovRelease(edge);
        ovRelease(s);
        ovRelease(e);
        return vexotest::recordingOf(p);
    }

    std::vector<Painter*> painters;
};

// The size check comes first so that a short argument list fails instead of being read past its
// end. ASSERT_GE leaves this helper alone; the calling test carries on.
void expectPoint(const std::vector<double>& args, size_t at, double x, double y, const char* what) {
    ASSERT_GE(args.size(), at + 2) << what;
    EXPECT_NEAR(args[at], x, 1e-9) << what;
    EXPECT_NEAR(args[at + 1], y, 1e-9) << what;
}

TEST_F(EdgeDrawing, MeasureByThickness) {
    struct Case {
        int32_t thickness;
        double head, width;
    };
    const Case cases[] = {{LINE_THICKNESS_DOTTED, 18, 2},
                          {LINE_THICKNESS_DASHED, 18, 2},
                          {LINE_THICKNESS_THIN, 18, 2},
                          {LINE_THICKNESS_MEDIUM, 36, 6},
                          {LINE_THICKNESS_THICK, 54, 10},
                          {9, 18, 2},
                          {-1, 18, 2}};
    for (const Case& c : cases) {
        EdgeMeasure m = edgeMeasure(c.thickness, 2);
        EXPECT_EQ(m.headSize, c.head) << c.thickness;
        EXPECT_EQ(m.lineWidth, c.width) << c.thickness;
    }
    // The line takes the width and the edge's colour for stroke and fill.
    Recording& r =
        draw(painter(PAINTER_KIND_OPENGL, 18), 0, 0, 10, 0, LINE_THICKNESS_MEDIUM, 0, 0, 0, 12);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].op, "line");
    // 10 cells of 18 make 180. The cell width is twice 9, so Medium has the same width of 6 as in
    // the table above.
    EXPECT_EQ(r.calls[0].args, (std::vector<double>{0, 0, 180, 0}));
    EXPECT_EQ(r.calls[0].lineWidth, 6);
    EXPECT_EQ(r.calls[0].strokeColorId, 12);
    EXPECT_EQ(r.calls[0].fillColorId, 12);
}

TEST_F(EdgeDrawing, ArrowHeadsSitAtTheEndsAndShortenTheLine) {
    // A Thin edge from (0, 0) to (10, 0) in cells of 9: device x from 0 to 90, head size 9.
    struct Case {
        const char* name;
        int32_t startHead, endHead;
        uint32_t flags;
        size_t triangles;
        double tipX;                 // first corner of the first triangle
        double lineStartX, lineEndX; // the edge's own line (the last line drawn)
        std::vector<double> corners; // the other two corners of the first triangle, x only
    };
    // An outward head has its tip on the end point and the line stops at its base: 90 - 9 = 81. A
    // turned head has its base on the end point, and the line runs the full length. Barbed heads
    // consist of two triangles and an open head of none. An unknown kind draws no head and leaves
    // the line uncut.
    const Case cases[] = {
        {"end triangle", 0, 1, 0, 1, 90, 0, 81, {81, 81}},
        {"end triangle turned", 0, 1, EDGE_FLAG_END_TURNED, 1, 81, 0, 90, {90, 90}},
        {"start slender", 2, 0, 0, 1, 0, 9, 90, {9, 9}},
        {"start slender turned", 2, 0, EDGE_FLAG_START_TURNED, 1, 9, 0, 90, {0, 0}},
        {"end barbed", 0, 3, 0, 2, 90, 0, 82.5, {82.5, 87.5}},
        {"end short barbed", 0, 4, 0, 2, 90, 0, 87.5, {87.5, 83.5}},
        {"end open", 0, 5, 0, 0, 0, 0, 81, {}},
        {"unknown kind", 7, 9, 0, 0, 0, 0, 90, {}},
        {"both ends", 1, 1, 0, 2, 0, 9, 81, {9, 9}},
    };
    for (const Case& c : cases) {
        Recording& r =
            draw(painter(), 0, 0, 10, 0, LINE_THICKNESS_THIN, c.startHead, c.endHead, c.flags);
        std::vector<DrawCall> triangles = r.of("triangle");
        std::vector<DrawCall> lines = r.of("line");
        ASSERT_EQ(triangles.size(), c.triangles) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        // An open head adds lines of its own before the edge's line, which is why the last one is
        // compared.
        expectPoint(lines.back().args, 0, c.lineStartX, 0, c.name);
        expectPoint(lines.back().args, 2, c.lineEndX, 0, c.name);
        // Rows without triangles have no corners, so the checks below would index an empty vector.
        if (triangles.empty()) continue;
        expectPoint(triangles[0].args, 0, c.tipX, 0, c.name);
        EXPECT_NEAR(triangles[0].args[2], c.corners[0], 1e-9) << c.name;
        EXPECT_NEAR(triangles[0].args[4], c.corners[1], 1e-9) << c.name;
        EXPECT_TRUE(triangles[0].fillActive) << c.name;
        EXPECT_EQ(triangles[0].fillColorId, 5) << c.name;
    }

    // The filled triangle is 5/9 of the head wide on each side, the open head's lines too.
    Recording& r = draw(painter(), 0, 0, 10, 0, LINE_THICKNESS_THIN, 0, 1, 0);
    EXPECT_NEAR(std::fabs(r.of("triangle")[0].args[3]), 5, 1e-9);
    Recording& open = draw(painter(), 0, 0, 10, 0, LINE_THICKNESS_THIN, 0, 5, 0);
    std::vector<DrawCall> lines = open.of("line");
    // Two strokes of the open head plus the edge's own line, which comes last.
    ASSERT_EQ(lines.size(), 3u);
    expectPoint(lines[0].args, 0, 81, 5, "open left");
    expectPoint(lines[0].args, 2, 90, 0, "open tip");
    expectPoint(lines[1].args, 2, 81, -5, "open right");
}

// The end lies at (2 * 9, 1 * 9) = (18, 9). The head of 9 reaches back along the edge to y = 18,
// where the line stops, and its corner is 5 to the side.
TEST_F(EdgeDrawing, HeadsFollowTheEdgeDirection) {
    // A vertical edge downwards: the outward end head points down with its tip at the end.
    Recording& r = draw(painter(), 2, 5, 2, 1, LINE_THICKNESS_THIN, 0, 1, 0);
    std::vector<DrawCall> triangles = r.of("triangle");
    ASSERT_EQ(triangles.size(), 1u);
    expectPoint(triangles[0].args, 0, 18, 9, "tip");
    expectPoint(triangles[0].args, 2, 18 + 5, 18, "corner");
    expectPoint(r.of("line")[0].args, 2, 18, 18, "line end");
}

TEST_F(EdgeDrawing, HeadsLongerThanTheEdgeLeaveNoLine) {
    // The edge is 9 units long, while two Thick heads need 27 each. Both heads are still drawn,
    // and the line is dropped rather than drawn backwards.
    Recording& r = draw(painter(), 0, 0, 1, 0, LINE_THICKNESS_THICK, 1, 1, 0);
    EXPECT_EQ(r.of("triangle").size(), 2u);
    EXPECT_TRUE(r.of("line").empty());
}

TEST_F(EdgeDrawing, TextPainterDrawsThinLinesAndOneTrianglePerHead) {
    // Thick, barbed and open are all reduced here: the line is 1 wide, and either head becomes a
    // single triangle of size 9.
    Recording& r = draw(painter(PAINTER_KIND_TEXT), 0, 0, 10, 0, LINE_THICKNESS_THICK, 3, 5, 0);
    std::vector<DrawCall> triangles = r.of("triangle");
    ASSERT_EQ(triangles.size(), 2u);
    expectPoint(triangles[0].args, 0, 0, 0, "start tip first");
    expectPoint(triangles[1].args, 0, 90, 0, "end tip first");
    EXPECT_NEAR(triangles[1].args[2], 81, 1e-9); // size 9: the Thin head
    std::vector<DrawCall> lines = r.of("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lineWidth, 1);
    expectPoint(lines[0].args, 0, 9, 0, "line start");
    expectPoint(lines[0].args, 2, 81, 0, "line end");
}

TEST_F(EdgeDrawing, DotsAndDashesKeepTheirPhaseInsideTheClip) {
    Painter* p = painter();
    Recording& dots = draw(p, 0, 0, 10, 0, LINE_THICKNESS_DOTTED, 0, 0, 0);
    std::vector<DrawCall> ellipses = dots.of("ellipse");
    ASSERT_EQ(ellipses.size(), 46u); // every 2 units from 0 to 90
    EXPECT_EQ(ellipses[1].args, (std::vector<double>{2, 0, 0.5, 0, 0}));
    EXPECT_EQ(ellipses[1].lineWidth, 0); // fill only
    EXPECT_TRUE(ellipses[1].fillActive);
    // Must be checked before the next draw, which refills the recording that dots refers to.
    EXPECT_TRUE(dots.of("line").empty());

    Recording& dashes = draw(p, 0, 0, 10, 0, LINE_THICKNESS_DASHED, 0, 0, 0);
    std::vector<DrawCall> lines = dashes.of("line");
    // Dashes of 6 with gaps of 6 start at 0, 12, 24 and so on up to 84, which makes 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1].args, (std::vector<double>{12, 0, 18, 0}));
    EXPECT_EQ(lines[7].args, (std::vector<double>{84, 0, 90, 0}));

    // The clip spans x from 20.5 to 40.5. The pattern still counts from the edge's start, so the
    // first dot is at 22, not 20.5. The dash from 12 to 18 falls outside, and the one from 36 to
    // 42 is cut.
    OvRect clip{{20.5, -5}, {20, 10}};
    painterSetClipRect(p, &clip);
    ellipses = draw(p, 0, 0, 10, 0, LINE_THICKNESS_DOTTED, 0, 0, 0).of("ellipse");
    std::vector<double> xs;
    for (const DrawCall& c : ellipses)
        xs.push_back(c.args[0]);
    EXPECT_EQ(xs, (std::vector<double>{22, 24, 26, 28, 30, 32, 34, 36, 38, 40}));
    lines = draw(p, 0, 0, 10, 0, LINE_THICKNESS_DASHED, 0, 0, 0).of("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args, (std::vector<double>{24, 0, 30, 0}));
    EXPECT_EQ(lines[1].args, (std::vector<double>{36, 0, 40.5, 0})); // cut at the clip
}

// The highlight is one line over the full edge: both ends carry heads, yet it runs uncut from (1,
// 1) * 18 to (3, -1) * 18. The values 5 and -2 share the narrow width of 2.
TEST_F(EdgeDrawing, HighlightWidthByThickness) {
    const std::pair<int32_t, double> widths[] = {{0, 14}, {1, 10}, {2, 10}, {3, 18},
                                                 {4, 22}, {5, 2},  {-2, 2}};
    Painter* p = painter(PAINTER_KIND_OPENGL, 18);
    for (auto [thickness, width] : widths) {
        Point* s = jointPointCreate(1, 1);
        Point* e = jointPointCreate(3, -1);
        Edge* edge = edgeCreate(s, e, 0, thickness, 1, 1, 0);
        // The painter is shared by all rows, so the previous row's line has to go before the count
        // of one is checked.
        vexotest::recordingOf(p).calls.clear();
        edgeDrawHighlight(edge, p);
        Recording& r = vexotest::recordingOf(p);
        ASSERT_EQ(r.calls.size(), 1u) << thickness;
        EXPECT_EQ(r.calls[0].args, (std::vector<double>{18, 18, 54, -18})) << thickness;
        EXPECT_EQ(r.calls[0].lineWidth, width) << thickness;
        ovRelease(edge);
        ovRelease(s);
        ovRelease(e);
    }
}

} // namespace
