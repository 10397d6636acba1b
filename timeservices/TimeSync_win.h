// Network time for the program: the system clock setter behind the system actions, the
// background synchronisation of the main window's timer, and the words that tell a failure.
#pragma once

#include <windows.h>

#include <string>

#include "timeservices/BackgroundSync.h"
#include "timeservices/NetworkTime.h"

namespace rilo {

// Sets the clock through SetClockAsAllowed; `owner` owns the elevation prompt.
class SystemClockSetter : public ClockSetter {
public:
    explicit SystemClockSetter(HWND owner = nullptr) : owner_(owner) {}
    bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) override;

private:
    HWND owner_;
};

SYSTEMTIME ToSystemTime(const UtcTime& utc);

// The system's clock in milliseconds since 1601 UTC, and back (false outside its range).
std::int64_t SystemClockMs();
bool SystemTimeOfMs(std::int64_t ms, SYSTEMTIME* utc);

// Whether this process may set the clock itself (it holds the system-time privilege, as under
// Wine or when started elevated).
bool MaySetClock();
// Sets the clock to `utc`: directly where the process may, otherwise through one elevated copy
// of the program ("/settime" with the offset from now), asked for at this moment with the one
// elevation prompt. False with the system's error number (ERROR_CANCELLED: the user declined).
bool SetClockAsAllowed(HWND owner, const SYSTEMTIME& utc, DWORD* error);
// The elevated copy's only work: reads its command line, moves the clock by the offset and
// returns its exit status, the system's error number (ERROR_INVALID_PARAMETER for a command
// line that is not sound, or a time it would give outside 1980 ... 2099).
DWORD RunSetTimeCommand(const std::string& commandLine);

// Tries a copy of TimeServers() in order on a worker thread of its own and returns at once;
// nothing waits for the result. It moves the clock by at most kBackgroundStepLimitSeconds: a
// larger offset is only measured and kept for LastLargeClockOffset. At the process's exit a run
// still going is abandoned: it sets no clock from then on.
// Without the right to set the clock the run only measures. An offset it leaves alone that is
// worth telling (ShouldTellClockOffset) becomes a balloon from the tray icon `iconId` of
// `trayWindow`, at most once a day.
void StartBackgroundTimeSync(HWND trayWindow, UINT iconId);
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
