#include <gtest/gtest.h>

#include "calendar/LunarCalendar.h"

namespace rilo {
namespace {

struct LunarCase {
    const char* source;
    int y, m, d;
    int lunarYear, lunarMonth, lunarDay, leap;
};

// Dates of the published Chinese calendar.
const LunarCase kLunarCases[] = {
    {"table anchor", 1900, 1, 31, 1900, 1, 1, 0},
    {"new year 1901", 1901, 2, 19, 1901, 1, 1, 0},
    {"1906 has a 30-day third month", 1906, 4, 23, 1906, 3, 30, 0},
    {"month 4 of 1906 begins", 1906, 4, 24, 1906, 4, 1, 0},
    {"leap 4 of 1906 begins", 1906, 5, 23, 1906, 4, 1, 1},
    {"new year 1912", 1912, 2, 18, 1912, 1, 1, 0},
    {"new year 1949", 1949, 1, 29, 1949, 1, 1, 0},
    {"new year 1984", 1984, 2, 2, 1984, 1, 1, 0},
    {"new year 2000", 2000, 2, 5, 2000, 1, 1, 0},
    {"new year 2008", 2008, 2, 7, 2008, 1, 1, 0},
    {"eve 2008", 2008, 2, 6, 2007, 12, 30, 0},
    {"leap 5 of 2009 begins", 2009, 6, 23, 2009, 5, 1, 1},
    {"leap 5 of 2009 ends", 2009, 7, 21, 2009, 5, 29, 1},
    {"month 6 of 2009", 2009, 7, 22, 2009, 6, 1, 0},
    {"30-day leap month", 2017, 8, 21, 2017, 6, 30, 1},
    {"after the leap month", 2017, 8, 22, 2017, 7, 1, 0},
    {"leap 4 of 2020", 2020, 5, 23, 2020, 4, 1, 1},
    {"leap 2 of 2023", 2023, 3, 22, 2023, 2, 1, 1},
    {"mid-autumn 2024", 2024, 9, 17, 2024, 8, 15, 0},
    {"new year 2025", 2025, 1, 29, 2025, 1, 1, 0},
    {"leap 6 of 2025", 2025, 7, 25, 2025, 6, 1, 1},
    {"mid-autumn 2025", 2025, 10, 6, 2025, 8, 15, 0},
    {"new year 2026", 2026, 2, 17, 2026, 1, 1, 0},
    {"new year 2033", 2033, 1, 31, 2033, 1, 1, 0},
    {"leap 11 of 2033", 2033, 12, 22, 2033, 11, 1, 1},
    {"new year 2050", 2050, 1, 23, 2050, 1, 1, 0},
    {"last day of the table", 2101, 1, 28, 2100, 12, 29, 0},
};

TEST(SolarToLunar, MatchesThePublishedCalendar) {
    for (const LunarCase& c : kLunarCases) {
        int y = -1, m = -1, d = -1, leap = -1;
        EXPECT_EQ(SolarToLunar(c.y, c.m, c.d, &y, &m, &d, &leap), 1) << c.source;
        EXPECT_EQ(y, c.lunarYear) << c.source;
        EXPECT_EQ(m, c.lunarMonth) << c.source;
        EXPECT_EQ(d, c.lunarDay) << c.source;
        EXPECT_EQ(leap, c.leap) << c.source;
    }
}

TEST(SolarToLunar, OutsideTheTableGivesNothing) {
    const int outside[][3] = {{1900, 1, 30}, {1899, 12, 31}, {2101, 1, 29}, {2200, 6, 1},
                              {-5, 1, 1},    {2008, 2, 30},  {2008, 13, 1}, {2008, 0, 1}};
    for (const auto& o : outside) {
        int y = 9, m = 9, d = 9, leap = 9;
        EXPECT_EQ(SolarToLunar(o[0], o[1], o[2], &y, &m, &d, &leap), 0) << o[0] << "-" << o[1] << "-" << o[2];
        EXPECT_EQ(y + m + d + leap, 0);
    }
}

// Walks every day of the table and checks that the lunar dates advance one day at a time,
// month lengths agree with the table and every year and leap month appears in order.
TEST(SolarToLunar, EveryDayOfTheRangeAdvancesByOne) {
    LunarDate prev = SolarToLunar(1900, 1, 31);
    int days = 1;
    for (std::int64_t n = DaysFromCivil(1900, 2, 1); n <= DaysFromCivil(2101, 1, 28); ++n, ++days) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        const LunarDate cur = SolarToLunar(y, m, d);
        ASSERT_NE(cur.month, 0) << y << "-" << m << "-" << d;
        if (cur.day != 1) {
            ASSERT_TRUE(cur.year == prev.year && cur.month == prev.month && cur.leap == prev.leap &&
                        cur.day == prev.day + 1)
                << y << "-" << m << "-" << d;
            prev = cur;
            continue;
        }
        const int prevLength = prev.leap ? LunarLeapDays(prev.year) : LunarMonthDays(prev.year, prev.month);
        ASSERT_EQ(prev.day, prevLength) << "month before " << y << "-" << m << "-" << d;
        if (cur.leap) {
            ASSERT_TRUE(cur.year == prev.year && cur.month == prev.month && !prev.leap &&
                        LunarLeapMonth(cur.year) == cur.month);
        } else if (cur.month == 1) {
            ASSERT_EQ(cur.year, prev.year + 1);
            ASSERT_EQ(prev.month, 12);
        } else {
            ASSERT_EQ(cur.year, prev.year);
            ASSERT_EQ(cur.month, prev.month + 1);
        }
        prev = cur;
    }
    EXPECT_EQ(days, 73412);
    EXPECT_EQ(prev.year, 2100);
}

// The inverse conversion gives back every day of the table, and only days that exist.
TEST(LunarToSolar, InvertsEveryDayOfTheRange) {
    for (std::int64_t n = DaysFromCivil(1900, 1, 31); n <= DaysFromCivil(2101, 1, 28); ++n) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        const LunarDate l = SolarToLunar(y, m, d);
        int gy = 0, gm = 0, gd = 0;
        ASSERT_EQ(LunarToSolar(l.year, l.month, l.day, l.leap, &gy, &gm, &gd), 1) << y << "-" << m << "-" << d;
        ASSERT_TRUE(gy == y && gm == m && gd == d) << y << "-" << m << "-" << d;
    }
}

