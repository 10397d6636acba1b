#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/SolarTerms.h"

namespace rilo {
namespace {

int Pillar(const char* gbkName) {
    for (int p = 0; p < 60; ++p) {
        if (PillarName(p) == gbkName) return p;
    }
    ADD_FAILURE() << "no pillar " << gbkName;
    return -1;
}

// Instants of the published almanacs (Purple Mountain Observatory, Hong Kong Observatory), China
// Standard Time.
TEST(Almanac, TermsKeepTheirMinute) {
    struct Case {
        int year, index, day, hour, minute;
    } const cases[] = {
        {2008, 23, 21, 20, 3},  // 冬至 2008-12-21 20:03:45
        {2024, 2, 4, 16, 27},   // 立春 2024-02-04 16:27:07
        {2024, 11, 21, 4, 50},  // 夏至 2024-06-21 04:50:59
        {1900, 0, 6, 2, 4},     // 小寒 1900-01-06
        {2100, 23, 22, 3, 50},  // 冬至 2100-12-22
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolarTermDay(c.year, c.index), c.day) << c.year << " " << c.index;
        EXPECT_EQ(SolarTermMinute(c.year, c.index), c.hour * 60 + c.minute) << c.year << " " << c.index;
    }
    EXPECT_EQ(AlmanacOf(2024, 6, 21).termMinute, 4 * 60 + 50);
    EXPECT_EQ(AlmanacOf(2024, 6, 22).term, 0);
}

// The pillars at the turns that matter: the minute of 立春 and of a 节, the 子 hour from 23:00,
// a leap month (pillars follow the 节, never the lunar month) and the ends of the range.
TEST(Almanac, PillarsTurnAtTheirBoundaries) {
    struct Case {
        const char* name;
        int year, month, day, hour, minute;
        const char *yearPillar, *monthPillar, *dayPillar, *hourPillar;
    } const cases[] = {
        {"立春 2024 a minute before", 2024, 2, 4, 16, 26, "癸卯", "乙丑", "戊戌", "庚申"},
        {"立春 2024 at its minute", 2024, 2, 4, 16, 27, "甲辰", "丙寅", "戊戌", "庚申"},
        {"the day before 立春", 2024, 2, 3, 23, 59, "癸卯", "乙丑", "丁酉", "壬子"},
        {"22:59 is still 亥", 2024, 2, 4, 22, 59, "甲辰", "丙寅", "戊戌", "癸亥"},
        {"23:00 子 hour, next day's stem, day kept", 2024, 2, 4, 23, 0, "甲辰", "丙寅", "戊戌", "甲子"},
        {"midnight", 2024, 2, 5, 0, 0, "甲辰", "丙寅", "己亥", "甲子"},
        {"惊蛰 2008 12:58 before", 2008, 3, 5, 12, 57, "戊子", "甲寅", "甲辰", "庚午"},
        {"惊蛰 2008 after", 2008, 3, 5, 12, 59, "戊子", "乙卯", "甲辰", "庚午"},
        {"first day of a leap month", 2023, 3, 22, 12, 0, "癸卯", "乙卯", "己卯", "庚午"},
        {"清明 inside the leap month", 2023, 4, 5, 12, 0, "癸卯", "丙辰", "癸巳", "戊午"},
        {"first day of the table", 1900, 1, 31, 0, 0, "己亥", "丁丑", "甲辰", "甲子"},
        {"last day of 2100", 2100, 12, 31, 12, 0, "庚申", "戊子", "丁未", "丙午"},
    };
    for (const Case& c : cases) {
        const int minute = c.hour * 60 + c.minute;
        EXPECT_EQ(YearPillarAt(c.year, c.month, c.day, minute), Pillar(c.yearPillar)) << c.name;
        EXPECT_EQ(MonthPillarAt(c.year, c.month, c.day, minute), Pillar(c.monthPillar)) << c.name;
        EXPECT_EQ(DayPillar(c.year, c.month, c.day), Pillar(c.dayPillar)) << c.name;
        EXPECT_EQ(HourPillar(c.year, c.month, c.day, c.hour), Pillar(c.hourPillar)) << c.name;
    }
}

// A day's facts as the published almanacs give them.
TEST(Almanac, DayFacts) {
    const AlmanacDay a = AlmanacOf(2024, 2, 4);  // 立春, 戊戌 day in the new 寅 month
    EXPECT_STREQ(OfficerNames[a.officer], "成");
    EXPECT_STREQ(DaySpiritNames[a.spirit], "司命");
    EXPECT_TRUE(IsYellowRoad(a.spirit));
    EXPECT_STREQ(MansionNames[a.mansion], "星");
    EXPECT_FALSE(IsLuckyMansion(a.mansion));
    EXPECT_EQ(PillarName(a.clashPillar), "壬辰");
    EXPECT_STREQ(ShaNames[a.sha], "北");
    EXPECT_STREQ(DirectionNames[a.xi], "东南");
    EXPECT_STREQ(DirectionNames[a.fu], "东北");
    EXPECT_STREQ(DirectionNames[a.cai], "正北");
    EXPECT_STREQ(DirectionNames[a.yangGui], "东北");
    EXPECT_STREQ(DirectionNames[a.yinGui], "西南");
    EXPECT_STREQ(FetusPlaces[a.dayPillar], "房床栖房内中");
    EXPECT_STREQ(NineStarNames[a.nineStar - 1], "八白土");
    EXPECT_EQ(FuNineText(a), "五九 第9天");
    EXPECT_EQ(PentadText(a), "立春 初候 东风解冻");
    EXPECT_EQ(a.term, 3);

    // The day before a 节 and the 节 day share their officer.
    EXPECT_EQ(AlmanacOf(2024, 2, 3).officer, a.officer);
    EXPECT_EQ(a.yi & a.ji, 0u);
}

// 宜忌 of a month's branch and a day pillar, each case showing one rule of the book: the words
// each list must hold and must not hold.
TEST(Almanac, ActivitiesFollowTheSpirits) {
    ASSERT_EQ(ActivityRuleFaults(), 0);
    auto words = [](ActivitySet set) { return " " + ActivitiesText(set) + " "; };
    struct Case {
        int monthBranch;
        const char* pillar;
        const char* yiHas;
        const char* jiHas;
        const char* neither;  // in neither list
    } const cases[] = {
        // 寅月 申 day is 月破: it leaves only its few (祭祀 沐浴 求医疗病 ...) unforbidden.
        {2, "甲申", "祭祀 沐浴 求医疗病 破屋坏垣", "嫁娶 修造动土 安葬 开市", ""},
        // 卯月 甲申: 劫煞 with 月德 cancels against the virtues (neither favoured nor forbidden),
        // and so for the kin of a cancelled work (冠带 with 嫁娶), while 小耗 on a 劫煞 day keeps
        // its ban on trade against them (犹忌).
        {3, "甲申", "祭祀 沐浴", "开市 纳财", "嫁娶 安葬 出行 破土 冠带"},
        // 寅月 戊寅: 天赦 lifts the month's own 建 but for the earth works of 土府 and felling;
        // 往亡 keeps its bans, and a 寅 day no offering.
        {2, "戊寅", "结婚姻 安葬 竖柱上梁", "修造动土 伐木 嫁娶 出行 祭祀", ""},
        // 寅月 丁丑: 归忌 forbids the return home against 天德 (丁).
        {2, "丁丑", "祭祀", "远回 移徙", ""},
        // 卯月 酉 day is 月破 and 月厌 at once: everything is forbidden.
        {3, "乙酉", "", "诸事不宜", "祭祀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pillar);
        ActivitySet yi, ji;
        DayActivities(c.monthBranch, false, Pillar(c.pillar), &yi, &ji);
        const std::string good = words(yi), bad = words(ji);
        for (const auto& [list, text] : {std::pair{c.yiHas, &good}, std::pair{c.jiHas, &bad}}) {
            std::istringstream in(list);
            for (std::string w; in >> w;) EXPECT_NE(text->find(" " + w + " "), std::string::npos) << w;
        }
        std::istringstream in(c.neither);
        for (std::string w; in >> w;) {
            EXPECT_EQ(good.find(" " + w + " "), std::string::npos) << w;
            EXPECT_EQ(bad.find(" " + w + " "), std::string::npos) << w;
        }
    }
    ActivitySet yi, ji;
    DayActivities(3, false, Pillar("乙酉"), &yi, &ji);
    EXPECT_EQ(ActivitiesText(yi), "无");
    EXPECT_EQ(ActivitiesText(ji), "诸事不宜");
    // 畋猎 is favoured on 执 危 收 days from 霜降 to 立春 only: a 戌 month's 收 (未) day before and after
    // its 中气.
    DayActivities(10, false, Pillar("癸未"), &yi, &ji);
    EXPECT_EQ(words(yi).find(" 畋猎 "), std::string::npos);
    DayActivities(10, true, Pillar("癸未"), &yi, &ji);
    EXPECT_NE(words(yi).find(" 畋猎 "), std::string::npos);
}

// Over every month, half and day pillar: nothing both favoured and forbidden, 「诸事不宜」 never
// favoured and alone where it stands.
TEST(Almanac, ActivitiesAreConsistentOnEveryDay) {
    const ActivitySet none = ActivitySet(1) << (kActivityCount - 1);
    for (int monthBranch = 0; monthBranch < 12; ++monthBranch) {
        for (int pillar = 0; pillar < 60; ++pillar) {
            for (bool late : {false, true}) {
                ActivitySet yi, ji;
                DayActivities(monthBranch, late, pillar, &yi, &ji);
                SCOPED_TRACE(PillarName(pillar) + " " + std::to_string(monthBranch));
                EXPECT_EQ(yi & ji, 0u);
                EXPECT_EQ(yi & none, 0u);
                if (ji & none) {
                    EXPECT_EQ(ji, none);
                    EXPECT_EQ(yi, 0u);
                }
            }
        }
    }
}

// 三伏 of 2024 (入伏 7-15, 中伏 7-25, 末伏 8-14 to 8-23) and 数九 from 冬至 2023-12-22.
TEST(Almanac, SummerAndWinterCounts) {
    struct Case {
        int year, month, day;
        const char* text;
    } const cases[] = {
        {2024, 7, 14, ""},           {2024, 7, 15, "初伏 第1天"}, {2024, 7, 24, "初伏 第10天"},
        {2024, 7, 25, "中伏 第1天"}, {2024, 8, 13, "中伏 第20天"}, {2024, 8, 14, "末伏 第1天"},
        {2024, 8, 23, "末伏 第10天"}, {2024, 8, 24, ""},          {2023, 12, 21, ""},
        {2023, 12, 22, "一九 第1天"}, {2024, 3, 10, "九九 第8天"}, {2024, 3, 11, "九九 第9天"},
        {2024, 3, 12, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FuNineText(AlmanacOf(c.year, c.month, c.day)), c.text) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Almanac, StarsTurnOnTheJiaZiNearestTheSolstice) {
    // 冬至 1901-12-22: the 甲子 nearest it is 1901-12-12, ten days before, which starts 一白
    // ascending; the 阴 count before it descends to 一白 on the 癸亥 before.
    EXPECT_EQ(AlmanacOf(1901, 12, 10).nineStar, 2);
    EXPECT_EQ(AlmanacOf(1901, 12, 11).nineStar, 1);
    EXPECT_EQ(AlmanacOf(1901, 12, 12).nineStar, 1);
    EXPECT_EQ(AlmanacOf(1901, 12, 13).nineStar, 2);
    // 夏至 1900-06-22: from the 甲子 of 06-20 the stars descend from 九紫.
    EXPECT_EQ(AlmanacOf(1900, 6, 20).nineStar, 9);
    EXPECT_EQ(AlmanacOf(1900, 6, 21).nineStar, 8);
}

// The almanac panel's heading and its day steps, which stop at the table's two ends.
TEST(Almanac, PanelHeadingAndSteps) {
    EXPECT_EQ(AlmanacDateText(2008, 5, 1), "2008年5月1日 星期四");
    EXPECT_EQ(AlmanacLunarText(2008, 5, 1), "农历 戊子[鼠]年 三月廿六");
    EXPECT_EQ(AlmanacLunarText(2009, 6, 23), "农历 己丑[牛]年 (闰)五月初一");
    EXPECT_EQ(AlmanacLunarText(1900, 1, 30), "");
    struct Case {
        int year, month, day, delta, toYear, toMonth, toDay;
    } const cases[] = {
        {2008, 2, 28, 1, 2008, 2, 29},  {2008, 2, 29, 1, 2008, 3, 1},  {2009, 1, 1, -1, 2008, 12, 31},
        {1900, 1, 31, -1, 1900, 1, 31}, {1900, 2, 1, -5, 1900, 1, 31}, {2100, 12, 31, 1, 2100, 12, 31},
        {2100, 12, 30, 1, 2100, 12, 31},
    };
    for (const Case& c : cases) {
        int y = c.year, m = c.month, d = c.day;
        StepAlmanacDay(c.delta, &y, &m, &d);
        EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.toYear, c.toMonth, c.toDay}))
            << c.year << "-" << c.month << "-" << c.day << " " << c.delta;
    }
    // The panel's lines are those of `rilocal day`, 交节 only on a term day.
    const std::vector<AlmanacLine> lines = AlmanacEntries(2024, 2, 4);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_STREQ(lines.back().name, "交节");
    EXPECT_EQ(lines.back().text, "立春 2月4日 16:27");
    EXPECT_EQ(AlmanacEntries(2024, 2, 5).size(), 13u);
}

}  // namespace
}  // namespace rilo
