// The reminder table and collection: the full record and its summary, limits, NULLs, older
// layouts and a missing table, read and written through real database files.
#include <gtest/gtest.h>

#include <string>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

// Anything but exactly one row, a failed query included, gives -12345, a number none of the tests
// expects, so a broken query shows up as a mismatch.
long long Scalar(const std::string& sql, const SqlParams& params = {}) {
    SqlTable t;
    return QueryTable(sql, params, &t) && t.rows() == 1 ? t.Int64(0, 0) : -12345;
}

// As with Scalar, a failed query or a row count other than one gives a marker text that no
// expected value equals.
std::string TextScalar(const std::string& sql, const SqlParams& params = {}) {
    SqlTable t;
    return QueryTable(sql, params, &t) && t.rows() == 1 ? t.Text(0, 0) : "<no row>";
}

// Every field away from its zero, with texts that a formatted statement would break on.
ReminderRecord FullRecord() {
    ReminderRecord r;
    r.id = 999;  // ignored by the insert
    r.enabled = 1;
    r.popup = 1;
    r.category = 5;
    r.lastAlarmTime = 77;  // never written by the insert
    r.alarmTime = 4102444800LL + 3600;  // after 2038: the stored integer keeps every bit
    r.startTime = LocalTime(2024, 3, 1);
    r.endTime = LocalTime(2025, 3, 1, 9, 30) + 86400;
    r.frequency = kReminderWeekly;
    r.timeOfDay = 9 * 3600 + 30 * 60;
    r.year = 2024;
    r.month = 3;
    r.day = 4;
    r.leapMonth = 1;
    r.minute = 15;
    r.dayInterval = 3;
    r.weekInterval = 2;
    r.monthInterval = 11;
    // Index 0 is Sunday, so these flags are Monday and Friday, stored as the text 0100010.
    r.weekdays = {0, 1, 0, 0, 0, 1, 0};
    r.subject = "O'Neil 的 100% \"生日\"; --";
    r.fontName = "宋体";
    r.fontSize = 35;
    r.textColour = 0x00FF8000;
    r.backgroundColour = 0xFFFFFFFF;
    r.bold = 1;
    r.italic = 1;
    r.underline = 1;
    r.playSound = 1;
    r.soundFile = "C:\\声音\\it's.wav";
    r.action = kActionRunProgram;
    r.confirm = 1;
    r.programPath = "C:\\Program Files\\a%d'b.exe";
    r.body = "别忘了 '带' 蛋糕 %s %%";
    return r;
}

// Compares the fields that an add or update writes. lastAlarmTime is left out on purpose, since
// neither of them stores it; tests that care check it separately. EXPECT rather than ASSERT lets
// one run report every field that differs.
void ExpectSameRow(const ReminderRecord& a, const ReminderRecord& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.enabled, b.enabled);
    EXPECT_EQ(a.popup, b.popup);
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.alarmTime, b.alarmTime);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.endTime, b.endTime);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.timeOfDay, b.timeOfDay);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.leapMonth, b.leapMonth);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.dayInterval, b.dayInterval);
    EXPECT_EQ(a.weekInterval, b.weekInterval);
    EXPECT_EQ(a.monthInterval, b.monthInterval);
    EXPECT_EQ(a.weekdays, b.weekdays);
    EXPECT_EQ(a.subject, b.subject);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.textColour, b.textColour);
    EXPECT_EQ(a.backgroundColour, b.backgroundColour);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.playSound, b.playSound);
    EXPECT_EQ(a.soundFile, b.soundFile);
    EXPECT_EQ(a.action, b.action);
    EXPECT_EQ(a.confirm, b.confirm);
    EXPECT_EQ(a.programPath, b.programPath);
    EXPECT_EQ(a.body, b.body);
}

// The collection outlives a single test, so it is emptied on both sides. The member db_ is built
// before SetUp and destroyed after TearDown, so both calls to FreeReminders run while the database
// fixture exists.
class ReminderStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FreeReminders(); }
    void TearDown() override { FreeReminders(); }
    test::MainDatabaseFixture db_;
};

