// The festivals and yearly reminders of a date range as an iCalendar file (RFC 5545) that other
// calendar programs import. Every occurrence is its own all-day event on the day it is computed
// for, because those programs know no lunar or "N-th weekday" rule of ours.
//
// UIDs are "festival-ID-YEAR@rilocalendar" and "reminder-ID-YEAR@rilocalendar": the kind, the
// row id and the year the occurrence belongs to, which is the Gregorian year for Gregorian and
// weekday rules and the lunar year for lunar ones (a lunar date can come twice in one Gregorian
// year, never twice in one lunar year). A later export of a renamed or moved festival so keeps
// each year's UID, and a second import updates the events instead of adding copies.
//
// DTSTAMP is the fixed kExportStamp: the store keeps no time of change, and two exports of the
// same data must be the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reminders/Reminders.h"

namespace rilo {

constexpr const char* kExportStamp = "19700101T000000Z";

enum class ExportKind { kFestival, kReminder };

struct ExportEvent {
    ExportKind kind = ExportKind::kFestival;
    std::int32_t id = 0;
    int year = 0, month = 0, day = 0;  // the Gregorian day it falls on
    int ruleYear = 0;                  // the year of its rule: Gregorian, or lunar for lunar rules
    std::string summary;               // GBK: the festival's name, the reminder's subject
    std::string description;           // GBK: the reminder's body; may be empty
    std::string category;              // GBK: "节日", or the reminder's category name
};

// Days are counted as DaysFromCivil counts them; a range is first ... last, both included.

// Every shown festival on each day it falls on, in date order and on a day in the order the
// day's list shows them. Reads the festival collection.
std::vector<ExportEvent> FestivalEvents(std::int64_t first, std::int64_t last);
// A shown yearly reminder on its month and day of every year (a day past the month's end rolls
// into the next month, as the scheduling's dates do: 29 February is 1 March in a common year),
// a lunar yearly one on the day its lunar date falls on in every lunar year; only days from its
// start date on whose alarm comes no later than its end time. Other reminders give nothing.
std::vector<ExportEvent> ReminderEvents(const ReminderRecord& record, std::int64_t first, std::int64_t last);
// Both, from the collections (each reminder read with LoadReminder): by day, on a day the
// festivals first, then the reminders by id.
std::vector<ExportEvent> CalendarEvents(std::int64_t first, std::int64_t last);

// The iCalendar text (UTF-8, CRLF line ends, lines folded at 75 octets) of the events.
std::string CalendarText(const std::vector<ExportEvent>& events);
inline std::string ExportCalendar(std::int64_t first, std::int64_t last) {
    return CalendarText(CalendarEvents(first, last));
}

// The last day of the ten years an export from `first` covers (the day before the same date
// ten years on), kept inside the lunar table.
std::int64_t TenYearsFrom(std::int64_t first);

// A TEXT value (UTF-8) with backslash, semicolon, comma and line ends escaped and other
// control characters dropped.
std::string EscapeCalendarText(const std::string& utf8);
// One content line (UTF-8, without its end) folded into lines of at most 75 octets, each
// ended with CRLF; a continuation starts with a space and no character is split.
std::string FoldCalendarLine(const std::string& utf8);

}  // namespace rilo
