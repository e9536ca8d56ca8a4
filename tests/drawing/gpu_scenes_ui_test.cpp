// The same scenes drawn off screen by the OpenGL and the Vulkan engine and by the SVG
// device (rendered by rsvg-convert), compared pixel by pixel: through direct painter calls
// (thick lines, an arc, discs and rings, a quad given backwards, odd and even sizes, pixel
// scale 2, frames of 70,000 and 500,000 shapes) and through canvasDraw (every grid type,
// built-in symbols, text, edges of every thickness with every arrow head).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "editor/canvas_draw.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "foundation/buffer.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/document/symbol_render.h"
#include "tests/support/glyph_environment.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/image_compare.h"

namespace {

constexpr double kPi = std::numbers::pi;

const auto* gpu = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);
const auto* canvas = ::testing::AddGlobalTestEnvironment(
    new vexotest::GlyphEnvironment({.preferences = true, .palette = false}));

using Draw = std::function<void(Painter*)>;

// One scene: what is drawn into a width x height rectangle of device units, at a pixel scale.
struct Scene {
    const char* name;
    double width, height;
    double pixelScale;
    bool svg; // also rendered through the SVG device
    Draw draw;
};

const OvColor kWhite{1, 1, 1, 1};

QImage renderGpu(int32_t kind, const Scene& scene) {
    Painter* painter = vexotest::newOffscreenPainter(kind);
    if (!painter) return QImage();
    painterSetPixelScale(painter, scene.pixelScale);
    painterSetScale(painter, scene.pixelScale);
    vexotest::Readback back = vexotest::drawFrame(
        painter, OvRect{{0, 0}, {scene.width, scene.height}}, kWhite, scene.draw);
    painterDestroy(painter);
    EXPECT_TRUE(back.ok) << scene.name;
    return back.ok ? back.image() : QImage();
}

QImage renderSvg(const Scene& scene) {
    std::string svg = symboltest::drawSvg(scene.width, scene.height, [&](Painter* p) {
        painterSetScale(p, scene.pixelScale);
        scene.draw(p);
    });
    std::string png = vexotest::scratchDir() + "/" + scene.name + "_svg.png";
    EXPECT_TRUE(symboltest::renderSvg(svg, png, scene.pixelScale)) << scene.name;
    return QImage(QString::fromStdString(png));
}

void compareEngines(const Scene& scene) {
    SCOPED_TRACE(scene.name);
    QImage gl = renderGpu(PAINTER_KIND_OPENGL, scene);
    QImage vk = renderGpu(PAINTER_KIND_VULKAN, scene);
    ASSERT_FALSE(gl.isNull());
    ASSERT_FALSE(vk.isNull());
    EXPECT_EQ(gl.width(), static_cast<int>(scene.width * scene.pixelScale));
    // OpenGL moves odd-sized targets by half a pixel; the others do not.
    double glShare = static_cast<int64_t>(scene.width * scene.pixelScale) % 2 == 1 ? 0.05 : 0.005;
    vexotest::compareImages(gl, vk, std::string(scene.name) + "_opengl_vulkan", glShare);
    if (!scene.svg) return;
    ASSERT_TRUE(vexotest::haveTool("rsvg-convert")) << "rsvg-convert is needed";
    QImage svg = renderSvg(scene);
    ASSERT_FALSE(svg.isNull());
    vexotest::compareImages(vk, svg, std::string(scene.name) + "_vulkan_svg");
    vexotest::compareImages(gl, svg, std::string(scene.name) + "_opengl_svg", glShare);
}

void stroke(Painter* p, int32_t colour, double width) {
    painterSetFillColor(p, PAINTER_COLOR_NONE);
    painterSetStrokeColor(p, colour);
    painterSetLineWidth(p, width);
}

void fill(Painter* p, int32_t colour) {
    painterSetStrokeColor(p, PAINTER_COLOR_NONE);
    painterSetFillColor(p, colour);
}

// Lines of widths 1 to 7 at seven angles, fans of round caps where they end.
void thickLines(Painter* p) {
    for (int i = 0; i < 7; i++) {
        stroke(p, 26 + i % 3, 1 + i);
        double a = i * kPi / 7;
        double cx = 20 + i * 22, cy = 40;
        painterDrawLineClipped(p, cx - 9 * std::cos(a), cy - 25 * std::sin(a), cx + 9 * std::cos(a),
                               cy + 25 * std::sin(a));
    }
}

