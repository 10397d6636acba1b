// When reminders fire and which belong to a day: first and next alarms across month ends, leap
// days and daylight-saving changes; the due check and the day queries against database files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

constexpr TimeValue kFarFuture = 4102444800LL;  // 2100-01-01 UTC

using Weekdays = std::array<std::uint8_t, 7>;
const Weekdays kMonFri = {0, 1, 0, 0, 0, 1, 0};
const Weekdays kMonday = {0, 1, 0, 0, 0, 0, 0};
const Weekdays kWednesday = {0, 0, 0, 1, 0, 0, 0};
const Weekdays kNone = {};

TimeValue L(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return LocalTime(y, mo, d, h, mi, s); }

// ---- first alarm ----------------------------------------------------------------------------

AlarmRule At(int frequency, int hour, int minute, int second = 0) {
    AlarmRule r;
    r.frequency = frequency;
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    return r;
}

AlarmRule Lunar(int month, int day, int leap) {
    AlarmRule r = At(kReminderLunarYearly, 8, 30);
    r.lunarMonth = month, r.lunarDay = day, r.lunarLeap = leap;
    return r;
}

TEST(FirstAlarm, FollowsEachRuleFromThePresentTime) {
    // 2024-03-06 is a Wednesday.
    const TimeValue wed = L(2024, 3, 6, 10, 20, 30);
    AlarmRule once = At(kReminderOnce, 8, 0);
    once.year = 2024, once.month = 3, once.day = 1;
    auto hourly = [](int m) { AlarmRule r = At(kReminderHourly, 0, 0); r.everyMinute = m; return r; };
    auto daily = [](int h, int mi, int s, int nd) { AlarmRule r = At(kReminderDaily, h, mi, s); r.dayInterval = nd; return r; };
    auto weekly = [](int h, const Weekdays& w, int nw) { AlarmRule r = At(kReminderWeekly, h, 0); r.weekdays = w; r.weekInterval = nw; return r; };
    auto monthly = [](int h, int dm, int nm) { AlarmRule r = At(kReminderMonthly, h, 0); r.monthDay = dm; r.monthInterval = nm; return r; };
    auto yearly = [](int ym, int yd) { AlarmRule r = At(kReminderYearly, 8, 0); r.yearMonth = ym; r.yearDay = yd; return r; };
    AlarmRule monthlyNow = At(kReminderMonthly, 10, 20, 30);
    monthlyNow.monthDay = 6;

    const struct {
        const char* name;
        TimeValue now;
        AlarmRule rule;
        TimeValue want;
    } cases[] = {
        {"once in the past stays there", wed, once, L(2024, 3, 1, 8)},
        {"hourly at the present minute: its start", wed, hourly(20), L(2024, 3, 6, 10, 20)},
        {"hourly later this hour", wed, hourly(25), L(2024, 3, 6, 10, 25)},
        {"hourly next hour", wed, hourly(5), L(2024, 3, 6, 11, 5)},
        {"daily not yet passed", wed, daily(10, 20, 31, 3), L(2024, 3, 6, 10, 20, 31)},
        {"daily equal counts as passed", wed, daily(10, 20, 30, 3), L(2024, 3, 9, 10, 20, 30)},
        {"weekly today still to come", wed, weekly(11, kWednesday, 2), L(2024, 3, 6, 11)},
        {"weekly only today, passed, every 2 weeks", wed, weekly(9, kWednesday, 2), L(2024, 3, 20, 9)},
        {"weekly later this week", wed, weekly(9, kMonFri, 1), L(2024, 3, 8, 9)},
        {"weekly next week", wed, weekly(9, kMonday, 1), L(2024, 3, 11, 9)},
        {"weekly three weeks on", wed, weekly(9, kMonday, 3), L(2024, 3, 25, 9)},
        {"monthly day 31 in February rolls over", L(2023, 2, 10, 10), monthly(8, 31, 1), L(2023, 3, 3, 8)},
        {"monthly day 31 in a leap February", L(2024, 2, 10, 10), monthly(8, 31, 1), L(2024, 3, 2, 8)},
        {"monthly passed in December", L(2024, 12, 20), monthly(8, 15, 1), L(2025, 1, 15, 8)},
        {"monthly every 2 from November", L(2024, 11, 20), monthly(8, 15, 2), L(2025, 1, 15, 8)},
        {"monthly equal counts as passed", wed, monthlyNow, L(2024, 4, 6, 10, 20, 30)},
        {"yearly 29 February ahead", L(2024, 1, 10), yearly(2, 29), L(2024, 2, 29, 8)},
        {"yearly 29 February from a common year", L(2023, 6, 1), yearly(2, 29), L(2024, 2, 29, 8)},
        {"yearly 29 February passed: 1 March", wed, yearly(2, 29), L(2025, 3, 1, 8)},
        // Lunar 2024 (from 10 February 2024) has no leap month and a 29-day twelfth month;
        // 2025 repeats its sixth month. `wed` is lunar 2024 正月廿六.
        {"lunar later this lunar year", wed, Lunar(8, 15, 0), L(2024, 9, 17, 8, 30)},
        {"lunar passed: next lunar year", wed, Lunar(1, 1, 0), L(2025, 1, 29, 8, 30)},
        {"lunar 30th of a 29-day month: the 29th", wed, Lunar(12, 30, 0), L(2025, 1, 28, 8, 30)},
        {"lunar leap month this year lacks: the regular one", wed, Lunar(6, 10, 1), L(2024, 7, 15, 8, 30)},
        {"lunar next year's leap month itself", L(2024, 8, 1), Lunar(6, 10, 1), L(2025, 8, 3, 8, 30)},
        {"lunar on the last day of the table", L(2101, 1, 27), Lunar(12, 30, 0), L(2101, 1, 28, 8, 30)},
    };
    for (const auto& c : cases) {
        TimeValue alarm = 0;
        ASSERT_TRUE(FirstAlarmTime(c.rule, c.now, &alarm)) << c.name;
        EXPECT_EQ(alarm, c.want) << c.name << ": " << ReminderTimeText(alarm, 0);
    }

    TimeValue untouched = 5;
    EXPECT_FALSE(FirstAlarmTime(weekly(9, kNone, 1), wed, &untouched));
    // Past this year's day in lunar 2100 there is no next lunar year to fire in.
    EXPECT_FALSE(FirstAlarmTime(Lunar(1, 1, 0), L(2101, 1, 20), &untouched));
    EXPECT_EQ(untouched, 5);

    ManualClock clock(wed);
    SetCurrentClock(&clock);
    TimeValue alarm = 0;
    EXPECT_TRUE(FirstAlarmTime(hourly(25), &alarm));
    SetCurrentClock(nullptr);
    EXPECT_EQ(alarm, L(2024, 3, 6, 10, 25));
}

