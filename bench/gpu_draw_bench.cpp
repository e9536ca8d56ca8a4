// The screen engines against each other and against the SVG device: one dense view (200 x 60
// cells, every cell a symbol or a character, about 2,000 edges with arrow heads, zoom 1)
// drawn by canvasDraw off screen with read-back by OpenGL and by Vulkan, and through the SVG
// device; 100 symbol images off screen per engine; the dense view again on screen through
// the drawing spaces of both engines. Compare the times of one run: Vulkan / OpenGL, OpenGL / SVG,
// Vulkan / SVG. Last, a large document zoomed out on screen, the main thread's time of each engine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <time.h>

#include <cstdlib>
#include <functional>

#include "bench/support/bench_size.h"
#include "bench/support/gpu_setup.h"
#include "document/builtin_symbols.h"
#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "document/palette.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"
#include "editor/canvas_draw.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "foundation/buffer.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/recording_painter.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

bool setUpOnce() {
    return benchSetUpGpuOnce();
}

// The dense view, made once.
struct DenseView {
    Document* document;
    LayerEdit* edit;
    ToolStatus* status;
    CanvasViewState view;
    double width, height; // device pixels
    int64_t shapes;       // what one frame draws
};

int64_t countShapes(const CanvasViewState* view, double width, double height) {
    Painter* painter = vexotest::newRecordingPainter();
    vexotest::Recording& counts = vexotest::recordingOf(painter);
    counts.countOnly = true;
    canvasDrawState(view, painter, width, height);
    int64_t shapes = counts.operations - 2 * counts.transforms;
    painterDestroy(painter);
    return shapes;
}

const DenseView& denseView() {
    static DenseView* dense = nullptr;
    if (dense) return *dense;
    dense = new DenseView{};
    OvString* name = ovNewStringWithFormat("Dense");
    dense->document = documentCreate(name);
    ovDelete(name);
    GridSettings* grid = documentGetGridSettings(dense->document);
    grid->rasterAspect = 1; // Square
    grid->spacing = 9;
    Layer* layer = documentGetLayer(dense->document);
    const int64_t columns = benchSize(200, 40), rows = benchSize(60, 12);
    for (int64_t y = 0; y < rows; y++)
        for (int64_t x = 0; x < columns; x++) {
            int64_t k = x * 7 + y * 13;
            CellCode code = k % 3 == 0 ? static_cast<CellCode>(0x80 + k % 39)
                                       : static_cast<CellCode>('!' + k % 94);
            layerSetCell(layer, cellMake(code, static_cast<ColorId>(k % 50)), x, y);
        }
    const int64_t edges = benchSize(2000, 80);
    for (int64_t i = 0; i < edges; i++) {
        double x = static_cast<double>(i * 37 % columns), y = static_cast<double>(i * 11 % rows);
        Point* a = layerAddJointPoint(layer, x, y);
        Point* b = layerAddJointPoint(layer, x + 3 + static_cast<double>(i % 5),
                                      y + static_cast<double>(i % 3) - 1);
        layerAddEdge(layer, a, b, static_cast<int32_t>(i % 50), static_cast<int32_t>(i % 5),
                     static_cast<int32_t>(i % 6), static_cast<int32_t>((i + 3) % 6), 0);
    }
    dense->edit = layerEditCreate(layer);
    dense->status = toolStatusCreate();
    dense->status->flags = TOOL_STATUS_GRID_VISIBLE;
    dense->width = static_cast<double>(columns * 9);
    dense->height = static_cast<double>(rows * 9);
    CanvasViewState& v = dense->view;
    v.document = dense->document;
    v.documentEdit = dense->edit;
    v.toolStatus = dense->status;
    v.center = OvPos{(static_cast<double>(columns) - 1) / 2, (static_cast<double>(rows) - 1) / 2};
    v.zoom = 1;
    v.resolutionFactor = 1;
    v.editBounds = layerGetBounds(layer);
    v.pageSize = OvSize{0, 0};
    dense->shapes = countShapes(&v, dense->width, dense->height);
    return *dense;
}

void denseOffscreen(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    const DenseView& dense = denseView();
    auto kind = static_cast<int32_t>(state.range(0));
    Painter* painter = benchNewReadingPainter(kind);
    if (!painter) return state.SkipWithError("no painter of this engine here");
    painterApplyDocumentSettings(painter, documentGetGridSettings(dense.document),
                                 documentGetExportSettings(dense.document));
    for (auto _ : state)
        canvasDrawState(&dense.view, painter, dense.width, dense.height);
    state.counters["shapes"] = static_cast<double>(dense.shapes);
    painterDestroy(painter);
}