TEST(LunarToSolar, RefusesDatesTheTableLacks) {
    // {lunar year, month, day, leap}: 2023 has a leap 2nd month of 29 days and a 1st month of 29
    // days; 2024 has no leap month; the table ends with 2100.
    const int refused[][4] = {{2023, 3, 1, 1}, {2024, 6, 1, 1}, {2023, 1, 30, 0}, {2023, 2, 30, 1},
                              {1899, 1, 1, 0}, {2101, 1, 1, 0}, {2023, 0, 1, 0},  {2023, 13, 1, 0},
                              {2023, 1, 0, 0}};
    for (const auto& r : refused) {
        int y = 9, m = 9, d = 9;
        EXPECT_EQ(LunarToSolar(r[0], r[1], r[2], r[3], &y, &m, &d), 0) << r[0] << "-" << r[1] << "-" << r[2];
        EXPECT_EQ(y + m + d, 0);
    }
}

// Yearly lunar dates in years that lack the day or the leap month, against the published
// calendar: 2023 has a leap 2nd month (29 days), 2020 a leap 4th, 2024 none.
TEST(LunarAnniversary, FallsBackToTheMonthsLastDayAndTheRegularMonth) {
    struct Case {
        const char* what;
        int lunarYear, month, day, leap;
        int y, m, d;
    } const cases[] = {
        {"existing day", 2024, 8, 15, 0, 2024, 9, 17},
        {"leap month present", 2023, 2, 10, 1, 2023, 3, 31},
        {"leap month absent: the regular month", 2024, 2, 10, 1, 2024, 3, 19},
        {"day 30 of a 29-day month: its 29th", 2023, 1, 30, 0, 2023, 2, 19},
        {"day 30 of a 30-day month", 2023, 2, 30, 0, 2023, 3, 21},
        {"day 30 of a 29-day leap month: its 29th", 2023, 2, 30, 1, 2023, 4, 19},
        {"day 30 of the 29-day 12th month of 2024", 2024, 12, 30, 0, 2025, 1, 28},
        {"leap 4th of 2020 in 2021 is the 4th month", 2021, 4, 1, 1, 2021, 5, 12},
    };
    for (const Case& c : cases) {
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(LunarAnniversary(c.lunarYear, c.month, c.day, c.leap, &y, &m, &d), 1) << c.what;
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.what;
    }
    int y = 9, m = 9, d = 9;
    EXPECT_EQ(LunarAnniversary(2101, 1, 1, 0, &y, &m, &d), 0);
    EXPECT_EQ(y + m + d, 0);
}

