// The file exports' benchmark drawing and its benchmark loop.
#include "bench/support/line_drawing.h"

#include <random>

#include "bench/support/bench_size.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "foundation/runtime.h"

std::vector<LineSegment> lineDrawingSegments(int64_t count, int64_t cells) {
    // The fixed seed and the order of the draws below decide the drawing: one more draw in between
    // would change every later line, and results could no longer be compared with earlier runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> cell(0, cells - 1);
    std::uniform_int_distribution<int32_t> color(0, 49);
    std::vector<LineSegment> segments(static_cast<size_t>(count));
    for (LineSegment& s : segments) {
        s.x1 = static_cast<double>(cell(random));
        s.y1 = static_cast<double>(cell(random));
        s.x2 = static_cast<double>(cell(random));
        s.y2 = static_cast<double>(cell(random));
        s.colorId = color(random);
        // A second draw from the colour range: 0 to 49 modulo 4 gives widths of 0.5, 1.5, 2.5 or
        // 3.5, so a draw of 7 gives 3.5.
        s.width = 0.5 + static_cast<double>(color(random) % 4);
    }
    return segments;
}

int64_t lineDrawingExport(int32_t kind, const std::vector<LineSegment>& segments, int64_t cells) {
    Painter* painter = painterCreate(kind, nullptr, false);
    if (!painter) return -1;
    OvSize cell = painterGetCellSize(painter);
    // The page is in device units and starts half a cell before the origin on both axes. With 1000
    // cells it spans -0.5 to 999.5 cells each way, so end points from 0 to 999 stay at least half
    // a cell inside its edges.
    OvRect page{
        {-cell.width / 2, -cell.height / 2},
        {static_cast<double>(cells) * cell.width, static_cast<double>(cells) * cell.height}};
    painterBeginDrawing(painter, page);
    painterBeginPage(painter, nullptr, page);
    for (const LineSegment& s : segments) {
        painterSetStrokeColor(painter, s.colorId);
        painterSetLineWidth(painter, s.width);
        painterDrawLine(painter, s.x1, s.y1, s.x2, s.y2);
    }
    painterEndPage(painter);
    // The document is taken after the page ends but before the drawing does, and its length is
    // read before the buffer is released.
    OvBuffer* out = ovNewBuffer(false);
    painterAppendToBuffer(painter, out);
    int64_t bytes = ovGetBufferLength(out);
    ovRelease(out);
    painterEndDrawing(painter);
    painterDestroy(painter);
    return bytes;
}

void lineDrawingBenchmark(benchmark::State& state, int32_t kind) {
    paletteInit();
    const int64_t cells = 1000;
    std::vector<LineSegment> segments = lineDrawingSegments(benchSize(10000, 200), cells);
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = lineDrawingExport(kind, segments, cells);
        if (bytes < 0) {
            state.SkipWithError("no painter of this kind");
            return;
        }
        benchmark::DoNotOptimize(bytes);
        // Runs inside the timed loop, so its cost counts towards each export.
        ovCollectGarbage();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(segments.size());
    // The last export's length stands for all of them, as every iteration draws the same segments.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
