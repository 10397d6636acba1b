#include "base/Clock.h"

#include <atomic>

namespace rilo {
namespace {
// Read from the docked window's thread too.
std::atomic<const Clock*> g_clock{nullptr};
}  // namespace

const Clock& CurrentClock() {
    static const SystemClock systemClock;
    const Clock* set = g_clock;
    return set ? *set : systemClock;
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
