#include "festivals/DayText.h"

#include <cstdio>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "render/Markup.h"

namespace rilo {
namespace {

// "#RRGGBB" of a 0x00BBGGRR colour value.
std::string MarkupColour(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string HolidayMarkup(const HolidayDay& holiday) {
    if (HolidayText(holiday).empty()) return "";
    const std::uint32_t colour = holiday.kind == HolidayKind::kRest ? kHolidayRestColour : kHolidayWorkColour;
    return "<font color=" + MarkupColour(colour) + ">" + EscapeMarkupText(HolidayText(holiday)) + "</font>";
}

std::string AlmanacGlanceMarkup(int year, int month, int day, const std::string& separator) {
    constexpr int kWords = 3;
    if (SolarToLunar(year, month, day).month == 0) return std::string();
    const AlmanacDay a = AlmanacOf(year, month, day);
    return AlmanacDayWords(a) + separator + "<font color=green>宜 " + FirstActivities(a.yi, kWords) + "</font>" +
           separator + "<font color=red>忌 " + FirstActivities(a.ji, kWords) + "</font>";
}

std::string DayInfoTextFrom(int year, int month, int day, const std::vector<FestivalItem>& festivals,
                            const std::vector<DayReminderEntry>& reminders, const HolidayDay& holiday) {
    std::string text = "阳历: <font color=blue>";
    text += std::to_string(year) + "年" + TwoDigits(month) + "月" + TwoDigits(day) + "日";
    text += " 第" + std::to_string(WeekOfYear(year, month, day)) + "周</font><br>";

    const LunarDate lunar = SolarToLunar(year, month, day);
    if (lunar.month != 0) {
        text += "农历: <font color=red>" + YearStemBranch(lunar.year) + "[" + YearAnimal(lunar.year) + "]年";
        text += lunar.leap ? " (闰)" : " ";
        text += LunarMonthName(lunar.month) + LunarDayName(lunar.day) + "</font><br>";
        text += "黄历: " + AlmanacGlanceMarkup(year, month, day, "<br>") + "<br>";
    }

    text += "星座: <font color=green>" + ConstellationOf(month, day) + "</font><br>";
    const std::string holidayText = HolidayMarkup(holiday);
    if (!holidayText.empty()) text += holidayText + "<br>";

    if (!festivals.empty()) {
        text += "<hr color=gray><br>";
        for (const FestivalItem& item : festivals) {
            text += "<font color=" + MarkupColour(item.colour) + ">" + EscapeMarkupText(item.name) + "</font><br>";
        }
    }
    if (!reminders.empty()) {
        text += "<hr color=gray><br>";
        for (const DayReminderEntry& entry : reminders) {
            text += entry.fired == 1 ? "<font color=gray>[" : "<font color=black>[";
            text += ReminderTimeText(entry.time, 1) + "] " + EscapeMarkupText(entry.subject) + "</font><br>";
        }
    }
    return text;
}

std::string TodayTextFrom(int year, int month, int day, const std::vector<FestivalItem>& festivals,
                          const std::vector<DayReminderEntry>& reminders, const HolidayDay& holiday) {
    std::string text = "<table valign=center><tr valign=bottom><td>";
    text += "今天日期: <font color=blue>" + std::to_string(year) + "年" + TwoDigits(month) + "月" +
            TwoDigits(day) + "日</font>";

    const LunarDate lunar = SolarToLunar(year, month, day);
    if (lunar.month != 0) {
        text += " <font color=red>农历" + YearStemBranch(lunar.year) + "[" + YearAnimal(lunar.year) + "]年 ";
        if (lunar.leap) text += "(闰)";
        text += LunarMonthName(lunar.month) + LunarDayName(lunar.day) + "</font>";
    }

    text += " <font color=blue>第" + std::to_string(WeekOfYear(year, month, day)) + "周</font>";
    text += "  星座: <font color=green>" + ConstellationOf(month, day) + "</font>  ";
    const std::string holidayText = HolidayMarkup(holiday);
    if (!holidayText.empty()) text += holidayText + "  ";
    if (reminders.empty()) {
        text += "今天提醒: 无";
    } else {
        text += "今天提醒: <font color=red>" + std::to_string(reminders.size()) + "</font>";
    }
    text += "</td></tr><tr valign=top><td>";
    if (festivals.empty()) {
        text += "今天节日: 无";
    } else {
        text += "今天节日: ";
        for (const FestivalItem& item : festivals) {
            text += "<font color=" + MarkupColour(item.colour) + ">" + EscapeMarkupText(item.name) + "</font> ";
        }
    }
    text += "</td></tr></table>";
    return text;
}

std::string DayInfoText(int year, int month, int day) {
    return DayInfoTextFrom(year, month, day, GetDayFestivals(year, month, day),
                           DayReminders(year, month, day), DayHoliday(year, month, day));
}

std::string TodayText(int year, int month, int day) {
    return TodayTextFrom(year, month, day, GetDayFestivals(year, month, day),
                         DayReminders(year, month, day), DayHoliday(year, month, day));
}

}  // namespace rilo
