// When reminders fire: first and next alarm times, the due check, and the day queries of the
// calendar views. Everything here reads the in-memory summaries; rows are read only for a
// reminder that is due or that belongs to the asked day.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "reminders/Reminders.h"

namespace rilo {

// One line of a day's reminder list.
struct DayReminderEntry {
    std::int32_t id = 0;
    TimeValue time = 0;   // next alarm (fired 0) or last alarm (fired 1)
    std::string subject;  // at most kReminderSubjectBytes
    int fired = 0;        // 1: the reminder last fired on the day
};

// The editor's rule values.
struct AlarmRule {
    int frequency = kReminderOnce;
    int year = 0, month = 0, day = 0;       // reminder date
    int hour = 0, minute = 0, second = 0;   // alarm time of day
    int everyMinute = 0;                    // hourly: minute of the hour
    int dayInterval = 1;
    int weekInterval = 1;
    std::array<std::uint8_t, 7> weekdays{};  // Sunday first
    int monthInterval = 1;
    int monthDay = 1;  // monthly: day of the month
    int yearMonth = 1, yearDay = 1;
    // Lunar yearly: lunar month 1..12, day 1..30, 1 = the leap month of that number.
    int lunarMonth = 1, lunarDay = 1, lunarLeap = 0;
};

// The alarm of a lunar yearly rule in `lunarYear`: the day the rule falls on that year (see
// LunarAnniversary) at the time of day. -1 outside the lunar table or the C library's range.
TimeValue LunarYearlyAlarm(int lunarYear, int month, int day, int leap, int hour, int minute, int second);

// The first alarm of a rule as seen at `now`. False (no time) for a weekly rule without any
// flagged weekday, a lunar rule whose next day lies past the lunar table, or a date the C
// library cannot represent.
bool FirstAlarmTime(const AlarmRule& rule, TimeValue now, TimeValue* alarm);
// The same at the present time.
bool FirstAlarmTime(const AlarmRule& rule, TimeValue* alarm);

// The next alarm after `record.alarmTime` has fired at `now`, and whether the reminder stays
// enabled. A rule that cannot advance (once, no flagged weekday, an interval of 0) or that
// would pass `endTime` keeps the old alarm and is switched off.
struct NextAlarm {
    TimeValue time = 0;
    std::uint8_t enabled = 0;
};
NextAlarm ComputeNextAlarm(const ReminderRecord& record, TimeValue endTime, TimeValue now);

// Records the firing of `record`: next alarm, last alarm and enabled flag, in the row (outcome
// not looked at) and in `summary` and `record`.
void RescheduleReminder(ReminderRecord& record, ReminderSummary& summary);

// An alarm that passed longer ago than this (the program was not running, the computer slept,
// the clock jumped) is a late firing: it is shown as missed, and no computer action runs late.
constexpr TimeValue kLateFiringSeconds = 600;
bool IsLateFiring(TimeValue alarm, TimeValue now);

// What a firing does (the alarm window, the computer actions); the program sets its own.
class ReminderFiring {
public:
    virtual ~ReminderFiring() = default;
    // Returns when the action has been started or declined; it may run a modal question.
    // `late`: see IsLateFiring.
    virtual void Fire(const ReminderRecord& record, bool late) = 0;
};
// nullptr: firings only reschedule.
void SetReminderFiring(ReminderFiring* firing);
ReminderFiring* CurrentReminderFiring();

// Fires every due reminder once and records its next alarm, which for every rule lies after
// the present time; returns how many fired. A check that starts while a firing of an earlier
// check is still open returns 0 at once.
int CheckDueReminders();

bool HasReminderOnDay(int year, int month, int day);
// Sorted by time; equal times in id order.
std::vector<DayReminderEntry> DayReminders(int year, int month, int day);

// Form 0 "%Y-%m-%d %H:%M:%S", 1 "%H:%M", any other "%H:%M:%S"; "" for a time of 0 or less.
std::string ReminderTimeText(TimeValue time, int form);

}  // namespace rilo