void denseSvg(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display");
    const DenseView& dense = denseView();
    for (auto _ : state) {
        Painter* painter = painterCreate(PAINTER_KIND_SVG, nullptr, false);
        painterApplyDocumentSettings(painter, documentGetGridSettings(dense.document),
                                     documentGetExportSettings(dense.document));
        canvasDrawState(&dense.view, painter, dense.width, dense.height);
        OvBuffer* out = ovNewBuffer(false);
        painterAppendToBuffer(painter, out);
        benchmark::DoNotOptimize(out);
        ovRelease(out);
        painterDestroy(painter);
    }
    state.counters["shapes"] = static_cast<double>(dense.shapes);
}

// 100 symbol images of 36 x 36 pixels through one shared off-screen painter, as the
// program renders its symbol buttons.
void symbolImages(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    auto kind = static_cast<int32_t>(state.range(0));
    Painter* painter = painterCreate(kind, nullptr, false);
    if (!painter) return state.SkipWithError("no painter of this engine here");
    Symbol* symbols[39];
    for (int32_t i = 0; i < 39; i++)
        symbols[i] = builtinSymbolCreate(i);
    const OvColor clear{0, 0, 0, 0};
    const OvRect rect{{0, 0}, {36, 36}};
    for (auto _ : state)
        for (int i = 0; i < 100; i++) {
            painterBeginDrawing(painter, rect);
            painterBeginPage(painter, &clear, OvRect{{-9, -9}, {18, 18}});
            painterSetSymbolColor(painter, i % 50);
            symbolDraw(symbols[i % 39], painter, false);
            painterEndPage(painter);
            PixelReadback pixels;
            painterReadPixels(painter, &pixels);
            std::free(pixels.pixels);
            painterEndDrawing(painter);
        }
    for (Symbol* s : symbols)
        ovDelete(s);
    painterDestroy(painter);
}

// ---------------------------------------------------------------------------------------
// On screen, through the drawing spaces: a window whose content is one space of the engine,
// its redraw reaction drawing the dense view with a painter made on the space; each
// iteration asks for a redraw and waits until it was drawn.

struct OnScreen {
    Painter* painter = nullptr;
    Ov_UIElement* space = nullptr;
    int frames = 0;
};

void drawOnScreen(OvReaction reaction) {
    auto* on = static_cast<OnScreen*>(reaction.controller);
    const DenseView& dense = denseView();
    painterApplyDocumentSettings(on->painter, documentGetGridSettings(dense.document),
                                 documentGetExportSettings(dense.document));
    canvasDrawState(&dense.view, on->painter, dense.width, dense.height);
    if (on->space->type == OV_UI_OPENGL_SPACE)
        ovSwapOpenGLSpaceBuffer(reinterpret_cast<OvOpenGLSpace*>(on->space));
    on->frames++;
}

