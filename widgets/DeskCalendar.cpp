#include "widgets/DeskCalendar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/TextCodec.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "festivals/DayText.h"
#include "render/Markup.h"
#include "render/Placement.h"
#include "ui/Drawing.h"

namespace rilo {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr int kListOpenIcon = 265;
constexpr int kListClosedIcon = 264;
constexpr std::size_t kSubjectBytes = 20;

const DeskSkin kDeskSkins[kDeskSkinCount] = {
    {"默认", RgbColour(198, 239, 255), RgbColour(240, 247, 255), RgbColour(198, 239, 255)},
    {"银色", RgbColour(230, 230, 250), RgbColour(240, 247, 255), RgbColour(192, 192, 208)},
    {"金色", RgbColour(255, 255, 148), RgbColour(255, 209, 115), RgbColour(255, 173, 91)},
    {"绿色", RgbColour(214, 250, 183), RgbColour(148, 236, 104), RgbColour(152, 251, 152)},
    {"灰色", RgbColour(255, 255, 210), RgbColour(192, 192, 172), RgbColour(128, 128, 112)},
    {"红色", RgbColour(255, 215, 222), RgbColour(255, 128, 192), RgbColour(250, 175, 237)},
    {"黄色", RgbColour(255, 255, 190), RgbColour(255, 255, 0), RgbColour(247, 241, 134)},
    {"蓝色", RgbColour(203, 233, 254), RgbColour(88, 175, 241), RgbColour(125, 158, 192)},
};

std::string Link(int number) { return "<a msg='" + std::to_string(number) + "'>"; }

std::string IconLink(int number, int icon) {
    return Link(number) + "<icon idres=" + std::to_string(icon) + " width=16 height=16></a>";
}

std::string ListHeading(int link, bool open, const char* title, std::size_t count) {
    return "<br>" + IconLink(link, open ? kListOpenIcon : kListClosedIcon) + " <h4>" + title + " (" +
           std::to_string(count) + ")</h4>";
}

// Keeps the shown month inside February 1900 ... December 2100; the selected day is the 1st.
void ShowMonth(DeskCalendarView& view, int year, int month) {
    if (year < kFirstYear) year = kFirstYear;
    if (year > kLastYear) year = kLastYear;
    if (year == kFirstYear && month < 2) month = 2;
    view.shown = {year, month, 1};
}

}  // namespace

const DeskSkin& DeskSkinOf(int number) { return kDeskSkins[number >= 1 && number <= 7 ? number : 0]; }

std::string BuildMonthTable(int year, int month, const DeskDate& today) {
    std::string text = "<table align='center'><tr>";
    for (int weekday = 0; weekday < 7; ++weekday) {
        const std::string name = WeekdayShortName(weekday);
        if (weekday == 0 || weekday == 6) {
            text += "<td align='center'><font color=red>" + name + "</font></td>";
        } else {
            text += "<td align='center'>" + name + "</td>";
        }
    }
    text += "</tr>";
    const int first = DayOfWeek(year, month, 1);
    const int last = DaysInMonth(year, month);
    int day = 1;
    for (int row = 0; row < 6; ++row) {
        text += "<tr>";
        for (int column = 0; column < 7; ++column) {
            const int cell = row * 7 + column;
            if (cell < first || day > last) {
                text += "<td align='center'></td>";
                continue;
            }
            const bool isToday = year == today.year && month == today.month && day == today.day;
            text += isToday ? "<td align='center' bgcolor=cyan>" : "<td align='center'>";
            text += Link(kDeskDayLinkBase + day) + std::to_string(day) + "</a></td>";
            ++day;
        }
        text += "</tr>";
    }
    return text + "</table>";
}

