// The rules of the reminder windows that need no window: what a firing does, the alarm
// window's texts, which reminders the list shows in which colour, and what the editor refuses
// and stores.
#pragma once

#include <string>

#include "base/Clock.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"

namespace rilo {

// ---- firing ------------------------------------------------------------------------------------

enum class FiringStep {
    kNothing,
    kShowAlarm,   // open the alarm window, or add a line to the open one
    kLock,
    kLogOff,      // these three after the user said yes
    kRestart,
    kPowerOff,
    kRunProgram,
};

// A late firing never acts on the computer: a reminder with an action, or with the popup box,
// shows its line in the alarm window instead. On time: the action, or the window for a popup
// reminder without one; log off, restart and shut down only with the confirm flag.
FiringStep PlanFiring(const ReminderRecord& record, bool late);
// The question asked before log off, restart and shut down; "" for the other steps.
const char* PowerQuestion(FiringStep step);
// What the user is told when the step failed, before the system's reason.
const char* FiringFailureText(FiringStep step);
// The alarm window loops a reminder's sound only for a reminder without an action.
bool AlarmPlaysSound(const ReminderRecord& record);

// The window's caption: the subject, or "无主题".
std::string AlarmTitle(const std::string& subject);
// One line of the alarm window: the firing alarm's time, two spaces and the title; a late
// firing ends with "  错过".
std::string AlarmLine(const ReminderRecord& record, bool late);

// ---- the reminder list ---------------------------------------------------------------------------

enum ReminderListFilter { kListAll = 0, kListMonth = 1, kListWeek = 2, kListToday = 3 };

// Whether `time` lies in the filter's period as seen at `now`.
bool InPeriod(TimeValue time, int filter, TimeValue now);

enum class ListRow { kHidden, kGreen, kRed };
// Green: enabled and next alarm in the period. Red: switched off (whatever the filter), or
// enabled with its last firing in the period. Otherwise not listed.
ListRow ListRowFor(const ReminderSummary& summary, int filter, TimeValue now);

// ---- the editor ------------------------------------------------------------------------------

// A new reminder's values as the editor opens with them at `now`: once, today at the present
// time, ending 365 days later, category "办公", enabled and with the popup box (without it and
// without an action a reminder would fire and do nothing at all), "宋体" 10 black on white,
// today's weekday flagged, every interval 1.
ReminderRecord NewReminderDefaults(TimeValue now);

// What the editor's controls say, before the alarm and the two dates are worked out.
struct ReminderForm {
    ReminderRecord record;  // every field but alarm, start and end time
    AlarmRule rule;
    int startYear = 0, startMonth = 0, startDay = 0;
    // The end field's date with the time of day it carries.
    int endYear = 0, endMonth = 0, endDay = 0;
    int endHour = 0, endMinute = 0, endSecond = 0;
};

// Whether some year of the lunar table has a leap month of that number (2 ... 11 do).
bool LunarMonthCanBeLeap(int month);

// "" with the record completed (rule fields, time of day, alarm, start and end time), or the
// text that says why the form cannot be saved: no subject, a weekly rule without weekday, a
// lunar date outside 1..12 / 1..30 or in a leap month that never occurs, an end date before
// the start date, a first alarm after the end.
std::string CompleteReminder(ReminderForm* form, TimeValue now);

enum class ReminderSave { kSaved, kFailed, kGone };
// Adds a new reminder or rewrites the existing one. kGone: no row of that id any more (deleted
// while the editor was open), nothing written.
ReminderSave SaveReminder(ReminderRecord* record, bool editing);
// What the user is told for kFailed and kGone.
const char* ReminderSaveFailureText(ReminderSave outcome);

}  // namespace rilo
