// What a firing does, which reminders the list shows in which colour, and what the editor
// refuses and stores.
#include <gtest/gtest.h>

#include <string>

#include "base/Clock.h"
#include "reminders/ReminderRules.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

// Omitted time parts are zero, so L(2024, 3, 1) is local midnight and L(2024, 3, 31, 9) is nine
// o'clock sharp.
TimeValue L(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return LocalTime(y, mo, d, h, mi, s); }

// Sets just the three fields the firing table varies; the rest keep the defaults of
// ReminderRecord. The flags are taken as int so that a row can also hold an action code outside
// the known range, such as 9.
ReminderRecord Acting(int action, int popup, int confirm) {
    ReminderRecord r;
    r.action = static_cast<std::uint8_t>(action);
    r.popup = static_cast<std::uint8_t>(popup);
    r.confirm = static_cast<std::uint8_t>(confirm);
    return r;
}

TEST(Firing, EachActionOnTimeAndLate) {
    using S = FiringStep;
    // A late firing does not carry out its action: it becomes the alarm window, even with popup 0.
    // On time, log off, restart and shut down need the confirm flag, and without it nothing
    // happens. Lock and program run without that flag. Action 9 is handled as no action, so popup
    // 1 decides and the alarm shows.
    const struct {
        const char* name;
        ReminderRecord record;
        S onTime, late;
    } cases[] = {
        {"popup", Acting(kActionNone, 1, 0), S::kShowAlarm, S::kShowAlarm},
        {"no popup, no action: nothing at all", Acting(kActionNone, 0, 0), S::kNothing, S::kNothing},
        {"lock, with the popup box too", Acting(kActionLock, 1, 0), S::kLock, S::kShowAlarm},
        {"lock without popup", Acting(kActionLock, 0, 0), S::kLock, S::kShowAlarm},
        {"log off confirmed", Acting(kActionLogOff, 0, 1), S::kLogOff, S::kShowAlarm},
        {"log off without the confirm flag", Acting(kActionLogOff, 0, 0), S::kNothing, S::kShowAlarm},
        {"restart confirmed", Acting(kActionRestart, 0, 1), S::kRestart, S::kShowAlarm},
        {"shut down confirmed", Acting(kActionShutDown, 1, 1), S::kPowerOff, S::kShowAlarm},
        {"shut down without the confirm flag", Acting(kActionShutDown, 0, 0), S::kNothing, S::kShowAlarm},
        {"program", Acting(kActionRunProgram, 0, 0), S::kRunProgram, S::kShowAlarm},
        {"an action out of range acts as none", Acting(9, 1, 1), S::kShowAlarm, S::kShowAlarm},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanFiring(c.record, false), c.onTime) << c.name;
        EXPECT_EQ(PlanFiring(c.record, true), c.late) << c.name;
    }
    EXPECT_STREQ(PowerQuestion(S::kLogOff), "请确认是否要注销电脑");
    EXPECT_STREQ(PowerQuestion(S::kRestart), "请确认是否要重启电脑");
    EXPECT_STREQ(PowerQuestion(S::kPowerOff), "请确认是否要关闭电脑");
    // A step that asks nothing gives an empty string, not a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(PowerQuestion(S::kLock), "");
}

TEST(Firing, OnlyAReminderWithoutActionLoopsItsSound) {
    // Sound needs three things together: no action, playSound set and a file name. The test breaks
    // one at a time and restores it before the next, so each refusal has a single cause.
    ReminderRecord r = Acting(kActionNone, 1, 0);
    r.playSound = 1;
    r.soundFile = "C:\\sound\\alarm.wav";
    EXPECT_TRUE(AlarmPlaysSound(r));
    r.action = kActionLock;
    EXPECT_FALSE(AlarmPlaysSound(r));
    r.action = kActionNone;
    r.playSound = 0;
    EXPECT_FALSE(AlarmPlaysSound(r));
    r.playSound = 1;
    r.soundFile.clear();
    EXPECT_FALSE(AlarmPlaysSound(r));
}

