// Work editing at the pace of the mouse: one move of a lifted selection, one drag segment of
// a stroke and one step of a rectangle drag, each on an empty document and on one of a
// million cells. The cost of a mouse move must follow the gesture, not the document: the
// two document sizes of each benchmark should take about the same time.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/bench_modules.h"
#include "bench/support/bench_size.h"
#include "document/canvas_element_edge.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/layer.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

// Chunks, preferences in a scratch folder and a notifier for the work's messages.
void setUpModule() {
    benchSetUpModules("work_edit_bench", true);
}

// A work whose document holds a block of about `cells` cells from (0, 0), 1000 columns wide
// (narrower for small blocks), committed directly into the layer.
VexoWork* newWork(int64_t cells) {
    OvString* name = ovNewStringWithFormat("%s", "bench");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    int64_t columns = cells >= 1000 ? 1000 : cells;
    Layer* layer = documentGetLayer(work->document);
    for (int64_t i = 0; i < cells; i++)
        layerSetCell(layer, cellMake(static_cast<CellCode>('a' + i % 26), 0), i % columns,
                     i / columns);
    return work;
}

void endWork(VexoWork* work) {
    ovRunNotifier();
    workDestroy(work);
}

// The gestures run in the middle of the filled block (or of nothing).
constexpr double MIDDLE_X = 500;
constexpr double MIDDLE_Y = 500;

// ---------------------------------------------------------------------------

// One mouse move of a lifted selection of 100,000 cells: the moved copy is rebuilt.
void moveLiftedSelection(benchmark::State& state) {
    setUpModule();
    int64_t documentCells = benchSize(state.range(0), state.range(0) / 100);
    int64_t selected = benchSize(100000, 1000);
    VexoWork* work = newWork(documentCells);
    int64_t rows = selected / 1000 > 0 ? selected / 1000 : 1;
    int64_t columns = selected / rows;
    workSelectRect(work, false, OvRect{OvPos{0, 0}, OvSize{double(columns - 1), double(rows - 1)}});
    workCommitEdit(work);
    workLiftSelection(work, false);
    int64_t step = 0;
    for (auto _ : state) {
        step++;
        workMoveSelectionTo(work, double(step % 13), double(step % 7) - 3);
        benchmark::DoNotOptimize(work->edit->additions);
    }
    state.counters["cells"] = double(columns * rows);
    state.SetItemsProcessed(state.iterations() * columns * rows);
    endWork(work);
}
BENCHMARK(moveLiftedSelection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One drag segment of the Draw tool: a line of some eight cells from the previous point.
void strokeSegment(benchmark::State& state) {
    setUpModule();
    VexoWork* work = newWork(benchSize(state.range(0), state.range(0) / 100));
    Cell cell = cellMake('x', 3);
    double x = MIDDLE_X, y = MIDDLE_Y;
    int64_t step = 0;
    for (auto _ : state) {
        // A stroke that wanders around the middle; restarted now and then so that its own
        // length stays that of a real one.
        if (++step % 512 == 0) {
            state.PauseTiming();
            layerEditDiscardChanges(work->edit);
            x = MIDDLE_X, y = MIDDLE_Y;
            state.ResumeTiming();
        }
        double nx = x + double(step % 9) - 4, ny = y + double(step % 5) - 2 + 6;
        if (ny > MIDDLE_Y + 200) ny -= 400;
        workStrokeLine(work, cell, false, x, y, nx, ny);
        x = nx, y = ny;
    }
    endWork(work);
}
BENCHMARK(strokeSegment)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One step of a Rectangles drag as the canvas makes it: the pending shape is discarded and
// drawn anew at the pointer.
void rectangleStep(benchmark::State& state) {
    setUpModule();
    VexoWork* work = newWork(benchSize(state.range(0), state.range(0) / 100));
    int64_t step = 0;
    for (auto _ : state) {
        step++;
        layerEditDiscardChanges(work->edit);
        OvRect rect{OvPos{MIDDLE_X, MIDDLE_Y},
                    OvSize{double(10 + step % 40), double(5 + step % 30)}};
        workAddRectangleEdges(work, false, false, LINE_THICKNESS_THIN, 3, rect);
        benchmark::DoNotOptimize(work->edit->additions);
    }
    endWork(work);
}
BENCHMARK(rectangleStep)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
