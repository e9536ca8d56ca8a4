// Canvas drawing: pictures of every grid type, the page lines and ruler, and a drawing with a
// pending edit and a selection, rendered from the SVG device against reference images; and
// through a recording painter the grid's fading, the page lines, the pointer marks, and
// views whose page, cell size or zoom is zero or not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "editor/document_view_input.h"
#include "editor/canvas_draw.h"
#include "editor/canvas_draw_grid.h"
#include "editor/canvas_draw_internal.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/document/symbol_render.h"
#include "tests/support/glyph_environment.h"
#include "tests/support/plain_grid.h"
#include "tests/support/recording_painter.h"
#include "tests/support/test_support.h"

namespace {

struct CanvasEnvironment : vexotest::GlyphEnvironment {
    CanvasEnvironment() : GlyphEnvironment({.preferences = true, .palette = true}) {}
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        GlyphEnvironment::SetUp();
    }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new CanvasEnvironment);

// ---------------------------------------------------------------------------------------
using Call = vexotest::DrawCall;
using Calls = std::vector<Call>;

Calls only(const Calls& calls, const std::string& op, int32_t stroke = -1, int32_t fill = -1) {
    Calls out;
    for (const Call& c : calls)
        if (c.op == op && (stroke < 0 || c.strokeColorId == stroke) &&
            (fill < 0 || c.fillColorId == fill))
            out.push_back(c);
    return out;
}

// ---------------------------------------------------------------------------------------
// A document with its edit and a view on it; the view's toggles start all off.

struct Canvas : ::testing::Test {
    Document* document = nullptr;
    LayerEdit* edit = nullptr;
    LayerEdit* selection = nullptr;
    ToolStatus* status = nullptr;
    CanvasViewState view{};

    void SetUp() override {
        prefsSetGridOpacity(0.8);
        prefsSetRulerSize(1.5);
        OvString* name = ovNewStringWithFormat("Canvas");
        document = documentCreate(name);
        ovDelete(name);
        edit = layerEditCreate(documentGetLayer(document));
        status = toolStatusCreate();
        status->flags = 0;
        vexotest::setPlainGrid(documentGetGridSettings(document));
        view.document = document;
        view.documentEdit = edit;
        view.floatingEdit = nullptr;
        view.toolStatus = status;
        view.center = OvPos{0, 0};
        view.zoom = 1;
        view.resolutionFactor = 1;
        view.pointerMark = POINTER_MARK_NONE;
        view.editBounds = CellRect{0, 0, 0, 0};
        view.pageSize = OvSize{0, 0};
    }
    void TearDown() override {
        if (selection) ovRelease(selection);
        ovRelease(edit);
        toolStatusDestroy(status);
        documentDestroy(document);
    }

    GridSettings* grid() { return documentGetGridSettings(document); }
    OvSize cell() { return rasterAspectCellSize(grid()->rasterAspect, grid()->spacing); }

    // At zoom 1 the visible area in points is the device rectangle itself when the width and
    // height are odd: the centre lands half a point past a whole point.
    void frame(double width, double height) {
        OvSize c = cell();
        view.center =
            OvPos{((width - 1) / 2 + 0.25) / c.width, ((height - 1) / 2 + 0.25) / c.height};
        view.zoom = 1;
        view.resolutionFactor = 1;
    }

    void updateBounds() {
        view.editBounds =
            cellRectUnion(layerGetBounds(edit->base), layerGetBounds(edit->additions));
    }

    Calls record(double width, double height) {
        Painter* painter = vexotest::newRecordingPainter();
        painterApplyDocumentSettings(painter, grid(), documentGetExportSettings(document));
        canvasDrawState(&view, painter, width, height);
        Calls calls = vexotest::recordingOf(painter).calls;
        painterDestroy(painter);
        return calls;
    }

