#include "reminders/ReminderRules.h"

#include <algorithm>
#include <ctime>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "store/Database.h"

namespace rilo {

FiringStep PlanFiring(const ReminderRecord& r, bool late) {
    const bool anyAction = r.action >= kActionLock && r.action <= kActionRunProgram;
    if (late) return anyAction || r.popup == 1 ? FiringStep::kShowAlarm : FiringStep::kNothing;
    switch (r.action) {
        case kActionLock: return FiringStep::kLock;
        case kActionLogOff: return r.confirm == 1 ? FiringStep::kLogOff : FiringStep::kNothing;
        case kActionRestart: return r.confirm == 1 ? FiringStep::kRestart : FiringStep::kNothing;
        case kActionShutDown: return r.confirm == 1 ? FiringStep::kPowerOff : FiringStep::kNothing;
        case kActionRunProgram: return FiringStep::kRunProgram;
        default: return r.popup == 1 ? FiringStep::kShowAlarm : FiringStep::kNothing;
    }
}

const char* PowerQuestion(FiringStep step) {
    switch (step) {
        case FiringStep::kLogOff: return "请确认是否要注销电脑";
        case FiringStep::kRestart: return "请确认是否要重启电脑";
        case FiringStep::kPowerOff: return "请确认是否要关闭电脑";
        default: return "";
    }
}

const char* FiringFailureText(FiringStep step) {
    switch (step) {
        case FiringStep::kLock: return "锁定计算机失败";
        case FiringStep::kLogOff: return "注销计算机失败";
        case FiringStep::kRestart: return "重启计算机失败";
        case FiringStep::kPowerOff: return "关闭计算机失败";
        case FiringStep::kRunProgram: return "执行程序失败";
        default: return "";
    }
}

bool AlarmPlaysSound(const ReminderRecord& r) {
    const bool anyAction = r.action >= kActionLock && r.action <= kActionRunProgram;
    return r.playSound == 1 && !r.soundFile.empty() && !anyAction;
}

std::string AlarmTitle(const std::string& subject) { return subject.empty() ? std::string("无主题") : subject; }

std::string AlarmLine(const ReminderRecord& r, bool late) {
    std::string line = DateTimeText(r.alarmTime) + "  " + AlarmTitle(r.subject);
    if (late) line += "  错过";
    return line;
}

namespace {
bool SameDay(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}
}  // namespace

bool InPeriod(TimeValue time, int filter, TimeValue now) {
    if (filter == kListAll) return true;
    std::tm at{}, today{};
    if (!ToLocalTime(now, &today)) return false;
    if (filter == kListWeek) {
        const int w = today.tm_wday;
        return now - w * TimeValue{86400} <= time && time <= now + (6 - w) * TimeValue{86400};
    }
    if (!ToLocalTime(time, &at)) return false;
    if (filter == kListMonth) return at.tm_year == today.tm_year && at.tm_mon == today.tm_mon;
    if (filter == kListToday) return SameDay(at, today);
    return false;
}

ListRow ListRowFor(const ReminderSummary& s, int filter, TimeValue now) {
    if (s.enabled == 1 && InPeriod(s.alarmTime, filter, now)) return ListRow::kGreen;
    if (s.enabled == 0) return ListRow::kRed;
    return InPeriod(s.lastAlarmTime, filter, now) ? ListRow::kRed : ListRow::kHidden;
}

ReminderRecord NewReminderDefaults(TimeValue now) {
    ReminderRecord r;
    std::tm tm{};
    ToLocalTime(now, &tm);
    r.enabled = 1;
    r.popup = 1;
    r.alarmTime = now;
    r.startTime = now;
    r.endTime = now + 31536000 + 86400;  // the end field shows end time minus one day
    r.frequency = kReminderOnce;
    r.timeOfDay = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    r.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    r.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    r.day = static_cast<std::uint8_t>(tm.tm_mday);
    r.dayInterval = r.weekInterval = r.monthInterval = 1;
    if (tm.tm_wday >= 0 && tm.tm_wday < 7) r.weekdays[tm.tm_wday] = 1;
    r.fontName = "宋体";
    r.fontSize = 10;
    r.textColour = 0x000000;
    r.backgroundColour = 0xFFFFFF;
    return r;
}

bool LunarMonthCanBeLeap(int month) {
    for (int year = kLunarFirstYear; year <= kLunarLastYear; ++year) {
        if (LunarLeapMonth(year) == month) return true;
    }
    return false;
}

std::string CompleteReminder(ReminderForm* form, TimeValue now) {
    ReminderRecord& r = form->record;
    const AlarmRule& rule = form->rule;
    if (r.subject.empty()) return "标题不能为空";
    const bool anyWeekday =
        std::any_of(rule.weekdays.begin(), rule.weekdays.end(), [](std::uint8_t f) { return f != 0; });
    if (rule.frequency == kReminderWeekly && !anyWeekday) return "你选择了按[星期]提醒,但是没有设置具体的星期";
    if (rule.frequency == kReminderLunarYearly) {
        if (rule.lunarMonth < 1 || rule.lunarMonth > 12 || rule.lunarDay < 1 || rule.lunarDay > 30) {
            return "农历日期无效";
        }
        // A date this year lacks is still a rule (the fallbacks place it); a leap month that
        // never occurs is not.
        if (rule.lunarLeap && !LunarMonthCanBeLeap(rule.lunarMonth)) {
            return "农历" + LunarMonthName(rule.lunarMonth) + "没有闰月";
        }
    }
    const TimeValue start = LocalTime(form->startYear, form->startMonth, form->startDay);
    const TimeValue endDay = LocalTime(form->endYear, form->endMonth, form->endDay);
    const TimeValue endField = LocalTime(form->endYear, form->endMonth, form->endDay, form->endHour,
                                         form->endMinute, form->endSecond);
    if (start == -1 || endDay == -1 || endField == -1) return "开始日期或者结束日期无效";
    if (endDay < start) return "结束日期不能早于开始日期";
    TimeValue alarm = 0;
    if (!FirstAlarmTime(rule, now, &alarm)) return "提醒日期无效";
    const TimeValue end = endField + 86400;
    if (alarm > end) return "第一次提醒的时间在结束日期之后, 这个提醒将永远不会执行";

    r.frequency = static_cast<std::uint8_t>(rule.frequency);
    r.alarmTime = alarm;
    r.timeOfDay = rule.hour * 3600 + rule.minute * 60 + rule.second;
    r.year = static_cast<std::uint16_t>(rule.year);
    r.month = static_cast<std::uint8_t>(rule.month);
    r.day = static_cast<std::uint8_t>(rule.day);
    if (rule.frequency == kReminderMonthly) r.day = static_cast<std::uint8_t>(rule.monthDay);
    if (rule.frequency == kReminderYearly) {
        r.month = static_cast<std::uint8_t>(rule.yearMonth);
        r.day = static_cast<std::uint8_t>(rule.yearDay);
    }
    r.leapMonth = 0;
    if (rule.frequency == kReminderLunarYearly) {
        r.month = static_cast<std::uint8_t>(rule.lunarMonth);
        r.day = static_cast<std::uint8_t>(rule.lunarDay);
        r.leapMonth = rule.lunarLeap ? 1 : 0;
    }
    r.minute = static_cast<std::uint8_t>(rule.everyMinute);
    r.dayInterval = static_cast<std::uint8_t>(rule.dayInterval);
    r.weekInterval = static_cast<std::uint8_t>(rule.weekInterval);
    r.monthInterval = static_cast<std::uint8_t>(rule.monthInterval);
    r.weekdays = rule.weekdays;
    r.startTime = start;
    r.endTime = end;
    return std::string();
}

ReminderSave SaveReminder(ReminderRecord* record, bool editing) {
    if (!editing) return AddReminder(*record) ? ReminderSave::kSaved : ReminderSave::kFailed;
    if (!UpdateReminder(*record)) return ReminderSave::kFailed;
    return MainDatabase().Changes() == 0 ? ReminderSave::kGone : ReminderSave::kSaved;
}

const char* ReminderSaveFailureText(ReminderSave outcome) {
    switch (outcome) {
        case ReminderSave::kFailed: return "提醒没有保存到数据文件, 请稍后再试";
        case ReminderSave::kGone: return "这个提醒已经被删除, 修改没有保存";
        default: return "";
    }
}

}  // namespace rilo