// ---- next alarm -----------------------------------------------------------------------------

ReminderRecord Fired(int frequency, TimeValue alarm) {
    ReminderRecord r;
    r.id = 1;
    r.enabled = 1;
    r.frequency = frequency;
    r.alarmTime = alarm;
    r.dayInterval = 1;
    r.weekInterval = 1;
    r.monthInterval = 1;
    return r;
}

ReminderRecord Daily(TimeValue alarm, int nd) {
    ReminderRecord r = Fired(kReminderDaily, alarm);
    r.dayInterval = nd;
    return r;
}

ReminderRecord Weekly(TimeValue alarm, const Weekdays& w, int nw) {
    ReminderRecord r = Fired(kReminderWeekly, alarm);
    r.weekdays = w;
    r.weekInterval = nw;
    return r;
}

ReminderRecord Monthly(TimeValue alarm, int nm) {
    ReminderRecord r = Fired(kReminderMonthly, alarm);
    r.monthInterval = nm;
    return r;
}

ReminderRecord LunarFired(TimeValue alarm, int month, int day, int leap) {
    ReminderRecord r = Fired(kReminderLunarYearly, alarm);
    r.month = static_cast<std::uint8_t>(month);
    r.day = static_cast<std::uint8_t>(day);
    r.leapMonth = static_cast<std::uint8_t>(leap);
    r.timeOfDay = 8 * 3600 + 30 * 60;
    return r;
}

