// Network time for the program: the system clock setter behind the system actions, the
// background synchronisation of the main window's timer, and the words that tell a failure.
#pragma once

#include <windows.h>

#include <string>

#include "timeservices/BackgroundSync.h"
#include "timeservices/NetworkTime.h"

namespace rilo {

// Sets the clock through CurrentSystemActions().SetSystemClock.
class SystemClockSetter : public ClockSetter {
public:
    bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) override;
};

SYSTEMTIME ToSystemTime(const UtcTime& utc);

// Tries a copy of TimeServers() in order on a worker thread of its own and returns at once;
// nothing waits for the result. It moves the clock by at most kBackgroundStepLimitSeconds: a
// larger offset is only measured and kept for LastLargeClockOffset. At the process's exit a run
// still going is abandoned: it sets no clock from then on.
void StartBackgroundTimeSync();
// The last background run's report when it measured an offset beyond the limit and left the
// clock alone (outcome TooFar, the offset and the server's time); false otherwise.
bool LastLargeClockOffset(SyncReport* report);
// The background run's thread, for the quit and for tests.
BackgroundTimeSync& BackgroundSync();

// The profile's "TimeServers" entry (section "RiloCalendar"): a site's own servers, which then
// replace the built-in ones; "" when it has none. Malformed entries are left out and named to
// the user in an error box.
std::string ProfileTimeServers(const std::wstring& profilePath);

// GBK: why the system would not do it, "需要管理员权限" when the privilege is missing.
std::string RefusalReason(DWORD error);

}  // namespace rilo
