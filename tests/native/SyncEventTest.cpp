// Reminders as calendar events and back: every frequency through a real libical round trip,
// rules of other programs kept read-only at their next occurrence, time zones, the computer
// actions that never come from a server, and a change here that leaves others' properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "reminders/ReminderRules.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"
#include "sync/EventMapping.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

const TimeValue kNow = LocalTime(2027, 1, 4, 10, 0, 0);  // a Monday

TimeValue LunarFirst(int month, int day, int leap, int hour) {
    AlarmRule rule;
    rule.frequency = kReminderLunarYearly;
    rule.lunarMonth = month;
    rule.lunarDay = day;
    rule.lunarLeap = leap;
    rule.hour = hour;
    TimeValue alarm = 0;
    EXPECT_TRUE(FirstAlarmTime(rule, kNow, &alarm));
    return alarm;
}

ReminderRecord Reminder(int frequency, TimeValue alarm, const char* subject) {
    ReminderRecord r = NewReminderDefaults(kNow);
    r.frequency = static_cast<std::uint8_t>(frequency);
    r.alarmTime = alarm;
    r.subject = subject;
    r.body = "正文;逗号,反斜\\第二行\n完";
    r.category = 4;
    r.endTime = OpenEndTime();
    r.weekdays = {};
    std::tm tm{};
    ToLocalTime(alarm, &tm);
    r.timeOfDay = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    r.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    r.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    r.day = static_cast<std::uint8_t>(tm.tm_mday);
    r.startTime = LocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    if (frequency == kReminderOnce) r.endTime = alarm + 86400;
    return r;
}

EventReading ReadOne(const std::string& text, TimeValue now = kNow) {
    std::vector<EventReading> events;
    std::string error;
    EXPECT_TRUE(ReadCalendar(text, now, &events, &error)) << error;
    if (events.size() != 1) {
        ADD_FAILURE() << events.size() << " events in\n" << text;
        return EventReading();
    }
    return events[0];
}

