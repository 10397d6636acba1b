#include "base/Clock.h"

namespace rilo {
namespace {
const Clock* g_clock = nullptr;
}  // namespace

const Clock& CurrentClock() {
    static const SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void SetCurrentClock(const Clock* clock) { g_clock = clock; }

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
