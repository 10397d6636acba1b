#include <ctime>

#include "base/Clock.h"

namespace rilo {

bool ToLocalTime(TimeValue t, std::tm* out) {
    const std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, out) != nullptr;
}

}  // namespace rilo