void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void denseOnScreen(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    const DenseView& dense = denseView();
    auto kind = static_cast<int32_t>(state.range(0));
    if (kind == PAINTER_KIND_VULKAN && !ovSetSharedVulkanInstance(vulkanGetSharedInstance()))
        return state.SkipWithError(vulkanUnavailableReason());
    OvWindow* window = ovNewWindow("dense", 0, {{0, 0}, {dense.width, dense.height}});
    OnScreen on;
    void* argument;
    if (kind == PAINTER_KIND_OPENGL) {
        OvOpenGLSpace* space = ovNewOpenGLSpace(dense.width, dense.height, nullptr, nullptr);
        on.space = &space->head;
        argument = ovGetOpenGLSpaceContext(space);
    } else {
        OvVulkanSpace* space = ovNewVulkanSpace(dense.width, dense.height);
        on.space = &space->head;
        argument = ovGetVulkanSpaceLayer(space);
    }
    on.painter = painterCreate(kind, argument, false);
    ovAddSpaceChild(window->contentSpace, on.space, 0, 0);
    ovAddUIReaction(on.space, OV_UI_REDRAW, drawOnScreen, &on);
    ovShowWindow(window);
    waitUntil([&] { return on.frames > 0; });
    if (on.frames == 0) state.SkipWithError("the space never drew");
    for (auto _ : state) {
        int before = on.frames;
        ovRefreshUIElement(on.space, 0);
        waitUntil([&] { return on.frames > before; });
    }
    state.counters["shapes"] = static_cast<double>(dense.shapes);
    painterDestroy(on.painter);
    ovDelete(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------
// The dense document zoomed out: 6,240 chunks full of characters and symbols (a square of
// 1,280 x 1,248 cells, 1.6 million; 160 x 160 in the smoke run), all in view at zoom 1/16
// through a canvas of 1,300 x 850 pixels, drawn on screen. (Ten times as many chunks would
// take OpenGL minutes a frame here: the software driver's vertex work runs on this thread.) The
// time is the main thread's processor time (the drivers' own threads are not counted), and the
// Vulkan run reports its ratio to the OpenGL run before it.

struct ZoomedOut {
    Document* document;
    LayerEdit* edit;
    ToolStatus* status;
    CanvasViewState view;
};

const ZoomedOut& zoomedOut() {
    static ZoomedOut* made = nullptr;
    if (made) return *made;
    made = new ZoomedOut{};
    OvString* name = ovNewStringWithFormat("Zoomed out");
    made->document = documentCreate(name);
    ovDelete(name);
    Layer* layer = documentGetLayer(made->document);
    const int64_t columns = benchSize(1280, 160), rows = benchSize(1248, 160);
    for (int64_t y = 0; y < rows; y++)
        for (int64_t x = 0; x < columns; x++) {
            int64_t k = x * 7 + y * 13;
            CellCode code = k % 3 == 0 ? static_cast<CellCode>(0x80 + k % 39)
                                       : static_cast<CellCode>('!' + k % 94);
            layerSetCell(layer, cellMake(code, static_cast<ColorId>(k % 50)), x, y);
        }
    made->edit = layerEditCreate(layer);
    made->status = toolStatusCreate();
    made->status->flags = TOOL_STATUS_GRID_VISIBLE;
    CanvasViewState& v = made->view;
    v.document = made->document;
    v.documentEdit = made->edit;
    v.toolStatus = made->status;
    v.center = OvPos{static_cast<double>(columns) / 2, static_cast<double>(rows) / 2};
    v.zoom = 1.0 / 16;
    v.resolutionFactor = 1;
    v.editBounds = layerGetBounds(layer);
    v.pageSize = OvSize{0, 0};
    return *made;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double zoomedOutOpenGLSeconds = 0; // per frame, from the OpenGL run

void drawZoomedOut(OvReaction reaction) {
    auto* on = static_cast<OnScreen*>(reaction.controller);
    const ZoomedOut& z = zoomedOut();
    painterApplyDocumentSettings(on->painter, documentGetGridSettings(z.document),
                                 documentGetExportSettings(z.document));
    canvasDrawState(&z.view, on->painter, 1300, 850);
    if (on->space->type == OV_UI_OPENGL_SPACE)
        ovSwapOpenGLSpaceBuffer(reinterpret_cast<OvOpenGLSpace*>(on->space));
    on->frames++;
}

/*
 * On screen through the engine's drawing space, as the program draws its canvas: each
 * iteration asks for a redraw and waits until it was drawn, timing the main thread.
 */
void zoomedOutFrame(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    const ZoomedOut& z = zoomedOut();
    (void)z;
    auto kind = static_cast<int32_t>(state.range(0));
    if (kind == PAINTER_KIND_VULKAN && !ovSetSharedVulkanInstance(vulkanGetSharedInstance()))
        return state.SkipWithError(vulkanUnavailableReason());
    OvWindow* window = ovNewWindow("zoomed out", 0, {{0, 0}, {1300, 850}});
    OnScreen on;
    void* argument;
    if (kind == PAINTER_KIND_OPENGL) {
        OvOpenGLSpace* space = ovNewOpenGLSpace(1300, 850, nullptr, nullptr);
        on.space = &space->head;
        argument = ovGetOpenGLSpaceContext(space);
    } else {
        OvVulkanSpace* space = ovNewVulkanSpace(1300, 850);
        on.space = &space->head;
        argument = ovGetVulkanSpaceLayer(space);
    }
    on.painter = painterCreate(kind, argument, false);
    ovAddSpaceChild(window->contentSpace, on.space, 0, 0);
    ovAddUIReaction(on.space, OV_UI_REDRAW, drawZoomedOut, &on);
    ovShowWindow(window);
    waitUntil([&] { return on.frames > 0; });
    if (on.frames == 0) state.SkipWithError("the space never drew");
    double total = 0;
    for (auto _ : state) {
        int before = on.frames;
        double start = threadSeconds();
        ovRefreshUIElement(on.space, 0);
        waitUntil([&] { return on.frames > before; });
        double used = threadSeconds() - start;
        state.SetIterationTime(used);
        total += used;
    }
    double perFrame = total / static_cast<double>(state.iterations());
    state.counters["mainCpuMs"] = perFrame * 1e3;
    if (kind == PAINTER_KIND_OPENGL) zoomedOutOpenGLSeconds = perFrame;
    if (kind == PAINTER_KIND_VULKAN && zoomedOutOpenGLSeconds > 0)
        state.counters["vulkanOverOpenGL"] = perFrame / zoomedOutOpenGLSeconds;
    painterDestroy(on.painter);
    ovDelete(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Argument: the engine (0 OpenGL, 1 Vulkan).
BENCHMARK(denseOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(denseSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(symbolImages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(denseOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(zoomedOutFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(benchSize(3, 1))
    ->Unit(benchmark::kMillisecond);
