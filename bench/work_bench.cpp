// The work's undo list on a large paint: the commit, undo and redo of one Paint Brush
// stroke over a full 1000 x 1000 document, each timed against the paint itself (the
// counters "commit", "undo", "redo" are their times over the paint's), and the heap the
// undo list keeps for that one step ("bytesPerStep", also per painted cell). The
// benchmark's own time is commit, undo and redo together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>

#include "bench/support/bench_modules.h"
#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/layer.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "foundation/rect.h"
#include "prefs_texts/app_preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Heap in use, pool parts included (they are taken from malloc).
double heapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// Preferences in a scratch folder (documents read them), chunks, and a notifier that takes
// the work's messages.
void setUpModule() {
    benchSetUpModules("work_bench", true);
}

void paintCommitUndoRedo(benchmark::State& state) {
    setUpModule();
    int64_t side = benchSize(1000, 100);
    double paint = 0, commit = 0, undo = 0, redo = 0, kept = 0;
    for (auto _ : state) {
        VexoWork* work = workCreate(nullptr);
        Layer* layer = documentGetLayer(work->document);
        for (int64_t y = 0; y < side; y++)
            for (int64_t x = 0; x < side; x++)
                layerSetCell(layer, cellMake(static_cast<CellCode>('A' + (x + y) % 26), 1), x, y);
        OvRect all = OvRect{OvPos{-0.5, -0.5},
                            OvSize{static_cast<double>(side) + 1, static_cast<double>(side) + 1}};
        double before = heapInUse();

        auto t = Clock::now();
        layerEditPaintRect(work->edit, 2, 7, false, all);
        double paintTime = secondsOf(t);
        t = Clock::now();
        workCommitEdit(work);
        double commitTime = secondsOf(t);
        kept += heapInUse() - before;
        t = Clock::now();
        workUndo(work);
        double undoTime = secondsOf(t);
        t = Clock::now();
        workRedo(work);
        double redoTime = secondsOf(t);
        state.SetIterationTime(commitTime + undoTime + redoTime);
        benchmark::DoNotOptimize(documentGetCell(work->document, side / 2, side / 2));

        paint += paintTime;
        commit += commitTime;
        undo += undoTime;
        redo += redoTime;
        workDestroy(work);
        ovRunNotifier();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["paint_s"] = paint / n;
    state.counters["commit"] = paint > 0 ? commit / paint : 0;
    state.counters["undo"] = paint > 0 ? undo / paint : 0;
    state.counters["redo"] = paint > 0 ? redo / paint : 0;
    state.counters["bytesPerStep"] = kept / n;
    state.counters["bytesPerCell"] = kept / n / static_cast<double>(side * side);
}
BENCHMARK(paintCommitUndoRedo)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