// The arc has round caps on both engines; the SVG device ends its arcs square.
void arc(Painter* p) {
    stroke(p, 20, 5);
    painterDrawEllipse(p, 40, 40, 28, 12 * kPi / 180, 100 * kPi / 180);
    stroke(p, 27, 2);
    painterDrawEllipse(p, 40, 40, 12, 0, 3 * kPi / 2);
}

// One arc again and again: as drawn, turned a quarter, mirrored, and as drawn once more.
// Its ends follow each transform, whatever arc was drawn just before.
void turnedArcs(Painter* p) {
    stroke(p, 20, 5);
    const double turns[4][3] = {{0, 1, 1}, {kPi / 2, 1, 1}, {0, -1, 1}, {0, 1, 1}};
    for (int i = 0; i < 4; i++) {
        painterPushTransform(p, 40 + i * 70, 40, turns[i][0], turns[i][1], turns[i][2]);
        painterDrawEllipse(p, 0, 0, 24, 12 * kPi / 180, 100 * kPi / 180);
        painterPopTransform(p);
    }
}

void discsAndRings(Painter* p) {
    fill(p, 25);
    painterDrawEllipse(p, 110, 40, 24, 0, 0); // full disc
    stroke(p, 36, 6);
    painterDrawEllipse(p, 180, 40, 22, 0, 0); // ring
    painterSetFillColor(p, 22);               // disc and ring together
    painterDrawEllipse(p, 110, 100, 26, 0, 2 * kPi);
    fill(p, 30);
    painterDrawEllipse(p, 40, 100, 25, kPi / 4, 5 * kPi / 4); // a half disc
}

// The same rectangle given backwards and forwards, filled and outlined, beside a triangle.
void quads(Painter* p) {
    painterSetStrokeColor(p, 27);
    painterSetFillColor(p, 21);
    painterSetLineWidth(p, 3);
    painterDrawQuad(p, 90, 20, 70, 15); // left > right, bottom > top
    painterDrawQuad(p, 110, 180, 15, 70);
    fill(p, 44);
    painterDrawTriangle(p, 30, 80, 150, 95, 90, 130);
}

/*
 * Many shapes that every engine draws alike to the pixel: unit squares on whole units (a
 * rectangle fills exactly the pixels whose centres it covers), in colours by position, over
 * the whole frame and then again as many times as the count asks.
 */
Draw manyShapes(int64_t count) {
    return [count](Painter* p) {
        const int64_t width = 800, height = 600;
        for (int64_t i = 0; i < count; i++) {
            int64_t cell = i % (width * height);
            auto x = static_cast<double>(cell % width), y = static_cast<double>(cell / width);
            fill(p, 20 + static_cast<int32_t>((i / 7 + cell % 13) % 20));
            painterDrawQuad(p, x, x + 1, y, y + 1);
        }
    };
}

TEST(SceneTable, DirectPainterCalls) {
    const Scene scenes[] = {
        {"thick_lines_even", 160, 80, 1, true, thickLines},
        {"thick_lines_odd", 161, 81, 1, true, thickLines},
        {"arc_12_to_100", 80, 80, 1, false, arc},
        {"arc_12_to_100_scale2", 80, 80, 2, false, arc},
        {"turned_arcs", 280, 80, 1, false, turnedArcs},
        {"discs_rings", 220, 140, 1, true, discsAndRings},
        {"discs_rings_scale2", 220, 140, 2, true, discsAndRings},
        {"quads_triangle", 200, 140, 1, true, quads},
        {"quads_triangle_odd", 201, 141, 1, true, quads},
    };
    for (const Scene& scene : scenes)
        compareEngines(scene);
}

// Frames past what one dispatch of the largest shape counts may cover.
TEST(SceneTable, LargeFrames) {
    const Scene scenes[] = {
        {"shapes_70000", 800, 600, 1, true, manyShapes(70000)},
        {"shapes_500000", 800, 600, 1, false, manyShapes(500000)},
    };
    for (const Scene& scene : scenes)
        compareEngines(scene);
}

/*
 * With the device's limits lowered, a frame is split into many dispatches and draws within
 * the same two passes; the picture stays the same to the byte, whichever limit decides.
 */
