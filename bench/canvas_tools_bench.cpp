// The cost of one mouse move with the button down: one drag segment of Draw, Eraser, Paint
// Brush, Lines and Rectangles on a document of a million cells, timed against the same
// segments on an empty document and on a small one with the same cells under the brush, in
// the same run ("fullPerSmall" should stay near 1: a move must not cost more on a larger
// document); and a 1000 x 1000 rubber band of the Select tool over the full document.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "editor/document_view_input.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"

namespace {

void setUpModule() {
    static bool done = false;
    if (done) return;
    done = true;
    char folder[] = "/tmp/vexo_canvas_bench_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    prefsRegisterAll();
    ovStartTranslator(); // the status line's texts
    l10nRegisterAll();
    chunkModuleInit(16);
    ovSetCurrentNotifier(ovNewNotifier());
}

constexpr double SPACE = 800;  // the canvas space, points
constexpr double SPACING = 10; // a cell is 10 points at zoom 1

// A work with one view and the tool chosen; the document is side x side cells from
// (origin, origin).
struct Canvas {
    VexoWork* work;
    DocumentView* view;
    Canvas(int32_t tool, int64_t side, int64_t origin = 0) {
        work = workCreate(nullptr);
        GridSettings* grid = documentGetGridSettings(work->document);
        gridSettingsSetRasterAspect(grid, RASTER_ASPECT_SQUARE);
        gridSettingsSetSpacing(grid, SPACING);
        Layer* layer = documentGetLayer(work->document);
        for (int64_t y = origin; y < origin + side; y++)
            for (int64_t x = origin; x < origin + side; x++)
                layerSetCell(layer, cellMake(static_cast<CellCode>('A' + (x + y) % 26), 1), x, y);
        view = workAddView(work, nullptr);
        toolStatusSetTool(view->toolStatus, tool);
    }
    ~Canvas() {
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
        ovCollectGarbage();
    }
    void moveTo(double x, double y) {
        OvRect space{OvPos{0, 0}, OvSize{SPACE, SPACE}};
        documentViewMouseMoved(view, true, SPACE / 2 + (x - view->center.x) * SPACING,
                               SPACE / 2 + (y - view->center.y) * SPACING, 0, 0, space);
    }
    // One segment: the pointer goes to the other end of a short diagonal stroke. A move is one
    // pass of the application's loop, which frees the pass's temporary memory (the status
    // line's texts): without that, the benchmark's own loop of a million segments would grow
    // the heap by hundreds of megabytes and pay its page faults, and the floors would not.
    void segment(int64_t i, double cx, double cy) {
        double d = (i % 2) ? 12 : 0;
        moveTo(cx + d, cy + d / 3);
        documentViewApplyTool(view);
        ovCollectGarbage();
    }
};

// The floors are timed once each, by hand: enough segments that they do not swing with the
// first few.
constexpr int SEGMENTS = 5000;

// The same segments on another document, timed by hand.
double segmentsOn(int32_t tool, int64_t side, int64_t origin, double centre) {
    Canvas canvas(tool, side, origin);
    canvas.moveTo(centre, centre);
    documentViewPress(canvas.view);
    auto t = BenchClock::now();
    for (int64_t i = 0; i < SEGMENTS; i++)
        canvas.segment(i, centre, centre);
    double seconds = benchSecondsSince(t) / SEGMENTS;
    documentViewRelease(canvas.view);
    return seconds;
}

/*
 * The baselines are timed first by hand: an empty document, and a small one (64 x 64 cells)
 * around the segments, so that the brushes find the same cells under them. Then the
 * benchmark's own loop runs the same segments in the middle of the full document.
 */
void dragSegment(benchmark::State& state) {
    setUpModule();
    auto tool = static_cast<int32_t>(state.range(0));
    int64_t side = benchSize(1000, 64);
    double centre = static_cast<double>(side) / 2;
    double empty = segmentsOn(tool, 0, 0, centre);
    double small = segmentsOn(tool, 64, side / 2 - 32, centre);
    Canvas canvas(tool, side);
    canvas.moveTo(centre, centre);
    documentViewPress(canvas.view);
    int64_t i = 0;
    auto t = BenchClock::now();
    for (auto _ : state)
        canvas.segment(i++, centre, centre);
    double full = benchSecondsSince(t) / static_cast<double>(i);
    documentViewRelease(canvas.view);
    state.counters["cells"] = static_cast<double>(side * side);
    state.counters["emptyUs"] = empty * 1e6;
    state.counters["fullPerEmpty"] = empty > 0 ? full / empty : 0;
    state.counters["fullPerSmall"] = small > 0 ? full / small : 0;
}

// The rubber band from one corner of the full document to the other, step by step: every
// step selects the whole rectangle anew.
void rubberBand(benchmark::State& state) {
    setUpModule();
    int64_t side = benchSize(1000, 64);
    auto far = static_cast<double>(side - 1);
    Canvas canvas(TOOL_SELECT, side);
    canvas.moveTo(0, 0);
    documentViewPress(canvas.view);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        canvas.moveTo(there ? far : far - 1, there ? far : far - 1);
        documentViewApplyTool(canvas.view);
    }
    auto t = BenchClock::now();
    documentViewRelease(canvas.view);
    state.counters["releaseMs"] = benchSecondsSince(t) * 1000;
    state.counters["cells"] = static_cast<double>(side * side);
}

} // namespace

BENCHMARK(dragSegment)
    ->ArgName("tool")
    ->Arg(TOOL_DRAW)
    ->Arg(TOOL_ERASER)
    ->Arg(TOOL_PAINT_BRUSH)
    ->Arg(TOOL_LINES)
    ->Arg(TOOL_RECTANGLES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(rubberBand)->Unit(benchmark::kMillisecond)->Iterations(3);
