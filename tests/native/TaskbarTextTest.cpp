// The taskbar's texts without a window: the way chosen, the tray tip, the day's icon and the
// docked lunar window's lines and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextCodec.h"
#include "shell/TaskbarText.h"

namespace rilo {
namespace {

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(GbkToUtf8(actual), GbkToUtf8(expected))

TEST(TaskbarWay, TheClockThenTheDockedWindowThenTheIcon) {
    struct Case {
        int showDateTray;
        bool taskbar, clock;
        TaskbarWay chosen;
    } cases[] = {
        {1, true, true, TaskbarWay::kClock},
        {1, true, false, TaskbarWay::kLunarWindow},
        {1, false, false, TaskbarWay::kTrayIcon},  // Wine's own tray: no notification taskbar
        {0, true, true, TaskbarWay::kTrayIcon},
        {0, true, false, TaskbarWay::kTrayIcon},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenTaskbarWay(c.showDateTray, c.taskbar, c.clock), c.chosen)
            << c.showDateTray << c.taskbar << c.clock;
    }
    EXPECT_TEXT(TaskbarWayLine(TaskbarWay::kLunarWindow, TaskbarWay::kLunarWindow), "正在使用: 任务栏农历窗");
    EXPECT_TEXT(TaskbarWayLine(TaskbarWay::kTrayIcon, TaskbarWay::kClock), "正在使用: 托盘图标 (本机可用: 任务栏时钟)");
}

// Lunar dates from the published almanacs; the holidays from the State Council's notices.
TEST(TrayTip, TheFullDateThenTheDaysTermAndHoliday) {
    struct Case {
        int year, month, day;
        const char* tip;
    } cases[] = {
        {2026, 12, 19, "2026年12月19日 星期六\n农历十一月十一 丙午年【马】"},
        {2008, 2, 4, "2008年2月4日 星期一\n农历十二月廿八 丁亥年【猪】\n立春"},
        {2009, 6, 23, "2009年6月23日 星期二\n农历闰五月初一 己丑年【牛】"},
        {2026, 2, 14, "2026年2月14日 星期六\n农历十二月廿七 乙巳年【蛇】\n【班】春节调休上班"},
        {2026, 10, 1, "2026年10月1日 星期四\n农历八月廿一 丙午年【马】\n【休】国庆节假期"},
        {1850, 1, 1, "1850年1月1日 星期二"},  // before the lunar table
    };
    for (const Case& c : cases) EXPECT_TEXT(TrayTipText(c.year, c.month, c.day), c.tip);
}

TEST(TrayTip, CutToTheTipsRoomOnACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t chars;
        std::string cut;
    } cases[] = {
        {"ab", 5, "ab"},
        {"a农历b", 2, "a农"},  // a double-byte character counts one
        {"农历", 1, "农"},
        {"农历", 0, ""},
        {std::string("a") + '\xC5', 5, std::string("a") + '\xC5'},  // a lone lead byte at the end stays one
    };
    for (const Case& c : cases) EXPECT_EQ(CutGbkText(c.text, c.chars), c.cut) << GbkToUtf8(c.text);
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += "节日";
    const std::string cut = CutGbkText("x" + longText, kTrayTipChars);
    EXPECT_EQ(cut.size(), 1 + 2 * (kTrayTipChars - 1)) << "127 characters, the last one whole";
}

TEST(DayIcon, TheDayAndAtThirtyTwoPixelsTheLunarDay) {
    EXPECT_EQ(DayIconTextsOf(2026, 12, 19, 16).day, "19");
    EXPECT_EQ(DayIconTextsOf(2026, 12, 19, 16).lunar, "");
    EXPECT_TEXT(DayIconTextsOf(2026, 12, 19, 32).lunar, "十一");
    EXPECT_TEXT(DayIconTextsOf(2026, 2, 17, 48).lunar, "初一");
}

TEST(DockedWindow, EdgeLinesAndPlace) {
    const Box screen{0, 0, 1280, 1024};
    EXPECT_EQ(TaskbarEdgeOf({0, 984, 1280, 1024}, screen), TaskbarEdge::kBottom);
    EXPECT_EQ(TaskbarEdgeOf({0, 0, 1280, 40}, screen), TaskbarEdge::kTop);
    EXPECT_EQ(TaskbarEdgeOf({0, 0, 60, 1024}, screen), TaskbarEdge::kLeft);
    EXPECT_EQ(TaskbarEdgeOf({1220, 0, 1280, 1024}, screen), TaskbarEdge::kRight);
    // A second monitor to the right of the first.
    EXPECT_EQ(TaskbarEdgeOf({1280, 984, 2560, 1024}, {1280, 0, 2560, 1024}), TaskbarEdge::kBottom);

    std::tm at{};
    at.tm_hour = 15;
    at.tm_min = 5;
    const std::string lunar = "[农]十一月十一";
    EXPECT_EQ(DockedLines(at, lunar, false, false, true), std::vector<std::string>{lunar});
    EXPECT_EQ(DockedLines(at, lunar, true, false, false), std::vector<std::string>{lunar}) << "one line fits";
    EXPECT_EQ(DockedLines(at, lunar, true, false, true), (std::vector<std::string>{"15:05", lunar}));
    EXPECT_TEXT(DockedLines(at, lunar, true, true, true)[0], "下午 3:05");

    // Left of the notification area on a horizontal taskbar, above it on a vertical one; never
    // past the taskbar's start.
    EXPECT_EQ(DockedPlacement(TaskbarEdge::kBottom, {0, 0, 600, 40}, {300, 0, 600, 40}, 80, 14, 4),
              (Box{212, 0, 300, 40}));
    EXPECT_EQ(DockedPlacement(TaskbarEdge::kTop, {0, 0, 600, 40}, {50, 0, 600, 40}, 80, 14, 4), (Box{0, 0, 50, 40}));
    EXPECT_EQ(DockedPlacement(TaskbarEdge::kRight, {0, 0, 60, 1024}, {0, 800, 60, 1024}, 80, 30, 4),
              (Box{0, 762, 60, 800}));
}

TEST(DockedWindow, HiddenWithTheTaskbarOrUnderAFullScreenApplication) {
    const Box screen{0, 0, 1280, 1024};
    struct Case {
        const char* name;
        Box taskbar;
        TaskbarEdge edge;
        bool fullScreen, shows;
    } cases[] = {
        {"bottom", {0, 984, 1280, 1024}, TaskbarEdge::kBottom, false, true},
        {"auto-hidden, a sliver left", {0, 1022, 1280, 1062}, TaskbarEdge::kBottom, false, false},
        {"half shown while sliding", {0, 1004, 1280, 1044}, TaskbarEdge::kBottom, false, true},
        {"auto-hidden at the left", {-58, 0, 2, 1024}, TaskbarEdge::kLeft, false, false},
        {"full-screen application", {0, 984, 1280, 1024}, TaskbarEdge::kBottom, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DockedWindowShows(c.taskbar, screen, c.edge, c.fullScreen), c.shows) << c.name;
    EXPECT_TRUE(CoversMonitor({-8, -8, 1288, 1032}, screen));
    EXPECT_FALSE(CoversMonitor({0, 0, 1280, 984}, screen)) << "a maximised window leaves the taskbar";
}

}  // namespace
}  // namespace rilo
