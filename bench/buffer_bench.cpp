// Buffer throughput: appending output, extracting strings, reading a file lazily and
// parsing it line by line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench/support/bench_size.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"

namespace {

// Writes n formatted lines to the end of a fresh buffer, as the document writer does.
void BM_AppendLines(benchmark::State& state) {
    int64_t lines = benchSize(100000, 1000);
    for (auto _ : state) {
        OvBuffer* buffer = ovNewBuffer(false);
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferEnd(&it);
        for (int64_t i = 0; i < lines; i++)
            ovWriteBufferLineFormat(&it, "cell %lld %d", static_cast<long long>(i), 7);
        benchmark::DoNotOptimize(buffer->range.length);
        ovClearBufferIterator(&it);
        ovRelease(buffer);
        ovCollectGarbage();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendLines);

// Extractions of a many-part buffer at spread positions.
void BM_Extraction(benchmark::State& state) {
    int64_t parts = benchSize(20000, 500);
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    for (int64_t i = 0; i < parts; i++)
        ovWriteBufferBytes(&it, "0123456789abcdef", 16, true, true);
    ovClearBufferIterator(&it);
    int64_t length = buffer->range.length;
    int64_t at = 0;
    for (auto _ : state) {
        at = (at + 7919) % (length - 64);
        OvString* s = ovNewStringWithBufferExtraction(buffer, at, 48);
        benchmark::DoNotOptimize(ovGetStringByte(s, 3));
        ovDelete(s);
    }
    ovRelease(buffer);
}
BENCHMARK(BM_Extraction);

std::string writeLinesFile(int64_t lines) {
    std::string path = "/tmp/vexo_buffer_bench_" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    for (int64_t i = 0; i < lines; i++)
        std::fprintf(f, "line %lld with some words 12 34\r\n", static_cast<long long>(i));
    std::fclose(f);
    return path;
}

// Reads a whole file through a file buffer.
void BM_FileRead(benchmark::State& state) {
    std::string path = writeLinesFile(benchSize(200000, 2000));
    int64_t bytes = 0;
    for (auto _ : state) {
        OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
        ovCacheBufferRange(buffer, 0, buffer->range.length);
        bytes += buffer->range.length;
        ovRelease(buffer);
    }
    state.SetBytesProcessed(bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_FileRead);

// Parses a file line by line and reads two numbers from each line, as the readers do.
void BM_ParseLines(benchmark::State& state) {
    int64_t lines = benchSize(200000, 2000);
    std::string path = writeLinesFile(lines);
    for (auto _ : state) {
        OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferStart(&it);
        int64_t sum = 0;
        while (!ovIsBufferIteratorAtEnd(&it)) {
            OvString* line = ovParseBufferLine(&it, true);
            sum += ovParseStringInt32(line);
            ovDelete(line);
        }
        benchmark::DoNotOptimize(sum);
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseLines);

} // namespace
