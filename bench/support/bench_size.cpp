/*
 * Chooses between two problem sizes by an environment variable.
 */
#include "bench/support/bench_size.h"

#include <cstdlib>

bool benchIsSmokeRun() {
    const char* v = std::getenv("VEXO_BENCH_SMOKE");
    // Only the first character counts: "0" and "01" both mean full size.
    return v && *v && *v != '0';
}

int64_t benchSize(int64_t full, int64_t smoke) { return benchIsSmokeRun() ? smoke : full; }
