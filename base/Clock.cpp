#include "base/Clock.h"

namespace rilo {
namespace {
const Clock* g_clock = nullptr;
}  // namespace

TimeValue SystemClock::Now() const { return static_cast<TimeValue>(std::time(nullptr)); }

const Clock& CurrentClock() {
    static const SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void SetCurrentClock(const Clock* clock) { g_clock = clock; }

TimeValue FromLocalTime(std::tm tm) {
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? -1 : static_cast<TimeValue>(t);
}

TimeValue LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return FromLocalTime(tm);
}

}  // namespace rilo
