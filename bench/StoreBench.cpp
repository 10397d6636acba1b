// The queries the month grid and the due check make against the in-memory collections,
// with a large user database: 200 festivals, 5,000 reminders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "base/Clock.h"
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
        std::mt19937 random(20270301);  // fixed seed: the same database every run
        ExecuteStatement("BEGIN");
        for (int i = 0; i < 200; ++i) {
            const int type = i % 3;
            ExecuteStatement(
                "INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno,"
                " f_week, f_order) VALUES (1, 255, ?, ?, 1900, ?, ?, ?, ?, ?)",
                {"节日" + std::to_string(i), type, static_cast<int>(random() % 12 + 1),
                 static_cast<int>(random() % 28 + 1), static_cast<int>(random() % 6 + 1),
                 static_cast<int>(random() % 7), static_cast<int>(1 + 2 * (random() % 3))});
        }
        // Alarms spread over 2027, all after the pinned present, so none is due.
        const TimeValue start = LocalTime(2027, 3, 1);
        for (int i = 0; i < 5000; ++i) {
            const TimeValue alarm = start + static_cast<TimeValue>(random() % (300 * 86400));
            ExecuteStatement(
                "INSERT INTO reminder (r_subject, r_enable, r_popupwindow, r_alarmtime, r_lastalarmtime,"
                " r_starttime, r_endtime, r_freq, r_week) VALUES (?, 1, 1, ?, 0, ?, ?, 2, '0000000')",
                {"提醒" + std::to_string(i), static_cast<long long>(alarm), static_cast<long long>(start),
                 static_cast<long long>(LocalTime(2030, 1, 1))});
        }
        ExecuteStatement("COMMIT");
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
