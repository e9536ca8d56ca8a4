// Chunk cell bounds: the row masks that every cell write keeps against a pass over all 256
// cells, on chunks filled to different densities, each edit followed by a bounds update
// (what a layer does on every cell it sets).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/chunk_internal.h"

namespace {

struct Edit {
    int64_t x, y;
    bool set;
};

std::vector<Edit> edits(int64_t n, int density) {
    std::mt19937 random(7);
    std::vector<Edit> out;
    for (int64_t i = 0; i < n; i++)
        out.push_back(Edit{static_cast<int64_t>(random() % 16), static_cast<int64_t>(random() % 16),
                           static_cast<int>(random() % 100) < density});
    return out;
}

void run(benchmark::State& state, bool scan) {
    chunkModuleInit(16);
    const CellRect area{0, 0, 16, 16};
    std::vector<Edit> list = edits(benchSize(4096, 256), static_cast<int>(state.range(0)));
    Chunk* chunk = chunkCreate();
    for (auto _ : state) {
        for (const Edit& e : list) {
            chunkSetCell(chunk, e.x, e.y, cellMake('x', 1), e.set, area);
            if (scan)
                chunk->cellBounds = chunkScanCellBounds(chunk, area);
            else
                chunkUpdateCellBounds(chunk, area);
        }
        benchmark::DoNotOptimize(chunk->cellBounds);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
    chunkDestroy(chunk);
    chunkModuleShutdown();
}

void boundsByRowMasks(benchmark::State& state) {
    run(state, false);
}
void boundsByScan(benchmark::State& state) {
    run(state, true);
}

} // namespace

// The argument is the share of edits (in percent) that set a cell; the rest clear one.
BENCHMARK(boundsByRowMasks)->Arg(20)->Arg(50)->Arg(90);
BENCHMARK(boundsByScan)->Arg(20)->Arg(50)->Arg(90);
