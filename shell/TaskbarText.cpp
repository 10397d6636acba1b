#include "shell/TaskbarText.h"

#include <algorithm>
#include <cstdio>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "festivals/Festivals.h"
#include "festivals/Holidays.h"

namespace rilo {

std::string TaskbarWayName(TaskbarWay way) {
    switch (way) {
    case TaskbarWay::kClock: return "任务栏时钟";
    case TaskbarWay::kLunarWindow: return "任务栏农历窗";
    case TaskbarWay::kTrayIcon: break;
    }
    return "托盘图标";
}

TaskbarWay BestTaskbarWay(bool hasNotificationTaskbar, bool hasClassicClock) {
    if (!hasNotificationTaskbar) return TaskbarWay::kTrayIcon;
    return hasClassicClock ? TaskbarWay::kClock : TaskbarWay::kLunarWindow;
}

TaskbarWay ChosenTaskbarWay(int showDateTray, bool hasNotificationTaskbar, bool hasClassicClock) {
    return showDateTray ? BestTaskbarWay(hasNotificationTaskbar, hasClassicClock) : TaskbarWay::kTrayIcon;
}

std::string TaskbarWayLine(TaskbarWay inUse, TaskbarWay best) {
    std::string line = "正在使用: " + TaskbarWayName(inUse);
    if (best != inUse) line += " (本机可用: " + TaskbarWayName(best) + ")";
    return line;
}

std::string CutGbkText(const std::string& gbk, std::size_t maxChars) {
    std::size_t at = 0;
    for (std::size_t chars = 0; at < gbk.size() && chars < maxChars; ++chars) {
        const auto lead = static_cast<unsigned char>(gbk[at]);
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && at + 1 < gbk.size() ? 2 : 1;
        at += width;
    }
    return gbk.substr(0, at);
}

std::string TrayTipText(int year, int month, int day) {
    char date[32];
    std::snprintf(date, sizeof date, "%d年%d月%d日 ", year, month, day);
    std::string tip = date + WeekdayName(DayOfWeek(year, month, day));
    const LunarDate lunar = SolarToLunar(year, month, day);
    if (lunar.month == 0) return CutGbkText(tip, kTrayTipChars);
    tip += "\n农历" + LunarDateText(lunar.month, lunar.day, lunar.leap, true) + " " + YearStemBranch(lunar.year) +
           "年【" + YearAnimal(lunar.year) + "】";
    std::string festivals;
    for (const FestivalItem& item : GetDayFestivals(year, month, day)) {
        if (!festivals.empty()) festivals += " ";
        festivals += item.name;
    }
    if (!festivals.empty()) tip += "\n" + festivals;
    const HolidayDay holiday = DayHoliday(year, month, day);
    if (holiday.kind != HolidayKind::kNone) {
        tip += "\n【" + HolidayBadge(holiday.kind) + "】" + HolidayText(holiday);
    }
    return CutGbkText(tip, kTrayTipChars);
}

DayIconTexts DayIconTextsOf(int year, int month, int day, int iconPixels) {
    DayIconTexts texts;
    texts.day = std::to_string(day);
    if (iconPixels >= 32) {
        const LunarDate lunar = SolarToLunar(year, month, day);
        if (lunar.month != 0) texts.lunar = LunarDayName(lunar.day);
    }
    return texts;
}

TaskbarEdge TaskbarEdgeOf(const Box& taskbar, const Box& monitor) {
    if (taskbar.Width() >= taskbar.Height()) {
        // Nearer the top than the bottom: the top edge.
        return taskbar.top - monitor.top < monitor.bottom - taskbar.bottom ? TaskbarEdge::kTop : TaskbarEdge::kBottom;
    }
    return taskbar.left - monitor.left < monitor.right - taskbar.right ? TaskbarEdge::kLeft : TaskbarEdge::kRight;
}

std::vector<std::string> DockedLines(const std::tm& now, const std::string& lunarText, bool showTime,
                                     bool use12Hour, bool twoLinesFit) {
    std::vector<std::string> lines;
    if (showTime && twoLinesFit) {
        char time[32];
        if (use12Hour) {
            const int hour = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
            std::snprintf(time, sizeof time, "%s %d:%02d", now.tm_hour < 12 ? "上午" : "下午", hour, now.tm_min);
        } else {
            std::snprintf(time, sizeof time, "%02d:%02d", now.tm_hour, now.tm_min);
        }
        lines.emplace_back(time);
    }
    lines.push_back(lunarText);
    return lines;
}

Box DockedPlacement(TaskbarEdge edge, const Box& taskbarClient, const Box& notify, int textWidth, int textHeight,
                    int margin) {
    Box box;
    if (edge == TaskbarEdge::kBottom || edge == TaskbarEdge::kTop) {
        const int width = std::min(textWidth + 2 * margin, std::max(0, notify.left - taskbarClient.left));
        box.right = notify.left;
        box.left = box.right - width;
        box.top = taskbarClient.top;
        box.bottom = taskbarClient.bottom;
    } else {
        const int height = std::min(textHeight + 2 * margin, std::max(0, notify.top - taskbarClient.top));
        box.bottom = notify.top;
        box.top = box.bottom - height;
        box.left = taskbarClient.left;
        box.right = taskbarClient.right;
    }
    return box;
}

bool DockedWindowShows(const Box& taskbar, const Box& monitor, TaskbarEdge edge, bool fullScreenApplication) {
    if (fullScreenApplication) return false;
    const bool horizontal = edge == TaskbarEdge::kBottom || edge == TaskbarEdge::kTop;
    const int thickness = horizontal ? taskbar.Height() : taskbar.Width();
    const int shown = horizontal ? std::min(taskbar.bottom, monitor.bottom) - std::max(taskbar.top, monitor.top)
                                 : std::min(taskbar.right, monitor.right) - std::max(taskbar.left, monitor.left);
    return thickness > 0 && 2 * shown >= thickness;
}

bool CoversMonitor(const Box& window, const Box& monitor) {
    return window.left <= monitor.left && window.top <= monitor.top && window.right >= monitor.right &&
           window.bottom >= monitor.bottom;
}

}  // namespace rilo
