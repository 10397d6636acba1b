#include "timeservices/TimeSync_win.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/ProfileKeys.h"
#include "timeservices/ClockCommand.h"
#include "ui/Prompts_win.h"
#include "ui/SystemActions_win.h"
#include "ui/SystemTime_win.h"
#include "ui/WideText_win.h"

namespace rilo {

SYSTEMTIME ToSystemTime(const UtcTime& utc) {
    return MakeSystemTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, utc.millisecond,
                          utc.dayOfWeek);
}

bool SystemClockSetter::SetUtcClock(const UtcTime& utc, std::uint32_t* error) {
    DWORD code = ERROR_SUCCESS;
    const bool ok = SetClockAsAllowed(owner_, ToSystemTime(utc), &code);
    *error = code;
    return ok;
}

namespace {

constexpr DWORD kElevatedWaitMs = 30000;  // the copy sets the clock and ends at once

std::int64_t FileTimeMs(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<std::int64_t>(v.QuadPart / 10000);
}


std::wstring ProgramFile() {
    wchar_t path[MAX_PATH * 2] = L"";
    const DWORD n = GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
    return n > 0 && n < ARRAYSIZE(path) ? std::wstring(path, n) : std::wstring();
}

// The background run without the right to set the clock: it measures and sets nothing.
class MeasuringSetter : public ClockSetter {
public:
    bool SetUtcClock(const UtcTime&, std::uint32_t* error) override {
        *error = ERROR_PRIVILEGE_NOT_HELD;
        return false;
    }
};

std::atomic<TimeValue> g_offsetToldAt{0};

void TellClockOffset(HWND trayWindow, UINT iconId, const SyncReport& report) {
    const TimeValue now = Now();
    if (!trayWindow || !ShouldTellClockOffset(report, now, g_offsetToldAt.load())) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = trayWindow;
    data.uID = iconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    lstrcpynW(data.szInfoTitle, Wide("时间提醒").c_str(), ARRAYSIZE(data.szInfoTitle));
    lstrcpynW(data.szInfo, Wide(ClockOffsetBalloonText(report)).c_str(), ARRAYSIZE(data.szInfo));
    if (CurrentSystemActions().NotifyIcon(NIM_MODIFY, &data)) g_offsetToldAt = now;
}

}  // namespace

std::int64_t SystemClockMs() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTimeMs(now);
}

bool SystemTimeOfMs(std::int64_t ms, SYSTEMTIME* utc) {
    if (ms < 0) return false;
    ULARGE_INTEGER v;
    v.QuadPart = static_cast<ULONGLONG>(ms) * 10000;
    const FILETIME file{v.LowPart, v.HighPart};
    return FileTimeToSystemTime(&file, utc) != FALSE;
}

bool MaySetClock() { return CurrentSystemActions().HoldsPrivilege(L"SeSystemtimePrivilege"); }

bool SetClockAsAllowed(HWND owner, const SYSTEMTIME& utc, DWORD* error) {
    if (MaySetClock()) return CurrentSystemActions().SetSystemClock(utc, error);
    FILETIME wanted{};
    if (!SystemTimeToFileTime(&utc, &wanted)) {
        *error = GetLastError();
        return false;
    }
    const std::string command = SetTimeCommandLine(FileTimeMs(wanted) - SystemClockMs());
    DWORD status = ERROR_SUCCESS;
    if (!CurrentSystemActions().RunElevated(owner, ProgramFile(), Wide(command), kElevatedWaitMs, &status, error)) {
        return false;
    }
    *error = status;
    return status == ERROR_SUCCESS;
}

DWORD RunSetTimeCommand(const std::string& commandLine) {
    std::int64_t offsetMs = 0;
    if (!ParseSetTimeCommandLine(commandLine, &offsetMs)) return ERROR_INVALID_PARAMETER;
    SYSTEMTIME utc{};
    if (!SystemTimeOfMs(SystemClockMs() + offsetMs, &utc) || utc.wYear < 1980 || utc.wYear > 2099) {
        return ERROR_INVALID_PARAMETER;
    }
    DWORD error = ERROR_SUCCESS;
    return CurrentSystemActions().SetSystemClock(utc, &error) ? ERROR_SUCCESS : error;
}

BackgroundTimeSync& BackgroundSync() {
    // Never destroyed: a run may outlast the statics at exit, and it is abandoned before them.
    static BackgroundTimeSync* const sync = [] {
        auto* made = new BackgroundTimeSync();
        std::atexit([] { BackgroundSync().Abandon(); });
        return made;
    }();
    return *sync;
}

void StartBackgroundTimeSync(HWND trayWindow, UINT iconId) {
    TimeClientOptions options;
    options.maxStepSeconds = kBackgroundStepLimitSeconds;
    // Never an elevation prompt unasked: without the right the run only measures.
    std::unique_ptr<ClockSetter> setter;
    if (MaySetClock()) {
        setter = std::make_unique<SystemClockSetter>();
    } else {
        setter = std::make_unique<MeasuringSetter>();
    }
    BackgroundSync().Start(TimeServers(), std::move(setter), std::move(options),
                           [trayWindow, iconId](const SyncReport& report) {
                               TellClockOffset(trayWindow, iconId, report);
                           });
}

bool LastLargeClockOffset(SyncReport* report) {
    SyncReport last;
    if (!BackgroundSync().LastReport(&last) || last.outcome != SyncOutcome::TooFar) return false;
    *report = last;
    return true;
}

std::string ProfileTimeServers(const std::wstring& profilePath) {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(kProfileSection, L"TimeServers", L"", value, ARRAYSIZE(value), profilePath.c_str());
    const std::string configured = Gbk(value);
    std::vector<std::string> refused;
    const std::vector<std::string> servers = ParseTimeServers(configured, &refused);
    if (!refused.empty()) {
        CurrentPrompts().Message(nullptr, Wide(RefusedTimeServersMessage(refused)), Wide("错误提示"),
                                 MB_OK | MB_ICONSTOP);
    }
    std::string kept;
    for (const std::string& server : servers) kept += (kept.empty() ? "" : ",") + server;
    return kept;
}

std::string RefusalReason(DWORD error) {
    if (error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED) return "需要管理员权限";
    return Gbk(ErrorText(error));
}

}  // namespace rilo