TEST(AlarmTexts, TitleAndLine) {
    ReminderRecord r;
    r.alarmTime = L(2024, 3, 4, 9, 5, 7);
    r.subject = "开会";
    // An empty subject is replaced by a fixed text in the title and in the line alike. The line
    // pads its date and time to two digits, puts two spaces before the subject, and appends a
    // marker when the second argument says the alarm was missed.
    EXPECT_EQ(AlarmTitle(""), "无主题");
    EXPECT_EQ(AlarmLine(r, false), "2024-03-04 09:05:07  开会");
    EXPECT_EQ(AlarmLine(r, true), "2024-03-04 09:05:07  开会  错过");
    r.subject.clear();
    EXPECT_EQ(AlarmLine(r, false), "2024-03-04 09:05:07  无主题");
}

TEST(ReminderListRows, PeriodsAndColours) {
    // Wednesday 6 March 2024, 10:00.
    const TimeValue now = L(2024, 3, 6, 10);
    auto summary = [](int enabled, TimeValue alarm, TimeValue last) {
        ReminderSummary s;
        s.enabled = static_cast<std::uint8_t>(enabled);
        s.alarmTime = alarm;
        s.lastAlarmTime = last;
        return s;
    };
    // Disabled, with the alarm time equal to the last firing: this is how a spent one-time
    // reminder looks. It stays red in the month, week and today lists too, although it fired in
    // January.
    const ReminderSummary firedOnce = summary(0, L(2024, 1, 2, 8), L(2024, 1, 2, 8));
    const ReminderSummary nextMonthFiredThisMonth = summary(1, L(2024, 4, 1, 8), L(2024, 3, 1, 8));
    // The week is measured with now's time of day, so here it runs from Sunday 3 March 10:00 to
    // Saturday 9 March 10:00. Saturday 11:00 therefore falls outside, Saturday 09:00 inside, and
    // Sunday 10:00 exactly is still included.
    const ReminderSummary saturdayAfterTen = summary(1, L(2024, 3, 9, 11), 0);
    const ReminderSummary saturdayBeforeTen = summary(1, L(2024, 3, 9, 9), 0);
    const ReminderSummary sundayAtTen = summary(1, L(2024, 3, 3, 10), 0);
    const ReminderSummary firedToday = summary(1, L(2024, 3, 7, 8), L(2024, 3, 6, 8));
    using R = ListRow;
    // For an enabled reminder the next alarm is looked at first: inside the period the row is
    // green. Otherwise a last firing inside the period makes it red, and with neither it is
    // hidden. The reminder fired today at 08:00 is thus green for the week, since tomorrow's alarm
    // lies in it, but red for today.
    const struct {
        const char* name;
        ReminderSummary s;
        R all, month, week, today;
    } cases[] = {
        {"fired one-time reminder: red everywhere", firedOnce, R::kRed, R::kRed, R::kRed, R::kRed},
        {"next month, fired this month", nextMonthFiredThisMonth, R::kGreen, R::kRed, R::kHidden, R::kHidden},
        {"Saturday 11:00 is past the week's end", saturdayAfterTen, R::kGreen, R::kGreen, R::kHidden, R::kHidden},
        {"Saturday 09:00 lies in the week", saturdayBeforeTen, R::kGreen, R::kGreen, R::kGreen, R::kHidden},
        {"Sunday at now's time starts the week", sundayAtTen, R::kGreen, R::kGreen, R::kGreen, R::kHidden},
        {"fired today, next tomorrow", firedToday, R::kGreen, R::kGreen, R::kGreen, R::kRed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListRowFor(c.s, kListAll, now), c.all) << c.name;
        EXPECT_EQ(ListRowFor(c.s, kListMonth, now), c.month) << c.name;
        EXPECT_EQ(ListRowFor(c.s, kListWeek, now), c.week) << c.name;
        EXPECT_EQ(ListRowFor(c.s, kListToday, now), c.today) << c.name;
    }
}

// ---- the editor --------------------------------------------------------------------------------

