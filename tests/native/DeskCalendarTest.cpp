// The desktop calendar's mark-up, link navigation and placement rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "render/Layout.h"
#include "widgets/DeskCalendar.h"

namespace rilo {
namespace {

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// The i-th "<td ...>...</td>" cell of the table's day rows (after the header row).
std::string DayCell(const std::string& table, int index) {
    std::size_t at = table.find("</tr>");
    for (int i = 0; i <= index; ++i) at = table.find("<td", at + 1);
    return table.substr(at, table.find("</td>", at) + 5 - at);
}

const std::string kHeader =
    "<table align='center'><tr><td align='center'><font color=red>日</font></td><td align='center'>一</td>"
    "<td align='center'>二</td><td align='center'>三</td><td align='center'>四</td><td align='center'>五</td>"
    "<td align='center'><font color=red>六</font></td></tr>";

TEST(DeskCalendarTable, SaturdayStartWith31DaysFillsAllSixRows) {
    // October 2005 began on a Saturday.
    const std::string t = BuildMonthTable(2005, 10, DeskDate{2005, 10, 31});
    ASSERT_EQ(t.compare(0, kHeader.size(), kHeader), 0);
    EXPECT_EQ(Count(t, "<tr>"), 7);
    EXPECT_EQ(Count(t, "<td align='center'></td>"), 42 - 31);
    EXPECT_EQ(DayCell(t, 5), "<td align='center'></td>");
    EXPECT_EQ(DayCell(t, 6), "<td align='center'><a msg='1001'>1</a></td>");
    EXPECT_EQ(DayCell(t, 36), "<td align='center' bgcolor=cyan><a msg='1031'>31</a></td>");  // today, last row
    EXPECT_EQ(Count(t, "bgcolor=cyan"), 1);
    EXPECT_EQ(t.substr(t.size() - 13), "</tr></table>");
}

TEST(DeskCalendarTable, SundayFebruaryOfACommonYearLeavesTwoEmptyRowsAndNoTodayElsewhere) {
    // February 2015 began on a Sunday; today lies in another month.
    const std::string t = BuildMonthTable(2015, 2, DeskDate{2015, 3, 1});
    EXPECT_EQ(DayCell(t, 0), "<td align='center'><a msg='1001'>1</a></td>");
    EXPECT_EQ(DayCell(t, 27), "<td align='center'><a msg='1028'>28</a></td>");
    const std::string emptyRow = "<tr>" + std::string() + [] {
        std::string r;
        for (int i = 0; i < 7; ++i) r += "<td align='center'></td>";
        return r;
    }() + "</tr>";
    EXPECT_EQ(Count(t, emptyRow), 2);
    EXPECT_EQ(Count(t, "cyan"), 0);
}

class DeskCalendarText : public ::testing::Test {
protected:
    void SetUp() override {
        view.today = {2008, 3, 10};
        view.shown = {2008, 3, 10};
        festivals = {{1, "植树节", RgbOf(0, 128, 255)}, {2, "惊蛰", 0x000000FF}};
        reminders = {{7, LocalTime(2008, 3, 10, 8, 5), "晨会", 1},
                     {42, LocalTime(2008, 3, 10, 21, 30), "一二三四五六七八九十壹", 0}};
    }
    static std::uint32_t RgbOf(int r, int g, int b) { return r | g << 8 | b << 16; }
    DeskCalendarView view;
    std::vector<FestivalItem> festivals;
    std::vector<DayReminderEntry> reminders;
};

TEST_F(DeskCalendarText, ComposesHeadingDateNavigationTableAndBothLists) {
    // 2008-03-10: Monday of week 11, 双鱼座, lunar 戊子 (rat) year, second month, third day.
    const std::string expected =
        "<table><tr><td><h3>Rilo日历</h3>  星期一 第11周</td></tr>"
        "<tr><td>2008年03月10日 <font color=green>双鱼座</font></td></tr>"
        "<tr><td><font color=red>戊子[鼠]年 二月初三</font></td></tr>"
        "<tr><td>己酉日 冲兔 煞东</td></tr><tr><td><font color=green>宜 无</font></td></tr>"
        "<tr><td><font color=red>忌 诸事不宜</font></td></tr></table>"
        "<center><a msg='2003'><icon idres=213 width=16 height=16></a>  "
        "<a msg='2004'><icon idres=216 width=16 height=16></a>  "
        "<a msg='2005'><icon idres=263 width=16 height=16></a>  "
        "<a msg='2006'><icon idres=214 width=16 height=16></a>  "
        "<a msg='2007'><icon idres=215 width=16 height=16></a></center><br>" +
        BuildMonthTable(2008, 3, view.today) +
        "<br><a msg='2001'><icon idres=265 width=16 height=16></a> <h4>节日 (2)</h4><br><hr color=gray><br>"
        "<font color=#0080FF>植树节</font><br><font color=#FF0000>惊蛰</font><br>"
        "<br><a msg='2002'><icon idres=265 width=16 height=16></a> <h4>计划提醒 (2)</h4><br><hr color=gray><br>"
        "<a msg='3007'>[08:05] <font color=gray>晨会</font></a><br>"
        "<a msg='3042'>[21:30] 一二三四五六七八九十</a><br>";  // subject cut to 20 bytes, whole characters
    EXPECT_EQ(BuildDeskCalendarTextFrom(view, festivals, reminders), expected);
}

TEST_F(DeskCalendarText, FoldedListsKeepTheirCountsAndALeapMonthIsMarked) {
    view.festivalsOpen = false;
    view.remindersOpen = false;
    const std::string text = BuildDeskCalendarTextFrom(view, festivals, reminders);
    EXPECT_NE(text.find("<icon idres=264 width=16 height=16></a> <h4>节日 (2)</h4>"), std::string::npos);
    EXPECT_NE(text.find("<icon idres=264 width=16 height=16></a> <h4>计划提醒 (2)</h4>"), std::string::npos);
    EXPECT_EQ(text.find("植树节"), std::string::npos);
    EXPECT_EQ(text.find("msg='30"), std::string::npos);

    // 2020-05-23 lies in the leap fourth month of 庚子.
    view.shown = {2020, 5, 23};
    EXPECT_NE(BuildDeskCalendarTextFrom(view, {}, {}).find("庚子[鼠]年 (闰)四月初一"), std::string::npos);
}

TEST_F(DeskCalendarText, ASubjectCannotAddLinksOrCloseItsOwn) {
    reminders = {{5, LocalTime(2008, 3, 10, 9, 0), "</a><a msg='2003'>xyz", 0}};  // 21 bytes
    const std::string text = BuildDeskCalendarTextFrom(view, festivals, reminders);
    // Cut to 20 bytes first, then escaped.
    EXPECT_NE(text.find("<a msg='3005'>[09:00] &lt;/a&gt;&lt;a msg='2003'&gt;xy</a><br>"), std::string::npos);
}

TEST_F(DeskCalendarText, LaysOutWithEveryDayAndNavigationIconAsALink) {
    struct Fixed : TextMeasurer {
        TextExtent Measure(FontRole, const std::string& gbk) const override {
            return {6 * static_cast<int>(gbk.size()), 12};
        }
    } measurer;
    const Layout layout = LayOutMarkup(BuildDeskCalendarTextFrom(view, festivals, reminders), measurer);
    std::vector<std::string> targets;
    for (const LayoutLink& link : layout.links) targets.push_back(link.target);
    for (int day = 1; day <= 31; ++day) {
        EXPECT_NE(std::find(targets.begin(), targets.end(), std::to_string(1000 + day)), targets.end()) << day;
    }
    for (const char* t : {"2001", "2002", "2003", "2004", "2005", "2006", "2007", "3007", "3042"}) {
        EXPECT_NE(std::find(targets.begin(), targets.end(), t), targets.end()) << t;
    }
    int cyan = 0;
    for (const LayoutItem& item : layout.items) cyan += item.kind == LayoutItem::Kind::Fill && item.colour == 0xFFFF00;
    EXPECT_EQ(cyan, 1);
    EXPECT_GT(layout.width, 0);
    EXPECT_GT(layout.height, 0);
}

TEST(DeskCalendarLinks, NavigateSelectFoldAndStayInsideTheTable) {
    struct Case {
        DeskDate shown;
        const char* link;
        DeskDate expected;
        bool redraw;
    };
    const DeskDate today{2026, 12, 18};
    const Case cases[] = {
        {{2026, 12, 18}, "1015", {2026, 12, 15}, true},
        {{2026, 2, 10}, "1030", {2026, 2, 10}, true},  // no such day: the selection stays
        {{2026, 12, 18}, "2003", {2025, 12, 1}, true},
        {{2026, 1, 18}, "2004", {2025, 12, 1}, true},
        {{1900, 2, 18}, "2004", {1900, 2, 1}, true},
        {{1901, 1, 18}, "2003", {1900, 2, 1}, true},
        {{2026, 12, 18}, "2006", {2027, 1, 1}, true},
        {{2100, 12, 18}, "2006", {2100, 12, 1}, true},
        {{2100, 3, 18}, "2007", {2100, 3, 1}, true},
        {{1950, 6, 3}, "2005", today, true},
        {{1950, 6, 3}, "2008", {1950, 6, 3}, true},
        {{1950, 6, 3}, "999", {1950, 6, 3}, false},
        {{1950, 6, 3}, "abc", {1950, 6, 3}, false},
    };
    for (const Case& c : cases) {
        DeskCalendarView view;
        view.today = today;
        view.shown = c.shown;
        const DeskLinkOutcome outcome = ApplyDeskLink(view, c.link);
        EXPECT_EQ(view.shown.year, c.expected.year) << c.link;
        EXPECT_EQ(view.shown.month, c.expected.month) << c.link;
        EXPECT_EQ(view.shown.day, c.expected.day) << c.link;
        EXPECT_EQ(outcome.redraw, c.redraw) << c.link;
        EXPECT_EQ(outcome.reminderId, -1) << c.link;
        EXPECT_EQ(view.today.day, 18);
    }

    DeskCalendarView view;
    view.today = view.shown = today;
    EXPECT_TRUE(ApplyDeskLink(view, "2001").redraw);
    EXPECT_FALSE(view.festivalsOpen);
    EXPECT_TRUE(view.remindersOpen);
    ApplyDeskLink(view, "2002");
    ApplyDeskLink(view, "2001");
    EXPECT_TRUE(view.festivalsOpen);
    EXPECT_FALSE(view.remindersOpen);

    const DeskLinkOutcome reminder = ApplyDeskLink(view, "3042");
    EXPECT_EQ(reminder.reminderId, 42);
    EXPECT_FALSE(reminder.redraw);
}

TEST(DeskCalendarPlacement, SkinsGradientAndStoredPosition) {
    EXPECT_STREQ(DeskSkinOf(2).name, "金色");
    EXPECT_EQ(DeskSkinOf(7).middle, 0xF1AF58u);  // (88, 175, 241)
    EXPECT_STREQ(DeskSkinOf(8).name, "默认");
    EXPECT_STREQ(DeskSkinOf(-1).name, "默认");

    EXPECT_EQ(DeskGradientBand(0x000000, 0xFFFFFF, 0), 0x000000u);
    EXPECT_EQ(DeskGradientBand(0x000000, 0xFFFFFF, 63), 0xFFFFFFu);
    EXPECT_EQ(DeskGradientBand(0x0000FF, 0x000000, 21), 0x0000AAu);  // 255 - 255 * 21 / 63

    const DeskPoint beyond = ClampDeskPosition(1500, 900, 0, 0, 1280, 1024);
    EXPECT_EQ(beyond.x, 0);  // back to the desktop's left edge
    EXPECT_EQ(beyond.y, 900);
    const DeskPoint below = ClampDeskPosition(100, 1100, 0, 0, 1280, 1024);
    EXPECT_EQ(below.y, 0);
    const DeskPoint negative = ClampDeskPosition(-20, -5, 0, 0, 1280, 1024);
    EXPECT_EQ(negative.x, 0);
    EXPECT_EQ(negative.y, 0);
    // A monitor left of the primary one keeps its negative places; before its edge is onto it.
    const DeskPoint left = ClampDeskPosition(-1500, 300, -1920, 0, 0, 1080);
    EXPECT_EQ(left.x, -1500);
    EXPECT_EQ(left.y, 300);
    const DeskPoint beforeLeft = ClampDeskPosition(-2000, -4, -1920, 0, 0, 1080);
    EXPECT_EQ(beforeLeft.x, -1920);
    EXPECT_EQ(beforeLeft.y, 0);
}

}  // namespace
}  // namespace rilo
