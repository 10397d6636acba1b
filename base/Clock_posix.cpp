#include <ctime>

#include "base/Clock.h"

namespace rilo {

static_assert(sizeof(std::time_t) == 8, "times must be 64-bit");

TimeValue SystemClock::Now() const { return static_cast<TimeValue>(std::time(nullptr)); }

bool ToLocalTime(TimeValue t, std::tm* out) {
    const std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, out) != nullptr;
}

TimeValue FromLocalTime(std::tm tm) {
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? -1 : static_cast<TimeValue>(t);
}

}  // namespace rilo