    std::string svg(double width, double height) {
        Painter* painter = painterCreate(PAINTER_KIND_SVG, nullptr, false);
        if (!painter) return "";
        painterApplyDocumentSettings(painter, grid(), documentGetExportSettings(document));
        canvasDrawState(&view, painter, width, height);
        OvBuffer* out = ovNewBuffer(false);
        painterAppendToBuffer(painter, out);
        painterDestroy(painter);
        std::string text = vexotest::bufferBytes(out);
        ovRelease(out);
        return text;
    }
};

// ---------------------------------------------------------------------------------------
// Pictures through the SVG device.

struct GridPicture {
    const char* name;
    int32_t type;
    int32_t aspect;
    int64_t subdivisions;
};

// Every grid type with its subdivisions, on an aspect where it draws something.
TEST_F(Canvas, GridPictures) {
    const GridPicture cases[] = {
        {"canvas_grid_rectangles", GRID_TYPE_RECTANGLES, RASTER_ASPECT_SQUARE, 2},
        {"canvas_grid_diamonds", GRID_TYPE_DIAMONDS, RASTER_ASPECT_SQUARE, 2},
        {"canvas_grid_triangles", GRID_TYPE_TRIANGLES, RASTER_ASPECT_PORTRAIT, 2},
        {"canvas_grid_combs", GRID_TYPE_COMBS, RASTER_ASPECT_LANDSCAPE, 1},
        {"canvas_grid_dots", GRID_TYPE_DOTS, RASTER_ASPECT_LANDSCAPE, 2},
        {"canvas_grid_checkers", GRID_TYPE_CHECKERS, RASTER_ASPECT_SQUARE, 2},
    };
    status->flags = TOOL_STATUS_GRID_VISIBLE;
    for (const GridPicture& c : cases) {
        SCOPED_TRACE(c.name);
        grid()->gridType = c.type;
        grid()->rasterAspect = c.aspect;
        grid()->subdivisionsCount = c.subdivisions;
        gridSettingsSetSubdivisionsVisible(grid(), true);
        frame(241, 161);
        symboltest::expectMatchesReference(svg(241, 161), c.name, 2);
    }
}

// Page boundaries every 10 x 8 cells over the white drawing area, the ruler on all four
// edges and the crosshair through the pointer cell.
TEST_F(Canvas, PagesRulerAndCrosshairPicture) {
    status->flags =
        TOOL_STATUS_GRID_VISIBLE | TOOL_STATUS_RULER_VISIBLE | TOOL_STATUS_CROSSHAIR_VISIBLE;
    gridSettingsSetPageBoundariesVisible(grid(), true);
    view.pageSize = OvSize{100, 80};
    Layer* layer = documentGetLayer(document);
    const char* text = "Vexo";
    for (int i = 0; text[i]; i++)
        layerSetCell(layer, cellMake(text[i], 26), 3 + i, 4);
    layerSetCell(layer, cellMake(0x80 + 13, 14), 15, 11);
    updateBounds();
    view.pointerInside = true;
    view.pointer = OvPos{7.4, 5.6};
    frame(241, 161);
    symboltest::expectMatchesReference(svg(241, 161), "canvas_pages_ruler", 2);
}

// The drawing with a pending edit (an added X, a removed B, an edge), the selection glowing
// over it, the rubber band of a Select drag and the text cursor.
TEST_F(Canvas, PendingEditsAndSelectionPicture) {
    Layer* layer = documentGetLayer(document);
    const char* text = "ABCD";
    for (int i = 0; text[i]; i++)
        layerSetCell(layer, cellMake(text[i], 0), 3 + i, 10);
    Point* start = layerAddJointPoint(layer, 14, 12);
    Point* end = layerAddJointPoint(layer, 20, 8);
    ASSERT_NE(layerAddEdge(layer, start, end, 26, LINE_THICKNESS_MEDIUM, 0, 1, 0), nullptr);
    layerEditSetCell(edit, cellMake('X', 35), 8, 10, true);
    layerEditSetCell(edit, layerGetCell(layer, 4, 10), 4, 10, false);
    updateBounds();
    selection = layerEditCreate(nullptr);
    const char* selected = "SEL";
    for (int i = 0; selected[i]; i++)
        layerSetCell(selection->base, cellMake(selected[i], 2), 3 + i, 4);
    view.floatingEdit = selection;
    view.pointerMark = POINTER_MARK_RUBBER_BAND;
    view.dragStart = OvPos{2, 6};
    view.dragEnd = OvPos{6.2, 2.4};
    view.textInputActive = true;
    view.textCursor = OvPos{12, 4};
    frame(241, 161);
    symboltest::expectMatchesReference(svg(241, 161), "canvas_edits", 2);
}

