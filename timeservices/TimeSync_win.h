// Network time for the program: the system clock setter behind the system actions, the
// background synchronisation of the main window's timer, and the words that tell a failure.
#pragma once

#include <windows.h>

#include <string>

#include "timeservices/NetworkTime.h"

namespace rilo {

// Sets the clock through CurrentSystemActions().SetSystemClock.
class SystemClockSetter : public ClockSetter {
public:
    bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) override;
};

SYSTEMTIME ToSystemTime(const UtcTime& utc);

// Tries TimeServers() in order on a worker thread of its own; returns at once, and nothing
// waits for the result.
void StartBackgroundTimeSync();

// The profile's "TimeServers" entry (section "RiloCalendar"): a site's own servers, which then
// replace the built-in ones; "" when it has none.
std::string ProfileTimeServers(const std::wstring& profilePath);

// GBK: why the system would not do it, "需要管理员权限" when the privilege is missing.
std::string RefusalReason(DWORD error);

}  // namespace rilo