TEST_F(ReminderStoreTest, AddStoresEveryColumnAndTheSummary) {
    ReminderRecord r = FullRecord();
    // AddReminder also writes to the caller's record: the id 999 gives way to the new row id, and
    // the last alarm of 77 is reset to 0, matching the row.
    ASSERT_EQ(AddReminder(r), 1);
    EXPECT_EQ(r.id, MainDatabase().LastInsertRowId());
    EXPECT_EQ(r.lastAlarmTime, 0);

    // The integers as the table holds them: times whole, colours as signed 32-bit numbers.
    EXPECT_EQ(Scalar("SELECT r_alarmtime FROM reminder WHERE r_id = ?", {r.id}), 4102444800LL + 3600);
    // 0xFFFFFFFF comes back as -1 because the colour is stored as a signed 32-bit number. Loading
    // has to turn it into the unsigned value again.
    EXPECT_EQ(Scalar("SELECT r_bgcolor FROM reminder WHERE r_id = ?", {r.id}), -1);
    EXPECT_EQ(Scalar("SELECT r_lastalarmtime FROM reminder WHERE r_id = ?", {r.id}), 0);
    EXPECT_EQ(TextScalar("SELECT r_week FROM reminder WHERE r_id = ?", {r.id}), "0100010");
    EXPECT_EQ(Scalar("SELECT r_leapmonth FROM reminder WHERE r_id = ?", {r.id}), 1);
    // Searching with the same bound text proves that the quotes, percent sign and dashes arrived
    // unchanged.
    EXPECT_EQ(Scalar("SELECT count(*) FROM reminder WHERE r_subject = ?", {r.subject}), 1);

    // The add itself puts the summary into the collection; no reload has taken place yet.
    const ReminderSummary* s = Reminders().Find(r.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, r.id);
    EXPECT_EQ(s->enabled, 1);
    EXPECT_EQ(s->popup, 1);
    EXPECT_EQ(s->alarmTime, r.alarmTime);
    EXPECT_EQ(s->lastAlarmTime, 0);
    EXPECT_EQ(s->startTime, r.startTime);
    EXPECT_EQ(s->endTime, r.endTime);

    ReminderRecord back;
    ASSERT_TRUE(LoadReminder(r.id, &back));
    ExpectSameRow(back, r);

    // The same from a fresh start.
    ASSERT_EQ(LoadReminders(), 1);
    ASSERT_EQ(Reminders().Count(), 1u);
    EXPECT_EQ(Reminders().Find(r.id)->alarmTime, r.alarmTime);
    EXPECT_EQ(Reminders().Find(r.id)->endTime, r.endTime);
}

TEST_F(ReminderStoreTest, UpdateRewritesTheRowButKeepsTheLastAlarm) {
    ReminderRecord r = FullRecord();
    ASSERT_EQ(AddReminder(r), 1);
    // Set by a direct statement, since neither AddReminder nor UpdateReminder writes this column.
    // The reload that follows is needed to bring the value into the summary, which would otherwise
    // still hold 0.
    ASSERT_EQ(ExecuteStatement("UPDATE reminder SET r_lastalarmtime = ? WHERE r_id = ?", {1234567LL, r.id}), 1);
    ASSERT_EQ(LoadReminders(), 1);

    // Starts from an empty record, so the fields not set here are zero or empty. The update must
    // overwrite the full values of the old row with them, the leap month included, and not skip
    // what looks unset.
    ReminderRecord changed;
    changed.id = r.id;
    changed.enabled = 0;
    changed.popup = 0;
    changed.alarmTime = LocalTime(2030, 1, 2, 3, 4, 5);
    changed.startTime = LocalTime(2030, 1, 1);
    changed.endTime = LocalTime(2031, 1, 1);
    changed.lastAlarmTime = 5;  // not written
    changed.frequency = kReminderYearly;
    changed.weekdays = {1, 0, 0, 0, 0, 0, 1};
    // The doubled quote has to be stored as two characters. Text that was pasted into a statement
    // would lose one of them.
    changed.subject = "it''s 'quoted'";
    changed.body = "%d %s '";
    ASSERT_EQ(UpdateReminder(changed), 1);

    const ReminderSummary* s = Reminders().Find(r.id);
    EXPECT_EQ(s->enabled, 0);
    EXPECT_EQ(s->popup, 0);
    EXPECT_EQ(s->alarmTime, changed.alarmTime);
    EXPECT_EQ(s->startTime, changed.startTime);
    EXPECT_EQ(s->endTime, changed.endTime);
    // The summary keeps its last alarm through the update, just as the row does, although changed
    // carried a 5.
    EXPECT_EQ(s->lastAlarmTime, 1234567);

    ReminderRecord back;
    ASSERT_TRUE(LoadReminder(r.id, &back));
    changed.lastAlarmTime = 1234567;
    ExpectSameRow(back, changed);
    // ExpectSameRow does not look at the last alarm, so it is checked here.
    EXPECT_EQ(back.lastAlarmTime, 1234567);
    EXPECT_EQ(TextScalar("SELECT r_week FROM reminder WHERE r_id = ?", {r.id}), "1000001");
    EXPECT_EQ(Scalar("SELECT r_leapmonth FROM reminder WHERE r_id = ?", {r.id}), 0);
}