// The glow of a selection is one colour whatever it holds: red text drawn first must not
// hand its colour to the dots and the edge that glow after it.
TEST_F(Canvas, TheSelectionGlowsInItsOwnColourAfterText) {
    selection = layerEditCreate(nullptr);
    Layer* selected = selection->base;
    layerSetCell(selected, cellMake('a', 20), 0, 0);
    layerSetCell(selected, cellMake('b', 20), 1, 0);
    for (int x = 0; x < 3; x++)
        layerSetCell(selected, cellMake(0x80 | 2, 0), x, 4); // black dots above the text
    ASSERT_NE(layerAddEdge(selected, layerAddJointPoint(selected, 0, 6),
                           layerAddJointPoint(selected, 4, 6), 0, LINE_THICKNESS_THIN, 0, 0, 0),
              nullptr);
    Painter* painter = vexotest::newRecordingPainter();
    painterApplyDocumentSettings(painter, grid(), documentGetExportSettings(document));
    layerEditRender(selection, nullptr, painter, document, true);
    Calls calls = vexotest::recordingOf(painter).calls;
    painterDestroy(painter);
    int drawn = 0;
    for (const Call& c : calls) {
        if (c.op == "push" || c.op == "pop") continue;
        SCOPED_TRACE(c.op + " call " + std::to_string(drawn));
        drawn++;
        if (c.strokeActive) {
            EXPECT_EQ(c.strokeColorId, 56);
        }
        if (c.fillActive) {
            EXPECT_EQ(c.fillColorId, 56);
        }
    }
    EXPECT_GT(drawn, 6) << "the text, the dots and the edge glow";
}

// ---------------------------------------------------------------------------------------
// Through the recording painter.

TEST(ViewVisibleRect, HalfSizeAroundTheCentreWithMargin) {
    struct Case {
        double margin, x, y, width, height;
    };
    // 200 x 100 pixels at zoom 2 around (10, 20).
    const Case cases[] = {
        {0, -40, -5, 100, 50},
        {5, -45, -10, 110, 60},
        {-10, -30, 5, 80, 30},
        {-30, -10, 20, 40, 0}, // inwards past the half height: no height left
    };
    for (const Case& c : cases) {
        OvRect r;
        viewVisibleRect(&r, c.margin, 200, 100, 10, 20, 2);
        EXPECT_DOUBLE_EQ(r.pos.x, c.x) << c.margin;
        EXPECT_DOUBLE_EQ(r.pos.y, c.y) << c.margin;
        EXPECT_DOUBLE_EQ(r.size.width, c.width) << c.margin;
        EXPECT_DOUBLE_EQ(r.size.height, c.height) << c.margin;
    }
}

