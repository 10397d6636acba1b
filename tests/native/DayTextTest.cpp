#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "festivals/DayText.h"
#include "festivals/Festivals.h"
#include "render/Markup.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

// Failure messages in readable UTF-8 rather than GBK bytes.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(GbkToUtf8(actual), GbkToUtf8(expected))

const std::vector<FestivalItem> kNoFestivals;
const std::vector<DayReminderEntry> kNoReminders;

DayReminderEntry Entry(std::int32_t id, TimeValue time, const char* subject, int fired) {
    DayReminderEntry e;
    e.id = id;
    e.time = time;
    e.subject = subject;
    e.fired = fired;
    return e;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DayInfoText, PlainDay) {
    EXPECT_TEXT(DayInfoTextFrom(2008, 5, 1, kNoFestivals, kNoReminders),
                "阳历: <font color=blue>2008年05月01日 第18周</font><br>"
                "农历: <font color=red>戊子[鼠]年 三月廿六</font><br>"
                "黄历: 辛丑日 冲羊 煞东<br><font color=green>宜 祭祀 进人口 纳财</font><br>"
                "<font color=red>忌 祈福 求嗣 上册受封</font><br>"
                "星座: <font color=green>金牛座</font><br>");
}

TEST(DayInfoText, LeapMonth) {
    EXPECT_TEXT(DayInfoTextFrom(2009, 6, 23, kNoFestivals, kNoReminders),
                "阳历: <font color=blue>2009年06月23日 第26周</font><br>"
                "农历: <font color=red>己丑[牛]年 (闰)五月初一</font><br>"
                "黄历: 己亥日 冲蛇 煞西<br><font color=green>宜 祭祀 沐浴 捕捉</font><br>"
                "<font color=red>忌 祈福 求嗣 上册受封</font><br>"
                "星座: <font color=green>巨蟹座</font><br>");
}

TEST(DayInfoText, FestivalsThenRemindersEachBehindARule) {
    const std::vector<FestivalItem> festivals = {
        {1, "劳动节", 255}, {4, "乙", 0x6400}, {5, "x", 0xABCDEF}};
    const std::vector<DayReminderEntry> reminders = {
        Entry(2, LocalTime(2008, 5, 1, 9, 5), "开会 100% 'a'", 1),
        Entry(1, LocalTime(2008, 5, 1, 21, 30), "下班", 0)};
    EXPECT_TEXT(DayInfoTextFrom(2008, 5, 1, festivals, reminders),
                "阳历: <font color=blue>2008年05月01日 第18周</font><br>"
                "农历: <font color=red>戊子[鼠]年 三月廿六</font><br>"
                "黄历: 辛丑日 冲羊 煞东<br><font color=green>宜 祭祀 进人口 纳财</font><br>"
                "<font color=red>忌 祈福 求嗣 上册受封</font><br>"
                "星座: <font color=green>金牛座</font><br>"
                "<hr color=gray><br>"
                "<font color=#FF0000>劳动节</font><br>"
                "<font color=#006400>乙</font><br>"
                "<font color=#EFCDAB>x</font><br>"
                "<hr color=gray><br>"
                "<font color=gray>[09:05] 开会 100% 'a'</font><br>"
                "<font color=black>[21:30] 下班</font><br>");
    // Reminders without festivals: one rule only.
    const std::string onlyReminders = DayInfoTextFrom(2008, 5, 1, kNoFestivals, reminders);
    EXPECT_EQ(onlyReminders.find("<hr"), onlyReminders.rfind("<hr"));
    EXPECT_TRUE(Contains(onlyReminders, "星座: <font color=green>金牛座</font><br><hr color=gray><br>"
                                        "<font color=gray>[09:05]"));
}

// Users' names are shown as typed: a "<" in them starts no mark-up.
TEST(DayTexts, NamesAndSubjectsAreTextNotMarkUp) {
    const std::vector<FestivalItem> festivals = {{1, "<b>爸&妈</b>", 255}};
    const std::vector<DayReminderEntry> reminders = {
        Entry(1, LocalTime(2008, 5, 1, 9, 5), "<font color=red>x", 0)};
    const std::string info = DayInfoTextFrom(2008, 5, 1, festivals, reminders);
    EXPECT_TRUE(Contains(info, "<font color=#FF0000>&lt;b&gt;爸&amp;妈&lt;/b&gt;</font><br>"));
    EXPECT_TRUE(Contains(info, "<font color=black>[09:05] &lt;font color=red&gt;x</font><br>"));
    const std::string today = TodayTextFrom(2008, 5, 1, festivals, reminders);
    EXPECT_TRUE(Contains(today, "<font color=#FF0000>&lt;b&gt;爸&amp;妈&lt;/b&gt;</font> "));
    EXPECT_EQ(EscapeMarkupText("中<文>&"), "中&lt;文&gt;&amp;");
    // Read back by the parser, the escaped name is one text again.
    const MarkupNode root = ParseMarkup(EscapeMarkupText("<b>爸&妈</b>"));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].text, "<b>爸&妈</b>");
}

TEST(TodayText, PlainDay) {
    EXPECT_TEXT(TodayTextFrom(2008, 5, 1, kNoFestivals, kNoReminders),
                "<table valign=center><tr valign=bottom><td>"
                "今天日期: <font color=blue>2008年05月01日</font>"
                " <font color=red>农历戊子[鼠]年 三月廿六</font>"
                " <font color=blue>第18周</font>"
                "  星座: <font color=green>金牛座</font>  今天提醒: 无"
                "</td></tr><tr valign=top><td>今天节日: 无</td></tr></table>");
}

