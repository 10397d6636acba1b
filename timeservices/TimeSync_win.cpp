#include "timeservices/TimeSync_win.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/ProfileKeys.h"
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
    const bool ok = CurrentSystemActions().SetSystemClock(ToSystemTime(utc), &code);
    *error = code;
    return ok;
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

void StartBackgroundTimeSync() {
    TimeClientOptions options;
    options.maxStepSeconds = kBackgroundStepLimitSeconds;
    BackgroundSync().Start(TimeServers(), std::make_unique<SystemClockSetter>(), std::move(options));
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
