#include <gtest/gtest.h>

#include "calendar/CalendarNames.h"

namespace rilo {
namespace {

TEST(CalendarNames, LunarDayNames) {
    const char* const expected[31] = {
        "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
        "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    for (int d = 0; d <= 30; ++d) EXPECT_EQ(LunarDayName(d), expected[d]) << d;
    EXPECT_EQ(LunarDayName(31), "");
    EXPECT_EQ(LunarDayName(-1), "");
}

TEST(CalendarNames, MonthAndWeekdayNames) {
    EXPECT_EQ(LunarMonthName(1), "正月");
    EXPECT_EQ(LunarMonthName(11), "十一月");
    EXPECT_EQ(LunarMonthName(12), "十二月");
    EXPECT_EQ(LunarMonthName(0), "");
    EXPECT_EQ(LunarMonthName(13), "");
    EXPECT_EQ(WeekdayName(0), "星期日");
    EXPECT_EQ(WeekdayName(6), "星期六");
    EXPECT_EQ(WeekdayName(7), "");
    EXPECT_EQ(WeekdayShortName(3), "三");
    EXPECT_EQ(WeekdayShortName(-1), "");
}

TEST(CalendarNames, DayLabels) {
    struct Case {
        int y, m, d;
        const char* label;
    };
    const Case cases[] = {
        {2008, 2, 7, "一月大"},  {2008, 2, 8, "初二"},     {2008, 2, 6, "三十"},
        {2009, 6, 23, "闰五月小"}, {2009, 7, 22, "六月小"},  {2017, 7, 23, "闰六月大"},
        {2017, 8, 22, "七月小"}, {2033, 12, 22, "闰十一月小"}, {2009, 1, 26, "一月大"},
        {2008, 12, 27, "十二月大"}, {1900, 1, 31, "一月小"}, {2101, 1, 28, "廿九"},
        {1900, 1, 30, ""},       {2101, 1, 29, ""},        {2008, 2, 30, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LunarDayLabel(c.y, c.m, c.d), c.label) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(CalendarNames, FullLunarDateText) {
    EXPECT_EQ(LunarDateText(1, 1, 0, true), "正月初一");
    EXPECT_EQ(LunarDateText(11, 29, 0, true), "十一月廿九");
    EXPECT_EQ(LunarDateText(5, 1, 1, true), "闰五月初一");
    EXPECT_EQ(LunarDateText(5, 1, 1, false), "五月初一");
}

}  // namespace
}  // namespace rilo
