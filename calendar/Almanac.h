// The almanac of a day (黄历): sexagenary year, month, day and hour, the day's officer and
// spirits, its mansion, clash, taboos, lucky directions, star, the summer and winter counts,
// the phenology period and the advised and warned activities. Pure functions of a date (and a
// time for the pillars that change within a day), China Standard Time.
#pragma once

#include <cstdint>
#include <string>

namespace rilo {

// A sexagenary pillar 0 ... 59, 0 = 甲子: stem pillar % 10, branch pillar % 12.
constexpr int PillarStem(int pillar) { return pillar % 10; }
constexpr int PillarBranch(int pillar) { return pillar % 12; }
constexpr int PillarOf(int stem, int branch) { return ((6 * stem - 5 * branch) % 60 + 60) % 60; }

// The year pillar changes at the minute of 立春, the month pillar at the minute of each of
// the twelve 节 (立春, 惊蛰, ... 小寒); `minuteOfDay` 0 ... 1439.
int YearPillarAt(int year, int month, int day, int minuteOfDay);
int MonthPillarAt(int year, int month, int day, int minuteOfDay);
// Continuous from day to day; the day changes at midnight.
int DayPillar(int year, int month, int day);
// The two-hour branch of `hour` 0 ... 23, 子 from 23:00. The 子 hour that starts at 23:00
// already carries the next day's stem (the hours run on unbroken), while the day pillar stays
// the calendar day's until midnight.
int HourPillar(int year, int month, int day, int hour);

enum class FuPeriod { kNone, kFirst, kMiddle, kLast };  // 初伏, 中伏, 末伏

// Activities of the almanac, in the order they are listed: the sixty works of the 通书 and the
// mark 「诸事不宜」.
constexpr int kActivityCount = 61;
using ActivitySet = std::uint64_t;  // bit n = activity n

struct AlmanacDay {
    int yearPillar = 0;   // 立春 year, as at 12:00
    int monthPillar = 0;  // as at 12:00
    int dayPillar = 0;
    int hourPillar0 = 0;  // the 子 hour at 00:00
    int officer = 0;      // 建除十二神, 0 = 建; the month taken as at the end of the day
    int spirit = 0;       // 值神, 0 = 青龙
    int mansion = 0;      // 二十八宿, 0 = 角
    int clashPillar = 0;  // the pillar the day clashes with
    int sha = 0;          // direction of 煞: 0 东, 1 南, 2 西, 3 北
    // Directions 0 ... 7 (正北, 东北, 正东, 东南, 正南, 西南, 正西, 西北).
    int xi = 0, fu = 0, cai = 0, yangGui = 0, yinGui = 0;
    int nineStar = 1;     // 1 ... 9, 一白 ... 九紫
    FuPeriod fu3 = FuPeriod::kNone;
    int fuDay = 0;        // 1-based day within the 伏 period
    int nine = 0;         // 1 ... 9 within the 81 days from 冬至, else 0
    int nineDay = 0;      // 1 ... 9
    int pentad = 0;       // 七十二候 0 ... 71, 0 = the first of 小寒
    int term = 0;         // solar-term number 1 ... 24 falling on the day, else 0
    int termMinute = -1;  // its minute of the day
    ActivitySet yi = 0, ji = 0;
};

// Any proleptic Gregorian date of 1901 ... 2099 gives exact results; 1900 and 2100 too where
// the terms of 1899 and 2101 they lean on (数九 of January, 九星) come from the mean-year model.
AlmanacDay AlmanacOf(int year, int month, int day);

// The day's 宜 and 忌 by the month's branch (as the officers take it), whether the day is past the
// month's 中气, and the day pillar.
void DayActivities(int monthBranch, bool afterMidTerm, int dayPillar, ActivitySet* yi, ActivitySet* ji);
// The entries and words of the 宜忌 rule tables that could not be read (0 when they are sound).
int ActivityRuleFaults();

}  // namespace rilo
