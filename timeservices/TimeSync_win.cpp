#include "timeservices/TimeSync_win.h"

#include <thread>

#include "base/ProfileKeys.h"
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

void StartBackgroundTimeSync() {
    try {
        std::thread([] {
            SystemClockSetter setter;
            SyncTimeFromAnyServer(TimeServers(), setter, TimeClientOptions());
        }).detach();
    } catch (...) {  // no thread to be had: the next start six hours later tries again
    }
}

std::string ProfileTimeServers(const std::wstring& profilePath) {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(kProfileSection, L"TimeServers", L"", value, ARRAYSIZE(value), profilePath.c_str());
    return Gbk(value);
}

std::string RefusalReason(DWORD error) {
    if (error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED) return "需要管理员权限";
    return Gbk(ErrorText(error));
}

}  // namespace rilo