TEST(NextAlarm, StepsEachRuleAndSwitchesOffWhenItCannotGoOn) {
    const TimeValue mon = L(2024, 3, 4, 9), fri = L(2024, 3, 8, 9);
    const TimeValue kAeonsAgo = -1000000000000000LL;
    const struct {
        const char* name;
        ReminderRecord record;
        TimeValue now, end, want;
        int enabled;
    } cases[] = {
        {"once", Fired(kReminderOnce, mon), mon + 5, kFarFuture, mon, 0},
        {"hourly on time", Fired(kReminderHourly, L(2024, 3, 4, 9, 15)), L(2024, 3, 4, 9, 15, 3), kFarFuture,
         L(2024, 3, 4, 10, 15), 1},
        {"hourly late: first whole step after now", Fired(kReminderHourly, L(2024, 3, 4, 9, 15)),
         L(2024, 3, 4, 11, 40), kFarFuture, L(2024, 3, 4, 12, 15), 1},
        {"daily every 2", Daily(mon, 2), mon + 5, kFarFuture, L(2024, 3, 6, 9), 1},
        {"daily five days late", Daily(L(2024, 3, 1, 9), 1), L(2024, 3, 6, 10, 20), kFarFuture, L(2024, 3, 7, 9), 1},
        {"daily every 3, late", Daily(L(2024, 3, 1, 9), 3), L(2024, 3, 6, 8), kFarFuture, L(2024, 3, 7, 9), 1},
        // 3653 days from 2014-03-06 to 2024-03-06; the 522nd week lands on 2024-03-07.
        {"daily every 7, ten years late", Daily(L(2014, 3, 6, 9), 7), L(2024, 3, 6, 10, 20), kFarFuture,
         L(2024, 3, 7, 9), 1},
        {"weekly Monday to Friday", Weekly(mon, kMonFri, 1), mon + 5, kFarFuture, fri, 1},
        {"weekly Friday to Monday", Weekly(fri, kMonFri, 1), fri + 5, kFarFuture, L(2024, 3, 11, 9), 1},
        {"weekly every 2, Friday to Monday", Weekly(fri, kMonFri, 2), fri + 5, kFarFuture, L(2024, 3, 18, 9), 1},
        {"weekly nine days late on a Wednesday", Weekly(mon, kMonday, 1), L(2024, 3, 13, 10), kFarFuture,
         L(2024, 3, 18, 9), 1},
        // 2014-03-02 to 2024-03-03 is 522 weeks: the week of 4 March 2024 is in the rule's phase.
        {"weekly every 2, ten years late", Weekly(L(2014, 3, 3, 9), kMonFri, 2), L(2024, 3, 6, 10, 20), kFarFuture,
         fri, 1},
        {"monthly into the next year", Monthly(L(2024, 12, 15, 8), 1), L(2024, 12, 15, 8, 0, 5), kFarFuture,
         L(2025, 1, 15, 8), 1},
        {"monthly every 11", Monthly(L(2024, 3, 10, 8), 11), L(2024, 3, 10, 8, 0, 5), kFarFuture,
         L(2025, 2, 10, 8), 1},
        {"monthly 31 January rolls over", Monthly(L(2023, 1, 31, 8), 1), L(2023, 1, 31, 8, 0, 5), kFarFuture,
         L(2023, 3, 3, 8), 1},
        {"monthly stays on the rolled-over day", Monthly(L(2023, 3, 3, 8), 1), L(2023, 3, 3, 8, 0, 5), kFarFuture,
         L(2023, 4, 3, 8), 1},
        {"monthly missed periods: on after now", Monthly(L(2024, 1, 15, 8), 1), L(2024, 5, 1), kFarFuture,
         L(2024, 5, 15, 8), 1},
        {"monthly late keeps the rolled-over day", Monthly(L(2024, 1, 31, 8), 1), L(2024, 5, 1, 12), kFarFuture,
         L(2024, 5, 2, 8), 1},
        {"monthly every 5, late across a year", Monthly(L(2023, 10, 10, 8), 5), L(2024, 8, 1), kFarFuture,
         L(2024, 8, 10, 8), 1},
        {"yearly missed years", Fired(kReminderYearly, L(2019, 6, 1, 8)), L(2024, 3, 4), kFarFuture,
         L(2024, 6, 1, 8), 1},
        {"monthly late past the end", Monthly(L(2024, 1, 15, 8), 1), L(2024, 5, 1), L(2024, 5, 10), L(2024, 1, 15, 8),
         0},
        {"yearly 29 February", Fired(kReminderYearly, L(2024, 2, 29, 8)), L(2024, 2, 29, 8, 0, 5), kFarFuture,
         L(2025, 3, 1, 8), 1},
        {"next would pass the end", Daily(mon, 1), mon + 5, L(2024, 3, 5, 8), mon, 0},
        {"next at the end itself", Daily(mon, 1), mon + 5, L(2024, 3, 5, 9), L(2024, 3, 5, 9), 1},
        {"weekly without a weekday", Weekly(mon, kNone, 1), mon + 5, kFarFuture, mon, 0},
        {"weekly every 0 weeks", Weekly(mon, kMonday, 0), mon + 5, kFarFuture, mon, 0},
        {"daily every 0 days", Daily(mon, 0), mon + 5, kFarFuture, mon, 0},
        {"monthly every 0 months", Monthly(mon, 0), mon + 5, kFarFuture, mon, 0},
        {"unknown frequency", Fired(9, mon), mon + 5, kFarFuture, mon, 0},
        // A damaged row: more days to step than a day count holds. It stops, never hangs.
        {"daily, alarm 31 million years back", Daily(kAeonsAgo, 1), mon, kFarFuture, kAeonsAgo, 0},
        {"weekly, alarm 31 million years back", Weekly(kAeonsAgo, kMonFri, 1), mon, kFarFuture, kAeonsAgo, 0},
        // Lunar: 2021's twelfth month has 29 days, 2022's 30; 2025 repeats its sixth month,
        // 2024 and 2026 do not. Each next year's day comes from the rule, never from the day
        // the last alarm fell back to.
        {"lunar fell back to the 29th, back on the 30th", LunarFired(L(2022, 1, 31, 8, 30), 12, 30, 0),
         L(2022, 1, 31, 8, 30, 5), kFarFuture, L(2023, 1, 21, 8, 30), 1},
        {"lunar regular month, then the leap month", LunarFired(L(2024, 7, 15, 8, 30), 6, 10, 1), L(2024, 7, 15, 9),
         kFarFuture, L(2025, 8, 3, 8, 30), 1},
        {"lunar leap month, then the regular month", LunarFired(L(2025, 8, 3, 8, 30), 6, 10, 1), L(2025, 8, 3, 9),
         kFarFuture, L(2026, 7, 23, 8, 30), 1},
        {"lunar missed years: on after now", LunarFired(L(2019, 9, 13, 8, 30), 8, 15, 0), L(2024, 3, 4), kFarFuture,
         L(2024, 9, 17, 8, 30), 1},
        {"lunar next would pass the end", LunarFired(L(2024, 9, 17, 8, 30), 8, 15, 0), L(2024, 9, 17, 9),
         L(2025, 1, 1), L(2024, 9, 17, 8, 30), 0},
        {"lunar past the table's end: off, the alarm kept", LunarFired(L(2100, 4, 10, 8, 30), 3, 1, 0),
         L(2100, 4, 10, 9), kFarFuture * 2, L(2100, 4, 10, 8, 30), 0},
    };
    for (const auto& c : cases) {
        const NextAlarm next = ComputeNextAlarm(c.record, c.end, c.now);
        EXPECT_EQ(next.time, c.want) << c.name << ": " << ReminderTimeText(next.time, 0);
        EXPECT_EQ(next.enabled, c.enabled) << c.name;
    }
}

