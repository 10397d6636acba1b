#include "reminders/Reminders.h"

#include <memory>

#include "base/TextCodec.h"
#include "store/Database.h"
#include "store/RecordsListener.h"

namespace rilo {
namespace {

const char* const kLoadStatement =
    "SELECT r_id,r_enable,r_popupwindow,r_alarmtime,r_lastalarmtime,r_starttime,r_endtime FROM reminder";
// Every column of one row but r_id, as ReadReminder numbers them.
#define RILO_REMINDER_COLUMNS                                                                        \
    "r_class,r_subject,r_enable,r_popupwindow,r_alarmtime,r_lastalarmtime,r_starttime,"             \
    "r_endtime,r_freq,r_year,r_month,r_day,r_datetime,r_freqminute,r_freqday,r_freqweek,"           \
    "r_freqmonth,r_week,r_fontname,r_fontsize,r_fgcolor,r_bgcolor,r_bold,r_italic,r_underline,"    \
    "r_playvoice,r_voicefile,r_action,r_shutprompt,r_exepath,r_body"
const char* const kLoadOneStatement = "SELECT " RILO_REMINDER_COLUMNS ",r_leapmonth FROM reminder WHERE r_id = ?";
// A file opened read-only (rilocal) cannot be mended: without the leap-month column its rows
// are read as regular months.
const char* const kLoadOneWithoutLeapStatement = "SELECT " RILO_REMINDER_COLUMNS " FROM reminder WHERE r_id = ?";
#undef RILO_REMINDER_COLUMNS
const char* const kInsertStatement =
    "INSERT INTO reminder(r_class,r_subject,r_enable,r_popupwindow,r_alarmtime,r_starttime,"
    "r_endtime,r_freq,r_year,r_month,r_day,r_datetime,r_freqminute,r_freqday,r_freqweek,"
    "r_freqmonth,r_week,r_fontname,r_fontsize,r_fgcolor,r_bgcolor,r_bold,r_italic,r_underline,"
    "r_playvoice,r_voicefile,r_action,r_shutprompt,r_exepath,r_body,r_leapmonth) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
const char* const kUpdateStatement =
    "UPDATE reminder SET r_class=?,r_subject=?,r_enable=?,r_popupwindow=?,r_alarmtime=?,"
    "r_starttime=?,r_endtime=?,r_freq=?,r_year=?,r_month=?,r_day=?,r_datetime=?,r_freqminute=?,"
    "r_freqday=?,r_freqweek=?,r_freqmonth=?,r_week=?,r_fontname=?,r_fontsize=?,r_fgcolor=?,"
    "r_bgcolor=?,r_bold=?,r_italic=?,r_underline=?,r_playvoice=?,r_voicefile=?,r_action=?,"
    "r_shutprompt=?,r_exepath=?,r_body=?,r_leapmonth=? WHERE r_id=?";
const char* const kDeleteStatement = "DELETE FROM reminder WHERE r_id = ?";
// A synced reminder leaves its server name behind, so that the next sync deletes it there too.
const char* const kRememberGoneStatement =
    "INSERT INTO syncgone(g_uid,g_href,g_etag) SELECT r_uid,r_href,r_etag FROM reminder "
    "WHERE r_id = ? AND r_href IS NOT NULL";

// A text field ends at its first zero byte and holds at most `limit` GBK bytes.
std::string Bounded(const std::string& text, std::size_t limit) {
    return TruncateGbk(text.substr(0, text.find('\0')), limit);
}


std::string TextColumn(const SqlTable& table, int row, int column, std::size_t limit) {
    return table.IsNull(row, column) ? std::string() : Bounded(table.Text(row, column), limit);
}

// Every column but r_id and r_lastalarmtime, in statement order. Colours are written as the
// signed 32-bit numbers earlier releases stored; times as the same integers, now 64-bit wide.
SqlParams ColumnValues(const ReminderRecord& r) {
    return {static_cast<int>(r.category),
            r.subject,
            static_cast<int>(r.enabled),
            static_cast<int>(r.popup),
            static_cast<long long>(r.alarmTime),
            static_cast<long long>(r.startTime),
            static_cast<long long>(r.endTime),
            static_cast<int>(r.frequency),
            static_cast<int>(r.year),
            static_cast<int>(r.month),
            static_cast<int>(r.day),
            static_cast<int>(r.timeOfDay),
            static_cast<int>(r.minute),
            static_cast<int>(r.dayInterval),
            static_cast<int>(r.weekInterval),
            static_cast<int>(r.monthInterval),
            WeekdayFlagsText(r.weekdays),
            r.fontName,
            static_cast<int>(r.fontSize),
            static_cast<int>(static_cast<std::int32_t>(r.textColour)),
            static_cast<int>(static_cast<std::int32_t>(r.backgroundColour)),
            static_cast<int>(r.bold),
            static_cast<int>(r.italic),
            static_cast<int>(r.underline),
            static_cast<int>(r.playSound),
            r.soundFile,
            static_cast<int>(r.action),
            static_cast<int>(r.confirm),
            r.programPath,
            r.body,
            static_cast<int>(r.leapMonth)};
}

void CopyIntoSummary(const ReminderRecord& r, ReminderSummary* s) {
    s->enabled = r.enabled;
    s->popup = r.popup;
    s->alarmTime = r.alarmTime;
    s->startTime = r.startTime;
    s->endTime = r.endTime;
}

}  // namespace

const char* const ReminderClassNames[kReminderClassCount] = {"办公", "约会", "假日", "会议",
                                                             "周年", "生日", "其它"};

namespace {
thread_local RecordCollection<ReminderSummary>* t_threadReminders = nullptr;
}  // namespace

RecordCollection<ReminderSummary>& Reminders() {
    static RecordCollection<ReminderSummary> reminders;
    return t_threadReminders ? *t_threadReminders : reminders;
}

ThreadRemindersScope::ThreadRemindersScope() : previous_(t_threadReminders) { t_threadReminders = &own_; }

ThreadRemindersScope::~ThreadRemindersScope() {
    own_.Clear();
    t_threadReminders = previous_;
}

int LoadReminders() {
    RecordCollection<ReminderSummary>& reminders = Reminders();
    reminders.Clear();
    SqlTable table;
    if (!QueryTable(kLoadStatement, {}, &table)) return 1;
    for (int row = 0; row < table.rows(); ++row) {
        auto summary = std::make_unique<ReminderSummary>();
        summary->id = table.As<std::int32_t>(row, 0);
        summary->enabled = table.As<std::uint8_t>(row, 1);
        summary->popup = table.As<std::uint8_t>(row, 2);
        summary->alarmTime = table.Int64(row, 3);
        summary->lastAlarmTime = table.Int64(row, 4);
        summary->startTime = table.Int64(row, 5);
        summary->endTime = table.Int64(row, 6);
        const std::int32_t key = summary->id;
        reminders.Insert(key, std::move(summary));  // a second row with one id is ignored
    }
    return 1;
}

ReminderRead ReadReminder(std::int32_t id, ReminderRecord* record) {
    SqlTable t;
    if (!QueryTable(kLoadOneStatement, {static_cast<int>(id)}, &t) &&
        !QueryTable(kLoadOneWithoutLeapStatement, {static_cast<int>(id)}, &t)) {
        return ReminderRead::kFailed;
    }
    if (t.rows() == 0) return ReminderRead::kMissing;
    ReminderRecord r;
    r.id = id;
    r.category = t.As<std::uint8_t>(0, 0);
    r.subject = TextColumn(t, 0, 1, kReminderSubjectBytes);
    r.enabled = t.As<std::uint8_t>(0, 2);
    r.popup = t.As<std::uint8_t>(0, 3);
    r.alarmTime = t.Int64(0, 4);
    r.lastAlarmTime = t.Int64(0, 5);
    r.startTime = t.Int64(0, 6);
    r.endTime = t.Int64(0, 7);
    r.frequency = t.As<std::uint8_t>(0, 8);
    r.year = t.As<std::uint16_t>(0, 9);
    r.month = t.As<std::uint8_t>(0, 10);
    r.day = t.As<std::uint8_t>(0, 11);
    r.timeOfDay = t.As<std::int32_t>(0, 12);
    r.minute = t.As<std::uint8_t>(0, 13);
    r.dayInterval = t.As<std::uint8_t>(0, 14);
    r.weekInterval = t.As<std::uint8_t>(0, 15);
    r.monthInterval = t.As<std::uint8_t>(0, 16);
    if (!t.IsNull(0, 17)) r.weekdays = WeekdayFlagsFromText(t.Text(0, 17));
    r.fontName = TextColumn(t, 0, 18, kReminderFontNameBytes);
    r.fontSize = t.As<std::int32_t>(0, 19);
    r.textColour = t.As<std::uint32_t>(0, 20);
    r.backgroundColour = t.As<std::uint32_t>(0, 21);
    r.bold = t.As<std::uint8_t>(0, 22);
    r.italic = t.As<std::uint8_t>(0, 23);
    r.underline = t.As<std::uint8_t>(0, 24);
    r.playSound = t.As<std::uint8_t>(0, 25);
    r.soundFile = TextColumn(t, 0, 26, kReminderPathBytes);
    r.action = t.As<std::uint8_t>(0, 27);
    r.confirm = t.As<std::uint8_t>(0, 28);
    r.programPath = TextColumn(t, 0, 29, kReminderPathBytes);
    r.body = TextColumn(t, 0, 30, kReminderBodyBytes);
    if (t.columns() > 31) r.leapMonth = t.As<std::uint8_t>(0, 31) != 0 ? 1 : 0;
    *record = std::move(r);
    return ReminderRead::kFound;
}

bool LoadReminder(std::int32_t id, ReminderRecord* record) {
    return ReadReminder(id, record) == ReminderRead::kFound;
}

void LimitReminderFields(ReminderRecord* r) {
    r->subject = Bounded(r->subject, kReminderSubjectBytes);
    r->fontName = Bounded(r->fontName, kReminderFontNameBytes);
    r->soundFile = Bounded(r->soundFile, kReminderPathBytes);
    r->programPath = Bounded(r->programPath, kReminderPathBytes);
    r->body = Bounded(r->body, kReminderBodyBytes);
    for (std::uint8_t& flag : r->weekdays) flag = flag != 0 ? 1 : 0;
    r->leapMonth = r->leapMonth != 0 ? 1 : 0;
}

int AddReminder(ReminderRecord& record) {
    LimitReminderFields(&record);
    if (!ExecuteStatement(kInsertStatement, ColumnValues(record))) return 0;
    record.id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
    record.lastAlarmTime = 0;
    auto summary = std::make_unique<ReminderSummary>();
    summary->id = record.id;
    CopyIntoSummary(record, summary.get());
    // A summary still held under the new id stands for a row that is gone (the database reuses
    // the id of a deleted last row): the new row is what the table holds now.
    Reminders().Remove(record.id);
    Reminders().Insert(record.id, std::move(summary));
    RaiseRecordsChanged(RecordKind::Reminders);
    return 1;
}

int UpdateReminder(ReminderRecord& record) {
    LimitReminderFields(&record);
    SqlParams params = ColumnValues(record);
    params.emplace_back(static_cast<int>(record.id));
    if (!ExecuteStatement(kUpdateStatement, params)) return 0;
    const bool rowChanged = MainDatabase().Changes() > 0;
    ReminderSummary* summary = Reminders().Find(record.id);
    if (summary) CopyIntoSummary(record, summary);
    if (rowChanged || summary) RaiseRecordsChanged(RecordKind::Reminders);
    return 1;
}

int DeleteReminder(std::int32_t id) {
    // Both or neither; a file without the sync table only deletes.
    const bool grouped = ExecuteStatement("SAVEPOINT rilo_delete_reminder") == 1;
    ExecuteStatement(kRememberGoneStatement, {static_cast<int>(id)});
    if (!ExecuteStatement(kDeleteStatement, {static_cast<int>(id)})) {
        if (grouped) ExecuteStatement("ROLLBACK TO rilo_delete_reminder");
        if (grouped) ExecuteStatement("RELEASE rilo_delete_reminder");
        return 0;
    }
    const bool rowChanged = MainDatabase().Changes() > 0;
    if (grouped) ExecuteStatement("RELEASE rilo_delete_reminder");
    const bool held = Reminders().Remove(id) != nullptr;  // the returned summary is freed here
    if (rowChanged || held) RaiseRecordsChanged(RecordKind::Reminders);
    return 1;
}

void FreeReminders() { Reminders().Clear(); }

std::string WeekdayFlagsText(const std::array<std::uint8_t, 7>& weekdays) {
    std::string text(7, '0');
    for (int i = 0; i < 7; ++i) {
        if (weekdays[i] != 0) text[i] = '1';
    }
    return text;
}

// Only a "1" is a flag: a short text leaves the missing days unflagged, and a stray character
// never turns into a value that would no longer write back as one digit.
std::array<std::uint8_t, 7> WeekdayFlagsFromText(const std::string& text) {
    std::array<std::uint8_t, 7> flags{};
    for (std::size_t i = 0; i < flags.size() && i < text.size(); ++i) {
        flags[i] = text[i] == '1' ? 1 : 0;
    }
    return flags;
}

const char* ReminderClassName(int category) {
    return category >= 0 && category < kReminderClassCount ? ReminderClassNames[category] : "";
}

const char* ReminderActionLabel(int action) {
    static const char* const labels[] = {"无",         "锁定计算机", "注销计算机",
                                         "重启计算机", "关闭计算机", "执行程序"};
    return action >= 0 && action <= kActionRunProgram ? labels[action] : "";
}

const char* ReminderEnabledText(int flag) { return flag != 0 ? "有效" : "无效"; }

const char* ReminderFrequencyText(int frequency) {
    switch (frequency) {
        case kReminderHourly: return "每小时";
        case kReminderDaily: return "每天";
        case kReminderWeekly: return "每周";
        case kReminderMonthly: return "每月";
        case kReminderYearly: return "每年";
        case kReminderLunarYearly: return "每年(农历)";
        default: return "只提醒一次";
    }
}

std::string DateTimeText(TimeValue time) {
    std::tm tm{};
    if (!ToLocalTime(time, &tm)) return std::string();
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(text, n);
}

}  // namespace rilo