// The grid fades with the scale (zoom times resolution factor); subdivisions later than the
// main lines. Everything after the grid is drawn at full alpha again.
TEST_F(Canvas, GridFadesWithTheScale) {
    struct Case {
        double zoom, resolution;
        double mainAlpha; // of the opacity; 0: no main lines
        double subAlpha;
    };
    const Case cases[] = {
        {1, 2, 1, 1},
        {0.5, 1, 1, 1},
        {0.125, 1, 0.1, 0.4},
        {0.0625, 1, 0, 0.1},
    };
    status->flags = TOOL_STATUS_GRID_VISIBLE;
    gridSettingsSetSubdivisionsVisible(grid(), true);
    gridSettingsSetPageBoundariesVisible(grid(), true);
    view.pageSize = OvSize{400, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view.zoom = c.zoom;
        view.resolutionFactor = c.resolution;
        Calls calls = record(400, 300);
        Calls main = only(calls, "line", 65), sub = only(calls, "line", 67);
        EXPECT_EQ(main.empty(), c.mainAlpha == 0);
        for (const Call& l : main)
            EXPECT_NEAR(l.alphaFactor, 0.8 * c.mainAlpha, 1e-6);
        ASSERT_FALSE(sub.empty());
        for (const Call& l : sub)
            EXPECT_NEAR(l.alphaFactor, 0.8 * c.subAlpha, 1e-6);
        Calls pages = only(calls, "line", 61);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages[0].alphaFactor, 1.0f);
    }
}

// Which grid types draw on which aspect, and that main lines run across the whole visible
// area even when it ends inside a cell.
TEST_F(Canvas, GridByTypeAndAspect) {
    status->flags = TOOL_STATUS_GRID_VISIBLE;
    gridSettingsSetSubdivisionsVisible(grid(), true);
    for (int32_t type = 0; type < GRID_TYPE_COUNT; type++) {
        for (int32_t aspect :
             {RASTER_ASPECT_PORTRAIT, RASTER_ASPECT_SQUARE, RASTER_ASPECT_LANDSCAPE}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " aspect " << aspect);
            grid()->gridType = type;
            grid()->rasterAspect = aspect;
            view.center = OvPos{0.37, -0.81};
            Calls calls = record(333, 217);
            size_t drawn = 0;
            for (const Call& c : calls) {
                int32_t colour = c.op == "line" ? c.strokeColorId : c.fillColorId;
                if (c.op != "push" && c.op != "pop" && colour >= 65 && colour <= 67) drawn++;
            }
            bool slanted = type == GRID_TYPE_TRIANGLES || type == GRID_TYPE_COMBS;
            if (slanted && aspect == RASTER_ASPECT_SQUARE)
                EXPECT_EQ(drawn, 0u);
            else
                EXPECT_GT(drawn, 20u);
        }
    }

    grid()->gridType = GRID_TYPE_RECTANGLES;
    grid()->rasterAspect = RASTER_ASPECT_SQUARE;
    Calls calls = record(333, 217);
    OvRect r;
    viewVisibleRect(&r, 0, 333, 217, std::floor(3.7) + 0.5, std::floor(-8.1) + 0.5, 1);
    size_t horizontal = 0;
    for (const Call& l : only(calls, "line", 65)) {
        if (l.args[1] != l.args[3]) continue;
        horizontal++;
        EXPECT_DOUBLE_EQ(std::fmod(std::fabs(l.args[1]) / 10, 2), 0); // at even rows
        EXPECT_DOUBLE_EQ(std::min(l.args[0], l.args[2]), r.pos.x);
        EXPECT_DOUBLE_EQ(std::max(l.args[0], l.args[2]), r.pos.x + r.size.width);
    }
    EXPECT_EQ(horizontal, 11u); // rows -10 to 10 of a view from -117 to 100 points
}

// Pages are anchored at cell 0 and repeat every page size rounded to whole cells.
TEST_F(Canvas, PageLinesAtMultiplesOfThePage) {
    gridSettingsSetPageBoundariesVisible(grid(), true);
    view.pageSize = OvSize{403, 296}; // 40 x 30 cells
    view.center = OvPos{20, 0};
    Calls calls = record(1601, 401); // x from -600 to 1001 points, y from -200 to 201
    std::vector<double> xs, ys;
    for (const Call& l : only(calls, "line", 61)) {
        EXPECT_EQ(l.lineWidth, 3);
        if (l.args[0] == l.args[2]) {
            xs.push_back(l.args[0] / 10);
            EXPECT_DOUBLE_EQ(l.args[1], -200);
            EXPECT_DOUBLE_EQ(l.args[3], 201);
        } else {
            ys.push_back(l.args[1] / 10);
        }
    }
    EXPECT_EQ(xs, (std::vector<double>{-40, 0, 40, 80}));
    EXPECT_EQ(ys, (std::vector<double>{0}));

    gridSettingsSetPageBoundariesVisible(grid(), false);
    EXPECT_TRUE(only(record(1601, 401), "line", 61).empty());
}