std::string BuildDeskCalendarTextFrom(const DeskCalendarView& view, const std::vector<FestivalItem>& festivals,
                                      const std::vector<DayReminderEntry>& reminders, const HolidayDay& holiday) {
    const int y = view.shown.year, m = view.shown.month, d = view.shown.day;
    const LunarDate lunar = SolarToLunar(y, m, d);
    std::string text = "<table><tr><td><h3>Rilo日历</h3>  " + WeekdayName(DayOfWeek(y, m, d)) +
                       " 第" + std::to_string(WeekOfYear(y, m, d)) + "周</td></tr>";
    char date[64];
    std::snprintf(date, sizeof date, "%d%s%02d%s%02d%s", y, "年", m, "月", d, "日");
    text += std::string("<tr><td>") + date + " <font color=green>" + ConstellationOf(m, d) + "</font>";
    if (holiday.kind != HolidayKind::kNone) text += " " + HolidayMarkup(holiday);
    text += "</td></tr>";
    text += "<tr><td><font color=red>" + YearStemBranch(lunar.year) + "[" + YearAnimal(lunar.year) + "]年" +
            (lunar.leap ? " (闰)" : " ") + LunarMonthName(lunar.month) + LunarDayName(lunar.day) +
            "</font></td></tr>";
    const std::string almanac = AlmanacGlanceMarkup(y, m, d, "</td></tr><tr><td>");
    if (!almanac.empty()) text += "<tr><td>" + almanac + "</td></tr>";
    text += "</table>";

    static const int kNavigation[5][2] = {{kDeskPreviousYearLink, 213}, {kDeskPreviousMonthLink, 216},
                                          {kDeskTodayLink, 263},        {kDeskNextMonthLink, 214},
                                          {kDeskNextYearLink, 215}};
    text += "<center>";
    for (int i = 0; i < 5; ++i) {
        text += IconLink(kNavigation[i][0], kNavigation[i][1]);
        if (i < 4) text += "  ";
    }
    text += "</center><br>";
    text += BuildMonthTable(y, m, view.today);

    // Both headings end in a grey rule.
    text += ListHeading(kDeskFestivalsLink, view.festivalsOpen, "节日", festivals.size()) + "<br><hr color=gray><br>";
    if (view.festivalsOpen) {
        for (const FestivalItem& f : festivals) {
            char colour[32];
            std::snprintf(colour, sizeof colour, "<font color=#%02X%02X%02X>", RedOf(f.colour), GreenOf(f.colour),
                          BlueOf(f.colour));
            text += colour + EscapeMarkupText(f.name) + "</font><br>";
        }
    }
    text += ListHeading(kDeskRemindersLink, view.remindersOpen, "计划提醒", reminders.size()) +
            "<br><hr color=gray><br>";
    if (view.remindersOpen) {
        for (const DayReminderEntry& r : reminders) {
            const std::string time = ReminderTimeText(r.time, 1);
            const std::string subject = EscapeMarkupText(TruncateGbk(r.subject, kSubjectBytes));
            text += Link(kDeskReminderLinkBase + r.id) + "[" + time + "] " +
                    (r.fired ? "<font color=gray>" + subject + "</font>" : subject) + "</a><br>";
        }
    }
    return text;
}

namespace {
DeskDayExtra g_dayExtra = nullptr;
}  // namespace

void SetDeskDayExtra(DeskDayExtra extra) { g_dayExtra = extra; }

std::string BuildDeskCalendarText(const DeskCalendarView& view) {
    const DeskDate& s = view.shown;
    std::string text = BuildDeskCalendarTextFrom(view, GetDayFestivals(s.year, s.month, s.day),
                                                 DayReminders(s.year, s.month, s.day), DayHoliday(s.year, s.month, s.day));
    if (g_dayExtra) text += g_dayExtra(s.year, s.month, s.day);
    return text;
}

DeskLinkOutcome ApplyDeskLink(DeskCalendarView& view, const std::string& target) {
    DeskLinkOutcome outcome;
    char* end = nullptr;
    const long n = std::strtol(target.c_str(), &end, 10);
    if (end == target.c_str() || n < kDeskDayLinkBase) return outcome;
    if (n >= kDeskReminderLinkBase) {
        if (n - kDeskReminderLinkBase <= INT32_MAX) outcome.reminderId = static_cast<std::int32_t>(n - kDeskReminderLinkBase);
        return outcome;
    }
    outcome.redraw = true;
    DeskDate& s = view.shown;
    if (n < 2000) {
        // A day link carries a day of the shown month; anything else is no day of it.
        const int day = static_cast<int>(n - kDeskDayLinkBase);
        if (day >= 1 && day <= DaysInMonth(s.year, s.month)) s.day = day;
        return outcome;
    }
    switch (n) {
        case kDeskFestivalsLink: view.festivalsOpen = !view.festivalsOpen; break;
        case kDeskRemindersLink: view.remindersOpen = !view.remindersOpen; break;
        case kDeskPreviousYearLink: ShowMonth(view, s.year - 1, s.month); break;
        case kDeskPreviousMonthLink:
            s.month == 1 ? ShowMonth(view, s.year - 1, 12) : ShowMonth(view, s.year, s.month - 1);
            break;
        case kDeskTodayLink: s = view.today; break;
        case kDeskNextMonthLink:
            if (s.month < 12) {
                ShowMonth(view, s.year, s.month + 1);
            } else {
                s.year < kLastYear ? ShowMonth(view, s.year + 1, 1) : ShowMonth(view, kLastYear, 12);
            }
            break;
        case kDeskNextYearLink: ShowMonth(view, s.year + 1, s.month); break;
        default: break;
    }
    return outcome;
}

bool StepDeskDay(DeskCalendarView& view, int days) {
    const std::int64_t first = DaysFromCivil(kFirstYear, 2, 1);
    const std::int64_t last = DaysFromCivil(kLastYear, 12, 31);
    DeskDate& s = view.shown;
    const std::int64_t from = DaysFromCivil(s.year, s.month, s.day);
    const std::int64_t to = std::clamp(from + days, first, last);
    if (to == from) return false;
    CivilFromDays(to, &s.year, &s.month, &s.day);
    return true;
}

DeskPoint ClampDeskPosition(int left, int top, int desktopLeft, int desktopTop, int desktopRight, int desktopBottom) {
    if (left > desktopRight) left = desktopLeft;
    if (top > desktopBottom) top = desktopTop;
    if (left < desktopLeft) left = desktopLeft;
    if (top < desktopTop) top = desktopTop;
    return {left, top};
}

std::uint32_t DeskGradientBand(std::uint32_t from, std::uint32_t to, int band) { return BlendColour(from, to, band, 63); }

}  // namespace rilo
