// SVG export of a large synthetic drawing: a 1000 x 1000 cell page crossed by many lines of
// changing colours and widths, from painter creation to the finished document.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/bench_size.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"

namespace {

struct Segment {
    double x1, y1, x2, y2; // cells
    int32_t colorId;       // the stroke colour
    double width;          // device units
};

std::vector<Segment> randomSegments(int64_t count, int64_t cells) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> cell(0, cells - 1);
    std::uniform_int_distribution<int32_t> color(0, 49);
    std::vector<Segment> segments(static_cast<size_t>(count));
    for (Segment& s : segments) {
        s.x1 = static_cast<double>(cell(random));
        s.y1 = static_cast<double>(cell(random));
        s.x2 = static_cast<double>(cell(random));
        s.y2 = static_cast<double>(cell(random));
        s.colorId = color(random);
        s.width = 0.5 + static_cast<double>(color(random) % 4);
    }
    return segments;
}

void svgExport(benchmark::State& state) {
    paletteInit();
    const int64_t cells = 1000;
    std::vector<Segment> segments = randomSegments(benchSize(10000, 200), cells);
    int64_t bytes = 0;
    for (auto _ : state) {
        Painter* painter = painterCreate(PAINTER_KIND_SVG, nullptr, false);
        if (!painter) {
            state.SkipWithError("no SVG painter");
            return;
        }
        OvSize cell = painterGetCellSize(painter);
        OvRect page{
            {-cell.width / 2, -cell.height / 2},
            {static_cast<double>(cells) * cell.width, static_cast<double>(cells) * cell.height}};
        painterBeginDrawing(painter, page);
        painterBeginPage(painter, nullptr, page);
        for (const Segment& s : segments) {
            painterSetStrokeColor(painter, s.colorId);
            painterSetLineWidth(painter, s.width);
            painterDrawLine(painter, s.x1, s.y1, s.x2, s.y2);
        }
        painterEndPage(painter);
        OvBuffer* out = ovNewBuffer(false);
        painterAppendToBuffer(painter, out);
        bytes = ovGetBufferLength(out);
        benchmark::DoNotOptimize(bytes);
        ovRelease(out);
        painterEndDrawing(painter);
        painterDestroy(painter);
        ovCollectGarbage();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(segments.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

BENCHMARK(svgExport)->Unit(benchmark::kMillisecond);

} // namespace