// What each pointer mark draws after the background, in cells of 10 points.
TEST_F(Canvas, PointerMarks) {
    struct Quad {
        double l, r, b, t;
        int32_t fill;
        bool stroke;
    };
    struct Case {
        int32_t mark;
        std::vector<Quad> quads;
    };
    // A drag from (2, 3) to (5, 1) as a Select drag shows, given with some slack to round.
    const Case cases[] = {
        {POINTER_MARK_NONE, {}},
        {POINTER_MARK_BRUSH, {}},
        {POINTER_MARK_TEXT_COLUMN, {{1.5, 1.75, 3 - 999, 3 + 999, 59, false}}},
        {POINTER_MARK_START_CELL, {{1.5, 2.5, 2.5, 3.5, 59, false}}},
        {POINTER_MARK_END_CELL, {{4.5, 5.5, 0.5, 1.5, 59, false}}},
        {POINTER_MARK_START_AND_END,
         {{4.5, 5.5, 0.5, 1.5, 58, false}, {1.5, 2.5, 2.5, 3.5, 59, false}}},
        {POINTER_MARK_RUBBER_BAND, {{1.5, 5.5, 0.5, 3.5, 57, true}}},
    };
    view.dragStart = OvPos{2.2, 2.5};
    view.dragEnd = OvPos{4.5, 1.4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        view.pointerMark = c.mark;
        Calls quads = only(record(101, 101), "quad");
        ASSERT_EQ(quads.size(), c.quads.size() + 1);
        EXPECT_EQ(quads[0].fillColorId, 72); // the background
        for (size_t i = 0; i < c.quads.size(); i++) {
            const Quad& q = c.quads[i];
            const Call& d = quads[i + 1];
            EXPECT_EQ(d.args, (std::vector<double>{10 * q.l, 10 * q.r, 10 * q.b, 10 * q.t}));
            EXPECT_EQ(d.fillColorId, q.fill);
            EXPECT_EQ(d.strokeActive, q.stroke);
            if (q.stroke) {
                EXPECT_EQ(d.strokeColorId, 56);
                EXPECT_EQ(d.lineWidth, 1);
            }
        }
    }

    // The hovered element drawn highlighted in the pointer colour; nothing without one.
    Layer* layer = documentGetLayer(document);
    Edge* edge = layerAddEdge(layer, layerAddJointPoint(layer, 1, 1),
                              layerAddJointPoint(layer, 4, 1), 3, LINE_THICKNESS_THICK, 0, 0, 0);
    ASSERT_NE(edge, nullptr);
    view.pointerMark = POINTER_MARK_HOVERED;
    Calls none = only(record(101, 101), "line", 58);
    EXPECT_TRUE(none.empty());
    view.hoveredElement = &edge->head;
    Calls highlighted = only(record(101, 101), "line", 58);
    ASSERT_EQ(highlighted.size(), 1u);
    EXPECT_NEAR(highlighted[0].lineWidth, 11 * 10 / 9.0, 1e-9);
}

