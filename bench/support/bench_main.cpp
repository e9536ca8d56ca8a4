// The benchmarks' main: the runtime runs around the benchmark loop, as in the program.
#include <benchmark/benchmark.h>

#include "foundation/runtime.h"

int main(int argc, char** argv) {
    ovStartRuntime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ovStopRuntime();
    return 0;
}
