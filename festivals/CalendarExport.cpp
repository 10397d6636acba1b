#include "festivals/CalendarExport.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"

namespace rilo {
namespace {

constexpr std::size_t kLineOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string DateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

int LunarYearOf(int year, int month, int day) { return SolarToLunar(year, month, day).year; }

// Whether a reminder's occurrence on day n lies within its start date and end time.
class ReminderSpan {
public:
    explicit ReminderSpan(const ReminderRecord& r) : record_(r) {
        std::tm start{};
        if (r.startTime > 0 && ToLocalTime(r.startTime, &start)) {
            firstDay_ = DaysFromCivil(start.tm_year + 1900, start.tm_mon + 1, start.tm_mday);
        }
    }
    bool Contains(std::int64_t n) const {
        if (n < firstDay_) return false;
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        // The alarm of that day, as the scheduling would set it; it must come by the end time.
        const TimeValue alarm = LocalTime(y, m, d, 0, 0, record_.timeOfDay);
        return alarm != -1 && alarm <= record_.endTime;
    }

private:
    const ReminderRecord& record_;
    std::int64_t firstDay_ = std::numeric_limits<std::int64_t>::min();  // no start date
};

void AppendLine(std::string* out, const std::string& name, const std::string& value) {
    *out += FoldCalendarLine(name + ":" + value);
}

std::string Uid(const ExportEvent& e) {
    char text[96];
    std::snprintf(text, sizeof text, "%s-%ld-%d@rilocalendar",
                  e.kind == ExportKind::kFestival ? "festival" : "reminder", static_cast<long>(e.id), e.ruleYear);
    return text;
}

}  // namespace

std::vector<ExportEvent> FestivalEvents(std::int64_t first, std::int64_t last) {
    std::vector<ExportEvent> events;
    for (std::int64_t n = first; n <= last; ++n) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        for (const FestivalRecord* r : FestivalsOnDay(y, m, d)) {  // in the order the day's list shows
            ExportEvent e;
            e.kind = ExportKind::kFestival;
            e.id = r->id;
            e.year = y;
            e.month = m;
            e.day = d;
            e.ruleYear = r->type == kFestivalLunar ? LunarYearOf(y, m, d) : y;
            e.summary = r->name;
            e.category = "节日";
            events.push_back(std::move(e));
        }
    }
    return events;
}

std::vector<ExportEvent> ReminderEvents(const ReminderRecord& record, std::int64_t first, std::int64_t last) {
    std::vector<ExportEvent> events;
    const bool yearly = record.frequency == kReminderYearly;
    const bool lunar = record.frequency == kReminderLunarYearly;
    if (record.enabled == 0 || (!yearly && !lunar) || first > last) return events;
    if (record.month < 1 || record.month > 12 || record.day < 1 || record.day > (lunar ? 30 : 31)) return events;
    const ReminderSpan span(record);
    int firstYear, lastYear, unused;
    CivilFromDays(first, &firstYear, &unused, &unused);
    CivilFromDays(last, &lastYear, &unused, &unused);
    // A lunar year ends in the Gregorian year after its own.
    for (int year = lunar ? firstYear - 1 : firstYear; year <= lastYear; ++year) {
        std::int64_t n = 0;
        if (lunar) {
            int y, m, d;
            if (!LunarAnniversary(year, record.month, record.day, record.leapMonth, &y, &m, &d)) continue;
            n = DaysFromCivil(y, m, d);
        } else {
            n = DaysFromCivil(year, record.month, record.day);  // a day past the month's end rolls over
        }
        if (n < first || n > last || !span.Contains(n)) continue;
        ExportEvent e;
        e.kind = ExportKind::kReminder;
        e.id = record.id;
        CivilFromDays(n, &e.year, &e.month, &e.day);
        e.ruleYear = year;
        e.summary = record.subject;
        e.description = record.body;
        e.category = ReminderClassName(record.category);
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<ExportEvent> CalendarEvents(std::int64_t first, std::int64_t last) {
    std::vector<ExportEvent> events = FestivalEvents(first, last);
    for (const auto& entry : Reminders()) {
        ReminderRecord record;
        if (!LoadReminder(entry.first, &record)) continue;
        const std::vector<ExportEvent> more = ReminderEvents(record, first, last);
        events.insert(events.end(), more.begin(), more.end());
    }
    // Festivals come in day order and reminders in id order; a stable sort by day keeps both.
    std::stable_sort(events.begin(), events.end(), [](const ExportEvent& a, const ExportEvent& b) {
        const std::int64_t da = DaysFromCivil(a.year, a.month, a.day);
        const std::int64_t db = DaysFromCivil(b.year, b.month, b.day);
        if (da != db) return da < db;
        return a.kind == ExportKind::kFestival && b.kind == ExportKind::kReminder;
    });
    return events;
}

std::string CalendarText(const std::vector<ExportEvent>& events) {
    std::string out;
    AppendLine(&out, "BEGIN", "VCALENDAR");
    AppendLine(&out, "VERSION", "2.0");
    AppendLine(&out, "PRODID", "-//RiloCalendar//RiloCalendar//ZH");
    AppendLine(&out, "CALSCALE", "GREGORIAN");
    AppendLine(&out, "X-WR-CALNAME", GbkToUtf8("Rilo日历"));
    for (const ExportEvent& e : events) {
        int ny, nm, nd;
        CivilFromDays(DaysFromCivil(e.year, e.month, e.day) + 1, &ny, &nm, &nd);
        AppendLine(&out, "BEGIN", "VEVENT");
        AppendLine(&out, "UID", Uid(e));
        AppendLine(&out, "DTSTAMP", kExportStamp);
        AppendLine(&out, "DTSTART;VALUE=DATE", DateText(e.year, e.month, e.day));
        AppendLine(&out, "DTEND;VALUE=DATE", DateText(ny, nm, nd));
        AppendLine(&out, "SUMMARY", EscapeCalendarText(GbkToUtf8(e.summary)));
        if (!e.description.empty()) AppendLine(&out, "DESCRIPTION", EscapeCalendarText(GbkToUtf8(e.description)));
        if (!e.category.empty()) AppendLine(&out, "CATEGORIES", EscapeCalendarText(GbkToUtf8(e.category)));
        AppendLine(&out, "TRANSP", "TRANSPARENT");  // a day's mark, not a busy day
        AppendLine(&out, "END", "VEVENT");
    }
    AppendLine(&out, "END", "VCALENDAR");
    return out;
}

std::int64_t TenYearsFrom(std::int64_t first) {
    int y, m, d;
    CivilFromDays(first, &y, &m, &d);
    return std::min(DaysFromCivil(y + 10, m, d) - 1, DaysFromCivil(2101, 1, 28));
}

std::string EscapeCalendarText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r':
            // CRLF and a lone CR are one line end each.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "\\n";
            break;
        default:
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) break;
            out += c;
        }
    }
    return out;
}

std::string FoldCalendarLine(const std::string& utf8) {
    std::string out;
    std::size_t at = 0;
    bool firstLine = true;
    do {
        // A continuation's leading space counts against its 75 octets.
        std::size_t take = std::min(utf8.size() - at, firstLine ? kLineOctets : kLineOctets - 1);
        std::size_t whole = take;
        while (whole > 0 && at + whole < utf8.size() && IsContinuationByte(utf8[at + whole])) --whole;
        if (whole > 0) take = whole;  // bytes that are no UTF-8 are cut where they stand
        if (!firstLine) out += ' ';
        out.append(utf8, at, take);
        out += "\r\n";
        at += take;
        firstLine = false;
    } while (at < utf8.size());
    return out;
}

}  // namespace rilo
