// Saving and loading a large document in the text format, against the floor of the format:
// reading the same file line by line through the buffer iterator and decoding its Base64,
// which every reader of the format has to do at least.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

/*
 * A square of chunks, each with a diagonal of coloured characters and a symbol, and every
 * fourth one with an edge into its neighbour: every kind of line the format has.
 */
struct Fixture {
    Document* document = nullptr;
    OvBuffer* file = nullptr;
    int64_t chunks = 0;

    Fixture() {
        char folder[] = "/tmp/vexo_document_bench_XXXXXX";
        if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
        ovStartRuntime();
        prefsRegisterAll();
        chunkModuleInit(16);
        ovSetCurrentNotifier(ovNewNotifier());
        chunks = benchSize(100000, 1000);
        int64_t side = 1;
        while (side * side < chunks)
            side++;
        document = documentCreate(nullptr);
        Layer* layer = documentGetLayer(document);
        for (int64_t n = 0; n < chunks; n++) {
            int64_t ox = (n % side - side / 2) * 16, oy = (n / side - side / 2) * 16;
            for (int64_t k = 0; k < 16; k++)
                layerSetCell(layer,
                             cellMake(static_cast<CellCode>('A' + k), static_cast<int32_t>(k)),
                             ox + k, oy + k);
            layerSetCell(layer, cellMake(0x80 + 3, 20), ox + 3, oy + 9);
            if (n % 4 == 0)
                layerAddEdge(layer, layerAddJointPoint(layer, ox + 2, oy + 2),
                             layerAddJointPoint(layer, ox + 20, oy + 5), 7, 2, 1, 0, 0);
        }
        file = documentWriteHead(document);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_DocumentSave(benchmark::State& state) {
    Fixture& f = fixture();
    int64_t bytes = 0;
    for (auto _ : state) {
        OvBuffer* out = documentWriteHead(f.document);
        bytes = ovGetBufferLength(out);
        benchmark::DoNotOptimize(bytes);
        ovRelease(out);
        ovCollectGarbage();
    }
    state.counters["chunks"] = static_cast<double>(f.chunks);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_DocumentLoad(benchmark::State& state) {
    Fixture& f = fixture();
    int64_t bytes = ovGetBufferLength(f.file);
    for (auto _ : state) {
        Document* d = documentCreate(nullptr);
        OvList messages;
        ovInitList(&messages);
        documentReadHead(d, f.file, &messages);
        if (ovGetListCount(&messages) != 0) state.SkipWithError("the file gave messages");
        readMessageClearList(&messages);
        documentDestroy(d);
        ovRunNotifier();
        ovCollectGarbage();
    }
    state.counters["chunks"] = static_cast<double>(f.chunks);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

// Lines through the iterator, the Base64 of every Data and Color line decoded, nothing built.
void BM_DocumentFormatFloor(benchmark::State& state) {
    Fixture& f = fixture();
    int64_t bytes = ovGetBufferLength(f.file);
    for (auto _ : state) {
        OvBufferIterator it;
        ovInitBufferIterator(&it, f.file);
        ovLocateBufferStart(&it);
        int64_t decoded = 0;
        while (!ovIsBufferIteratorAtEnd(&it)) {
            OvString* line = ovParseBufferLine(&it, true);
            uint8_t first = ovGetStringByte(line, 0);
            if ((first == 'D' || first == 'C') && ovGetStringByte(line, 1) != 'h' &&
                ovGetStringByteSize(line) > 6) {
                int64_t skip = first == 'D' ? 5 : 6;
                OvString* word = ovNewStringExtraction(
                    line, skip, static_cast<int64_t>(ovGetStringByteSize(line)) - skip);
                OvBuffer* raw = ovDecodeBase64String(word);
                decoded += ovGetBufferLength(raw);
                ovRelease(raw);
                ovDelete(word);
            }
            ovDelete(line);
        }
        ovClearBufferIterator(&it);
        benchmark::DoNotOptimize(decoded);
        ovCollectGarbage();
    }
    state.counters["chunks"] = static_cast<double>(f.chunks);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentFormatFloor)->Unit(benchmark::kMillisecond);

} // namespace
