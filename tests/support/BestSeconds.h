#pragma once
// BestSeconds: the shortest of some rounds of a piece of work, in seconds,
// as the benchmarks time what they compare.
#include <algorithm>
#include <chrono>

template <typename Run>
double BestSeconds(int rounds, Run run) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
