// Coverage for libFuzzer from GCC. The fuzz tree is built with GCC, the compiler that reads our
// sources' GBK literals, and GCC's -fsanitize-coverage=trace-pc calls this function at the start
// of every basic block. libFuzzer no longer takes these calls itself (its own version aborts and
// is made weak in the copy we link), but it reads any counters placed in the section below as
// coverage. Counting each pair of consecutive blocks, as AFL does, stands in for edges.
#include <cstddef>
#include <cstdint>

namespace {
constexpr std::size_t kCounters = 1 << 16;
__attribute__((section("__libfuzzer_extra_counters"), used)) std::uint8_t g_counters[kCounters];
thread_local std::uintptr_t g_previous = 0;
}  // namespace

extern "C" __attribute__((no_sanitize_coverage, no_sanitize("address", "undefined"))) void
__sanitizer_cov_trace_pc() {
    std::uintptr_t block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    block = (block ^ (block >> 16)) & (kCounters - 1);
    ++g_counters[block ^ g_previous];
    g_previous = block >> 1;
}

// GCC traces floating-point comparisons too; libFuzzer has no use for them.
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpd(double, double) {}
