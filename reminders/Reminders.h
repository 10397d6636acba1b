// Reminder records, their table and the texts that name a reminder's category, frequency and state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Clock.h"
#include "store/RecordCollection.h"

namespace rilo {

enum ReminderFrequency : std::uint8_t {
    kReminderOnce = 0,
    kReminderHourly = 1,
    kReminderDaily = 2,
    kReminderWeekly = 3,
    kReminderMonthly = 4,
    kReminderYearly = 5,
    kReminderLunarYearly = 6,  // every year on a lunar month and day (r_month, r_day, leap flag)
};

enum ReminderAction : std::uint8_t {
    kActionNone = 0,
    kActionLock = 1,
    kActionLogOff = 2,
    kActionRestart = 3,
    kActionShutDown = 4,
    kActionRunProgram = 5,
};

// Text limits in GBK bytes.
constexpr std::size_t kReminderSubjectBytes = 63;
constexpr std::size_t kReminderFontNameBytes = 19;
constexpr std::size_t kReminderPathBytes = 255;
constexpr std::size_t kReminderBodyBytes = 254;

constexpr int kReminderClassCount = 7;

// One full row of `reminder`, read on demand by id.
struct ReminderRecord {
    std::int32_t id = 0;
    std::uint8_t enabled = 0;
    std::uint8_t popup = 0;
    std::uint8_t category = 0;
    TimeValue lastAlarmTime = 0;
    TimeValue alarmTime = 0;
    TimeValue startTime = 0;  // local midnight of the start date
    TimeValue endTime = 0;    // last instant at which it may fire
    std::uint8_t frequency = 0;
    std::int32_t timeOfDay = 0;  // seconds after local midnight
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t leapMonth = 0;      // lunar yearly: 1 = the date lies in the leap month
    std::uint8_t minute = 0;         // hourly
    std::uint8_t dayInterval = 0;    // daily
    std::uint8_t weekInterval = 0;   // weekly
    std::uint8_t monthInterval = 0;  // monthly
    std::array<std::uint8_t, 7> weekdays{};  // 0/1, Sunday first
    std::string subject;                     // at most kReminderSubjectBytes
    std::string fontName;                    // at most kReminderFontNameBytes
    std::int32_t fontSize = 0;
    std::uint32_t textColour = 0;        // 0x00BBGGRR
    std::uint32_t backgroundColour = 0;  // 0x00BBGGRR
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t playSound = 0;
    std::string soundFile;  // at most kReminderPathBytes
    std::uint8_t action = 0;
    std::uint8_t confirm = 0;
    std::string programPath;  // at most kReminderPathBytes
    std::string body;         // at most kReminderBodyBytes
};

// What the collection keeps for every row; the scheduling reads only these.
struct ReminderSummary {
    std::int32_t id = 0;
    std::uint8_t enabled = 0;
    std::uint8_t popup = 0;
    TimeValue alarmTime = 0;
    TimeValue lastAlarmTime = 0;
    TimeValue startTime = 0;
    TimeValue endTime = 0;
};

// The reminders of the run, keyed by r_id.
RecordCollection<ReminderSummary>& Reminders();
// While it lives, Reminders() on this thread is a collection of its own (the background sync's,
// beside its own connection: ThreadDatabaseScope).
class ThreadRemindersScope {
public:
    ThreadRemindersScope();
    ~ThreadRemindersScope();
    ThreadRemindersScope(const ThreadRemindersScope&) = delete;
    ThreadRemindersScope& operator=(const ThreadRemindersScope&) = delete;

private:
    RecordCollection<ReminderSummary> own_;
    RecordCollection<ReminderSummary>* previous_;
};

// Empties the collection and fills it from the table; a failed query leaves it empty. Returns 1.
int LoadReminders();
// Reads the row into `record` (replacing every field). False, with `record` untouched, when the
// query fails or the row does not exist.
bool LoadReminder(std::int32_t id, ReminderRecord* record);
// The same, telling a row that has gone from a query that failed (a busy or damaged file).
enum class ReminderRead { kFound, kMissing, kFailed };
ReminderRead ReadReminder(std::int32_t id, ReminderRecord* record);
// Inserts the row (the record's id is ignored); on success sets record.id and adds the summary.
// 1 on success, 0 on failure. Add and update store `record` as LimitReminderFields leaves it.
int AddReminder(ReminderRecord& record);
// Rewrites every column but r_id and r_lastalarmtime and refreshes the summary. 1 or 0.
int UpdateReminder(ReminderRecord& record);
// Deletes the row and, on success, the summary. 1 or 0.
int DeleteReminder(std::int32_t id);
void FreeReminders();

// Cuts the texts to their limits (at a first zero byte too) and makes the weekday and leap flags 0/1,
// as the table holds them. Add and update apply it to the record they store.
void LimitReminderFields(ReminderRecord* record);

// r_week: seven digits "0"/"1", Sunday first.
std::string WeekdayFlagsText(const std::array<std::uint8_t, 7>& weekdays);
std::array<std::uint8_t, 7> WeekdayFlagsFromText(const std::string& text);

const char* ReminderClassName(int category);  // "" outside 0..6
extern const char* const ReminderClassNames[kReminderClassCount];
const char* ReminderActionLabel(int action);  // "" outside 0..5
const char* ReminderEnabledText(int flag);
const char* ReminderFrequencyText(int frequency);
// Local "%Y-%m-%d %H:%M:%S"; "" when the C library cannot represent the time.
std::string DateTimeText(TimeValue time);

}  // namespace rilo
