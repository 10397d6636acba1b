#include <gtest/gtest.h>

#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"

namespace rilo {
namespace {

struct TermCase {
    int year;
    const char* name;
    int month, day;  // China Standard Time
};

// Days of the published Chinese calendar; the first eight differ from the mean-year model.
const TermCase kTermCases[] = {
    {2008, "大寒", 1, 21}, {2008, "秋分", 9, 22},  {2012, "小满", 5, 20}, {2012, "大雪", 12, 7},
    {2020, "小暑", 7, 6},  {2023, "霜降", 10, 24}, {2023, "立冬", 11, 8}, {2026, "芒种", 6, 5},
    {2040, "小寒", 1, 6},  {2075, "立春", 2, 4},   {2075, "冬至", 12, 22},
    {2008, "小寒", 1, 6},  {2008, "立春", 2, 4},   {2008, "惊蛰", 3, 5},  {2008, "春分", 3, 20},
    {2008, "冬至", 12, 21}, {1900, "小寒", 1, 6},  {2100, "小寒", 1, 5},  {2100, "冬至", 12, 22},
};

TEST(SolarTerms, FallOnThePublishedDays) {
    for (const TermCase& c : kTermCases) {
        const int number = SolarTermOfDay(c.year, c.month, c.day);
        EXPECT_EQ(SolarTermName(number), c.name) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(SolarTermDay(c.year, number - 1), c.day) << c.year << " " << c.name;
    }
    EXPECT_EQ(SolarTermOfDay(2008, 1, 20), 0);
    EXPECT_EQ(SolarTermOfDay(2008, 2, 5), 0);
    EXPECT_EQ(SolarTermOfDay(2008, 12, 22), 0);
}

TEST(SolarTerms, TheMeanModelIsWhatTheTableMends) {
    // The model puts 2008 大寒 a day early; the table must not agree with it there.
    EXPECT_EQ(MeanModelSolarTermDay(2008, 1), 20);
    EXPECT_EQ(MeanModelSolarTermDay(1900, 0), 6);
    EXPECT_EQ(SolarTermDay(2008, 1), 21);
    int differing = 0;
    for (int y = 1900; y <= 2100; ++y) {
        for (int n = 0; n < 24; ++n) differing += SolarTermDay(y, n) != MeanModelSolarTermDay(y, n);
    }
    EXPECT_EQ(differing, 184);
}

TEST(SolarTerms, EveryYearHasEachTermOnceInOrder) {
    for (int y = 1900; y <= 2100; ++y) {
        int expected = 1;
        std::int64_t lastDay = 0;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const int term = SolarTermOfDay(y, m, d);
                if (term == 0) continue;
                ASSERT_EQ(term, expected) << y << "-" << m << "-" << d;
                const std::int64_t day = DaysFromCivil(y, m, d);
                if (expected > 1) {
                    ASSERT_GE(day - lastDay, 14) << y << " term " << term;
                    ASSERT_LE(day - lastDay, 16) << y << " term " << term;
                }
                lastDay = day;
                ++expected;
            }
        }
        ASSERT_EQ(expected, 25) << y;
    }
}

TEST(SolarTerms, OutsideTheTableAndBadArguments) {
    EXPECT_EQ(SolarTermDay(2008, -1), 0);
    EXPECT_EQ(SolarTermDay(2008, 24), 0);
    EXPECT_EQ(SolarTermOfDay(2008, 13, 1), 0);
    EXPECT_EQ(SolarTermOfDay(2008, 0, 6), 0);
    EXPECT_EQ(SolarTermName(0), "");
    EXPECT_EQ(SolarTermName(25), "");
    // Years beyond the table fall back to the model and stay plausible.
    for (int year : {1800, 1899, 2101, 2400}) {
        EXPECT_GE(SolarTermDay(year, 0), 4) << year;
        EXPECT_LE(SolarTermDay(year, 0), 8) << year;
    }
    for (int year : {0, -40000, 10000, 2147483647}) EXPECT_EQ(SolarTermDay(year, 0), 0) << year;
}

TEST(YearNames, StemBranchAndAnimal) {
    struct Case {
        int year;
        const char* name;
        const char* animal;
    };
    const Case cases[] = {{4, "甲子", "鼠"},    {1924, "甲子", "鼠"}, {1984, "甲子", "鼠"},
                          {2007, "丁亥", "猪"}, {2008, "戊子", "鼠"}, {2026, "丙午", "马"},
                          {2044, "甲子", "鼠"}, {1900, "庚子", "鼠"}, {2100, "庚申", "猴"},
                          {1, "辛酉", "鸡"},    {-1, "己未", "羊"}};
    for (const Case& c : cases) {
        EXPECT_EQ(YearStemBranch(c.year), c.name) << c.year;
        EXPECT_EQ(YearAnimal(c.year), c.animal) << c.year;
    }
    // The name follows the lunar year, so it changes at the lunar new year.
    EXPECT_EQ(YearStemBranch(SolarToLunar(2008, 2, 6).year), "丁亥");
    EXPECT_EQ(YearStemBranch(SolarToLunar(2008, 2, 7).year), "戊子");
}

TEST(Constellations, RangeEdges) {
    struct Case {
        int m, d;
        const char* name;
    };
    const Case cases[] = {{3, 20, "双鱼座"}, {3, 21, "白羊座"}, {4, 20, "白羊座"}, {4, 21, "金牛座"},
                          {12, 21, "射手座"}, {12, 22, "魔羯座"}, {12, 31, "魔羯座"},
                          {1, 1, "魔羯座"},   {1, 20, "魔羯座"}, {1, 21, "水瓶座"},
                          {2, 19, "水瓶座"},  {2, 20, "双鱼座"}, {2, 29, "双鱼座"},
                          {8, 23, "狮子座"},  {8, 24, "处女座"}, {13, 1, ""},
                          {0, 5, ""},         {4, 31, ""},       {2, 30, ""},  {6, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(ConstellationOf(c.m, c.d), c.name) << c.m << "-" << c.d;
}

}  // namespace
}  // namespace rilo