ReminderForm Form(int frequency) {
    ReminderForm f;
    // A form that passes for most frequencies: a subject, a rule at 09:00, and a span from 1 March
    // to 31 December 2024, 10:20. The cases below each spoil or move a few fields of it.
    f.record = NewReminderDefaults(L(2024, 3, 6, 10, 20, 30));
    f.record.subject = "周会";
    f.rule.frequency = frequency;
    f.rule.year = 2024, f.rule.month = 3, f.rule.day = 6;
    f.rule.hour = 9;
    f.startYear = 2024, f.startMonth = 3, f.startDay = 1;
    f.endYear = 2024, f.endMonth = 12, f.endDay = 31, f.endHour = 10, f.endMinute = 20;
    return f;
}

TEST(ReminderEditorRules, RefusalsAndTheCompletedRecord) {
    const TimeValue now = L(2024, 3, 6, 10, 20, 30);
    ReminderForm noSubject = Form(kReminderDaily);
    noSubject.record.subject.clear();
    // Form sets no weekday in the rule. The Wednesday flag that NewReminderDefaults puts into the
    // record does not stand in for it, so the weekly form is refused.
    ReminderForm weeklyNoDay = Form(kReminderWeekly);
    ReminderForm endBeforeStart = Form(kReminderOnce);
    endBeforeStart.endYear = 2024, endBeforeStart.endMonth = 2, endBeforeStart.endDay = 29;
    ReminderForm endOnStart = Form(kReminderOnce);
    endOnStart.endYear = 2024, endOnStart.endMonth = 3, endOnStart.endDay = 1;
    // The rule's day moves to 1 March as well; left at 6 March, the alarm would lie after the
    // shortened span and the form would be refused for that reason. The alarm is already past at
    // now, which is no ground for refusal.
    endOnStart.rule.day = 1;
    ReminderForm firstAfterEnd = Form(kReminderYearly);
    firstAfterEnd.rule.yearMonth = 2, firstAfterEnd.rule.yearDay = 1;  // next 1 February is in 2025
    ReminderForm onceAfterEnd = Form(kReminderOnce);
    onceAfterEnd.rule.year = 2025;
    ReminderForm onceOnTheLastDay = Form(kReminderOnce);
    // 31 December 23:00 is later than the end time of 10:20, but the stored end lies a day further
    // on, at 1 January 10:20, so the alarm still counts as within the span.
    onceOnTheLastDay.rule.month = 12, onceOnTheLastDay.rule.day = 31, onceOnTheLastDay.rule.hour = 23;
    const struct {
        const char* name;
        ReminderForm form;
        const char* refusal;
    } cases[] = {
        {"no subject", noSubject, "标题不能为空"},
        {"weekly without weekday", weeklyNoDay, "你选择了按[星期]提醒,但是没有设置具体的星期"},
        {"end before start", endBeforeStart, "结束日期不能早于开始日期"},
        {"end on the start day", endOnStart, ""},
        {"yearly first alarm after the end", firstAfterEnd, "第一次提醒的时间在结束日期之后, 这个提醒将永远不会执行"},
        {"once after the end", onceAfterEnd, "第一次提醒的时间在结束日期之后, 这个提醒将永远不会执行"},
        {"once on the end date, later in the day", onceOnTheLastDay, ""},
    };
    // Taken by value because CompleteReminder writes into the form and the table is const.
    for (auto c : cases) {
        const ReminderRecord before = c.form.record;
        EXPECT_EQ(CompleteReminder(&c.form, now), c.refusal) << c.name;
        // A refused form must keep its old alarm time, so the editor can stay open on unchanged
        // data.
        if (*c.refusal) {
            EXPECT_EQ(c.form.record.alarmTime, before.alarmTime) << c.name;
        }
    }

    ReminderForm monthly = Form(kReminderMonthly);
    monthly.rule.monthDay = 31;
    monthly.rule.monthInterval = 2;
    monthly.rule.everyMinute = 45;
    ASSERT_EQ(CompleteReminder(&monthly, now), "");
    const ReminderRecord& m = monthly.record;
    // Counted from 6 March, the next 31st is in March itself, so the interval of two months does
    // not delay the first alarm.
    EXPECT_EQ(m.alarmTime, L(2024, 3, 31, 9));
    EXPECT_EQ(m.year, 2024);
    EXPECT_EQ(m.month, 3);
    EXPECT_EQ(m.day, 31);  // the day of month, not the reminder date's
    EXPECT_EQ(m.monthInterval, 2);
    EXPECT_EQ(m.minute, 45);
    // Seconds since midnight: 9 * 3600 = 32400.
    EXPECT_EQ(m.timeOfDay, 9 * 3600);
    EXPECT_EQ(m.startTime, L(2024, 3, 1));
    // The end is stored one day after the moment chosen, here 1 January 2025 10:20. Code that
    // shows or edits the end has to take the 86400 seconds off again.
    EXPECT_EQ(m.endTime, L(2024, 12, 31, 10, 20) + 86400);

    ReminderForm yearly = Form(kReminderYearly);
    // The yearly rule has its own month and day. Form's 6 March remains in rule.month and
    // rule.day, and the checks below prove that it is not what gets stored.
    yearly.rule.yearMonth = 11, yearly.rule.yearDay = 5;
    ASSERT_EQ(CompleteReminder(&yearly, now), "");
    EXPECT_EQ(yearly.record.year, 2024);
    EXPECT_EQ(yearly.record.month, 11);
    EXPECT_EQ(yearly.record.day, 5);
    EXPECT_EQ(yearly.record.alarmTime, L(2024, 11, 5, 9));
}

