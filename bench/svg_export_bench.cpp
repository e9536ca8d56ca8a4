// SVG export of a large synthetic drawing: a 1000 x 1000 cell page crossed by many lines of
// changing colours and widths, from painter creation to the finished document.
#include <benchmark/benchmark.h>

#include "bench/support/line_drawing.h"
#include "drawing/painter.h"

namespace {

void svgExport(benchmark::State& state) {
    lineDrawingBenchmark(state, PAINTER_KIND_SVG);
}

BENCHMARK(svgExport)->Unit(benchmark::kMillisecond);

} // namespace
