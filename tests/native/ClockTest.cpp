#include <gtest/gtest.h>

#include "base/Clock.h"

namespace rilo {
namespace {

// The tests run in China Standard Time (UTC+8, no daylight saving since 1991).
TEST(Clock, LocalTimeBothWaysPast2038) {
    struct Case {
        TimeValue utc;
        int y, m, d, h, mi;
    };
    const Case cases[] = {
        {0, 1970, 1, 1, 8, 0},
        {1202313600, 2008, 2, 7, 0, 0},
        {2147483647, 2038, 1, 19, 11, 14},
        {2147483648LL + 86400 * 366, 2039, 1, 20, 11, 14},
        {4102444800LL, 2100, 1, 1, 8, 0},
    };
    for (const Case& c : cases) {
        std::tm tm{};
        ASSERT_TRUE(ToLocalTime(c.utc, &tm)) << c.utc;
        EXPECT_EQ(tm.tm_year + 1900, c.y) << c.utc;
        EXPECT_EQ(tm.tm_mon + 1, c.m) << c.utc;
        EXPECT_EQ(tm.tm_mday, c.d) << c.utc;
        EXPECT_EQ(tm.tm_hour, c.h) << c.utc;
        EXPECT_EQ(tm.tm_min, c.mi) << c.utc;
        EXPECT_EQ(FromLocalTime(tm), c.utc);
    }
}

TEST(Clock, OverflowingFieldsRollOver) {
    EXPECT_EQ(LocalTime(2008, 2, 30), LocalTime(2008, 3, 1));
    EXPECT_EQ(LocalTime(2008, 13, 1), LocalTime(2009, 1, 1));
    EXPECT_EQ(LocalTime(2008, 1, 1, 24), LocalTime(2008, 1, 2));
}

TEST(Clock, TestsCanSetThePresent) {
    ManualClock manual(1000);
    SetCurrentClock(&manual);
    EXPECT_EQ(Now(), 1000);
    manual.Advance(5);
    EXPECT_EQ(Now(), 1005);
    SetCurrentClock(nullptr);
    EXPECT_GT(Now(), 1700000000);  // the real clock again
}

}  // namespace
}  // namespace rilo
