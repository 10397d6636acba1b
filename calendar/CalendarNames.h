// The calendar's vocabulary (GBK) and the texts built from lunar dates.
#pragma once

#include <string>

namespace rilo {

extern const char* const ChineseNumerals[13];
extern const char* const LunarDayTens[3];
extern const char* const LunarMonthNames[12];
extern const char* const WeekdayNames[7];
extern const char* const WeekdayShortNames[7];
extern const char* const HeavenlyStems[10];
extern const char* const EarthlyBranches[12];
extern const char* const ZodiacAnimals[12];
extern const char* const ConstellationNames[12];
extern const char* const SolarTermNames[24];  // solar-term numbers 1 ... 24 at index 0 ... 23

std::string LunarDayName(int lunarDay);       // "" outside 1 ... 30
std::string LunarMonthName(int lunarMonth);   // "" outside 1 ... 12
std::string LunarDayLabel(int year, int month, int day);  // "" outside the lunar table
// The label of a lunar month's first day: 「闰五月小」, month 1 as "一月", `length` 29 or 30.
std::string LunarMonthOpeningLabel(int lunarMonth, int leap, int length);
std::string WeekdayName(int weekday);         // "" outside 0 ... 6
std::string WeekdayShortName(int weekday);

// 「正月初一」, with "闰" before the month of a leap month when `markLeap` is set.
std::string LunarDateText(int lunarMonth, int lunarDay, int leap, bool markLeap);

}  // namespace rilo