// The ruler counts grid squares, or cells for Checkers, in steps that keep labels 80 points
// apart on the screen.
TEST(CanvasRuler, StepsAndLabels) {
    struct Step {
        double cellWidth, zoom;
        int64_t step;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Step steps[] = {
        {10, 8, 1},   {10, 1, 5},   {10, 0.0625, 100}, {9, 2, 5},      {9, 4, 2},
        {15.2, 1, 5}, {0, 1, 0},    {nan, 1, 0},       {inf, 1, 0},    {10, 0, 0},
        {10, -1, 0},  {10, nan, 0}, {10, inf, 0},      {1e-300, 1, 0},
    };
    for (const Step& c : steps)
        EXPECT_EQ(canvasRulerStep(c.cellWidth, c.zoom), c.step) << c.cellWidth << " " << c.zoom;

    char text[24];
    for (int32_t type = 0; type < GRID_TYPE_COUNT; type++) {
        bool cells = type == GRID_TYPE_CHECKERS;
        canvasRulerLabel(text, 0, type);
        EXPECT_STREQ(text, "0");
        canvasRulerLabel(text, 1, type);
        EXPECT_STREQ(text, cells ? "2" : "1");
        canvasRulerLabel(text, -5, type);
        EXPECT_STREQ(text, cells ? "-10" : "-5");
    }
}

// Pages of no size, cells of no width, zooms of zero or beyond any range: every such view
// is drawn with a bounded number of finite operations.
TEST_F(Canvas, DegenerateViewsStayBounded) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double zoom, spacing, pageWidth, pageHeight;
    };
    const Case cases[] = {
        {1, 10, 0, 0},         {1, 10, nan, nan},     {1, 10, inf, inf},      {1, 10, -400, -300},
        {1, 10, 1e-300, 1},    {1, 10, 1e300, 1e300}, {0, 10, 400, 300},      {nan, 10, 400, 300},
        {inf, 10, 400, 300},   {-1, 10, 400, 300},    {1e-300, 10, 400, 300}, {1e300, 10, 400, 300},
        {1, 0, 400, 300},      {1, nan, 400, 300},    {1, inf, 400, 300},     {1, -10, 400, 300},
        {1, 1e-300, 400, 300}, {1, 1e300, 400, 300},  {0, 0, 0, 0},           {nan, nan, nan, nan},
    };
    status->flags =
        TOOL_STATUS_GRID_VISIBLE | TOOL_STATUS_RULER_VISIBLE | TOOL_STATUS_CROSSHAIR_VISIBLE;
    gridSettingsSetSubdivisionsVisible(grid(), true);
    gridSettingsSetPageBoundariesVisible(grid(), true);
    layerSetCell(documentGetLayer(document), cellMake('A', 0), 2, 2);
    updateBounds();
    view.pointerInside = true;
    view.pointer = OvPos{3, 3};
    view.pointerMark = POINTER_MARK_RUBBER_BAND;
    view.dragEnd = OvPos{5, 5};
    for (int32_t type : {GRID_TYPE_RECTANGLES, GRID_TYPE_CHECKERS}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " spacing " << c.spacing
                                            << " page " << c.pageWidth << " x " << c.pageHeight);
            grid()->gridType = type;
            grid()->spacing = c.spacing;
            view.zoom = c.zoom;
            view.pageSize = OvSize{c.pageWidth, c.pageHeight};
            Calls calls = record(801, 601);
            EXPECT_LT(calls.size(), 20000u);
            for (const Call& call : calls)
                for (double a : call.args)
                    ASSERT_TRUE(std::isfinite(a)) << call.op;
        }
    }
}

