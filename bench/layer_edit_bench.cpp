// One Paint Brush stroke over a square of filled cells: the paint itself, then its commit as
// an undo action (with the overwritten cells recorded first, as the work does), its undo and
// its redo. Each reports the memory that the undo step keeps (the two layers it holds)
// against the memory of the painted base.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "editor/layer_edit.h"
#include "editor/undo_action.h"
#include "foundation/notifier.h"

namespace {

// The chunk records of a layer and the cell arrays they own.
uint64_t layerBytes(Layer* layer) {
    uint64_t bytes = 0;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        bytes += sizeof(Chunk);
        if (chunkHasCells(chunk)) bytes += CHUNK_CELL_COUNT * sizeof(Cell);
    }
    return bytes;
}

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The brush over the whole square (the cells strictly inside the rectangle).
LayerEdit* painted(Layer* layer, int64_t side, int32_t colour) {
    LayerEdit* edit = layerEditCreate(layer);
    double s = static_cast<double>(side);
    layerEditPaintRect(edit, 0, colour, false, OvRect{{-1, -1}, {s + 1, s + 1}});
    return edit;
}

/*
 * Each iteration paints the square anew and takes the step through do, undo and redo; the
 * counters give each step's time as a multiple of the paint's.
 */
void paintCommitUndoRedo(benchmark::State& state) {
    chunkModuleInit(16);
    OvNotifier* notifier = ovNewNotifier(); // the action announces every run
    ovSetCurrentNotifier(notifier);
    const int64_t side = benchSize(1000, 64);
    Layer* layer = layerCreate(true);
    for (int64_t y = 0; y < side; y++)
        for (int64_t x = 0; x < side; x++)
            layerSetCell(layer, cellMake(static_cast<CellCode>('a' + (x + y) % 26), 1), x, y);
    double paint = 0, commit = 0, undo = 0, redo = 0;
    uint64_t kept = 0;
    int32_t colour = 2;
    for (auto _ : state) {
        colour = colour % 50 + 2;
        auto t = Clock::now();
        LayerEdit* edit = painted(layer, side, colour);
        paint += secondsOf(t);

        t = Clock::now();
        layerEditRefreshBase(edit);
        layerEditRecordOverwritten(edit);
        LayerEditAction* action = layerEditActionCreate(nullptr, edit);
        action->head.perform(&action->head, UNDO_DIRECTION_DO);
        commit += secondsOf(t);

        t = Clock::now();
        action->head.perform(&action->head, UNDO_DIRECTION_UNDO);
        undo += secondsOf(t);

        t = Clock::now();
        action->head.perform(&action->head, UNDO_DIRECTION_REDO);
        redo += secondsOf(t);

        kept = layerBytes(action->first) + layerBytes(action->second);
        ovDelete(action);
        ovRelease(edit);
    }
    auto cells = static_cast<double>(side * side);
    auto n = static_cast<double>(state.iterations());
    state.counters["cells"] = cells;
    state.counters["paintMs"] = paint / n * 1000;
    state.counters["commitPerPaint"] = paint > 0 ? commit / paint : 0;
    state.counters["undoPerPaint"] = paint > 0 ? undo / paint : 0;
    state.counters["redoPerPaint"] = paint > 0 ? redo / paint : 0;
    state.counters["baseBytes"] = static_cast<double>(layerBytes(layer));
    state.counters["keptBytes"] = static_cast<double>(kept);
    state.counters["keptBytesPerCell"] = static_cast<double>(kept) / cells;
    ovRelease(layer);
    ovDeleteNotifier(notifier);
    chunkModuleShutdown();
}

} // namespace

BENCHMARK(paintCommitUndoRedo)->Unit(benchmark::kMillisecond)->Iterations(3);