TEST(SceneTable, FramesSplitPastTheDeviceLimits) {
    const Scene scene{"split", 400, 300, 1, false, [](Painter* p) {
                          manyShapes(40000)(p);
                          discsAndRings(p);
                          thickLines(p);
                      }};
    auto render = [&](uint64_t* batches) {
        Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_VULKAN);
        if (!painter) return vexotest::Readback();
        vexotest::Readback back = vexotest::drawFrame(
            painter, OvRect{{0, 0}, {scene.width, scene.height}}, kWhite, scene.draw);
        *batches = vulkanLastFrameBatches(painter);
        painterDestroy(painter);
        return back;
    };
    uint64_t whole = 0;
    vexotest::Readback reference = render(&whole);
    ASSERT_TRUE(reference.ok);
    EXPECT_EQ(whole, 1u);
    struct Limits {
        uint64_t groups, range; // 3 groups: batches of 192 shapes; 2 groups' vertices: of 128
        uint64_t leastBatches;  // the 40,000 squares alone need this many
    };
    const Limits limits[] = {{3, 0, 40000 / 192}, {0, 64 * 336 * 2, 40000 / 128}};
    for (const Limits& l : limits) {
        SCOPED_TRACE(l.leastBatches);
        vulkanSetBatchLimitsForTesting(l.groups, l.range);
        uint64_t batches = 0;
        vexotest::Readback split = render(&batches);
        vulkanSetBatchLimitsForTesting(0, 0);
        ASSERT_TRUE(split.ok);
        EXPECT_GE(batches, l.leastBatches);
        EXPECT_TRUE(split.rgba == reference.rgba) << "the split frame differs";
    }
}

// ---------------------------------------------------------------------------------------
// Through canvasDraw.

// canvasDraw begins and ends its own drawing; the reading painter takes the frame before
// the end.
QImage renderCanvas(int32_t kind, const Draw& draw) {
    vexotest::Readback back;
    Painter* painter = vexotest::newReadingPainter(kind, &back);
    if (!painter) return QImage();
    draw(painter);
    painterDestroy(painter);
    EXPECT_TRUE(back.ok);
    return back.ok ? back.image() : QImage();
}

QImage renderCanvasSvg(const std::string& name, const Draw& draw) {
    Painter* painter = painterCreate(PAINTER_KIND_SVG, nullptr, false);
    draw(painter);
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    painterDestroy(painter);
    std::string png = vexotest::scratchDir() + "/" + name + "_svg.png";
    EXPECT_TRUE(symboltest::renderSvg(vexotest::bufferBytes(out), png, 1));
    ovRelease(out);
    return QImage(QString::fromStdString(png));
}

struct CanvasScene : ::testing::Test {
    Document* document = nullptr;
    LayerEdit* edit = nullptr;
    ToolStatus* status = nullptr;
    CanvasViewState view{};

    void SetUp() override {
        prefsSetGridOpacity(0.8);
        prefsSetRulerSize(1.5);
        OvString* name = ovNewStringWithFormat("Scenes");
        document = documentCreate(name);
        ovDelete(name);
        edit = layerEditCreate(documentGetLayer(document));
        status = toolStatusCreate();
        status->flags = TOOL_STATUS_GRID_VISIBLE;
        GridSettings* grid = documentGetGridSettings(document);
        grid->rasterAspect = RASTER_ASPECT_SQUARE;
        grid->gridType = GRID_TYPE_RECTANGLES;
        grid->subdivisionsCount = 2;
        grid->spacing = 10;
        gridSettingsSetSubdivisionsVisible(grid, true);
        view.document = document;
        view.documentEdit = edit;
        view.toolStatus = status;
        view.zoom = 1;
        view.resolutionFactor = 1;
        view.pageSize = OvSize{0, 0};
    }
    void TearDown() override {
        ovRelease(edit);
        toolStatusDestroy(status);
        documentDestroy(document);
    }
    GridSettings* grid() { return documentGetGridSettings(document); }

    // The view of a width x height canvas; at odd sizes its visible area is the drawing
    // rectangle itself, which is what the SVG device shows.
    Draw canvas(double width, double height) {
        OvSize c = rasterAspectCellSize(grid()->rasterAspect, grid()->spacing);
        view.center =
            OvPos{((width - 1) / 2 + 0.25) / c.width, ((height - 1) / 2 + 0.25) / c.height};
        view.editBounds =
            cellRectUnion(layerGetBounds(edit->base), layerGetBounds(edit->additions));
        return [this, width, height](Painter* p) {
            painterApplyDocumentSettings(p, grid(), documentGetExportSettings(document));
            canvasDrawState(&view, p, width, height);
        };
    }

