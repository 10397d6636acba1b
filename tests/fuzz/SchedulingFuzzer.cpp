// First and next alarm times for any rule, any stored alarm and any present time: they end (no
// endless stepping), and a reminder that stays on is set after its last alarm and within its end.

#include <ctime>

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "reminders/Scheduling.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Mostly times a calendar meets, sometimes any 64-bit value.
rilo::TimeValue Time(rilo::fuzz::FuzzInput& in) {
    return (in.Byte() & 7) ? in.Range(-2200000000LL, 7300000000LL) : static_cast<rilo::TimeValue>(in.Bits(8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::UseChinaTime();
    rilo::fuzz::FuzzInput in(data, size);
    const rilo::TimeValue now = Time(in);

    rilo::AlarmRule rule;
    rule.frequency = static_cast<int>(in.Range(-1, 6));
    rule.year = static_cast<int>(in.Range(1800, 2300));
    rule.month = static_cast<int>(in.Range(-1, 14));
    rule.day = static_cast<int>(in.Range(-1, 33));
    rule.hour = static_cast<int>(in.Range(-1, 24));
    rule.minute = static_cast<int>(in.Range(-1, 60));
    rule.second = static_cast<int>(in.Range(-1, 60));
    rule.everyMinute = static_cast<int>(in.Range(-1, 60));
    rule.dayInterval = static_cast<int>(in.Range(0, 255));
    rule.weekInterval = static_cast<int>(in.Range(0, 255));
    for (auto& flag : rule.weekdays) flag = in.Byte() & 1;
    rule.monthInterval = static_cast<int>(in.Range(0, 255));
    rule.monthDay = static_cast<int>(in.Range(0, 32));
    rule.yearMonth = static_cast<int>(in.Range(0, 13));
    rule.yearDay = static_cast<int>(in.Range(0, 32));
    rule.lunarMonth = static_cast<int>(in.Range(-1, 13));
    rule.lunarDay = static_cast<int>(in.Range(-1, 31));
    rule.lunarLeap = in.Byte() & 1;
    rilo::TimeValue first = 0;
    rilo::FirstAlarmTime(rule, now, &first);

    rilo::ReminderRecord record;
    record.enabled = in.Byte() & 1;
    record.frequency = static_cast<std::uint8_t>(in.Range(0, 6));
    record.alarmTime = Time(in);
    record.dayInterval = in.Byte();
    record.weekInterval = in.Byte();
    record.monthInterval = in.Byte();
    for (auto& flag : record.weekdays) flag = in.Byte() & 1;
    record.month = in.Byte();
    record.day = in.Byte();
    record.leapMonth = in.Byte() & 1;
    record.timeOfDay = static_cast<std::int32_t>(in.Range(-1, 86400));
    const rilo::TimeValue end = Time(in);
    const rilo::NextAlarm next = rilo::ComputeNextAlarm(record, end, now);
    FUZZ_CHECK(!next.enabled || (next.time > record.alarmTime && next.time <= end));
    FUZZ_CHECK(!record.enabled || next.enabled || next.time == record.alarmTime);
    // A lunar yearly reminder that stays on lands on its rule's day of that lunar year.
    std::tm tm{};
    if (record.frequency == rilo::kReminderLunarYearly && next.enabled && rilo::ToLocalTime(next.time, &tm)) {
        const rilo::LunarDate lunar = rilo::SolarToLunar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        int y = 0, m = 0, d = 0;
        FUZZ_CHECK(rilo::LunarAnniversary(lunar.year, record.month, record.day, record.leapMonth, &y, &m, &d) == 1);
        FUZZ_CHECK(y == tm.tm_year + 1900 && m == tm.tm_mon + 1 && d == tm.tm_mday);
    }
    return 0;
}