std::string Calendar(const std::string& event, const std::string& extra = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + extra + "BEGIN:VEVENT\r\nUID:u1@elsewhere\r\n"
           "DTSTAMP:20270101T000000Z\r\nSUMMARY:From elsewhere\r\n" + event + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(SyncEvents, EveryFrequencyGoesOutAndComesBackTheSame) {
    std::vector<ReminderRecord> table;
    table.push_back(Reminder(kReminderOnce, LocalTime(2027, 3, 1, 9, 30), "一次"));
    ReminderRecord hourly = Reminder(kReminderHourly, LocalTime(2027, 1, 4, 10, 15), "每小时");
    hourly.minute = 15;
    table.push_back(hourly);
    ReminderRecord daily = Reminder(kReminderDaily, LocalTime(2027, 1, 5, 8, 0), "每三天");
    daily.dayInterval = 3;
    daily.endTime = LocalTime(2027, 6, 30, 8, 0) + 86400;
    table.push_back(daily);
    ReminderRecord weekly = Reminder(kReminderWeekly, LocalTime(2027, 1, 8, 7, 45), "隔周一五");
    weekly.weekInterval = 2;
    weekly.weekdays = {0, 1, 0, 0, 0, 1, 0};
    weekly.action = kActionLock;
    weekly.confirm = 1;
    table.push_back(weekly);
    ReminderRecord monthly = Reminder(kReminderMonthly, LocalTime(2027, 1, 15, 10, 0), "每三个月");
    monthly.monthInterval = 3;
    monthly.action = kActionRunProgram;
    monthly.programPath = "C:\\程序\\备份.exe";
    table.push_back(monthly);
    ReminderRecord yearly = Reminder(kReminderYearly, LocalTime(2028, 2, 29, 12, 0), "闰日");
    table.push_back(yearly);
    struct Lunar { int month, day, leap; const char* subject; };
    for (const Lunar& l : {Lunar{8, 15, 0, "中秋"}, Lunar{12, 30, 0, "腊月三十"}, Lunar{5, 10, 1, "闰五月初十"}}) {
        ReminderRecord r = Reminder(kReminderLunarYearly, LunarFirst(l.month, l.day, l.leap, 12), l.subject);
        r.month = static_cast<std::uint8_t>(l.month);
        r.day = static_cast<std::uint8_t>(l.day);
        r.leapMonth = static_cast<std::uint8_t>(l.leap);
        table.push_back(r);
    }

    for (ReminderRecord& local : table) {
        LimitReminderFields(&local);
        SCOPED_TRACE(GbkToUtf8(local.subject));
        const std::string text = WriteEvent(local, "abc@rilocalendar", "", nullptr, kActionNone, kNow);
        EXPECT_NE(text.find("BEGIN:VALARM\r\nACTION:DISPLAY"), std::string::npos) << text;
        EXPECT_NE(text.find("TRIGGER:PT0S"), std::string::npos) << text;
        EventReading back = ReadOne(text, kNow);
        ASSERT_TRUE(back.refusal.empty()) << back.refusal;
        EXPECT_FALSE(back.readOnly);
        EXPECT_EQ(back.uid, "abc@rilocalendar");
        EXPECT_EQ(back.record.frequency, local.frequency);
        EXPECT_EQ(back.record.alarmTime, local.alarmTime);
        EXPECT_EQ(back.record.timeOfDay, local.timeOfDay);
        EXPECT_EQ(back.record.subject, local.subject);
        EXPECT_EQ(back.record.body, local.body);
        EXPECT_EQ(back.record.category, local.category);
        EXPECT_EQ(back.record.enabled, 1);
        EXPECT_EQ(back.record.action, kActionNone);  // never taken from the event itself
        EXPECT_EQ(back.actions.action, local.action);
        const EventActions kept = ActionFromServer(back.actions, &local);
        back.record.action = static_cast<std::uint8_t>(kept.action);
        back.record.confirm = static_cast<std::uint8_t>(kept.confirm);
        back.record.programPath = kept.programPath;
        EXPECT_EQ(SyncMark(back.record), SyncMark(local)) << text;
    }
}

TEST(SyncEvents, LunarRulesTravelAsDatesWithTheRuleBeside) {
    ReminderRecord r = Reminder(kReminderLunarYearly, LunarFirst(12, 30, 0, 9), "腊月三十");
    r.month = 12;
    r.day = 30;
    r.endTime = LocalTime(2031, 12, 31, 23, 59, 59);
    const std::string text = WriteEvent(r, "l@rilocalendar", "", nullptr, kActionNone, kNow);
    EXPECT_NE(text.find("X-RILO-LUNAR:MONTH=12;DAY=30;LEAP=0;UNTIL=20311231T235959"), std::string::npos) << text;
    EXPECT_EQ(text.find("RRULE"), std::string::npos);
    EXPECT_EQ(text.find("RSCALE"), std::string::npos);
    // The days of the following years, the 29th where the twelfth month is short, up to the end.
    int rdates = 0;
    for (std::size_t at = text.find("RDATE:"); at != std::string::npos; at = text.find("RDATE:", at + 1)) ++rdates;
    std::tm first{};
    ToLocalTime(r.alarmTime, &first);
    const LunarDate ld = SolarToLunar(first.tm_year + 1900, first.tm_mon + 1, first.tm_mday);
    int expected = 0;
    for (int year = ld.year + 1; year <= kLunarLastYear; ++year) {
        const TimeValue t = LunarYearlyAlarm(year, 12, 30, 0, 9, 0, 0);
        if (t > r.endTime) break;
        char line[40];
        std::tm tm{};
        ToLocalTime(t, &tm);
        std::snprintf(line, sizeof line, "RDATE:%04d%02d%02dT090000", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        EXPECT_NE(text.find(line), std::string::npos) << line;
        ++expected;
    }
    EXPECT_EQ(rdates, expected);
    EXPECT_GT(expected, 2);

    // A server that escaped the separators still gives the rule back; a start moved off the
    // rule's day makes the dates a list of another program's.
    std::string escaped = text;
    escaped.replace(escaped.find("MONTH=12;DAY=30;LEAP=0;"), 23, "MONTH=12\\;DAY=30\\;LEAP=0\\;");
    EXPECT_EQ(ReadOne(escaped).record.frequency, kReminderLunarYearly);
    EXPECT_EQ(ReadOne(escaped).record.endTime, r.endTime);
    std::string moved = text;
    const std::size_t start = moved.find("DTSTART:") + 8 + 6;
    moved[start + 1] = moved[start + 1] == '1' ? '2' : '1';  // another day of the month
    const EventReading other = ReadOne(moved);
    EXPECT_TRUE(other.readOnly);
    EXPECT_EQ(other.record.frequency, kReminderOnce);
}

TEST(SyncEvents, RulesOfOtherProgramsAreKeptReadOnlyAtTheirNextOccurrence) {
    struct Case {
        const char* what;
        std::string event;
        bool readOnly;
        TimeValue next;  // -1: none left
    };
    const std::vector<Case> cases = {
        {"first Monday", "DTSTART:20270104T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1\r\n", true,
         LocalTime(2027, 2, 1, 9, 0)},
        {"count", "DTSTART:20270103T090000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n", true, LocalTime(2027, 1, 5, 9, 0)},
        {"count spent", "DTSTART:20270101T090000\r\nRRULE:FREQ=DAILY;COUNT=2\r\n", true, -1},
        {"exdate", "DTSTART:20270104T090000\r\nRRULE:FREQ=WEEKLY\r\nEXDATE:20270111T090000\r\n", true,
         LocalTime(2027, 1, 18, 9, 0)},
        {"rdates", "DTSTART:20270101T090000\r\nRDATE:20270201T090000,20270301T090000\r\n", true,
         LocalTime(2027, 2, 1, 9, 0)},
        {"last Sunday", "DTSTART:20270131T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=-1SU\r\n", true,
         LocalTime(2027, 1, 31, 9, 0)},
        {"Sunday and Monday every other week from Monday",
         "DTSTART:20270110T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO\r\n", true, LocalTime(2027, 1, 10, 9, 0)},
        {"every other Tuesday and Thursday", "DTSTART:20270105T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH\r\n",
         false, LocalTime(2027, 1, 5, 9, 0)},
        {"monthly on its day", "DTSTART:20261215T080000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=15;UNTIL=20271231T000000Z\r\n",
         false, LocalTime(2027, 1, 15, 8, 0)},
        {"daily in UTC", "DTSTART:20270101T010000Z\r\nRRULE:FREQ=DAILY\r\n", false, LocalTime(2027, 1, 5, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EventReading e = ReadOne(Calendar(c.event));
        ASSERT_TRUE(e.refusal.empty()) << e.refusal;
        EXPECT_EQ(e.readOnly, c.readOnly);
        EXPECT_EQ(e.record.enabled, c.next >= 0 ? 1 : 0);
        if (c.next >= 0) {
            EXPECT_EQ(e.record.alarmTime, c.next) << DateTimeText(e.record.alarmTime);
        }
        EXPECT_EQ(e.source.find("SUMMARY:From elsewhere") != std::string::npos, true);
    }
    const EventReading weekly = ReadOne(Calendar(cases[7].event));
    EXPECT_EQ(weekly.record.frequency, kReminderWeekly);
    EXPECT_EQ(WeekdayFlagsText(weekly.record.weekdays), "0010100");
    EXPECT_EQ(weekly.record.weekInterval, 2);
    const EventReading monthly = ReadOne(Calendar(cases[8].event));
    EXPECT_EQ(monthly.record.day, 15);
    EXPECT_EQ(monthly.record.endTime, LocalTime(2027, 12, 31, 8, 0));

    // An occurrence changed on its own makes the series another program's.
    const std::string series = Calendar("DTSTART:20270104T090000\r\nRRULE:FREQ=WEEKLY\r\n");
    std::string changed = series;
    changed.insert(changed.find("END:VCALENDAR"),
                   "BEGIN:VEVENT\r\nUID:u1@elsewhere\r\nDTSTAMP:20270101T000000Z\r\nRECURRENCE-ID:20270111T090000\r\n"
                   "DTSTART:20270111T100000\r\nSUMMARY:moved\r\nEND:VEVENT\r\n");
    EXPECT_FALSE(ReadOne(series).readOnly);
    EXPECT_TRUE(ReadOne(changed).readOnly);
}

TEST(SyncEvents, TimesInAZoneOfTheCalendarAreConverted) {
    const std::string zone =
        "BEGIN:VTIMEZONE\r\nTZID:Test/Minus5\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\n"
        "TZOFFSETTO:-0500\r\nTZNAME:M5\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const EventReading e = ReadOne(Calendar("DTSTART;TZID=Test/Minus5:20270110T090000\r\n", zone));
    EXPECT_EQ(e.record.alarmTime, LocalTime(2027, 1, 10, 22, 0));  // 14:00 UTC is 22:00 here
    EXPECT_EQ(e.record.timeOfDay, 22 * 3600);
    EXPECT_NE(e.source.find("TZID:Test/Minus5"), std::string::npos);
}

TEST(SyncEvents, ActionsComeOnlyFromThisMachine) {
    ReminderRecord lock = Reminder(kReminderOnce, LocalTime(2027, 3, 1, 9, 0), "锁");
    lock.action = kActionLock;
    ReminderRecord run = lock;
    run.action = kActionRunProgram;
    run.programPath = "C:\\a.exe";
    struct Case {
        EventActions remote;
        const ReminderRecord* local;
        int kept;
    };
    const std::vector<Case> cases = {
        {{kActionShutDown, 1, ""}, nullptr, kActionNone},
        {{kActionLock, 0, ""}, &lock, kActionLock},
        {{kActionShutDown, 1, ""}, &lock, kActionNone},
        {{kActionRunProgram, 0, "C:\\a.exe"}, &run, kActionRunProgram},
        {{kActionRunProgram, 0, "C:\\evil.exe"}, &run, kActionNone},
        {{kActionNone, 0, ""}, &lock, kActionNone},
    };
    for (const Case& c : cases) EXPECT_EQ(ActionFromServer(c.remote, c.local).action, c.kept);
    const EventReading e = ReadOne(Calendar("DTSTART:20270301T090000\r\nX-RILO-ACTION:SHUTDOWN\r\nX-RILO-CONFIRM:1\r\n"));
    EXPECT_EQ(e.record.action, kActionNone);
    EXPECT_EQ(e.actions.action, kActionShutDown);
}

TEST(SyncEvents, AChangeHereRewritesOnlyItsOwnProperties) {
    const std::string zone =
        "BEGIN:VTIMEZONE\r\nTZID:Test/Plus8\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0800\r\n"
        "TZOFFSETTO:+0800\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const std::string base = Calendar(
        "DTSTART;TZID=Test/Plus8:20270105T090000\r\nDTEND;TZID=Test/Plus8:20270105T100000\r\nRRULE:FREQ=DAILY\r\n"
        "LOCATION:Room 1\r\nX-RILO-ACTION:LOCK\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n", zone);
    const EventReading agreed = ReadOne(base);
    ASSERT_FALSE(agreed.readOnly);
    ReminderRecord local = agreed.record;
    local.subject = "改过的标题";
    const std::string renamed = WriteEvent(local, "u1@elsewhere", base, &agreed, kActionNone, kNow);
    for (const char* kept : {"LOCATION:Room 1", "TRIGGER:-PT15M", "DTSTART;TZID=Test/Plus8:20270105T090000",
                             "RRULE:FREQ=DAILY", "X-RILO-ACTION:LOCK", "TZID:Test/Plus8"}) {
        EXPECT_NE(renamed.find(kept), std::string::npos) << kept << "\n" << renamed;
    }
    EXPECT_NE(renamed.find("SUMMARY:" + GbkToUtf8("改过的标题")), std::string::npos);
    EXPECT_EQ(renamed.find("ACTION:DISPLAY"), std::string::npos);  // it has an alarm already

    // A new rule replaces the old one, keeps the event's length and counts a new sequence;
    // an action cleared here leaves the event.
    local.frequency = kReminderWeekly;
    local.weekInterval = 1;
    local.weekdays = {0, 0, 1, 0, 0, 0, 0};
    local.alarmTime = LocalTime(2027, 1, 5, 9, 0);
    const std::string moved = WriteEvent(local, "u1@elsewhere", base, &agreed, kActionLock, kNow);
    for (const char* now : {"DTSTART:20270105T090000", "RRULE:FREQ=WEEKLY;BYDAY=TU;WKST=SU", "DURATION:PT1H",
                            "SEQUENCE:1", "LOCATION:Room 1"}) {
        EXPECT_NE(moved.find(now), std::string::npos) << now << "\n" << moved;
    }
    EXPECT_EQ(moved.find("DTEND"), std::string::npos);
    EXPECT_EQ(moved.find("X-RILO-ACTION"), std::string::npos);
}

TEST(SyncEvents, WhatIsNoReminderIsRefusedWithItsReason) {
    std::vector<EventReading> events;
    std::string error;
    EXPECT_FALSE(ReadCalendar("hello", kNow, &events, &error));
    EXPECT_FALSE(ReadCalendar("BEGIN:VCALENDAR\r\n", kNow, &events, &error) && !events.empty());
    struct Case { std::string text; const char* reason; };
    const std::vector<Case> cases = {
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20270101T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", "no UID"},
        {Calendar("LOCATION:x\r\n"), "no start"},
        {Calendar("DTSTART:19600101T090000\r\n"), "outside"},
        {Calendar("DTSTART:2027013\r\n"), "no start"},
        // An offset past a day, which libical would write back as another one.
        {Calendar("DTSTART;TZID=Far:20270105T090000\r\n",
                  "BEGIN:VTIMEZONE\r\nTZID:Far\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
                  "TZOFFSETTO:+3558\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"),
         "time zone is malformed"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadCalendar(c.text, kNow, &events, &error)) << error;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].refusal.find(c.reason), std::string::npos) << events[0].refusal;
    }
    // Texts GBK lacks become "?", long ones are cut at a whole character.
    std::string odd = Calendar("DTSTART:20270301T090000\r\n");
    odd.replace(odd.find("From elsewhere"), 14,
                "a\xF0\x9F\x98\x80" + std::string(40, 'x') + "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87");
    const EventReading e = ReadOne(odd);
    EXPECT_EQ(e.record.subject.substr(0, 2), "a?");
    EXPECT_LE(e.record.subject.size(), kReminderSubjectBytes);
}

TEST(SyncEvents, NewUidsAndObjectNamesAreSafe) {
    const std::string a = NewEventUid(), b = NewEventUid();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 32u + std::string("@rilocalendar").size());
    EXPECT_EQ(EventObjectName(a), a.substr(0, 32) + ".ics");
    EXPECT_EQ(EventObjectName("plain-UID_1"), "plain-UID_1.ics");
    for (const char* odd : {"a/b@x", "../up", "with space", ""}) {
        const std::string name = EventObjectName(odd);
        EXPECT_EQ(name.size(), 16u + 4u) << odd;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef.ics"), std::string::npos) << name;
    }
}

