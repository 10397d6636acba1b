#include "ui/SystemActions_win.h"

#include <mmsystem.h>
#include <objbase.h>

#include <vector>

#include "ui/LateLibrary_win.h"

namespace rilo {

INT_PTR WindowsSystemActions::ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                        const std::wstring& directory, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", file.c_str(),
                                                   parameters.empty() ? nullptr : parameters.c_str(),
                                                   directory.empty() ? nullptr : directory.c_str(), show));
}

bool WindowsSystemActions::NotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    return Shell_NotifyIconW(message, data) != FALSE;
}

bool WindowsSystemActions::WriteRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                             const std::wstring& value, DWORD* error) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(hive, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        RegCloseKey(key);
    }
    if (error) *error = static_cast<DWORD>(status);
    return status == ERROR_SUCCESS;
}

bool WindowsSystemActions::DeleteRegistryValue(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                               DWORD* error) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(hive, subKey.c_str(), 0, KEY_SET_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    if (error) *error = static_cast<DWORD>(status);
    return status == ERROR_SUCCESS;
}

bool WindowsSystemActions::ReadRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                            std::wstring* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &bytes);
        if (status == ERROR_SUCCESS) *value = text.c_str();
    } else if (status == ERROR_SUCCESS) {
        status = ERROR_INVALID_DATA;
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

namespace {
// The result of a call that sets the last error on failure.
bool Done(BOOL ok, DWORD* error) {
    if (error) *error = ok ? ERROR_SUCCESS : GetLastError();
    return ok != FALSE;
}
}  // namespace

namespace {
// The sound library comes with the first sound.
decltype(&::PlaySoundW) PlaySoundCall() {
    static const auto play = LateFunction<decltype(&::PlaySoundW)>(L"winmm.dll", "PlaySoundW");
    return play;
}
}  // namespace

bool WindowsSystemActions::PlaySoundFile(const std::wstring& path, DWORD flags) {
    const auto play = PlaySoundCall();
    return play && play(path.c_str(), nullptr, flags | SND_FILENAME) != FALSE;
}

void WindowsSystemActions::StopSound() {
    if (const auto play = PlaySoundCall()) play(nullptr, nullptr, 0);
}

bool WindowsSystemActions::ExitWindowsSession(UINT flags, DWORD* error) { return Done(ExitWindowsEx(flags, 0), error); }

bool WindowsSystemActions::LockWorkstation(DWORD* error) {
    using LockCall = BOOL(WINAPI*)();
    HMODULE user32 = GetModuleHandleW(L"User32");
    auto lock = user32 ? reinterpret_cast<LockCall>(reinterpret_cast<void*>(GetProcAddress(user32, "LockWorkStation")))
                       : nullptr;
    if (!lock) {
        if (error) *error = ERROR_PROC_NOT_FOUND;
        return false;
    }
    return Done(lock(), error);
}

bool WindowsSystemActions::RestartComputer(DWORD* error) {
    wchar_t empty[] = L"";
    return Done(InitiateSystemShutdownW(nullptr, empty, 30, FALSE, TRUE), error);
}

bool WindowsSystemActions::SetShutdownPrivilege(bool enabled) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
    bool ok = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid) != FALSE;
    if (ok) {
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        ok = GetLastError() == ERROR_SUCCESS;
    }
    CloseHandle(token);
    return ok;
}

bool WindowsSystemActions::SetLocalClock(const SYSTEMTIME& local, DWORD* error) {
    return Done(SetLocalTime(&local), error);
}

bool WindowsSystemActions::SetTimeZone(const TIME_ZONE_INFORMATION& zone, DWORD* error) {
    return Done(SetTimeZoneInformation(&zone), error);
}

namespace {
// Enables a privilege of the process's token when it holds it; the call that needs it then
// reports the refusal itself.
void EnablePrivilege(const wchar_t* name) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) {
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
}
}  // namespace

bool WindowsSystemActions::SetSystemClock(const SYSTEMTIME& utc, DWORD* error) {
    EnablePrivilege(L"SeSystemtimePrivilege");
    return Done(SetSystemTime(&utc), error);
}

bool WindowsSystemActions::SetDynamicTimeZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone, DWORD* error) {
    EnablePrivilege(L"SeTimeZonePrivilege");  // since Vista
    EnablePrivilege(L"SeSystemtimePrivilege");  // before it
    using DynamicCall = BOOL(WINAPI*)(const DYNAMIC_TIME_ZONE_INFORMATION*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto dynamic = kernel ? reinterpret_cast<DynamicCall>(
                                reinterpret_cast<void*>(GetProcAddress(kernel, "SetDynamicTimeZoneInformation")))
                          : nullptr;
    if (dynamic) return Done(dynamic(&zone), error);
    TIME_ZONE_INFORMATION plain{};
    plain.Bias = zone.Bias;
    plain.StandardBias = zone.StandardBias;
    plain.DaylightBias = zone.DaylightBias;
    plain.StandardDate = zone.StandardDate;
    plain.DaylightDate = zone.DaylightDate;
    lstrcpynW(plain.StandardName, zone.StandardName, ARRAYSIZE(plain.StandardName));
    lstrcpynW(plain.DaylightName, zone.DaylightName, ARRAYSIZE(plain.DaylightName));
    return Done(SetTimeZoneInformation(&plain), error);
}

bool WindowsSystemActions::HoldsPrivilege(const wchar_t* name) {
    LUID wanted{};
    if (!LookupPrivilegeValueW(nullptr, name, &wanted)) return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD bytes = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &bytes);
    std::vector<BYTE> buffer(bytes);
    bool held = false;
    if (bytes >= sizeof(TOKEN_PRIVILEGES) &&
        GetTokenInformation(token, TokenPrivileges, buffer.data(), bytes, &bytes)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount && !held; ++i) {
            const LUID& luid = privileges->Privileges[i].Luid;
            held = luid.LowPart == wanted.LowPart && luid.HighPart == wanted.HighPart;
        }
    }
    CloseHandle(token);
    return held;
}

bool WindowsSystemActions::RunElevated(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                       DWORD waitMs, DWORD* exitCode, DWORD* error) {
    // The shell's execution may go through COM; any thread may ask. COM comes with the first ask.
    static const auto initialise = LateFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const auto uninitialise = LateFunction<decltype(&::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    const HRESULT com = initialise ? initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) : E_FAIL;
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    run.hwnd = owner;
    run.lpVerb = L"runas";
    run.lpFile = file.c_str();
    run.lpParameters = parameters.c_str();
    run.nShow = SW_HIDE;
    bool ok = ShellExecuteExW(&run) != FALSE && run.hProcess;
    DWORD code = ok ? ERROR_SUCCESS : GetLastError();
    if (ok) {
        ok = WaitForSingleObject(run.hProcess, waitMs) == WAIT_OBJECT_0 && GetExitCodeProcess(run.hProcess, exitCode);
        if (!ok) code = ERROR_TIMEOUT;
        CloseHandle(run.hProcess);
    }
    if (SUCCEEDED(com) && uninitialise) uninitialise();
    if (error) *error = code;
    return ok;
}

namespace {
WindowsSystemActions g_realActions;
SystemActions* g_actions = &g_realActions;
}  // namespace

SystemActions& CurrentSystemActions() { return *g_actions; }
void SetSystemActions(SystemActions* actions) { g_actions = actions ? actions : &g_realActions; }

}  // namespace rilo
