// The large user database of the Windows benchmarks, made once per run: 200 festivals and
// 5,000 reminders written through the store as the native StoreBench writes them, the
// collections loaded, the delivered settings row read and the clock pinned to a month those
// records fill. Any window benchmark (month grid, tooltip, desktop calendar) starts from it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "base/Clock.h"

namespace rilo::bench {

class LargeDatabase {
public:
    // Made on first use; the database and its directory go when the run ends.
    static LargeDatabase& Get();

    LargeDatabase(const LargeDatabase&) = delete;
    LargeDatabase& operator=(const LargeDatabase&) = delete;

    // The pinned present; windows that open on today open on this month.
    static constexpr int kYear = 2027;
    static constexpr int kMonth = 3;
    // The day of that month with the most festivals and reminders, and what it holds.
    int busyDay() const { return busyDay_; }
    int busyDayFestivals() const { return busyDayFestivals_; }
    int busyDayReminders() const { return busyDayReminders_; }
    // Over all the days of the month: festival items, and days the grid marks with a reminder.
    int monthFestivals() const { return monthFestivals_; }
    int monthReminderDays() const { return monthReminderDays_; }

    // A hidden top-level window to parent the windows under test.
    HWND host() const { return host_; }
    // Scratch directory for files the benchmarks make; ends with a backslash.
    std::wstring Directory() const { return dir_.wstring() + L"\\"; }
    // A 24-bit BMP photo stand-in of `width` x `height` in the scratch directory, made on first ask.
    std::wstring Picture(int width, int height) const;

private:
    LargeDatabase();
    ~LargeDatabase();

    ManualClock clock_;
    std::filesystem::path dir_;
    HWND host_ = nullptr;
    int busyDay_ = 1;
    int busyDayFestivals_ = 0;
    int busyDayReminders_ = 0;
    int monthFestivals_ = 0;
    int monthReminderDays_ = 0;
};

}  // namespace rilo::bench