ReminderForm LunarForm(int month, int day, int leap) {
    ReminderForm f = Form(kReminderLunarYearly);
    f.rule.lunarMonth = month, f.rule.lunarDay = day, f.rule.lunarLeap = leap;
    f.endYear = 2025;  // lunar 2024's twelfth month ends in 2025
    return f;
}

TEST(ReminderEditorRules, LunarYearlyTakesDatesThisYearLacksButNoLeapMonthThatNeverOccurs) {
    const TimeValue now = L(2024, 3, 6, 10, 20, 30);  // lunar 2024 has no leap month
    EXPECT_FALSE(LunarMonthCanBeLeap(1));
    EXPECT_TRUE(LunarMonthCanBeLeap(2));
    EXPECT_TRUE(LunarMonthCanBeLeap(11));  // once in the table, in 2033
    EXPECT_FALSE(LunarMonthCanBeLeap(12));
    // The twelfth month is refused with the leap flag and accepted without it, so the flag is the
    // cause. The leap eleventh month passes although 2024 has none: it is enough that the table
    // contains one in some year.
    const struct {
        const char* name;
        ReminderForm form;
        const char* refusal;
    } cases[] = {
        {"leap first month", LunarForm(1, 1, 1), "农历正月没有闰月"},
        {"leap twelfth month", LunarForm(12, 30, 1), "农历十二月没有闰月"},
        {"day 31", LunarForm(3, 31, 0), "农历日期无效"},
        {"month 13", LunarForm(13, 1, 0), "农历日期无效"},
        {"twelfth month without leap", LunarForm(12, 30, 0), ""},
        {"leap eleventh month", LunarForm(11, 30, 1), ""},
    };
    for (auto c : cases) EXPECT_EQ(CompleteReminder(&c.form, now), c.refusal) << c.name;

    // 闰六月三十: 2024 has neither the leap month nor a 30th in its sixth month.
    ReminderForm lunar = LunarForm(6, 30, 1);
    // Cleared first, so that the 1 expected below can come from the rule alone.
    lunar.record.leapMonth = 0;
    ASSERT_EQ(CompleteReminder(&lunar, now), "");
    EXPECT_EQ(lunar.record.frequency, kReminderLunarYearly);
    // The record keeps the date as entered, leap 6-30, so a later year that has it can use it.
    // Just the alarm time is fitted to 2024, which offers the 29th of its ordinary sixth month.
    EXPECT_EQ(lunar.record.month, 6);
    EXPECT_EQ(lunar.record.day, 30);
    EXPECT_EQ(lunar.record.leapMonth, 1);
    EXPECT_EQ(lunar.record.year, 2024);
    EXPECT_EQ(lunar.record.alarmTime, L(2024, 8, 3, 9));  // lunar 2024-6-29

    // Saved as another rule, the leap flag goes.
    ReminderForm yearly = Form(kReminderYearly);
    // The flag is set in both the record and the rule, so neither source may carry it into a rule
    // that is not lunar.
    yearly.record.leapMonth = 1;
    yearly.rule.lunarLeap = 1;
    ASSERT_EQ(CompleteReminder(&yearly, now), "");
    EXPECT_EQ(yearly.record.leapMonth, 0);
}

