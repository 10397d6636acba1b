#include "shell/Taskbar_win.h"

#include <cstdint>
#include <string>

#include "hook/HookHost.h"

namespace rilo {

namespace {

constexpr DWORD kHostStartMs = 10000;
constexpr DWORD kHostStopMs = 10000;

BOOL CALLBACK MatchNotificationTaskbar(HWND hwnd, LPARAM lParam) {
    wchar_t name[32] = {};
    if (!GetClassNameW(hwnd, name, 32) || lstrcmpW(name, L"Shell_TrayWnd") != 0) return TRUE;
    if (!FindWindowExW(hwnd, nullptr, L"TrayNotifyWnd", nullptr)) return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
}

BOOL CALLBACK MatchClock(HWND hwnd, LPARAM lParam) {
    wchar_t name[32] = {};
    if (!GetClassNameW(hwnd, name, 32) || lstrcmpW(name, L"TrayClockWClass") != 0) return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
}

using IsWow64ProcessCall = BOOL(WINAPI*)(HANDLE, PBOOL);

// IsWow64Process where the system has it (not before XP SP2).
bool IsWow64(HANDLE process, bool* wow64) {
    static const auto call = reinterpret_cast<IsWow64ProcessCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
    BOOL result = FALSE;
    if (!call || !call(process, &result)) return false;
    *wow64 = result != FALSE;
    return true;
}

std::wstring Number(const void* handle) {
    return std::to_wstring(static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(handle)));
}

// Runs the host with the arguments, handles inherited; null when it did not start.
HANDLE RunHost(const std::wstring& path, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

// The host's exit code once it ended within the time; it is ended otherwise.
DWORD WaitForExit(HANDLE process, DWORD ms) {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process, ms) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 1000);
    } else {
        GetExitCodeProcess(process, &code);
    }
    return code;
}

}  // namespace

HWND FindNotificationTaskbar() {
    HWND found = nullptr;
    EnumWindows(MatchNotificationTaskbar, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool TaskbarHasClassicClock(HWND taskbar) {
    bool found = false;
    if (taskbar) EnumChildWindows(taskbar, MatchClock, reinterpret_cast<LPARAM>(&found));
    return found;
}

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool WindowProcessIs64Bit(HWND window) {
    bool selfWow64 = false;
    // A 32-bit system, or one too old to say: every process is 32-bit.
    if (!IsWow64(GetCurrentProcess(), &selfWow64) || !selfWow64) return false;
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId)) return false;
    constexpr DWORD kQueryLimitedInformation = 0x1000;
    HANDLE process = OpenProcess(kQueryLimitedInformation, FALSE, processId);
    if (!process) process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    // On a 64-bit system a shell that cannot be asked is taken for the usual 64-bit one.
    if (!process) return true;
    bool wow64 = false;
    const bool known = IsWow64(process, &wow64);
    CloseHandle(process);
    return !known || !wow64;
}

int ClockHookHost::Start(HWND mainWindow, HWND clockWindow) {
    if (Running()) Stop();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE ready = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    stop_ = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    HANDLE self = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0);
    if (ready && stop_ && self) {
        process_ = RunHost(hostPath_, Number(mainWindow) + L" " + Number(clockWindow) + L" " + Number(self) + L" " +
                                          Number(ready) + L" " + Number(stop_));
    }
    if (self) CloseHandle(self);
    bool hooked = false;
    if (process_) {
        started_ = true;
        const HANDLE waits[] = {ready, process_};
        const DWORD waited = WaitForMultipleObjects(2, waits, FALSE, kHostStartMs);
        hooked = waited == WAIT_OBJECT_0;
        if (!hooked) {
            WaitForExit(process_, 0);
            Close();
        }
    } else {
        Close();
    }
    if (ready) CloseHandle(ready);
    return hooked ? 1 : 0;
}

int ClockHookHost::Stop() {
    DWORD code = rilohook::kHostStillHooked;
    if (Running()) {
        SetEvent(stop_);
        code = WaitForExit(process_, kHostStopMs);
        Close();
    } else if (started_) {
        // The host was ended before it gave the clock back.
        if (HANDLE unhook = RunHost(hostPath_, rilohook::kHostUnhookOption)) {
            code = WaitForExit(unhook, kHostStopMs);
            CloseHandle(unhook);
        }
    } else {
        return 1;  // never hooked through a host, or given back already
    }
    if (code != rilohook::kHostGaveBack) return 0;
    started_ = false;
    return 1;
}

void ClockHookHost::Close() {
    if (process_) CloseHandle(process_);
    if (stop_) CloseHandle(stop_);
    process_ = nullptr;
    stop_ = nullptr;
}

int TaskbarClockHook::Hook(HWND mainWindow, HWND clockWindow) {
    if (!clockWindow) return 0;
    const bool hosted = needsHost_(clockWindow);
    // A new taskbar of the other kind: the old way lets go first.
    if (used_ && hosted != hosted_) UnHook();
    used_ = true;
    hosted_ = hosted;
    return hosted ? host_.Start(mainWindow, clockWindow) : library_.Hook(mainWindow, clockWindow);
}

int TaskbarClockHook::UnHook() { return hosted_ ? host_.Stop() : library_.UnHook(); }

void RemoveSetAsideLibraries(const std::wstring& programDirectory) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((programDirectory + L"RiloHook*.dll.old*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((programDirectory + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace rilo
