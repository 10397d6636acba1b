// The 32-bit C runtime's time_t is 32 bits wide; its explicit 64-bit functions are not.
#include <time.h>

#include "base/Clock.h"

namespace rilo {

TimeValue SystemClock::Now() const { return static_cast<TimeValue>(_time64(nullptr)); }

bool ToLocalTime(TimeValue t, std::tm* out) {
    const __time64_t tt = static_cast<__time64_t>(t);
    const std::tm* local = _localtime64(&tt);  // per-thread storage in the C runtime
    if (!local) return false;
    *out = *local;
    return true;
}

TimeValue FromLocalTime(std::tm tm) {
    tm.tm_isdst = -1;
    const __time64_t t = _mktime64(&tm);
    return t == static_cast<__time64_t>(-1) ? -1 : static_cast<TimeValue>(t);
}

}  // namespace rilo
