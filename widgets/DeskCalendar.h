// The desktop calendar's text and navigation, kept free of Windows: the mark-up it shows, what
// each of its links does, its skins and where a stored position lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "festivals/Festivals.h"
#include "festivals/Holidays.h"
#include "reminders/Scheduling.h"

namespace rilo {

// Link numbers written into the mark-up as msg='n'.
constexpr int kDeskDayLinkBase = 1000;  // + day of the month
constexpr int kDeskFestivalsLink = 2001;
constexpr int kDeskRemindersLink = 2002;
constexpr int kDeskPreviousYearLink = 2003;
constexpr int kDeskPreviousMonthLink = 2004;
constexpr int kDeskTodayLink = 2005;
constexpr int kDeskNextMonthLink = 2006;
constexpr int kDeskNextYearLink = 2007;
constexpr int kDeskReminderLinkBase = 3000;  // + reminder id

constexpr int kDeskTransparencyFirstId = 35100;
constexpr int kDeskTransparencyLastId = 35110;
constexpr int kDeskSkinFirstId = 35200;
constexpr int kDeskSkinLastId = 35300;
constexpr int kDeskSkinCount = 8;

struct DeskSkin {
    const char* name;  // GBK menu text
    std::uint32_t begin, middle, end;  // 0x00BBGGRR, top, middle, bottom of the gradient
};
// Numbers outside 1 ... 7 give skin 0.
const DeskSkin& DeskSkinOf(int number);

struct DeskDate {
    int year = 0, month = 0, day = 0;
};

// What the window shows: today, the shown month with its selected day, and the two lists.
struct DeskCalendarView {
    DeskDate today;
    DeskDate shown;  // year and month of the table; day is the selected day
    bool festivalsOpen = true;
    bool remindersOpen = true;
};

// The month table: a header row of short weekday names and always six rows of seven cells;
// each day is a link, today's cell cyan.
std::string BuildMonthTable(int year, int month, const DeskDate& today);

// The whole text, from the day's festivals (sorted), reminders (in time order) and official
// holiday, named after the constellation.
std::string BuildDeskCalendarTextFrom(const DeskCalendarView& view, const std::vector<FestivalItem>& festivals,
                                      const std::vector<DayReminderEntry>& reminders,
                                      const HolidayDay& holiday = HolidayDay());
// The same with the selected day's festivals and reminders as the collections hold them now,
// followed by what the program adds for the day (its subscribed events), when it set that.
std::string BuildDeskCalendarText(const DeskCalendarView& view);
using DeskDayExtra = std::string (*)(int year, int month, int day);
void SetDeskDayExtra(DeskDayExtra extra);

struct DeskLinkOutcome {
    bool redraw = false;
    std::int32_t reminderId = -1;  // >= 0: open this reminder
};
// Applies the link whose number text is `target` to the view. The view never leaves
// February 1900 ... December 2100.
DeskLinkOutcome ApplyDeskLink(DeskCalendarView& view, const std::string& target);
// The wheel: the selected day `days` on, the table following into another month, within
// 1900-02-01 ... 2100-12-31. False when the day did not move.
bool StepDeskDay(DeskCalendarView& view, int days);

// Where a stored top-left lands on a monitor of the given edges: an edge beyond the monitor's
// right (bottom) edge goes back to its left (top), as does one before its left (top) edge.
struct DeskPoint {
    int x = 0, y = 0;
};
DeskPoint ClampDeskPosition(int left, int top, int desktopLeft, int desktopTop, int desktopRight, int desktopBottom);

// The colour of gradient band `band` (0 ... 63) running from `from` to `to`.
std::uint32_t DeskGradientBand(std::uint32_t from, std::uint32_t to, int band);

}  // namespace rilo