TEST_F(ReminderStoreTest, DeleteRemovesRowAndSummary) {
    // Both records carry the id 999. The adds replace it, so deleting a.id leaves the row and
    // summary of b alone.
    ReminderRecord a = FullRecord(), b = FullRecord();
    ASSERT_EQ(AddReminder(a), 1);
    ASSERT_EQ(AddReminder(b), 1);
    ASSERT_EQ(DeleteReminder(a.id), 1);
    EXPECT_EQ(Reminders().Find(a.id), nullptr);
    EXPECT_NE(Reminders().Find(b.id), nullptr);
    EXPECT_EQ(Scalar("SELECT count(*) FROM reminder"), 1);

    // A row the collection does not know is still deleted.
    FreeReminders();
    // With the collection emptied there is no summary to remove, and the delete still reports 1
    // for the row.
    EXPECT_EQ(DeleteReminder(b.id), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM reminder"), 0);

    // An id without a row: untouched record, false.
    ReminderRecord untouched = FullRecord();
    // The record passed in is filled beforehand, so a load that cleared or half filled it before
    // finding no row would be noticed.
    EXPECT_FALSE(LoadReminder(b.id, &untouched));
    ExpectSameRow(untouched, FullRecord());
}

TEST_F(ReminderStoreTest, TextsKeepTheirByteLimitsWithoutSplittingACharacter) {
    // 32 two-byte characters: 64 bytes, one past the subject's limit.
    std::string wide;
    for (int i = 0; i < 32; ++i) wide += "年";
    const std::string narrow70(70, 's');
    const std::string body300(300, 'b');
    const std::string path300(300, 'p');

    // The ASCII row shows the limits in bytes: 63 for the subject, 19 for the font name, 255 for
    // both paths and 254 for the body.
    struct Case {
        const char* name;
        std::string subject, fontName, path, body;
        // With two-byte characters the cut falls back to a whole one. The subject of 64 bytes
        // becomes 62, not 63, and the font name of 20 becomes 18. The one-byte prefix shifts the
        // others: a path keeps 1 + 127 * 2 = 255 bytes and so uses its limit fully, while the body
        // stops at 1 + 126 * 2 = 253.
        std::string wantSubject, wantFontName, wantPath, wantBody;
    } cases[] = {
        {"ascii", narrow70, std::string(25, 'f'), path300, body300, std::string(63, 's'), std::string(19, 'f'),
         std::string(255, 'p'), std::string(254, 'b')},
        {"double-byte", wide, "微软雅黑粗体字体名字", "x" + wide + wide + wide + wide, "z" + wide + wide + wide + wide,
         wide.substr(0, 62), "微软雅黑粗体字体名", ("x" + wide + wide + wide + wide).substr(0, 255),
         ("z" + wide + wide + wide + wide).substr(0, 253)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read from a row written by someone else ...
        ASSERT_EQ(ExecuteStatement("INSERT INTO reminder (r_subject, r_fontname, r_voicefile, r_exepath, r_body) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   {c.subject, c.fontName, c.path, c.path, c.body}),
                  1);
        ReminderRecord read;
        ASSERT_TRUE(LoadReminder(static_cast<std::int32_t>(MainDatabase().LastInsertRowId()), &read));
        EXPECT_EQ(read.subject, c.wantSubject);
        EXPECT_EQ(read.fontName, c.wantFontName);
        EXPECT_EQ(read.soundFile, c.wantPath);
        EXPECT_EQ(read.programPath, c.wantPath);
        EXPECT_EQ(read.body, c.wantBody);

        // ... and never stored longer by the add.
        ReminderRecord added;
        added.subject = c.subject;
        added.fontName = c.fontName;
        added.soundFile = c.path;
        added.programPath = c.path;
        added.body = c.body;
        ASSERT_EQ(AddReminder(added), 1);
        // Read by plain SQL rather than LoadReminder, which shortens texts itself and would hide a
        // value stored too long.
        EXPECT_EQ(TextScalar("SELECT r_subject FROM reminder WHERE r_id = ?", {added.id}), c.wantSubject);
        EXPECT_EQ(TextScalar("SELECT r_fontname FROM reminder WHERE r_id = ?", {added.id}), c.wantFontName);
        EXPECT_EQ(TextScalar("SELECT r_exepath FROM reminder WHERE r_id = ?", {added.id}), c.wantPath);
        EXPECT_EQ(TextScalar("SELECT r_body FROM reminder WHERE r_id = ?", {added.id}), c.wantBody);
        // The add shortens the caller's record too, so it agrees with the row afterwards.
        EXPECT_EQ(added.body, c.wantBody);
    }
}

TEST_F(ReminderStoreTest, NullColumnsAndOddWeekTextsReadAsZero) {
    // Every column NULL but the id.
    std::string sql = "INSERT INTO reminder (r_id, r_class, r_subject, r_enable, r_popupwindow, r_alarmtime, "
                      "r_lastalarmtime, r_starttime, r_endtime, r_freq, r_year, r_month, r_day, r_datetime, "
                      "r_freqminute, r_freqday, r_freqweek, r_freqmonth, r_week, r_fontname, r_fontsize, "
                      "r_fgcolor, r_bgcolor, r_bold, r_italic, r_underline, r_playvoice, r_voicefile, r_action, "
                      "r_shutprompt, r_exepath, r_body) VALUES (7";
    // The statement names 32 columns; the id has its 7, which leaves 31. The leap month is not
    // among them and must read as 0 as well.
    for (int i = 0; i < 31; ++i) sql += ",NULL";
    ASSERT_EQ(ExecuteStatement(sql + ")"), 1);
    ASSERT_EQ(LoadReminders(), 1);
    const ReminderSummary* s = Reminders().Find(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->enabled, 0);
    EXPECT_EQ(s->alarmTime, 0);
    EXPECT_EQ(s->lastAlarmTime, 0);
    EXPECT_EQ(s->endTime, 0);
    // Filled first, so a field that the load passed over for NULL would keep its old value and
    // fail the comparison with the empty record.
    ReminderRecord r = FullRecord();
    ASSERT_TRUE(LoadReminder(7, &r));
    ReminderRecord zero;
    zero.id = 7;
    ExpectSameRow(r, zero);
    EXPECT_EQ(r.lastAlarmTime, 0);

    // A day is flagged when its character is exactly 1, and nothing after the seventh counts. In
    // the last text the first seven are 2, x, 1, blank, 1, 0, 0, which flags Tuesday and Thursday.
    const struct {
        const char* text;
        std::array<std::uint8_t, 7> flags;
    } weeks[] = {
        {"0100010", {0, 1, 0, 0, 0, 1, 0}},  // Monday and Friday
        {"1111111", {1, 1, 1, 1, 1, 1, 1}},
        {"01", {0, 1, 0, 0, 0, 0, 0}},  // a short text: the missing days are not flagged
        {"", {0, 0, 0, 0, 0, 0, 0}},
        {"2x1 1001111", {0, 0, 1, 0, 1, 0, 0}},
    };
    for (const auto& w : weeks) {
        SCOPED_TRACE(w.text);
        ASSERT_EQ(ExecuteStatement("UPDATE reminder SET r_week = ? WHERE r_id = 7", {w.text}), 1);
        ASSERT_TRUE(LoadReminder(7, &r));
        EXPECT_EQ(r.weekdays, w.flags);
        // Written back, it is seven digits again.
        ASSERT_EQ(UpdateReminder(r), 1);
        EXPECT_EQ(TextScalar("SELECT r_week FROM reminder WHERE r_id = 7"), WeekdayFlagsText(w.flags));
        EXPECT_EQ(TextScalar("SELECT length(r_week) FROM reminder WHERE r_id = 7"), "7");
    }
}

TEST_F(ReminderStoreTest, OlderLayoutIsReadAndWritten) {
    // An earlier release's table: no declared types but the row id's, no defaults, values
    // written as formatted text (the category quoted).
    ASSERT_EQ(ExecuteStatement("DROP TABLE reminder"), 1);
    ASSERT_EQ(ExecuteStatement(
                  "CREATE TABLE reminder (r_id integer PRIMARY KEY, r_class, r_subject, r_enable, r_popupwindow, r_alarmtime, "
                  "r_lastalarmtime, r_starttime, r_endtime, r_freq, r_year, r_month, r_day, r_datetime, "
                  "r_freqminute, r_freqday, r_freqweek, r_freqmonth, r_week, r_fontname, r_fontsize, r_fgcolor, "
                  "r_bgcolor, r_bold, r_italic, r_underline, r_playvoice, r_voicefile, r_action, r_shutprompt, "
                  "r_exepath, r_body)"),
              1);
    // Without a declared column type SQLite keeps the quoted category as text, so loading has to
    // convert it to a number. The columns not named here, the last alarm among them, are NULL.
    ASSERT_EQ(ExecuteStatement("INSERT INTO reminder (r_id, r_class, r_subject, r_enable, r_alarmtime, r_endtime, "
                               "r_freq, r_week, r_fgcolor, r_body) VALUES "
                               "(3, '4', '旧的', 1, 1199145600, 2147483647, 3, '0010000', -16777216, '内容'),"
                               "(9, '2', '另一个', 1, 1199145600, 2147483647, 0, '1000000', 0, '')"),
              1);
    ASSERT_EQ(LoadReminders(), 1);
    ASSERT_EQ(Reminders().Count(), 2u);
    EXPECT_EQ(Reminders().Find(3)->alarmTime, 1199145600);
    EXPECT_EQ(Reminders().Find(3)->endTime, 2147483647);
    EXPECT_EQ(Reminders().Find(3)->lastAlarmTime, 0);  // NULL

    ReminderRecord r;
    // The table has no leap-month column at this point, and the load must succeed all the same.
    ASSERT_TRUE(LoadReminder(9, &r));
    EXPECT_EQ(r.category, 2);
    EXPECT_EQ(r.subject, "另一个");
    EXPECT_EQ(r.weekdays[0], 1);
    ASSERT_TRUE(LoadReminder(3, &r));
    EXPECT_EQ(r.category, 4);
    // The stored -16777216 is 0xFF000000 read as a signed 32-bit number.
    EXPECT_EQ(r.textColour, 0xFF000000u);
    EXPECT_EQ(r.body, "内容");

    EXPECT_EQ(r.leapMonth, 0);  // read as rilocal reads a file it may not mend

    // Opened by the program, the table gains the leap-month column; its rows read it as NULL.
    ASSERT_EQ(UpgradeSchema(), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM reminder WHERE r_leapmonth IS NULL"), 2);
    ASSERT_TRUE(LoadReminder(3, &r));
    EXPECT_EQ(r.leapMonth, 0);
    EXPECT_EQ(r.body, "内容");
    // An add on the old table takes no default; the new row's last alarm reads as 0.
    ReminderRecord added = FullRecord();
    // This add comes after UpgradeSchema, because the record has a leap month of 1 and needs the
    // new column to hold it.
    ASSERT_EQ(AddReminder(added), 1);
    ASSERT_TRUE(LoadReminder(added.id, &r));
    EXPECT_EQ(r.lastAlarmTime, 0);
    EXPECT_EQ(r.backgroundColour, 0xFFFFFFFFu);
    EXPECT_EQ(r.subject, added.subject);
    EXPECT_EQ(r.leapMonth, 1);
    EXPECT_EQ(UpgradeSchema(), 1);  // a second start leaves the column as it is
    EXPECT_EQ(Scalar("SELECT r_leapmonth FROM reminder WHERE r_id = ?", {added.id}), 1);
}

TEST_F(ReminderStoreTest, WithoutTheTableEveryOperationFailsAndNothingChanges) {
    ReminderRecord r = FullRecord();
    ASSERT_EQ(AddReminder(r), 1);
    ASSERT_EQ(ExecuteStatement("DROP TABLE reminder"), 1);

    ReminderRecord other = FullRecord();
    // Zeroed in place of 999, so that an id assigned by the failed add would be visible.
    other.id = 0;
    EXPECT_EQ(AddReminder(other), 0);
    EXPECT_EQ(other.id, 0);
    EXPECT_EQ(Reminders().Count(), 1u);

    ReminderRecord changed = r;
    changed.alarmTime = 1;
    changed.enabled = 0;
    EXPECT_EQ(UpdateReminder(changed), 0);
    // The collection follows the database: when the statement fails, the summary keeps its
    // previous alarm time and enabled flag. The same holds for the failed delete below.
    EXPECT_EQ(Reminders().Find(r.id)->alarmTime, r.alarmTime);
    EXPECT_EQ(Reminders().Find(r.id)->enabled, 1);

    EXPECT_EQ(DeleteReminder(r.id), 0);
    EXPECT_NE(Reminders().Find(r.id), nullptr);

    ReminderRecord untouched = FullRecord();
    EXPECT_FALSE(LoadReminder(r.id, &untouched));
    ExpectSameRow(untouched, FullRecord());
    // LoadReminder returns false both for a missing row and for a failed query. ReadReminder has a
    // result of its own for the failure.
    EXPECT_EQ(ReadReminder(r.id, &untouched), ReminderRead::kFailed);

    // A missing table does not count as a failure here: the result is 1 and the collection ends up
    // empty, so the summary that outlived the failed delete is gone now.
    EXPECT_EQ(LoadReminders(), 1);
    EXPECT_EQ(Reminders().Count(), 0u);
}

TEST_F(ReminderStoreTest, AddReplacesASummaryWhoseRowHasGone) {
    ReminderRecord a = FullRecord();
    ASSERT_EQ(AddReminder(a), 1);
    // The row is deleted behind the collection's back; SQLite hands its id out again.
    ASSERT_EQ(ExecuteStatement("DELETE FROM reminder WHERE r_id = ?", {a.id}), 1);
    ReminderRecord b = FullRecord();
    // Differs from the alarm time of FullRecord, so a stale summary left under the same id can be
    // told from the new one.
    b.alarmTime = 42;
    ASSERT_EQ(AddReminder(b), 1);
    // The point of the test rests on the id being reused, so it stops here if SQLite hands out
    // another.
    ASSERT_EQ(b.id, a.id);
    EXPECT_EQ(Reminders().Find(b.id)->alarmTime, 42);
}

TEST(ReminderTexts, NamesOfCategoryFrequencyActionAndState) {
    const char* classes[] = {"办公", "约会", "假日", "会议", "周年", "生日", "其它"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(ReminderClassName(i), classes[i]);
        EXPECT_STREQ(ReminderClassNames[i], classes[i]);
    }
    // Codes outside 0 to 6 give an empty string from the function, not a null pointer. The array
    // checked above has no such guard.
    EXPECT_STREQ(ReminderClassName(7), "");
    EXPECT_STREQ(ReminderClassName(-1), "");

    const struct {
        // Codes outside the known range, here 7 and -1, read as a one-time reminder, the text of
        // code 0.
        int code;
        const char* text;
    } frequencies[] = {{0, "只提醒一次"}, {1, "每小时"}, {2, "每天"},        {3, "每周"},
                       {4, "每月"},       {5, "每年"},   {6, "每年(农历)"}, {7, "只提醒一次"},
                       {-1, "只提醒一次"}};
    for (const auto& f : frequencies) EXPECT_STREQ(ReminderFrequencyText(f.code), f.text) << f.code;

    EXPECT_STREQ(ReminderEnabledText(0), "无效");
    EXPECT_STREQ(ReminderEnabledText(1), "有效");
    // A stored value other than 1, here 2, still reads as enabled; 0 is what means disabled.
    EXPECT_STREQ(ReminderEnabledText(2), "有效");

    EXPECT_STREQ(ReminderActionLabel(0), "无");
    EXPECT_STREQ(ReminderActionLabel(4), "关闭计算机");
    EXPECT_STREQ(ReminderActionLabel(5), "执行程序");
    EXPECT_STREQ(ReminderActionLabel(6), "");
}

TEST(ReminderTexts, DateTimeTextIsLocal) {
    // 2^31 seconds: 2038-01-19 03:14:08 UTC, 11:14:08 in China.
    EXPECT_EQ(DateTimeText(2147483648LL), "2038-01-19 11:14:08");
    EXPECT_EQ(DateTimeText(LocalTime(2008, 2, 29, 7, 5, 9)), "2008-02-29 07:05:09");
}

}  // namespace
}  // namespace rilo