// ---- lunar yearly -----------------------------------------------------------------------------

// The day a rule must land on in `lunarYear`, from the table alone: the leap month when the
// year has that one, else the regular month; the month's last day when it is shorter.
LunarDate RuleDay(int lunarYear, int month, int day, int leap) {
    const int inLeap = leap && LunarLeapMonth(lunarYear) == month ? 1 : 0;
    const int length = inLeap ? LunarLeapDays(lunarYear) : LunarMonthDays(lunarYear, month);
    return {lunarYear, month, day < length ? day : length, inLeap};
}

void ExpectLandsOn(TimeValue alarm, const LunarDate& want, const char* rule) {
    std::tm tm{};
    ASSERT_TRUE(ToLocalTime(alarm, &tm)) << rule << " " << want.year;
    const LunarDate got = SolarToLunar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    EXPECT_TRUE(got.year == want.year && got.month == want.month && got.day == want.day && got.leap == want.leap)
        << rule << " in lunar " << want.year << ": fired on " << got.year << "-" << (got.leap ? "闰" : "")
        << got.month << "-" << got.day << ", want " << (want.leap ? "闰" : "") << want.month << "-" << want.day;
    EXPECT_EQ(tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, 8 * 3600 + 30 * 60) << rule << " " << want.year;
}

// Every year of the table, a 30th and two leap-month rules, checked against the conversion
// of the day fired on. The scheduling is stepped firing by firing over the years whose times
// the C library converts: all of them natively, from 1970 on where its local-time conversion
// stops at the epoch (the 32-bit Windows runtime); the days themselves are checked for every
// year either way.
TEST(LunarYearly, EveryYearOfTheTableLandsOnTheRulesDay) {
    const struct {
        const char* name;
        int month, day, leap;
    } rules[] = {{"十二月三十", 12, 30, 0}, {"闰六月十五", 6, 15, 1}, {"闰四月三十", 4, 30, 1}};
    int firstTimedYear = 1901;
    while (firstTimedYear < 2100) {
        int y = 0, m = 0, d = 0;
        LunarToSolar(firstTimedYear, 1, 1, 0, &y, &m, &d);
        std::tm tm{};
        const TimeValue t = LocalTime(y, m, d);
        if (t != -1 && ToLocalTime(t, &tm) && tm.tm_year + 1900 == y) break;
        ++firstTimedYear;
    }
    ASSERT_LE(firstTimedYear, 1970) << "the C library converts no time before " << firstTimedYear;

    for (const auto& rule : rules) {
        for (int year = 1901; year <= 2099; ++year) {
            int y = 0, m = 0, d = 0;
            ASSERT_EQ(LunarAnniversary(year, rule.month, rule.day, rule.leap, &y, &m, &d), 1);
            const LunarDate got = SolarToLunar(y, m, d);
            const LunarDate want = RuleDay(year, rule.month, rule.day, rule.leap);
            EXPECT_TRUE(got.year == want.year && got.month == want.month && got.day == want.day &&
                        got.leap == want.leap)
                << rule.name << " in lunar " << year;
        }

        // From the lunar new year of the first year on, each firing gives the next.
        int y = 0, m = 0, d = 0;
        LunarToSolar(firstTimedYear, 1, 1, 0, &y, &m, &d);
        TimeValue alarm = 0;
        ASSERT_TRUE(FirstAlarmTime(Lunar(rule.month, rule.day, rule.leap), L(y, m, d), &alarm)) << rule.name;
        ReminderRecord r = LunarFired(alarm, rule.month, rule.day, rule.leap);
        const TimeValue end = L(2200, 1, 1);
        int year = firstTimedYear;
        for (; year <= 2100; ++year) {
            ExpectLandsOn(r.alarmTime, RuleDay(year, rule.month, rule.day, rule.leap), rule.name);
            const NextAlarm next = ComputeNextAlarm(r, end, r.alarmTime + 5);
            if (!next.enabled) break;
            r.alarmTime = next.time;
        }
        // The firing of lunar 2100 has no next year: switched off on that last firing.
        EXPECT_EQ(year, 2100) << rule.name;
    }
}

// ---- due check and day queries on a database ------------------------------------------------

class RecordingFiring : public ReminderFiring {
public:
    void Fire(const ReminderRecord& record, bool isLate) override {
        fired.push_back(record.id);
        alarms.push_back(record.alarmTime);
        late.push_back(isLate);
        if (during) during(record);
    }
    std::vector<std::int32_t> fired;
    std::vector<TimeValue> alarms;
    std::vector<bool> late;
    std::function<void(const ReminderRecord&)> during;
};

