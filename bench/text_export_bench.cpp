// Text export of a large synthetic drawing: a page of 1000 x 1000 cells crossed by 10,000
// lines of every direction, from the first beginPage to the finished text in a buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/bench_size.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"

namespace {

struct Segment {
    double x1, y1, x2, y2; // in cells
};

// The segments are built once, outside the timed loop. Each iteration then times a painter's whole
// life: creation, drawing, the copy into a buffer and destruction.
void BM_TextExport(benchmark::State& state) {
    paletteInit();
    const int64_t cells = benchSize(1000, 100);
    const int64_t lineCount = benchSize(10000, 200);
    std::vector<Segment> segments;
    segments.reserve(static_cast<size_t>(lineCount));
    // State of a xorshift generator. The fixed start gives the same lines every run, and it must
    // not be zero, since shifts and xors of zero stay zero.
    uint64_t x = 88172645463325252u;
    auto next = [&]() {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The modulus is cells + 1, so both 0 and `cells` can come out.
        return static_cast<double>(x % static_cast<uint64_t>(cells + 1));
    };
    for (int64_t i = 0; i < lineCount; i++) {
        double x1 = next(), y1 = next();
        // Short strokes of the eight directions mixed with long lines across the page.
        double length = (i % 4 == 0) ? next() : 1 + static_cast<double>(i % 16);
        // Steps per unit of length, so a diagonal of length 6 covers 6 cells on each axis. For i =
        // 5 the length is 1 + 5 = 6 and the direction {-1, -1}: a stroke from (100, 100) ends at
        // (94, 94). The long lines have i % 4 == 0, which picks entry 0 or 4, so they all run
        // horizontally. End points are not clamped and may lie outside the page.
        const double dirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        const double* d = dirs[i % 8];
        segments.push_back({x1, y1, x1 + d[0] * length, y1 + d[1] * length});
    }

    int64_t bytes = 0;
    for (auto _ : state) {
        Painter* painter = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
        painterSetCommentStyle(painter, 1);
        painterSetCompressHeight(painter, false);
        OvSize cell = painterGetCellSize(painter);
        painterBeginDrawing(painter, OvRect{{0, 0},
                                            {cell.width * static_cast<double>(cells),
                                             cell.height * static_cast<double>(cells)}});
        painterBeginPage(painter, nullptr, OvRect{{0, 0}, {0, 0}});
        for (const Segment& s : segments)
            painterDrawLine(painter, s.x1, s.y1, s.x2, s.y2);
        painterEndPage(painter);
        OvBuffer* buffer = ovNewBuffer(false);
        painterAppendToBuffer(painter, buffer);
        bytes = ovGetBufferLength(buffer);
        benchmark::DoNotOptimize(bytes);
        ovRelease(buffer);
        painterEndDrawing(painter);
        painterDestroy(painter);
    }
    // The length from the last iteration; each one exports the same segments.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(lineCount);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond);

} // namespace
