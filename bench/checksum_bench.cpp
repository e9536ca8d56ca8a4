// Throughput of the two checksums over one block of pseudo-random bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_size.h"
#include "foundation/checksum.h"

namespace {

void runChecksum(benchmark::State& state, int32_t type) {
    std::string bytes(static_cast<size_t>(benchSize(1 << 20, 4096)), '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        // The fixed seed and unsigned wraparound give both checksums the same bytes on every run.
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits repeat quickly: with an odd multiplier and
        // increment, the lowest bit merely alternates.
        c = static_cast<char>(x >> 24);
    }
    OvChecksum checksum;
    ovInitChecksum(&checksum, type);
    for (auto _ : state) {
        // Without this, an iteration would carry on from the previous one's state.
        ovResetChecksum(&checksum);
        ovAccumulateChecksum(&checksum, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(ovGetChecksumResult(&checksum));
    }
    ovClearChecksum(&checksum);
    // Total over all iterations, from which the library derives bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

void BM_Crc32(benchmark::State& state) {
    runChecksum(state, OV_CHECKSUM_CRC32);
}
void BM_Adler32(benchmark::State& state) {
    runChecksum(state, OV_CHECKSUM_ADLER32);
}

BENCHMARK(BM_Crc32);
BENCHMARK(BM_Adler32);

} // namespace
