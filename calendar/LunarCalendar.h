// Gregorian/lunar conversion over the lunar year table 1900-2100, and Gregorian date helpers.
#pragma once

#include <cstdint>

namespace rilo {

struct LunarDate {
    int year = 0;
    int month = 0;  // 1 ... 12; 0 when the date lies outside the table
    int day = 0;    // 1 ... 30
    int leap = 0;   // 1 = the leap month repeating `month`
};

constexpr int kLunarFirstYear = 1900;
constexpr int kLunarLastYear = 2100;

// Lunar years outside 1900 ... 2100 read as empty: no months, no days.
int LunarLeapMonth(int lunarYear);
int LunarLeapDays(int lunarYear);
int LunarMonthDays(int lunarYear, int month);
int LunarYearDays(int lunarYear);

// True for 1900-01-31 ... 2101-01-28, the days the table describes.
bool InLunarRange(int year, int month, int day);

// Returns 1 and fills the lunar date inside the table's range; outside it (or for an
// impossible date) returns 0 with all four values 0, reading nothing out of bounds.
int SolarToLunar(int year, int month, int day, int* lunarYear, int* lunarMonth, int* lunarDay,
                 int* leap);
LunarDate SolarToLunar(int year, int month, int day);

// The Gregorian day of a lunar date. 1 when the date exists in the table (its month, its leap
// month, its day); 0 otherwise, with all three values 0.
int LunarToSolar(int lunarYear, int month, int day, int leap, int* year, int* gregorianMonth,
                 int* gregorianDay);
// The day a yearly lunar date (a birthday, an anniversary) falls on in `lunarYear`: a day past
// the month's length is the month's last day (30 in a 29-day month: the 29th), and a leap
// month the year lacks is the regular month of that number. 0 outside the table.
int LunarAnniversary(int lunarYear, int month, int day, int leap, int* year, int* gregorianMonth,
                     int* gregorianDay);

int IsLeapYear(int year);
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 = Sunday
int WeekdayOrdinal(int year, int month, int day);
int WeekOfYear(int year, int month, int day);
int DayOfYear(int year, int month, int day);

bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01 of a proleptic Gregorian date (negative before it).
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
    // Counts in 400-year eras starting in March, so the leap day ends an era's year.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
void CivilFromDays(std::int64_t days, int* year, int* month, int* day);

}  // namespace rilo
