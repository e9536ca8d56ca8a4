// Reading small documents: the document reader's fuzz target (read, write out, read back,
// check) over its seed files, about 1 KB each, in inputs per second. The target's own rate
// is what limits how much of the reader a fuzzing run of a few minutes reaches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/document_text_round_trip.h"

namespace {

std::vector<std::string> seeds() {
    std::vector<std::string> out;
    std::filesystem::path folder =
        std::filesystem::path(VEXO_SOURCE_DIR) / "tests/fuzz/corpus/document_text_fuzz";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void documentReadRoundTrip(benchmark::State& state) {
    std::vector<std::string> inputs = seeds();
    if (inputs.empty()) {
        state.SkipWithError("no seed files");
        return;
    }
    size_t i = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::string& input = inputs[i++ % inputs.size()];
        fuzzcheck::documentTextRoundTrip(reinterpret_cast<const uint8_t*>(input.data()),
                                         input.size());
        bytes += static_cast<int64_t>(input.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(bytes);
}

BENCHMARK(documentReadRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
