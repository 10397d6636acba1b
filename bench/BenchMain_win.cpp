// The figures wanted are medians: five repetitions, aggregates only, unless the command line
// asks otherwise (a later flag overrides an earlier one).
#include "bench/BenchMain_win.h"

#include <vector>

#include "ui/Gdiplus_win.h"

namespace rilo::bench {

namespace {
bool failed = false;
}

void Fail(benchmark::State& state, const char* message) {
    failed = true;
    state.SkipWithError(message);
}

}  // namespace rilo::bench

int main(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions, aggregatesOnly});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    {
        // The month grid's background picture is decoded as in the program.
        const rilo::GdiplusSession gdiplus;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return rilo::bench::failed ? 1 : 0;
}