// A view of a work draws what its work holds: the document layer with its pending edit, the
// view's tool status, zoom and pointer.
TEST(CanvasOfAView, DrawsWhatItsWorkHolds) {
    OvString* name = ovNewStringWithFormat("View");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    DocumentView* view = workAddView(work, nullptr);
    ASSERT_NE(view, nullptr);
    layerSetCell(documentGetLayer(work->document), cellMake('A', 5), 2, 1);
    layerEditSetCell(work->edit, cellMake('B', 6), 3, 1, true);
    view->center = OvPos{2, 1};
    view->zoom = 2;

    CanvasViewState state;
    canvasViewStateOf(&state, view);
    EXPECT_EQ(state.document, work->document);
    EXPECT_EQ(state.documentEdit, work->edit);
    EXPECT_EQ(state.floatingEdit, nullptr) << "no selection";
    EXPECT_EQ(state.toolStatus, view->toolStatus);
    EXPECT_EQ(state.zoom, 2);
    EXPECT_EQ(state.editBounds.x, 2);
    EXPECT_EQ(state.editBounds.width, 2) << "the pending cell counts";
    EXPECT_EQ(state.pointerMark, documentViewGetPointerMark(view));

    Painter* painter = vexotest::newRecordingPainter();
    painterApplyDocumentSettings(painter, documentGetGridSettings(work->document),
                                 documentGetExportSettings(work->document));
    canvasDraw(view, painter, 200, 100);
    // Both cells are drawn at their centres, the committed one and the pending one.
    OvSize c =
        rasterAspectCellSize(gridSettingsGetRasterAspect(documentGetGridSettings(work->document)),
                             gridSettingsGetSpacing(documentGetGridSettings(work->document)));
    std::set<std::pair<double, double>> pushed;
    for (const Call& call : vexotest::recordingOf(painter).of("push"))
        pushed.insert({call.args[0], call.args[1]});
    EXPECT_TRUE(pushed.count({2 * c.width, 1 * c.height}));
    EXPECT_TRUE(pushed.count({3 * c.width, 1 * c.height}));
    painterDestroy(painter);
    workCloseView(work, view, nullptr, nullptr);
    workDestroy(work);
}

} // namespace

// Whether a slot's change must reach the canvas: a cell of the slot in the view, in the
// pending additions or in the selection counts, and so does one just past the edge, from
// where a large symbol reaches in; one well beyond, or a cell of another slot, does not.
TEST_F(Canvas, ASlotIsShownByItsCellsInReachOfTheView) {
    enum Where { DOCUMENT, PENDING, SELECTION };
    struct Row {
        const char* what;
        Where where;
        int64_t x;
        int32_t slot; // asked about; the cell is of slot 7
        bool shown;
    };
    const Row rows[] = {
        {"in the view", DOCUMENT, 5, 7, true},
        {"another slot in the view", DOCUMENT, 5, 8, false},
        {"just past the left edge", DOCUMENT, -1, 7, true},
        {"eight cells past the left edge", DOCUMENT, -8, 7, false},
        {"pending in the view", PENDING, 5, 7, true},
        {"selected in the view", SELECTION, 5, 7, true},
        {"selected far past the right edge", SELECTION, 400, 7, false},
    };
    frame(241, 161);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Cell cell = cellMake(static_cast<CellCode>(CELL_CODE_SYMBOL | 7), 0);
        LayerEdit* own = layerEditCreate(documentGetLayer(document));
        view.documentEdit = own;
        view.floatingEdit = nullptr;
        if (row.where == DOCUMENT) layerSetCell(own->base, cell, row.x, 3);
        if (row.where == PENDING) layerEditSetCell(own, cell, row.x, 3, true);
        LayerEdit* lifted = nullptr;
        if (row.where == SELECTION) {
            lifted = layerEditCreate(nullptr);
            layerSetCell(lifted->base, cell, row.x, 3);
            view.floatingEdit = lifted;
        }
        EXPECT_EQ(canvasStateShowsSymbol(&view, 241, 161, row.slot), row.shown);
        layerSetCell(own->base, Cell{}, row.x, 3);
        ovRelease(own);
        if (lifted) ovRelease(lifted);
    }
    view.documentEdit = edit;
    view.floatingEdit = nullptr;
    view.zoom = 0;
    layerSetCell(edit->base, cellMake(static_cast<CellCode>(CELL_CODE_SYMBOL | 7), 0), 5, 3);
    EXPECT_FALSE(canvasStateShowsSymbol(&view, 241, 161, 7)) << "a view that places nothing";
}
