// PDF export against SVG export of the SVG benchmark's drawing (1000 x 1000 cells crossed
// by lines), both in one run so that their times and sizes compare; and the subsetting of
// the export fonts on its own, which only documents with text pay for.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/line_drawing.h"
#include "drawing/painter.h"
#include "drawing/pdf/export_font.h"
#include "drawing/pdf/font_subset.h"

namespace {

// Argument: the painter kind.
void lineExport(benchmark::State& state) {
    auto kind = static_cast<int32_t>(state.range(0));
    lineDrawingBenchmark(state, kind);
    state.SetLabel(kind == PAINTER_KIND_PDF ? "PDF" : "SVG");
}

BENCHMARK(lineExport)
    ->ArgName("kind")
    ->Arg(PAINTER_KIND_SVG)
    ->Arg(PAINTER_KIND_PDF)
    ->Unit(benchmark::kMillisecond);

// Argument: the ExportFont (1 Courier: CFF; 0 Andale Mono: TrueType here). The subset
// keeps the printable ASCII characters, the most a drawing's text usually needs.
void fontSubset(benchmark::State& state) {
    const ExportFontFile* font = exportFontFind(static_cast<int32_t>(state.range(0)));
    if (!font) {
        state.SkipWithError("no export font installed");
        return;
    }
    std::vector<uint32_t> characters;
    for (uint32_t c = 32; c < 127; c++)
        characters.push_back(c);
    int64_t bytes = 0;
    for (auto _ : state) {
        FontSubset subset;
        if (!fontSubsetMake(font, characters.data(), static_cast<int64_t>(characters.size()),
                            &subset)) {
            state.SkipWithError("the font could not be subset");
            return;
        }
        bytes = subset.size;
        fontSubsetFree(&subset);
    }
    state.SetLabel(font->family);
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(fontSubset)->ArgName("font")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
