// Google Benchmark reports a benchmark that skips with an error and still exits 0; the Windows
// benchmarks fail through here instead, so that their smoke test sees it.
#pragma once

#include <benchmark/benchmark.h>

namespace rilo::bench {

void Fail(benchmark::State& state, const char* message);

}  // namespace rilo::bench
