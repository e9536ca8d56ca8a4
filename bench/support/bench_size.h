// Problem sizes of the benchmarks: the full size, or a small one for the smoke run of CI.
#pragma once
#include <cstdint>

// True when VEXO_BENCH_SMOKE is set: every benchmark then runs on small inputs.
bool benchIsSmokeRun();

// `full` normally, `smoke` in the smoke run.
int64_t benchSize(int64_t full, int64_t smoke);