TEST(TodayText, LeapMonthFestivalsAndReminders) {
    const std::vector<FestivalItem> festivals = {{1, "甲", 255}, {4, "乙", 0x6400}};
    const std::vector<DayReminderEntry> reminders = {
        Entry(1, LocalTime(2009, 6, 23, 8, 0), "a", 0), Entry(2, LocalTime(2009, 6, 23, 9, 0), "b", 1),
        Entry(3, LocalTime(2009, 6, 23, 10, 0), "c", 0)};
    EXPECT_TEXT(TodayTextFrom(2009, 6, 23, festivals, reminders),
                "<table valign=center><tr valign=bottom><td>"
                "今天日期: <font color=blue>2009年06月23日</font>"
                " <font color=red>农历己丑[牛]年 (闰)五月初一</font>"
                " <font color=blue>第26周</font>"
                "  星座: <font color=green>巨蟹座</font>  今天提醒: <font color=red>3</font>"
                "</td></tr><tr valign=top><td>今天节日: "
                "<font color=#FF0000>甲</font> <font color=#006400>乙</font> "
                "</td></tr></table>");
}

// Outside 1900-01-31 ... 2101-01-28 there is no lunar date: its words are left out.
TEST(DayTexts, OutsideTheLunarTable) {
    EXPECT_TEXT(DayInfoTextFrom(2101, 6, 1, kNoFestivals, kNoReminders),
                "阳历: <font color=blue>2101年06月01日 第23周</font><br>"
                "星座: <font color=green>双子座</font><br>");
    EXPECT_TEXT(TodayTextFrom(1900, 1, 1, kNoFestivals, kNoReminders),
                "<table valign=center><tr valign=bottom><td>"
                "今天日期: <font color=blue>1900年01月01日</font>"
                " <font color=blue>第1周</font>"
                "  星座: <font color=green>魔羯座</font>  今天提醒: 无"
                "</td></tr><tr valign=top><td>今天节日: 无</td></tr></table>");
    // The table's first and last days still carry their lunar dates.
    EXPECT_TRUE(Contains(DayInfoTextFrom(1900, 1, 31, kNoFestivals, kNoReminders), "庚子[鼠]年 正月初一"));
    EXPECT_TRUE(Contains(TodayTextFrom(2101, 1, 28, kNoFestivals, kNoReminders), "农历庚申[猴]年 十二月廿九"));
}

class DayTextFromCollections : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFestivals();
        FreeReminders();
        SetCurrentClock(&clock_);
    }
    void TearDown() override {
        SetCurrentClock(nullptr);
        FreeFestivals();
        FreeReminders();
    }

    // A one-time reminder at 09:05 on 2008-05-01.
    void AddMeeting() {
        ReminderRecord reminder;
        reminder.enabled = 1;
        reminder.subject = "开会";
        reminder.frequency = kReminderOnce;
        reminder.alarmTime = LocalTime(2008, 5, 1, 9, 5);
        reminder.startTime = LocalTime(2008, 4, 30);
        reminder.endTime = LocalTime(2008, 5, 31, 23, 59, 59);
        ASSERT_EQ(AddReminder(reminder), 1);
    }

    test::MainDatabaseFixture db_;
    ManualClock clock_{LocalTime(2008, 4, 30, 12, 0)};
};

TEST_F(DayTextFromCollections, ShowTheDaysFestivalsAndReminders) {
    FestivalRecord labour;
    labour.type = kFestivalGregorian;
    labour.month = 5;
    labour.day = 1;
    labour.enabled = 1;
    labour.order = kOrderHigh;
    labour.colour = 255;
    labour.name = "劳动节";
    ASSERT_NE(AddFestival(std::make_unique<FestivalRecord>(labour)), nullptr);

    AddMeeting();

    const std::string info = DayInfoText(2008, 5, 1);
    EXPECT_TRUE(Contains(info, "<hr color=gray><br><font color=#FF0000>劳动节</font><br>"
                               "<hr color=gray><br><font color=black>[09:05] 开会</font><br>"))
        << GbkToUtf8(info);
    const std::string today = TodayText(2008, 5, 1);
    EXPECT_TRUE(Contains(today, "今天提醒: <font color=red>1</font>")) << GbkToUtf8(today);
    EXPECT_TRUE(Contains(today, "今天节日: <font color=#FF0000>劳动节</font> </td>")) << GbkToUtf8(today);

    // The day after: neither.
    const std::string next = DayInfoText(2008, 5, 2);
    EXPECT_FALSE(Contains(next, "<hr")) << GbkToUtf8(next);
    const std::string nextToday = TodayText(2008, 5, 2);
    EXPECT_TRUE(Contains(nextToday, "今天提醒: 无"));
    EXPECT_TRUE(Contains(nextToday, "今天节日: 无"));

    // A solar term is a festival item even in an empty festival table.
    FreeFestivals();
    EXPECT_TRUE(Contains(DayInfoText(2008, 2, 4), "<hr color=gray><br><font color=#006400>立春</font><br>"));
}

TEST_F(DayTextFromCollections, ImpossibleAndFarDatesDoNotBreak) {
    AddMeeting();
    const int dates[][3] = {{2008, 2, 30}, {2008, 13, 1}, {2008, 0, 0}, {0, 1, 1},
                            {-1, 12, 31},  {100000, 6, 1}, {1899, 12, 31}};
    for (const auto& d : dates) {
        const std::string info = DayInfoText(d[0], d[1], d[2]);
        const std::string today = TodayText(d[0], d[1], d[2]);
        EXPECT_FALSE(Contains(info, "农历")) << d[0] << "-" << d[1] << "-" << d[2];
        EXPECT_FALSE(Contains(today, "农历")) << d[0] << "-" << d[1] << "-" << d[2];
        EXPECT_TRUE(Contains(today, "</td></tr></table>"));
    }
}

}  // namespace
}  // namespace rilo
