// rilocal's calendar views, a month in full or months three across in a compact form, as GBK
// text for a terminal.
#pragma once

#include <string>
#include <vector>

#include "cli/Rilocal.h"
#include "festivals/Festivals.h"
#include "reminders/Scheduling.h"

namespace rilo {

// The user's festivals and reminders, when a database was given; calendar facts otherwise.
class DayData {
public:
    explicit DayData(bool withDatabase) : withDatabase_(withDatabase) {}
    bool withDatabase() const { return withDatabase_; }

    // The text under a day number: the first festival (the solar term among them), else
    // the solar term, else the lunar label.
    std::string CellLabel(int y, int m, int d) const;
    bool HasReminder(int y, int m, int d) const { return withDatabase_ && HasReminderOnDay(y, m, d); }
    std::vector<FestivalItem> Festivals(int y, int m, int d) const {
        return withDatabase_ ? GetDayFestivals(y, m, d) : std::vector<FestivalItem>();
    }
    std::vector<DayReminderEntry> Reminders(int y, int m, int d) const {
        return withDatabase_ ? DayReminders(y, m, d) : std::vector<DayReminderEntry>();
    }

private:
    bool withDatabase_;
};

struct ViewOptions {
    CliDate today;
    bool color = false;        // ANSI colours, today in reverse video
    bool mondayFirst = false;  // weeks from Monday to Sunday
    bool weekNumbers = false;  // a week's number at the left of its row
};

// One month with a full lunar label under every day number.
std::string MonthView(int year, int month, const ViewOptions& view, const DayData& data);
// The twelve months of a year, three across, in the compact form.
std::string YearView(int year, const ViewOptions& view, const DayData& data);
// The month before, the month and the month after, in the compact form; all three must lie in
// 1900 ... 2100.
std::string ThreeMonthView(int year, int month, const ViewOptions& view, const DayData& data);

// The week number of the row a day stands in: weeks from Sunday as the program counts them
// everywhere (week 1 holds January 1), weeks from Monday by ISO 8601 (week 1 holds the year's
// first Thursday; early January days may be week 52 or 53, late December ones week 1).
int RowWeekNumber(int year, int month, int day, bool mondayFirst);

}  // namespace rilo