TEST(ReminderEditorRules, ANewReminderFiresAtTheNextCheckWithItsPopup) {
    const TimeValue now = L(2024, 3, 6, 10, 20, 30);  // a Wednesday
    const ReminderRecord r = NewReminderDefaults(now);
    EXPECT_EQ(r.popup, 1);
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.category, 0);
    EXPECT_EQ(r.action, kActionNone);
    // Index 0 is Sunday, so Wednesday is index 3.
    EXPECT_EQ(r.weekdays, (std::array<std::uint8_t, 7>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r.endTime - 86400, now + 365 * 86400);
    // Saved as it opens, a few seconds later: once, at the moment it opened.
    ReminderForm f;
    // The form repeats what the defaults hold, including the end of 6 March 2025 10:20:30, which
    // is now plus 365 days. The subject is filled in because an empty one is refused.
    f.record = r;
    f.record.subject = "x";
    f.rule.year = r.year, f.rule.month = r.month, f.rule.day = r.day;
    f.rule.hour = 10, f.rule.minute = 20, f.rule.second = 30;
    f.startYear = 2024, f.startMonth = 3, f.startDay = 6;
    f.endYear = 2025, f.endMonth = 3, f.endDay = 6, f.endHour = 10, f.endMinute = 20, f.endSecond = 30;
    // Five seconds on, the alarm time is already past. It is still accepted and not moved forward.
    ASSERT_EQ(CompleteReminder(&f, now + 5), "");
    EXPECT_EQ(f.record.alarmTime, now);
    EXPECT_EQ(f.record.frequency, kReminderOnce);
}

TEST(ReminderEditorRules, SavingAReminderDeletedMeanwhileIsToldAndWritesNothing) {
    test::MainDatabaseFixture db;
    // The reminder collection is shared by the whole process, so it is emptied before and after
    // this test.
    FreeReminders();
    ReminderRecord r = NewReminderDefaults(L(2024, 3, 6, 10));
    r.subject = "甲";
    // The second argument chooses between adding (false) and updating (true). The add also fills
    // in r.id, which the later calls depend on.
    ASSERT_EQ(SaveReminder(&r, false), ReminderSave::kSaved);
    ASSERT_GT(r.id, 0);
    r.subject = "乙";
    EXPECT_EQ(SaveReminder(&r, true), ReminderSave::kSaved);
    ReminderRecord read;
    ASSERT_TRUE(LoadReminder(r.id, &read));
    EXPECT_EQ(read.subject, "乙");

    ASSERT_EQ(DeleteReminder(r.id), 1);
    r.subject = "丙";
    // An update that finds no row reports kGone and does not fall back to inserting; the count of
    // 0 below confirms it.
    EXPECT_EQ(SaveReminder(&r, true), ReminderSave::kGone);
    EXPECT_FALSE(LoadReminder(r.id, &read));
    SqlTable rows;
    ASSERT_TRUE(QueryTable("SELECT COUNT(*) FROM reminder", {}, &rows));
    EXPECT_EQ(rows.Int(0, 0), 0);

    // With the table itself missing the result is kFailed, which keeps a database error apart from
    // a reminder that was deleted.
    ASSERT_EQ(ExecuteStatement("DROP TABLE reminder"), 1);
    EXPECT_EQ(SaveReminder(&r, false), ReminderSave::kFailed);
    EXPECT_STRNE(ReminderSaveFailureText(ReminderSave::kGone), "");
    FreeReminders();
}

}  // namespace
}  // namespace rilo
