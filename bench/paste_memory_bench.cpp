// What a paste of a big fragment costs: the clipboard's reader into a new layer and the paste
// into a work, for a 64 MiB fragment of the longest edges (refused once the read's budget is
// spent) and one of full chunks (pasted whole). Time per paste, and the heap at its worst
// moment: peak_bytes in all, bytes_per_input_byte against the budget of 32 per byte plus
// its base.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/bench_modules.h"
#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/tree.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/heap_peak.h"
#include "tests/support/hostile_fragments.h"

namespace {

void setUpModule() {
    benchSetUpModules("paste_memory_bench", true);
}

/*
 * The steps of the paste command once the clipboard has handed over its bytes: the fragment
 * read into a layer, and unless the reader refused it, that layer pasted into the work.
 */
bool pasteFragment(VexoWork* work, OvBuffer* fragment) {
    Layer* layer = layerCreate(false);
    OvList messages;
    ovInitList(&messages);
    OvBufferIterator it;
    ovInitBufferIterator(&it, fragment);
    ovLocateBufferStart(&it);
    layerReadChunks(layer, &it, 16, true, 5, &messages);
    ovClearBufferIterator(&it);
    bool refused = readMessageListHasFatal(&messages);
    readMessageClearList(&messages);
    if (!refused) {
        OvTree* tree = layerGetTree(layer);
        if (tree->root) ovUpdateTree(tree, tree->root);
        workPasteLayer(work, layer);
    }
    ovRelease(layer);
    return !refused;
}

void pasteBigFragment(benchmark::State& state, vexotest::HostileShape shape) {
    setUpModule();
    auto bytes = static_cast<size_t>(benchSize(int64_t{64} << 20, int64_t{1} << 20));
    std::string text = vexotest::hostileFragment(shape, bytes);
    OvBuffer* fragment =
        ovNewBufferWithConstData(text.data(), static_cast<int64_t>(text.size()));
    int64_t peak = 0;
    bool pasted = false;
    for (auto _ : state) {
        state.PauseTiming();
        OvString* name = ovNewStringWithFormat("%s", "bench");
        VexoWork* work = workCreate(name);
        ovDelete(name);
        state.ResumeTiming();
        vexotest::HeapPeakScope scope;
        pasted = pasteFragment(work, fragment);
        if (scope.growth() > peak) peak = scope.growth();
        state.PauseTiming();
        ovRunNotifier();
        workDestroy(work);
        state.ResumeTiming();
    }
    ovRelease(fragment);
    state.counters["input_bytes"] = static_cast<double>(text.size());
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["bytes_per_input_byte"] = static_cast<double>(peak) / static_cast<double>(text.size());
    state.counters["pasted"] = pasted ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void pasteLongEdges(benchmark::State& state) {
    pasteBigFragment(state, vexotest::HOSTILE_LONG_EDGES);
}

void pasteFullChunks(benchmark::State& state) {
    pasteBigFragment(state, vexotest::HOSTILE_FULL_CHUNKS);
}

BENCHMARK(pasteLongEdges)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(pasteFullChunks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
