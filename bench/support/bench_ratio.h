// Ratios of two things timed in the same run: the operation measured and its floor (the
// least any implementation has to do), so that a figure does not depend on the machine or
// on what else it runs at the time.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double benchSecondsSince(BenchClock::time_point from) {
    return std::chrono::duration<double>(BenchClock::now() - from).count();
}

// Times of both sides summed over the iterations.
struct BenchRatio {
    double subject = 0; // the operation
    double floor = 0;   // its floor
    // Reports subject / floor as the counter `name` (0 when the floor took no time).
    void report(benchmark::State& state, const std::string& name = "ratio") const {
        state.counters[name] = floor > 0 ? subject / floor : 0;
    }
};

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
inline double benchMedian(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
