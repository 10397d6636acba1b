#include "reminders/Scheduling.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ctime>

#include "calendar/LunarCalendar.h"
#include "store/Database.h"

namespace rilo {
namespace {

const char* const kFiringStatement =
    "UPDATE reminder SET r_enable=?,r_lastalarmtime=?,r_alarmtime=? WHERE r_id=?";

constexpr TimeValue kDay = 86400;
constexpr TimeValue kHour = 3600;
// Monthly and yearly steps taken to catch up with the present: 200 years of months.
constexpr int kMaxCalendarSteps = 2400;

ReminderFiring* g_firing = nullptr;
bool g_checking = false;  // a due check is running (its firing may sit in a modal question)

// Day steps count calendar days at the wall-clock time of day, which is what 86400-second
// steps give wherever the clock never shifts, and stays right across a daylight-saving change.
// -1 for a day count beyond what the C library's day field holds: a damaged row's alarm millions
// of years from now would otherwise wrap the count and step for ever.
TimeValue DaysLater(const std::tm& from, long long days, int hour, int minute, int second) {
    const long long mday = from.tm_mday + days;
    if (mday > std::numeric_limits<int>::max() || mday < std::numeric_limits<int>::min()) return -1;
    std::tm tm{};
    tm.tm_year = from.tm_year;
    tm.tm_mon = from.tm_mon;
    tm.tm_mday = static_cast<int>(mday);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return FromLocalTime(tm);
}

TimeValue DaysLater(const std::tm& from, long long days) {
    return DaysLater(from, days, from.tm_hour, from.tm_min, from.tm_sec);
}

bool AnyWeekday(const std::array<std::uint8_t, 7>& weekdays) {
    return std::any_of(weekdays.begin(), weekdays.end(), [](std::uint8_t f) { return f != 0; });
}

// Days from weekday v to the next flagged weekday of the rule: later in the same week, else the
// first flagged weekday of the week `weekInterval` weeks on. Needs a flag and an interval >= 1.
int DaysToNextWeekday(const std::array<std::uint8_t, 7>& weekdays, int weekInterval, int v) {
    for (int i = v + 1; i <= 6; ++i) {
        if (weekdays[i]) return i - v;
    }
    for (int i = 0; i <= 6; ++i) {
        if (weekdays[i]) return 7 * weekInterval - v + i;
    }
    return 0;
}

// Whole periods between `from` and `now` to skip before stepping one by one, leaving a margin
// of one period for the hour a daylight-saving change may shift.
long long PeriodsToSkip(TimeValue from, TimeValue now, TimeValue period) {
    const long long periods = (now - from) / period - 1;
    return periods > 0 ? periods : 0;
}

// Next alarm of a rule that repeats, or -1 when it cannot advance.
TimeValue NextRepeat(const ReminderRecord& r, TimeValue old, TimeValue now) {
    std::tm tm{};
    // Both ends within what the C library represents, so no span between them overflows.
    std::tm present{};
    if (!ToLocalTime(old, &tm) || !ToLocalTime(now, &present)) return -1;
    switch (r.frequency) {
        case kReminderHourly: {
            TimeValue next = old + kHour;
            if (next <= now) next = old + kHour + (now - old) / kHour * kHour;
            return next;
        }
        case kReminderDaily: {
            if (r.dayInterval == 0) return -1;
            const int step = r.dayInterval;
            long long days = step * (1 + PeriodsToSkip(old, now, step * kDay));
            TimeValue next = DaysLater(tm, days);
            while (next != -1 && next <= now) {
                days += step;
                next = DaysLater(tm, days);
            }
            return next;
        }
        case kReminderWeekly: {
            if (r.weekInterval == 0 || !AnyWeekday(r.weekdays)) return -1;
            // The first step lands on a flagged weekday; from there a cycle of 7 x interval days
            // comes back to the same place in the pattern, so whole cycles can be skipped.
            long long days = DaysToNextWeekday(r.weekdays, r.weekInterval, tm.tm_wday);
            TimeValue next = DaysLater(tm, days);
            const int cycle = 7 * r.weekInterval;
            if (next != -1 && next <= now) {
                days += cycle * PeriodsToSkip(next, now, cycle * kDay);
                next = DaysLater(tm, days);
            }
            while (next != -1 && next <= now) {
                const int weekday = static_cast<int>((tm.tm_wday + days) % 7);
                days += DaysToNextWeekday(r.weekdays, r.weekInterval, weekday);
                next = DaysLater(tm, days);
            }
            return next;
        }
        case kReminderMonthly:
        case kReminderYearly: {
            if (r.frequency == kReminderMonthly && r.monthInterval == 0) return -1;
            // Step by step, each from the alarm before, so a rolled-over day stays rolled over;
            // a reminder that missed several periods fires once and goes on after now.
            TimeValue next = old;
            std::tm from = tm;
            for (int steps = 0; next <= now && steps < kMaxCalendarSteps; ++steps) {
                if (r.frequency == kReminderMonthly) {
                    from.tm_mon += r.monthInterval;  // mktime carries a month past 12 into the next year
                } else {
                    from.tm_year += 1;
                }
                from.tm_isdst = -1;
                next = FromLocalTime(from);
                if (next == -1 || !ToLocalTime(next, &from)) return -1;
            }
            return next;
        }
        case kReminderLunarYearly: {
            // From the rule, not from the day the last alarm fell back to: a 30th that fired on
            // a 29th goes back to the 30th in a year whose month has one.
            const LunarDate fired = SolarToLunar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            if (fired.month == 0) return -1;
            int hour = tm.tm_hour, minute = tm.tm_min, second = tm.tm_sec;
            if (r.timeOfDay >= 0 && r.timeOfDay < kDay) {
                hour = r.timeOfDay / 3600, minute = r.timeOfDay / 60 % 60, second = r.timeOfDay % 60;
            }
            // Missed years are caught up in one firing, as the yearly rule does; past the end of
            // the table there is no next day and the reminder is switched off.
            TimeValue next = old;
            for (int year = fired.year + 1; next <= now; ++year) {
                next = LunarYearlyAlarm(year, r.month, r.day, r.leapMonth, hour, minute, second);
                if (next == -1) return -1;
            }
            return next;
        }
        default:
            return -1;
    }
}

bool IsDue(const ReminderSummary& s, TimeValue now) {
    return s.enabled == 1 && s.alarmTime <= now && s.endTime >= now;
}

// The instants of one local day: [begin, end).
struct DayRange {
    TimeValue begin = 0;
    TimeValue end = 0;
    bool Contains(TimeValue t) const { return t >= begin && t < end; }
};

DayRange LocalDay(int year, int month, int day) {
    DayRange range;
    range.begin = LocalTime(year, month, day);
    range.end = LocalTime(year, month, day + 1);
    if (range.begin == -1 || range.end == -1) range.end = range.begin;  // nothing belongs
    return range;
}

enum class Belongs { kNo, kByAlarm, kByLastAlarm };

Belongs BelongsToDay(const ReminderSummary& s, const DayRange& day, TimeValue now) {
    if (s.endTime < now) return Belongs::kNo;
    if (s.enabled == 1 && day.Contains(s.alarmTime)) return Belongs::kByAlarm;
    // A last alarm time of 0 means the reminder has never fired.
    if (s.lastAlarmTime > 0 && day.Contains(s.lastAlarmTime)) return Belongs::kByLastAlarm;
    return Belongs::kNo;
}

class CheckGuard {
public:
    CheckGuard() { g_checking = true; }
    ~CheckGuard() { g_checking = false; }
    CheckGuard(const CheckGuard&) = delete;
    CheckGuard& operator=(const CheckGuard&) = delete;
};

}  // namespace

TimeValue LunarYearlyAlarm(int lunarYear, int month, int day, int leap, int hour, int minute, int second) {
    int y = 0, m = 0, d = 0;
    if (!LunarAnniversary(lunarYear, month, day, leap, &y, &m, &d)) return -1;
    return LocalTime(y, m, d, hour, minute, second);
}

bool FirstAlarmTime(const AlarmRule& rule, TimeValue now, TimeValue* alarm) {
    std::tm tm{};
    if (!ToLocalTime(now, &tm)) return false;
    const int w = tm.tm_wday;
    const int m = tm.tm_min;
    const int s = tm.tm_sec;
    const int R = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    const int S = rule.hour * 3600 + rule.minute * 60 + rule.second;
    const auto today = [&](int days) { return DaysLater(tm, days, rule.hour, rule.minute, rule.second); };
    const auto thisYearMonth = [&](int year, int month, int day) {
        return LocalTime(year, month, day, rule.hour, rule.minute, rule.second);
    };
    TimeValue result = -1;
    switch (rule.frequency) {
        case kReminderHourly:
            result = rule.everyMinute >= m ? now + (rule.everyMinute - m) * 60 - s
                                           : now + (rule.everyMinute - m + 60) * 60 - s;
            break;
        case kReminderDaily:
            result = S > R ? today(0) : today(rule.dayInterval);
            break;
        case kReminderWeekly: {
            if (!AnyWeekday(rule.weekdays)) return false;
            if (rule.weekdays[w] && S > R) {
                result = today(0);
            } else {
                result = today(DaysToNextWeekday(rule.weekdays, rule.weekInterval, w));
            }
            break;
        }
        case kReminderMonthly: {
            const int year = tm.tm_year + 1900;
            const int month = tm.tm_mon + 1;
            result = thisYearMonth(year, month, rule.monthDay);
            if (result <= now) {
                // LocalTime carries a month past 12 into the following year.
                result = thisYearMonth(year, month + rule.monthInterval, rule.monthDay);
            }
            break;
        }
        case kReminderYearly: {
            const int year = tm.tm_year + 1900;
            result = thisYearMonth(year, rule.yearMonth, rule.yearDay);
            if (result <= now) result = thisYearMonth(year + 1, rule.yearMonth, rule.yearDay);
            break;
        }
        case kReminderLunarYearly: {
            // This lunar year's day when it is still to come, else next lunar year's.
            const LunarDate today = SolarToLunar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            if (today.month == 0) return false;
            const auto inYear = [&](int lunarYear) {
                return LunarYearlyAlarm(lunarYear, rule.lunarMonth, rule.lunarDay, rule.lunarLeap, rule.hour,
                                        rule.minute, rule.second);
            };
            result = inYear(today.year);
            if (result != -1 && result <= now) result = inYear(today.year + 1);
            break;
        }
        default:  // once; it may lie in the past and then fires at the next check
            result = LocalTime(rule.year, rule.month, rule.day, rule.hour, rule.minute, rule.second);
            break;
    }
    if (result == -1) return false;  // a date the C library cannot represent
    *alarm = result;
    return true;
}

bool FirstAlarmTime(const AlarmRule& rule, TimeValue* alarm) { return FirstAlarmTime(rule, Now(), alarm); }

NextAlarm ComputeNextAlarm(const ReminderRecord& record, TimeValue endTime, TimeValue now) {
    const TimeValue old = record.alarmTime;
    NextAlarm next{old, record.enabled};
    if (record.frequency == kReminderOnce) {
        next.enabled = 0;
        return next;
    }
    const TimeValue repeat = NextRepeat(record, old, now);
    // A rule that cannot advance (no flagged weekday, an interval of 0, a date the C library
    // cannot represent) is switched off rather than left firing at every check.
    if (repeat == -1 || repeat <= old || repeat > endTime) {
        next.enabled = 0;
        return next;
    }
    next.time = repeat;
    return next;
}

void RescheduleReminder(ReminderRecord& record, ReminderSummary& summary) {
    const TimeValue old = record.alarmTime;
    const NextAlarm next = ComputeNextAlarm(record, summary.endTime, Now());
    record.enabled = next.enabled;
    record.lastAlarmTime = old;
    record.alarmTime = next.time;
    ExecuteStatement(kFiringStatement, {static_cast<int>(record.enabled), static_cast<long long>(old),
                                        static_cast<long long>(next.time), static_cast<int>(record.id)});
    summary.enabled = record.enabled;
    summary.lastAlarmTime = old;
    summary.alarmTime = next.time;
}

bool IsLateFiring(TimeValue alarm, TimeValue now) { return now - alarm > kLateFiringSeconds; }

void SetReminderFiring(ReminderFiring* firing) { g_firing = firing; }

ReminderFiring* CurrentReminderFiring() { return g_firing; }

int CheckDueReminders() {
    if (g_checking) return 0;
    CheckGuard guard;
    const TimeValue now = Now();
    std::vector<std::int32_t> due;
    for (const auto& entry : Reminders()) {
        if (IsDue(*entry.second, now)) due.push_back(entry.first);
    }
    int fired = 0;
    for (std::int32_t id : due) {
        // A firing may wait in a modal question, during which the user can change or delete
        // other reminders: every one is looked up afresh.
        const ReminderSummary* summary = Reminders().Find(id);
        if (!summary || !IsDue(*summary, now)) continue;
        ReminderRecord record;
        const ReminderRead read = ReadReminder(id, &record);
        if (read == ReminderRead::kMissing) {
            DeleteReminder(id);
            continue;
        }
        // A query that failed says nothing about the row: try again at the next check.
        if (read == ReminderRead::kFailed) continue;
        if (g_firing) g_firing->Fire(record, IsLateFiring(record.alarmTime, now));
        ++fired;
        // Saved anew from the editor during the firing: the new schedule stands.
        ReminderSummary* current = Reminders().Find(id);
        if (current && current->alarmTime == record.alarmTime) RescheduleReminder(record, *current);
    }
    return fired;
}

bool HasReminderOnDay(int year, int month, int day) {
    const DayRange range = LocalDay(year, month, day);
    const TimeValue now = Now();
    for (const auto& entry : Reminders()) {
        if (BelongsToDay(*entry.second, range, now) != Belongs::kNo) return true;
    }
    return false;
}

std::vector<DayReminderEntry> DayReminders(int year, int month, int day) {
    std::vector<DayReminderEntry> entries;
    const DayRange range = LocalDay(year, month, day);
    const TimeValue now = Now();
    std::optional<ReadBatch> batch;  // the day's rows in one read transaction, if it has any
    for (const auto& entry : Reminders()) {
        const Belongs belongs = BelongsToDay(*entry.second, range, now);
        if (belongs == Belongs::kNo) continue;
        if (!batch) batch.emplace(MainDatabase());
        ReminderRecord record;
        if (!LoadReminder(entry.first, &record)) continue;
        DayReminderEntry line;
        line.id = entry.first;
        line.subject = record.subject;
        line.fired = belongs == Belongs::kByLastAlarm ? 1 : 0;
        line.time = line.fired ? record.lastAlarmTime : record.alarmTime;
        entries.push_back(std::move(line));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DayReminderEntry& a, const DayReminderEntry& b) { return a.time < b.time; });
    return entries;
}

std::string ReminderTimeText(TimeValue time, int form) {
    if (time <= 0) return std::string();
    std::tm tm{};
    if (!ToLocalTime(time, &tm)) return std::string();
    const char* format = form == 0 ? "%Y-%m-%d %H:%M:%S" : form == 1 ? "%H:%M" : "%H:%M:%S";
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

}  // namespace rilo