    /*
     * The canvas puts lines on pixel centres: at even sizes by its own half unit, at odd
     * sizes through the OpenGL device's half-pixel shift, which the Vulkan device does not
     * make (its odd-size shift is a small fraction of a unit). So the engines meet at an
     * even size, and Vulkan meets the SVG device at the odd size where the visible area is
     * the drawing rectangle; OpenGL meets SVG there half a pixel apart, so its edges may
     * lie a pixel further off.
     */
    void compare(const std::string& name, double width, double height, bool withSvg = true) {
        SCOPED_TRACE(name);
        Draw even = canvas(width - 1, height - 1);
        QImage gl = renderCanvas(PAINTER_KIND_OPENGL, even);
        QImage vk = renderCanvas(PAINTER_KIND_VULKAN, even);
        ASSERT_FALSE(gl.isNull());
        ASSERT_FALSE(vk.isNull());
        vexotest::compareImages(gl, vk, name + "_opengl_vulkan");
        if (!withSvg) return;
        ASSERT_TRUE(vexotest::haveTool("rsvg-convert")) << "rsvg-convert is needed";
        Draw odd = canvas(width, height);
        QImage svg = renderCanvasSvg(name, odd);
        ASSERT_FALSE(svg.isNull());
        vexotest::compareImages(renderCanvas(PAINTER_KIND_VULKAN, odd), svg, name + "_vulkan_svg");
        vexotest::compareImages(renderCanvas(PAINTER_KIND_OPENGL, odd), svg, name + "_opengl_svg",
                                0.05, 4);
    }
};

TEST_F(CanvasScene, EveryGridType) {
    struct Grid {
        const char* name;
        int32_t type, aspect;
    };
    const Grid grids[] = {
        {"grid_rectangles", GRID_TYPE_RECTANGLES, RASTER_ASPECT_SQUARE},
        {"grid_diamonds", GRID_TYPE_DIAMONDS, RASTER_ASPECT_SQUARE},
        {"grid_triangles", GRID_TYPE_TRIANGLES, RASTER_ASPECT_PORTRAIT},
        {"grid_combs", GRID_TYPE_COMBS, RASTER_ASPECT_LANDSCAPE},
        {"grid_dots", GRID_TYPE_DOTS, RASTER_ASPECT_LANDSCAPE},
        {"grid_checkers", GRID_TYPE_CHECKERS, RASTER_ASPECT_SQUARE},
    };
    for (const Grid& g : grids) {
        grid()->gridType = g.type;
        grid()->rasterAspect = g.aspect;
        compare(g.name, 241, 161);
    }
}

// Characters: the screen engines draw them with the stroke font, the SVG device writes text.
TEST_F(CanvasScene, Text) {
    status->flags = 0;
    Layer* layer = documentGetLayer(document);
    const char* lines[] = {"Vexo Graph 2.2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                           "abcdefghijklmnopqrstuvwxyz",
                           "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"};
    for (int row = 0; row < 4; row++)
        for (int i = 0; lines[row][i]; i++)
            layerSetCell(layer, cellMake(lines[row][i], 26 + row), 1 + i, 14 - 3 * row);
    compare("text", 481, 161, false);
}

// Built-in symbols in cells, and edges of every thickness, each with every arrow head at
// its end.
TEST_F(CanvasScene, SymbolsAndEdges) {
    status->flags = 0;
    Layer* layer = documentGetLayer(document);
    for (int i = 0; i < 39; i++)
        layerSetCell(layer, cellMake(static_cast<CellCode>(0x80 + i), 20 + i % 8), 1 + 2 * (i % 13),
                     1 + 2 * (i / 13));
    for (int thickness = LINE_THICKNESS_DOTTED; thickness <= LINE_THICKNESS_THICK; thickness++)
        for (int head = 0; head <= 5; head++) {
            double x = 2 + 4.5 * head, y = 9 + 3 * thickness;
            Point* a = layerAddJointPoint(layer, x, y);
            Point* b = layerAddJointPoint(layer, x + 3, y + 1);
            ASSERT_NE(layerAddEdge(layer, a, b, 35, thickness, 0, head, 0), nullptr);
        }
    compare("symbols_edges", 281, 241);
}

} // namespace
