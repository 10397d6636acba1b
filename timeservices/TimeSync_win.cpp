#include "timeservices/TimeSync_win.h"

#include <thread>

#include "base/ProfileKeys.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"

namespace rilo {

SYSTEMTIME ToSystemTime(const UtcTime& utc) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(utc.year);
    st.wMonth = static_cast<WORD>(utc.month);
    st.wDayOfWeek = static_cast<WORD>(utc.dayOfWeek);
    st.wDay = static_cast<WORD>(utc.day);
    st.wHour = static_cast<WORD>(utc.hour);
    st.wMinute = static_cast<WORD>(utc.minute);
    st.wSecond = static_cast<WORD>(utc.second);
    st.wMilliseconds = static_cast<WORD>(utc.millisecond);
    return st;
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
