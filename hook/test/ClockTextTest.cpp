#include <gtest/gtest.h>

#include <cstring>

#include "hook/ClockText.h"

namespace {

using namespace rilohook;

TEST(ClockText, TimeTextInBothForms) {
    struct Case {
        int h, m, s;
        bool use12;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {13, 5, 9, true, L"下午 01:05:09"},  {0, 30, 0, true, L"深夜 00:30:00"},
        {12, 0, 0, true, L"中午 12:00:00"},  {23, 10, 0, true, L"深夜 11:10:00"},
        {2, 59, 59, true, L"深夜 02:59:59"}, {3, 0, 0, true, L"凌晨 03:00:00"},
        {8, 0, 0, true, L"早上 08:00:00"},   {9, 0, 0, true, L"上午 09:00:00"},
        {18, 59, 0, true, L"下午 06:59:00"}, {19, 0, 0, true, L"晚上 07:00:00"},
        {22, 0, 0, true, L"晚上 10:00:00"},  {13, 5, 9, false, L"13:05:09"},
        {0, 0, 0, false, L"00:00:00"},
    };
    for (const Case& c : cases) {
        wchar_t out[kClockTextChars];
        FormatTimeText(c.h, c.m, c.s, c.use12, out);
        EXPECT_STREQ(c.expected, out) << c.h << ":" << c.m << ":" << c.s << " use12=" << c.use12;
    }
}

TEST(ClockText, DateTextAndWeekdays) {
    wchar_t out[kClockTextChars];
    FormatDateText(2026, 1, 9, out);
    EXPECT_STREQ(L"2026-01-09", out);
    FormatDateText(987, 12, 31, out);
    EXPECT_STREQ(L"0987-12-31", out);
    EXPECT_STREQ(L"周日", WeekdayShort(0));
    EXPECT_STREQ(L"周六", WeekdayShort(6));
    EXPECT_STREQ(L"星期三", WeekdayLong(3));
}

TEST(ClockText, GbkPrefixKeepsWholeCharacters) {
    // Narrow literals are GBK: every Chinese character is two bytes.
    struct Case {
        const char* text;
        std::size_t maxBytes;
        std::size_t expected;
    };
    const Case cases[] = {
        {"十一月初九", 19, 10},
        {"[农]十一月初九", 19, 14},
        {"一二三四五六七八九十", 19, 18},  // 20 bytes: the tenth character would be cut in half
        {"a一二三四五六七八九十", 19, 19},
        {"abcdefghijklmnopqrstuvwxyz", 19, 19},
        {"[闰]十二月三十", 15, 14},
        {"", 19, 0},
        {nullptr, 19, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GbkPrefixLength(c.text, c.maxBytes)) << (c.text ? c.text : "(null)") << " / " << c.maxBytes;
}

TEST(ClockText, LayoutArithmetic) {
    // One line up to 2.8 line heights, three lines above.
    EXPECT_TRUE(UseOneLine(28, 10));
    EXPECT_FALSE(UseOneLine(29, 10));
    EXPECT_TRUE(UseOneLine(30, 12));
    // The third part is centred in the room right of the weekday.
    EXPECT_EQ(120 + (200 - 40 - 120) / 2, ThirdPartX(200, 100, 20, 40));
    EXPECT_EQ(12 / 2 + 37, ClockHeightForLine(12));
    EXPECT_EQ(4, ClockHeightForLine(0));
}

}  // namespace