int StatementCount(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeReminders();
        SetCurrentClock(&clock_);
        SetReminderFiring(&firing_);
    }
    void TearDown() override {
        SetReminderFiring(nullptr);
        SetCurrentClock(nullptr);
        FreeReminders();
    }

    std::int32_t Add(ReminderRecord r, const char* subject = "", TimeValue end = kFarFuture) {
        r.id = 0;
        r.subject = subject;
        r.endTime = end;
        EXPECT_EQ(AddReminder(r), 1);
        return r.id;
    }
    ReminderRecord Row(std::int32_t id) {
        ReminderRecord r;
        EXPECT_TRUE(LoadReminder(id, &r)) << id;
        return r;
    }
    // Counts the statements the main connection runs while `body` runs.
    int StatementsDuring(const std::function<void()>& body) {
        int count = 0;
        sqlite3_trace_v2(MainDatabase().handle(), SQLITE_TRACE_STMT, StatementCount, &count);
        body();
        sqlite3_trace_v2(MainDatabase().handle(), 0, nullptr, nullptr);
        return count;
    }

    test::MainDatabaseFixture db_;
    ManualClock clock_{L(2024, 3, 4, 9, 0, 2)};
    RecordingFiring firing_;
};

TEST_F(SchedulingTest, DueRemindersFireOnceInIdOrderAndTheirNextAlarmIsStored) {
    const TimeValue nine = L(2024, 3, 4, 9);
    const std::int32_t weekly = Add(Weekly(nine, kMonFri, 1), "周会");
    const std::int32_t once = Add(Fired(kReminderOnce, nine - 60), "一次");
    const std::int32_t later = Add(Daily(nine + 60, 1), "还没到");
    ReminderRecord off = Daily(nine, 1);
    off.enabled = 0;
    const std::int32_t disabled = Add(off);
    const std::int32_t ended = Add(Daily(nine, 1), "过期", nine + 1);
    (void)later, (void)disabled;

    EXPECT_EQ(CheckDueReminders(), 2);
    EXPECT_EQ(firing_.fired, (std::vector<std::int32_t>{weekly, once}));
    EXPECT_EQ(firing_.alarms, (std::vector<TimeValue>{nine, nine - 60}));

    // Row and summary agree: the weekly one moved to Friday, the one-time one switched off.
    const ReminderRecord w = Row(weekly);
    EXPECT_EQ(w.alarmTime, L(2024, 3, 8, 9));
    EXPECT_EQ(w.lastAlarmTime, nine);
    EXPECT_EQ(w.enabled, 1);
    EXPECT_EQ(Reminders().Find(weekly)->alarmTime, L(2024, 3, 8, 9));
    EXPECT_EQ(Reminders().Find(weekly)->lastAlarmTime, nine);
    const ReminderRecord o = Row(once);
    EXPECT_EQ(o.enabled, 0);
    EXPECT_EQ(o.alarmTime, nine - 60);
    EXPECT_EQ(o.lastAlarmTime, nine - 60);
    EXPECT_EQ(Reminders().Find(once)->enabled, 0);
    // A reminder past its end never fires; its row is left alone.
    EXPECT_EQ(Row(ended).lastAlarmTime, 0);
    EXPECT_EQ(Row(ended).enabled, 1);

    // Nothing is due again until the clock moves on; then the later one fires.
    EXPECT_EQ(CheckDueReminders(), 0);
    clock_.Advance(60);
    EXPECT_EQ(CheckDueReminders(), 1);
    EXPECT_EQ(firing_.fired.back(), later);

    // After a restart the rows give the same schedule.
    ASSERT_EQ(LoadReminders(), 1);
    EXPECT_EQ(Reminders().Find(weekly)->alarmTime, L(2024, 3, 8, 9));
    EXPECT_EQ(Reminders().Find(once)->enabled, 0);
    EXPECT_EQ(CheckDueReminders(), 0);
}

TEST_F(SchedulingTest, ARowThatHasGoneIsDeletedAndTheWalkGoesOn) {
    const TimeValue nine = L(2024, 3, 4, 9);
    const std::int32_t a = Add(Fired(kReminderOnce, nine));
    const std::int32_t b = Add(Fired(kReminderOnce, nine));
    const std::int32_t c = Add(Fired(kReminderOnce, nine));
    ASSERT_EQ(ExecuteStatement("DELETE FROM reminder WHERE r_id = ?", {b}), 1);

    EXPECT_EQ(CheckDueReminders(), 2);
    EXPECT_EQ(firing_.fired, (std::vector<std::int32_t>{a, c}));
    EXPECT_EQ(Reminders().Find(b), nullptr);
}

TEST_F(SchedulingTest, AFailingTableNeitherFiresNorDeletes) {
    const std::int32_t id = Add(Fired(kReminderOnce, L(2024, 3, 4, 9)));
    ASSERT_EQ(ExecuteStatement("DROP TABLE reminder"), 1);
    EXPECT_EQ(CheckDueReminders(), 0);
    EXPECT_TRUE(firing_.fired.empty());
    ASSERT_NE(Reminders().Find(id), nullptr);  // the row may well be there once the file reads again
    EXPECT_EQ(Reminders().Find(id)->enabled, 1);
    EXPECT_TRUE(DayReminders(2024, 3, 4).empty());
}