TEST(SyncStore, ADeletedSyncedReminderLeavesItsServerNameBehind) {
    FreeReminders();
    test::MainDatabaseFixture db;
    ReminderRecord synced = Reminder(kReminderOnce, LocalTime(2027, 3, 1, 9, 0), "synced");
    ReminderRecord local = synced;
    ASSERT_EQ(AddReminder(synced), 1);
    ASSERT_EQ(AddReminder(local), 1);
    ASSERT_EQ(ExecuteStatement("UPDATE reminder SET r_uid='u',r_href='/cal/u.ics',r_etag='\"1\"' WHERE r_id=?",
                               {static_cast<int>(synced.id)}), 1);
    ASSERT_EQ(DeleteReminder(synced.id), 1);
    ASSERT_EQ(DeleteReminder(local.id), 1);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT g_uid,g_href,g_etag FROM syncgone", {}, &t));
    ASSERT_EQ(t.rows(), 1);
    EXPECT_EQ(t.Text(0, 1), "/cal/u.ics");
    EXPECT_EQ(t.Text(0, 2), "\"1\"");
    EXPECT_TRUE(QueryTable("SELECT count(*) FROM reminder", {}, &t));
    EXPECT_EQ(t.Int(0, 0), 0);
    FreeReminders();
}

}  // namespace
}  // namespace rilo