TEST(LunarTable, DerivedLengths) {
    EXPECT_EQ(LunarYearDays(1900), 384);
    EXPECT_EQ(LunarYearDays(2100), 354);
    EXPECT_EQ(LunarLeapMonth(1900), 8);
    EXPECT_EQ(LunarLeapDays(1900), 29);
    EXPECT_EQ(LunarLeapMonth(2017), 6);
    EXPECT_EQ(LunarLeapDays(2017), 30);
    EXPECT_EQ(LunarLeapMonth(2018), 0);  // 0xF reads as no leap month
    EXPECT_EQ(LunarLeapDays(2018), 0);
    EXPECT_EQ(LunarLeapMonth(2100), 0);
    EXPECT_EQ(LunarYearDays(1899), 0);
    EXPECT_EQ(LunarYearDays(2101), 0);
    EXPECT_EQ(LunarMonthDays(2008, 13), 0);
}

TEST(LunarTable, CorrectedYearsFollowThePublishedCalendar) {
    struct Pair {
        int year, shortMonth, longMonth;
    };
    for (const Pair& p : {Pair{1914, 9, 10}, Pair{2089, 7, 8}, Pair{2097, 6, 7}}) {
        EXPECT_EQ(LunarMonthDays(p.year, p.shortMonth), 29) << p.year;
        EXPECT_EQ(LunarMonthDays(p.year, p.longMonth), 30) << p.year;
    }
}

TEST(GregorianHelpers, LeapYearsAndMonthLengths) {
    EXPECT_EQ(IsLeapYear(1900), 0);
    EXPECT_EQ(IsLeapYear(2000), 1);
    EXPECT_EQ(IsLeapYear(2008), 1);
    EXPECT_EQ(IsLeapYear(2100), 0);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2008, 13), 0);
    EXPECT_EQ(DaysInMonth(2008, 0), 0);
    EXPECT_EQ(DaysInMonth(2008, 12), 31);
}

TEST(GregorianHelpers, DayOfWeekAgreesWithDayCount) {
    EXPECT_EQ(DayOfWeek(2008, 2, 7), 4);
    // 1970-01-01 was a Thursday; every day of the range must agree with the count from it.
    for (std::int64_t n = DaysFromCivil(1900, 1, 1); n <= DaysFromCivil(2101, 12, 31); ++n) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        ASSERT_EQ(DaysFromCivil(y, m, d), n);
        ASSERT_EQ(DayOfWeek(y, m, d), static_cast<int>(((n % 7) + 11) % 7)) << y << "-" << m << "-" << d;
    }
}

TEST(GregorianHelpers, WeekdayOrdinal) {
    const int expected[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3,
                            4, 4, 4, 4, 4, 4, 4, 5, 5, 5};
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(WeekdayOrdinal(2008, 1, d), expected[d - 1]) << d;
}

TEST(GregorianHelpers, WeekOfYearStartsWeeksOnSunday) {
    struct Case {
        int y, m, d, week;
    };
    const Case cases[] = {
        {2006, 1, 1, 1}, {2006, 1, 6, 1}, {2006, 1, 7, 1},  // 2006 begins on a Sunday
        {2006, 1, 8, 2}, {2006, 1, 14, 2}, {2006, 1, 15, 3},
        {2008, 1, 1, 1}, {2008, 1, 5, 1}, {2008, 1, 6, 2},  // 2008 begins on a Tuesday
        {2008, 12, 31, 53},
        {2000, 1, 1, 1}, {2000, 1, 2, 2}, {2000, 12, 31, 54},  // a leap year from a Saturday
        {2026, 12, 18, 51},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekOfYear(c.y, c.m, c.d), c.week) << c.y << "-" << c.m << "-" << c.d;
    }
    // The number changes only from Saturday to Sunday.
    for (std::int64_t n = DaysFromCivil(1999, 1, 2); n <= DaysFromCivil(2030, 12, 31); ++n) {
        int y, m, d, py, pm, pd;
        CivilFromDays(n, &y, &m, &d);
        CivilFromDays(n - 1, &py, &pm, &pd);
        if (y != py) continue;
        const int step = WeekOfYear(y, m, d) - WeekOfYear(py, pm, pd);
        ASSERT_EQ(step, DayOfWeek(y, m, d) == 0 ? 1 : 0) << y << "-" << m << "-" << d;
    }
}

}  // namespace
}  // namespace rilo