TEST_F(SchedulingTest, WhileAFiringWaitsForTheUser) {
    const TimeValue nine = L(2024, 3, 4, 9);
    const std::int32_t a = Add(Fired(kReminderOnce, nine));
    const std::int32_t b = Add(Fired(kReminderOnce, nine));
    const std::int32_t c = Add(Fired(kReminderOnce, nine));
    std::vector<int> nested;
    int depth = 0;
    firing_.during = [&](const ReminderRecord& r) {
        if (depth > 0) return;
        // The timer ticks while a question is on the screen; the user deletes c meanwhile.
        ++depth;
        clock_.Advance(5);
        nested.push_back(CheckDueReminders());
        --depth;
        if (r.id == a) {
            EXPECT_EQ(DeleteReminder(c), 1);
        }
        // ... and opens b in the editor and saves it for tomorrow.
        if (r.id == b) {
            ReminderRecord edited = r;
            edited.alarmTime = nine + 86400;
            EXPECT_EQ(UpdateReminder(edited), 1);
        }
    };
    EXPECT_EQ(CheckDueReminders(), 2);
    EXPECT_EQ(firing_.fired, (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(nested, (std::vector<int>{0, 0}));
    EXPECT_EQ(Reminders().Find(a)->enabled, 0);
    EXPECT_EQ(Reminders().Find(b)->enabled, 1);
    EXPECT_EQ(Reminders().Find(b)->alarmTime, nine + 86400);
    EXPECT_EQ(Row(b).alarmTime, nine + 86400);
    EXPECT_EQ(Row(b).enabled, 1);

    // Once the firing is over the next check runs normally.
    firing_.during = nullptr;
    Add(Fired(kReminderOnce, nine));
    EXPECT_EQ(CheckDueReminders(), 1);
}

TEST_F(SchedulingTest, AMissedReminderFiresOnceAsLateWhateverItsRule) {
    // The program was not running from 31 January to 1 May: every rule fires once, marked late,
    // and its next alarm lies ahead, so no later check of the same minute fires it again.
    clock_.Set(L(2024, 5, 1, 12));
    const TimeValue missed = L(2024, 1, 31, 8);
    const struct {
        const char* name;
        ReminderRecord record;
        TimeValue next;
        int enabled;
    } cases[] = {
        {"once", Fired(kReminderOnce, missed), missed, 0},
        {"hourly", Fired(kReminderHourly, missed), L(2024, 5, 1, 13), 1},
        {"daily every 3", Daily(missed, 3), L(2024, 5, 3, 8), 1},  // 30 April is day 90
        {"weekly Monday and Friday", Weekly(missed, kMonFri, 1), L(2024, 5, 3, 8), 1},
        {"monthly from the 31st", Monthly(missed, 1), L(2024, 5, 2, 8), 1},
        {"yearly", Fired(kReminderYearly, missed), L(2025, 1, 31, 8), 1},
    };
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(Add(c.record, c.name));
    EXPECT_EQ(CheckDueReminders(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < 10; ++i) {
        clock_.Advance(5);
        EXPECT_EQ(CheckDueReminders(), 0);
    }
    EXPECT_EQ(firing_.fired, ids);
    EXPECT_EQ(firing_.late, std::vector<bool>(std::size(cases), true));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ReminderRecord row = Row(ids[i]);
        EXPECT_EQ(row.alarmTime, cases[i].next) << cases[i].name << ": " << ReminderTimeText(row.alarmTime, 0);
        EXPECT_EQ(row.enabled, cases[i].enabled) << cases[i].name;
        EXPECT_EQ(row.lastAlarmTime, missed) << cases[i].name;
    }
}

TEST_F(SchedulingTest, LateMeansMoreThanTenMinutesPast) {
    const TimeValue nine = L(2024, 3, 4, 9);
    const struct {
        const char* name;
        TimeValue now;
        bool late;
    } cases[] = {
        {"at the alarm", nine, false},
        {"one check late", nine + 5, false},
        {"ten minutes exactly", nine + 600, false},
        {"ten minutes and a second", nine + 601, true},
        {"a day", nine + 86400, true},
    };
    for (const auto& c : cases) {
        firing_.late.clear();
        clock_.Set(c.now);
        Add(Fired(kReminderOnce, nine), c.name);
        ASSERT_EQ(CheckDueReminders(), 1) << c.name;
        EXPECT_EQ(firing_.late, std::vector<bool>{c.late}) << c.name;
        EXPECT_EQ(IsLateFiring(nine, c.now), c.late) << c.name;
    }
}

TEST_F(SchedulingTest, RulesThatCannotAdvanceFireOnceAndAreSwitchedOff) {
    const TimeValue nine = L(2024, 3, 4, 9);
    // Rows the editor never writes but a table can hold.
    const std::int32_t noWeekday = Add(Weekly(nine, kNone, 1));
    const std::int32_t zeroDays = Add(Daily(nine, 0));
    const std::int32_t zeroWeeks = Add(Weekly(nine, kMonday, 0));
    const std::int32_t zeroMonths = Add(Monthly(nine, 0));
    EXPECT_EQ(CheckDueReminders(), 4);
    for (std::int32_t id : {noWeekday, zeroDays, zeroWeeks, zeroMonths}) {
        EXPECT_EQ(Row(id).enabled, 0) << id;
        EXPECT_EQ(Row(id).lastAlarmTime, nine) << id;
        EXPECT_EQ(Reminders().Find(id)->enabled, 0) << id;
    }
    clock_.Advance(5);
    EXPECT_EQ(CheckDueReminders(), 0);
}

TEST_F(SchedulingTest, DayQueriesListNextAndLastAlarmsInTimeOrder) {
    const TimeValue nine = L(2024, 3, 5, 9);
    const std::int32_t first = Add(Fired(kReminderOnce, nine), "甲");
    const std::int32_t second = Add(Fired(kReminderOnce, nine), "乙");
    const std::int32_t early = Add(Daily(L(2024, 3, 5, 7, 30), 1), "早");
    const std::int32_t tomorrow = Add(Fired(kReminderOnce, L(2024, 3, 6, 0, 0)), "明天");
    Add(Fired(kReminderOnce, L(2024, 3, 5, 10)), "过期", L(2024, 3, 4, 8));  // ended before now
    ReminderRecord off = Fired(kReminderOnce, L(2024, 3, 5, 11));
    off.enabled = 0;
    Add(off, "关闭");

    auto ids = [](const std::vector<DayReminderEntry>& entries) {
        std::vector<std::int32_t> out;
        for (const auto& e : entries) out.push_back(e.id);
        return out;
    };
    std::vector<DayReminderEntry> day = DayReminders(2024, 3, 5);
    EXPECT_EQ(ids(day), (std::vector<std::int32_t>{early, first, second}));
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[1].subject, "甲");
    EXPECT_EQ(day[1].time, nine);
    EXPECT_EQ(day[1].fired, 0);
    EXPECT_TRUE(HasReminderOnDay(2024, 3, 5));
    EXPECT_TRUE(HasReminderOnDay(2024, 3, 6));  // midnight starts the day
    EXPECT_EQ(ids(DayReminders(2024, 3, 6)), (std::vector<std::int32_t>{tomorrow}));
    EXPECT_FALSE(HasReminderOnDay(2024, 3, 4));
    EXPECT_FALSE(HasReminderOnDay(1970, 1, 1));  // no last alarm yet

    // Fired: the one-time ones stay on their day as fired, the daily one moves on.
    clock_.Set(nine + 10);
    EXPECT_EQ(CheckDueReminders(), 3);
    day = DayReminders(2024, 3, 5);
    EXPECT_EQ(ids(day), (std::vector<std::int32_t>{early, first, second}));
    for (const auto& e : day) {
        EXPECT_EQ(e.fired, 1) << e.id;
    }
    EXPECT_EQ(day[0].time, L(2024, 3, 5, 7, 30));
    std::vector<DayReminderEntry> next = DayReminders(2024, 3, 6);
    EXPECT_EQ(ids(next), (std::vector<std::int32_t>{tomorrow, early}));
    EXPECT_EQ(next[1].fired, 0);
    EXPECT_EQ(next[1].time, L(2024, 3, 6, 7, 30));

    // A row that has gone is left out of the list; the mark reads only the summaries.
    ASSERT_EQ(ExecuteStatement("DELETE FROM reminder WHERE r_id = ?", {tomorrow}), 1);
    EXPECT_EQ(ids(DayReminders(2024, 3, 6)), (std::vector<std::int32_t>{early}));

    // Once the end time has passed the fired ones leave their day.
    clock_.Set(kFarFuture + 1);
    EXPECT_FALSE(HasReminderOnDay(2024, 3, 5));
    EXPECT_TRUE(DayReminders(2024, 3, 5).empty());
}

TEST_F(SchedulingTest, ALunarYearlyReminderFiresAndIsMarkedOnNextYearsDay) {
    // 十二月三十 in lunar 2024 and 2025, both with a 29-day twelfth month.
    const TimeValue eve = L(2025, 1, 28, 8, 30);
    const std::int32_t id = Add(LunarFired(eve, 12, 30, 0), "除夕");
    EXPECT_TRUE(HasReminderOnDay(2025, 1, 28));
    clock_.Set(eve + 2);
    EXPECT_EQ(CheckDueReminders(), 1);
    const ReminderRecord r = Row(id);
    EXPECT_EQ(r.alarmTime, L(2026, 2, 16, 8, 30));
    EXPECT_EQ(r.lastAlarmTime, eve);
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.day, 30);  // the rule, not the day it fell on
    EXPECT_TRUE(HasReminderOnDay(2026, 2, 16));
    EXPECT_FALSE(HasReminderOnDay(2026, 2, 17));
    const std::vector<DayReminderEntry> next = DayReminders(2026, 2, 16);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].fired, 0);
    EXPECT_EQ(next[0].subject, "除夕");
    const std::vector<DayReminderEntry> fired = DayReminders(2025, 1, 28);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].fired, 1);
}

