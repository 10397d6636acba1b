// The queries the month grid and the due check make against the in-memory collections,
// with a large user database: 200 festivals, 5,000 reminders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "base/Clock.h"
#include "bench/LargeUserData.h"
#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"

namespace {

using namespace rilo;

// 42 cells of the grid for March 2027, from the Sunday before the first.
struct Cell {
    int y, m, d;
};
std::vector<Cell> GridCells() {
    std::vector<Cell> cells;
    const std::int64_t first = DaysFromCivil(2027, 3, 1) - DayOfWeek(2027, 3, 1);
    for (int i = 0; i < 42; ++i) {
        Cell c;
        CivilFromDays(first + i, &c.y, &c.m, &c.d);
        cells.push_back(c);
    }
    return cells;
}

class LargeDatabase {
public:
    LargeDatabase() : clock_(LocalTime(2027, 2, 15, 12, 0)) {
        dir_ = std::filesystem::temp_directory_path() / ("rilo-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dir_);
        OpenDatabase((dir_ / "RiloCalendar.dll").u8string());
        UpgradeSchema();
        // Alarms spread over 2027, all after the pinned present, so none is due.
        bench::WriteLargeUserData(LocalTime(2027, 3, 1));
        LoadFestivals();
        LoadReminders();
        SetCurrentClock(&clock_);
    }
    ~LargeDatabase() {
        SetCurrentClock(nullptr);
        FreeFestivals();
        FreeReminders();
        CloseDatabase();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    ManualClock clock_;
    std::filesystem::path dir_;
};

LargeDatabase& Database() {
    static LargeDatabase db;
    return db;
}

void BM_GetDayFestivals42Days(benchmark::State& state) {
    Database();
    const std::vector<Cell> cells = GridCells();
    for (auto _ : state) {
        for (const Cell& c : cells) benchmark::DoNotOptimize(GetDayFestivals(c.y, c.m, c.d));
    }
}
BENCHMARK(BM_GetDayFestivals42Days)->Unit(benchmark::kMicrosecond);

void BM_HasReminderOnDay42Days(benchmark::State& state) {
    Database();
    const std::vector<Cell> cells = GridCells();
    for (auto _ : state) {
        for (const Cell& c : cells) benchmark::DoNotOptimize(HasReminderOnDay(c.y, c.m, c.d));
    }
}
BENCHMARK(BM_HasReminderOnDay42Days)->Unit(benchmark::kMicrosecond);

void BM_DayReminders42Days(benchmark::State& state) {
    Database();
    const std::vector<Cell> cells = GridCells();
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (const Cell& c : cells) entries += DayReminders(c.y, c.m, c.d).size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_DayReminders42Days)->Unit(benchmark::kMicrosecond);

void BM_CheckDueRemindersNoneDue(benchmark::State& state) {
    Database();
    for (auto _ : state) benchmark::DoNotOptimize(CheckDueReminders());
}
BENCHMARK(BM_CheckDueRemindersNoneDue)->Unit(benchmark::kMicrosecond);

}  // namespace
