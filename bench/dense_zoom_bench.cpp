// One frame of a dense document zoomed out, by both screen engines: the large document of
// the file benchmarks (100,000 chunks in a square, each with a diagonal of coloured
// characters and a symbol, every fourth with an edge; about 77 MB saved) seen at zoom 1/16
// through a canvas of 1330 x 840 device pixels (about 3.5 million cells in view), drawn by
// canvasDraw off screen with read-back. Each iteration draws one frame with OpenGL and one
// with Vulkan, alternated, and times the main thread's CPU of each; the counters give their
// medians in milliseconds and the ratio Vulkan / OpenGL. The time reported is Vulkan's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"
#include "bench/support/gpu_setup.h"
#include "document/cell.h"
#include "document/document.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "editor/canvas_draw.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "foundation/string.h"

namespace {

constexpr double kWidth = 1330, kHeight = 840; // device pixels

struct DenseDocument {
    Document* document;
    LayerEdit* edit;
    ToolStatus* status;
    CanvasViewState view;
    int64_t chunks;
};

const DenseDocument& denseDocument() {
    static DenseDocument* dense = nullptr;
    if (dense) return *dense;
    dense = new DenseDocument{};
    OvString* name = ovNewStringWithFormat("Dense");
    dense->document = documentCreate(name);
    ovDelete(name);
    GridSettings* grid = documentGetGridSettings(dense->document);
    grid->rasterAspect = 1; // Square
    grid->spacing = 9;
    Layer* layer = documentGetLayer(dense->document);
    dense->chunks = benchSize(100000, 100);
    int64_t side = 1;
    while (side * side < dense->chunks)
        side++;
    for (int64_t n = 0; n < dense->chunks; n++) {
        int64_t ox = (n % side - side / 2) * 16, oy = (n / side - side / 2) * 16;
        for (int64_t k = 0; k < 16; k++)
            layerSetCell(layer, cellMake(static_cast<CellCode>('A' + k), static_cast<int32_t>(k)),
                         ox + k, oy + k);
        layerSetCell(layer, cellMake(0x80 + 3, 20), ox + 3, oy + 9);
        if (n % 4 == 0)
            layerAddEdge(layer, layerAddJointPoint(layer, ox + 2, oy + 2),
                         layerAddJointPoint(layer, ox + 20, oy + 5), 7, 2, 1, 0, 0);
    }
    dense->edit = layerEditCreate(layer);
    dense->status = toolStatusCreate();
    dense->status->flags = TOOL_STATUS_GRID_VISIBLE;
    CanvasViewState& v = dense->view;
    v.document = dense->document;
    v.documentEdit = dense->edit;
    v.toolStatus = dense->status;
    v.center = OvPos{0, 0};
    v.zoom = 1.0 / 16;
    v.resolutionFactor = 1;
    v.editBounds = layerGetBounds(layer);
    v.pageSize = OvSize{0, 0};
    return *dense;
}

double secondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameCost {
    double thread, process; // seconds of CPU: the main thread's, all threads'
};

FrameCost drawFrame(const DenseDocument& dense, Painter* painter) {
    double thread = secondsOf(CLOCK_THREAD_CPUTIME_ID);
    double process = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    canvasDrawState(&dense.view, painter, kWidth, kHeight);
    return FrameCost{secondsOf(CLOCK_THREAD_CPUTIME_ID) - thread,
                     secondsOf(CLOCK_PROCESS_CPUTIME_ID) - process};
}

void denseZoomedOut(benchmark::State& state) {
    if (!benchSetUpGpuOnce()) return state.SkipWithError("no X display for the GPU engines");
    const DenseDocument& dense = denseDocument();
    Painter* painters[2] = {benchNewReadingPainter(PAINTER_KIND_OPENGL),
                            benchNewReadingPainter(PAINTER_KIND_VULKAN)};
    if (!painters[0] || !painters[1]) {
        for (Painter* p : painters)
            if (p) painterDestroy(p);
        return state.SkipWithError("no painter of one of the engines here");
    }
    for (Painter* p : painters) {
        painterApplyDocumentSettings(p, documentGetGridSettings(dense.document),
                                     documentGetExportSettings(dense.document));
        drawFrame(dense, p); // a first frame makes what the engine keeps across frames
    }
    std::vector<double> thread[2], process[2];
    int64_t round = 0;
    for (auto _ : state) {
        // Alternated, each engine first in every other round.
        for (int32_t i = 0; i < 2; i++) {
            int32_t kind = static_cast<int32_t>((i + round) % 2);
            FrameCost cost = drawFrame(dense, painters[kind]);
            thread[kind].push_back(cost.thread);
            process[kind].push_back(cost.process);
            if (kind == PAINTER_KIND_VULKAN) state.SetIterationTime(cost.thread);
        }
        round++;
    }
    double opengl = benchMedian(thread[PAINTER_KIND_OPENGL]);
    double vulkan = benchMedian(thread[PAINTER_KIND_VULKAN]);
    state.counters["opengl_ms"] = opengl * 1e3;
    state.counters["vulkan_ms"] = vulkan * 1e3;
    state.counters["vulkan_per_opengl"] = opengl > 0 ? vulkan / opengl : 0;
    state.counters["opengl_all_ms"] = benchMedian(process[PAINTER_KIND_OPENGL]) * 1e3;
    state.counters["vulkan_all_ms"] = benchMedian(process[PAINTER_KIND_VULKAN]) * 1e3;
    state.counters["chunks"] = static_cast<double>(dense.chunks);
    for (Painter* p : painters)
        painterDestroy(p);
}

} // namespace

BENCHMARK(denseZoomedOut)->UseManualTime()->Unit(benchmark::kMillisecond);