TEST_F(SchedulingTest, PaintingAndIdleChecksNeverTouchTheDatabase) {
    for (int i = 0; i < 20; ++i) Add(Daily(L(2024, 3, 1 + i, 9), 1));
    clock_.Set(L(2024, 3, 1, 8));
    EXPECT_EQ(StatementsDuring([] {
                  for (int d = 0; d < 42; ++d) HasReminderOnDay(2024, 2, 26 + d);
                  for (int i = 0; i < 100; ++i) CheckDueReminders();
              }),
              0);
    // A due reminder costs its row and the firing's update; a day list the rows of that day,
    // read in one transaction (BEGIN, the row, COMMIT), and nothing for an empty day.
    clock_.Set(L(2024, 3, 1, 9));
    EXPECT_EQ(StatementsDuring([] { EXPECT_EQ(CheckDueReminders(), 1); }), 2);
    EXPECT_EQ(StatementsDuring([] { EXPECT_EQ(DayReminders(2024, 3, 5).size(), 1u); }), 3);
    EXPECT_EQ(StatementsDuring([] { EXPECT_TRUE(DayReminders(2024, 5, 5).empty()); }), 0);
}

TEST(ReminderTimeText, FormsAndEmptyTimes) {
    const TimeValue t = L(2024, 3, 4, 9, 5, 7);
    EXPECT_EQ(ReminderTimeText(t, 0), "2024-03-04 09:05:07");
    EXPECT_EQ(ReminderTimeText(t, 1), "09:05");
    EXPECT_EQ(ReminderTimeText(t, 2), "09:05:07");
    EXPECT_EQ(ReminderTimeText(t, -1), "09:05:07");
    EXPECT_EQ(ReminderTimeText(0, 0), "");
    EXPECT_EQ(ReminderTimeText(-3600, 1), "");
    // 2^31 seconds is 2038-01-19 03:14:08 UTC.
    EXPECT_EQ(ReminderTimeText(2147483648LL, 0), "2038-01-19 11:14:08");
}

