#include <ctime>

#include "base/Clock.h"

namespace rilo {

bool ToLocalTime(TimeValue t, std::tm* out) {
    static_assert(sizeof(std::time_t) == 8, "times must be 64-bit");
    const std::time_t tt = static_cast<std::time_t>(t);
    return t >= 0 && localtime_s(out, &tt) == 0;
}

}  // namespace rilo
