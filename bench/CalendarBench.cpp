// Costs of the calls made for every day the month grid, desktop calendar and tooltip show.
#include <benchmark/benchmark.h>

#include <vector>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "cli/Rilocal.h"
#include "festivals/DayText.h"

namespace {

struct Day {
    int y, m, d;
};

const std::vector<Day>& AllDays() {
    static const std::vector<Day> days = [] {
        std::vector<Day> v;
        for (std::int64_t n = rilo::DaysFromCivil(1900, 1, 31); n <= rilo::DaysFromCivil(2101, 1, 28); ++n) {
            Day day;
            rilo::CivilFromDays(n, &day.y, &day.m, &day.d);
            v.push_back(day);
        }
        return v;
    }();
    return days;
}

// Each iteration covers the whole range: 73,412 days.
void BM_SolarToLunar(benchmark::State& state) {
    for (auto _ : state) {
        for (const Day& d : AllDays()) {
            int y, m, dd, leap;
            benchmark::DoNotOptimize(rilo::SolarToLunar(d.y, d.m, d.d, &y, &m, &dd, &leap));
        }
    }
    state.SetItemsProcessed(state.iterations() * AllDays().size());
}
BENCHMARK(BM_SolarToLunar)->Unit(benchmark::kMillisecond);

void BM_LunarDayLabel(benchmark::State& state) {
    for (auto _ : state) {
        for (const Day& d : AllDays()) benchmark::DoNotOptimize(rilo::LunarDayLabel(d.y, d.m, d.d));
    }
    state.SetItemsProcessed(state.iterations() * AllDays().size());
}
BENCHMARK(BM_LunarDayLabel)->Unit(benchmark::kMillisecond);

void BM_SolarTermOfDay(benchmark::State& state) {
    for (auto _ : state) {
        for (const Day& d : AllDays()) benchmark::DoNotOptimize(rilo::SolarTermOfDay(d.y, d.m, d.d));
    }
    state.SetItemsProcessed(state.iterations() * AllDays().size());
}
BENCHMARK(BM_SolarTermOfDay)->Unit(benchmark::kMillisecond);

// One month grid's worth: 42 cells of December 2100, the far end of the year walk.
void BM_MonthGridLabels(benchmark::State& state) {
    for (auto _ : state) {
        for (int d = 1; d <= 31; ++d) {
            benchmark::DoNotOptimize(rilo::LunarDayLabel(2100, 12, d));
            benchmark::DoNotOptimize(rilo::SolarTermOfDay(2100, 12, d));
        }
    }
}
BENCHMARK(BM_MonthGridLabels)->Unit(benchmark::kMicrosecond);

// The almanac of one day as the tooltip asks for it: the facts, then its one-line summary.
void BM_AlmanacOfADay(benchmark::State& state) {
    const std::vector<Day>& days = AllDays();
    std::size_t i = 0;
    for (auto _ : state) {
        const Day& d = days[i];
        i = (i + 7919) % days.size();  // a stride that visits every day, in no calendar order
        benchmark::DoNotOptimize(rilo::AlmanacSummary(rilo::AlmanacOf(d.y, d.m, d.d), 3));
    }
}
BENCHMARK(BM_AlmanacOfADay)->Unit(benchmark::kMicrosecond);

// What the almanac adds to a day's tooltip and desktop calendar: its glance mark-up, made anew.
void BM_AlmanacGlanceOfADay(benchmark::State& state) {
    const std::vector<Day>& days = AllDays();
    std::size_t i = 0;
    for (auto _ : state) {
        const Day& d = days[i];
        i = (i + 7919) % days.size();
        benchmark::DoNotOptimize(rilo::AlmanacGlanceMarkup(d.y, d.m, d.d, "<br>"));
    }
}
BENCHMARK(BM_AlmanacGlanceOfADay)->Unit(benchmark::kMicrosecond);

// `rilocal dump` of the whole table, without the process around it; argument 1 with --almanac.
void BM_RilocalDumpWholeRange(benchmark::State& state) {
    rilo::CliOptions options;
    options.today = {2008, 2, 7};
    std::vector<std::string> args = {"dump", "1900-01-31", "2101-01-28"};
    if (state.range(0)) args.insert(args.begin() + 1, "--almanac");
    // As rilocal runs: the lines handed on a megabyte at a time, as they would go to a pipe.
    std::size_t bytes = 0;
    options.write = [&bytes](const std::string& text) {
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
        return true;
    };
    for (auto _ : state) {
        bytes = 0;
        const rilo::CliResult r = rilo::RunRilocal(args, options);
        bytes += r.out.size();
    }
    if (bytes == 0) state.SkipWithError("the dump is empty");
    state.SetItemsProcessed(state.iterations() * AllDays().size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RilocalDumpWholeRange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