// ---- a zone with daylight saving ------------------------------------------------------------

// An empty zone removes TZ, giving the system's own zone back.
void SetZone(const std::string& zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone.c_str());
    _tzset();
#else
    if (zone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    tzset();
#endif
}

// Switches the process to New York time and back to the zone the tests run in: Asia/Shanghai,
// which the Windows runtime under Wine is given by its own name.
class NewYorkTime {
public:
    NewYorkTime() {
        const char* zone = std::getenv("TZ");
        previous_ = zone ? zone : "";
#ifdef _WIN32
        SetZone("EST5EDT");
#else
        SetZone("America/New_York");
#endif
    }
    ~NewYorkTime() { SetZone(previous_); }
    NewYorkTime(const NewYorkTime&) = delete;
    NewYorkTime& operator=(const NewYorkTime&) = delete;
    // True when the C library follows the zone's present rules (2024: 10 March, 3 November).
    static bool Works() {
        return L(2024, 1, 1) == 1704085200 && L(2024, 3, 10, 3) - L(2024, 3, 10, 1) == 3600 &&
               L(2024, 11, 3, 3) - L(2024, 11, 3, 0) == 4 * 3600;
    }

private:
    std::string previous_;
};

TEST(SchedulingAcrossDaylightSaving, WallClockTimesSurviveTheChange) {
    NewYorkTime zone;
    if (!NewYorkTime::Works()) {
        GTEST_SKIP() << "this C library does not apply New York's daylight-saving rules through TZ";
    }
    // Expected instants are UTC seconds: 09:00 EST is 14:00 UTC, 09:00 EDT is 13:00 UTC.
    const struct {
        const char* name;
        ReminderRecord record;
        TimeValue now, want;
    } steps[] = {
        {"daily into summer time", Daily(1709992800, 1), 1709992805, 1710075600},
        {"weekly Saturday into winter time", Weekly(1730552400, {0, 0, 0, 0, 0, 0, 1}, 1), 1730552405, 1731160800},
        {"monthly into summer time", Monthly(1707573600, 1), 1707573605, 1710075600},
    };
    for (const auto& s : steps) {
        const NextAlarm next = ComputeNextAlarm(s.record, kFarFuture, s.now);
        EXPECT_EQ(next.time, s.want) << s.name;
        EXPECT_EQ(next.enabled, 1) << s.name;
    }

    // On the 23-hour day, at 12:00 EDT: today's 14:00 and Tuesday's 09:00.
    AlarmRule daily = At(kReminderDaily, 14, 0);
    TimeValue alarm = 0;
    ASSERT_TRUE(FirstAlarmTime(daily, 1710086400, &alarm));
    EXPECT_EQ(alarm, 1710093600);
    AlarmRule weekly = At(kReminderWeekly, 9, 0);
    weekly.weekdays = {0, 0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(FirstAlarmTime(weekly, 1710086400, &alarm));
    EXPECT_EQ(alarm, 1710248400);

    // Day boundaries follow the local clock: 23:30 EDT on 10 March, 01:30 EST on 3 November.
    test::MainDatabaseFixture db;
    FreeReminders();
    ManualClock clock(1709992800);
    SetCurrentClock(&clock);
    ReminderRecord r = Fired(kReminderOnce, 1710127800);
    r.endTime = kFarFuture;
    ASSERT_EQ(AddReminder(r), 1);
    r.alarmTime = 1730615400;
    ASSERT_EQ(AddReminder(r), 1);
    EXPECT_TRUE(HasReminderOnDay(2024, 3, 10));
    EXPECT_FALSE(HasReminderOnDay(2024, 3, 11));
    EXPECT_TRUE(HasReminderOnDay(2024, 11, 3));
    EXPECT_FALSE(HasReminderOnDay(2024, 11, 4));
    EXPECT_EQ(DayReminders(2024, 3, 10).size(), 1u);
    SetCurrentClock(nullptr);
    FreeReminders();
}

}  // namespace
}  // namespace rilo
