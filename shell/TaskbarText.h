// What the program shows at the taskbar besides the hooked clock, apart from any window so it can
// be tested: the way it shows the date on this machine, the tray icon's tip and picture, and the
// docked lunar window's lines and place.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace rilo {

// ---- the way ---------------------------------------------------------------------------------

enum class TaskbarWay {
    kClock,        // the taskbar's classic clock, hooked: "任务栏时钟"
    kLunarWindow,  // a window of ours docked in the taskbar by the notification area: "任务栏农历窗"
    kTrayIcon,     // the tray icon alone: "托盘图标"
};

std::string TaskbarWayName(TaskbarWay way);
// What the taskbar allows: its classic clock, else the docked window where there is a taskbar
// holding the notification area, else only the icon.
TaskbarWay BestTaskbarWay(bool hasNotificationTaskbar, bool hasClassicClock);
// The way a start takes: the best one when s_showdatetray asks for the date at the taskbar,
// otherwise the tray icon.
TaskbarWay ChosenTaskbarWay(int showDateTray, bool hasNotificationTaskbar, bool hasClassicClock);
// The settings dialog's line: 「正在使用: 任务栏农历窗」, and what the box would give where that
// differs: 「正在使用: 托盘图标 (本机可用: 任务栏时钟)」.
std::string TaskbarWayLine(TaskbarWay inUse, TaskbarWay best);

// ---- the tray icon -----------------------------------------------------------------------------

// The tip's room: 128 wide characters with the closing NUL.
constexpr std::size_t kTrayTipChars = 127;

// 「2026年12月19日 星期六\n农历十一月十一 丙午年【马】」, then a line of the day's festivals and
// solar term and a line of its holiday (「【休】春节假期」) where it has them; cut to the tip's
// room. Outside the lunar table the first line alone.
std::string TrayTipText(int year, int month, int day);
// The first `maxChars` characters of a GBK text, never half of a double-byte one (each GBK
// character is one wide character once converted).
std::string CutGbkText(const std::string& gbk, std::size_t maxChars);

// What the day's icon shows: the day of the month, and at 32 pixels or more the lunar day's two
// characters under it (「十一」, 「初一」).
struct DayIconTexts {
    std::string day;    // "19"
    std::string lunar;  // "" below 32 pixels
};
DayIconTexts DayIconTextsOf(int year, int month, int day, int iconPixels);

// ---- the docked window ------------------------------------------------------------------------

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

enum class TaskbarEdge { kBottom, kTop, kLeft, kRight };
// The screen edge a taskbar sits on, from its rectangle on its monitor.
TaskbarEdge TaskbarEdgeOf(const Box& taskbar, const Box& monitor);

// The lines the window draws: the lunar text, with the time above it (「15:20」, 「下午 3:20」)
// when no clock of the system shows it and two lines fit.
std::vector<std::string> DockedLines(const std::tm& now, const std::string& lunarText, bool showTime,
                                     bool use12Hour, bool twoLinesFit);

// Where the window goes in the taskbar's client area: beside the notification area on the side
// away from the screen's corner (left of it on a horizontal taskbar, above it on a vertical one),
// as large as its text plus `margin` each side and no larger than the taskbar. `notify` is in
// the taskbar's client coordinates, `text` the drawn block's size (width, height).
Box DockedPlacement(TaskbarEdge edge, const Box& taskbarClient, const Box& notify, int textWidth, int textHeight,
                    int margin);

// Whether the docked window shows: not while the taskbar is hidden (auto-hidden taskbars keep
// only a sliver on the screen: less than half of their thickness) nor while an application fills
// the taskbar's monitor.
bool DockedWindowShows(const Box& taskbar, const Box& monitor, TaskbarEdge edge, bool fullScreenApplication);
// True when a window covers the whole monitor (a full-screen application).
bool CoversMonitor(const Box& window, const Box& monitor);

}  // namespace rilo
