// Starting and ending the stand-in taskbar process from a test, and finding its windows.
#pragma once

#include <windows.h>

#include <string>

#include "hook/test/StandInTaskbar.h"

namespace standin {

// Pumps this thread's messages until the condition holds or the time is up.
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// A file beside this test's executable, or beside its folder's parent (the build folder).
inline std::wstring BuildFile(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    for (int up = 0; up < 2; ++up) {
        folder.erase(folder.find_last_of(L"\\/") + 1);
        const std::wstring candidate = folder + name;
        if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
        folder.pop_back();
    }
    return name;
}

struct TopWindowSearch {
    DWORD process;
    const wchar_t* name;
    HWND found;
};

inline BOOL CALLBACK MatchTopWindow(HWND hwnd, LPARAM lParam) {
    auto* f = reinterpret_cast<TopWindowSearch*>(lParam);
    DWORD owner = 0;
    wchar_t name[64];
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != f->process || !GetClassNameW(hwnd, name, 64) || lstrcmpW(name, f->name) != 0) return TRUE;
    f->found = hwnd;
    return FALSE;
}

// The top-level window of the class owned by the process.
inline HWND TopWindowOf(DWORD process, const wchar_t* className) {
    TopWindowSearch find = {process, className, nullptr};
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

inline HWND ClockOf(HWND taskbar) {
    return FindWindowExW(FindWindowExW(taskbar, nullptr, L"TrayNotifyWnd", nullptr), nullptr, L"TrayClockWClass",
                         nullptr);
}

// A top-level window of this test standing in for the program's main window, which the clock
// tells of clicks; `procedure` answers its messages.
inline HWND CreateMainWindow(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// The stand-in built for a 32-bit shell, and for a 64-bit one (run in a 64-bit Wine prefix).
constexpr wchar_t kProgram32[] = L"rilo_standin_taskbar.exe";
constexpr wchar_t kProgram64[] = L"rilo_standin_taskbar64.exe";

// True when this 32-bit process runs on a 64-bit system (WoW64), where a 64-bit shell can be.
inline bool OnA64BitSystem() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// A running stand-in: its process and its Shell_TrayWnd. Ended when it goes.
class Process {
public:
    // `arguments`: "SECONDS [bare|noclock]"; `program`: the stand-in of either bitness. False when it did
    // not come up within ten seconds.
    bool Start(const wchar_t* arguments, const wchar_t* program = kProgram32) {
        const std::wstring path = BuildFile(program);
        std::wstring commandLine = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info_))
            return false;
        const bool bare = commandLine.find(kBareOption) != std::wstring::npos;
        const bool noClock = commandLine.find(kNoClockOption) != std::wstring::npos;
        return WaitFor(
            [&] {
                taskbar_ = TopWindowOf(info_.dwProcessId, L"Shell_TrayWnd");
                if (!taskbar_) return false;
                if (noClock) return FindWindowExW(taskbar_, nullptr, L"TrayNotifyWnd", nullptr) != nullptr;
                return bare || ClockOf(taskbar_);
            },
            10000);
    }
    void Stop() {
        if (taskbar_) PostMessageW(taskbar_, kQuit, 0, 0);
        if (info_.hProcess) {
            if (WaitForSingleObject(info_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        info_ = {};
        taskbar_ = nullptr;
    }
    ~Process() { Stop(); }
    HWND Taskbar() const { return taskbar_; }
    HWND Clock() const { return taskbar_ ? ClockOf(taskbar_) : nullptr; }
    HANDLE Handle() const { return info_.hProcess; }
    // A sent query to the stand-in's taskbar window; -1 when it does not answer.
    LRESULT Query(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(taskbar_, message, wParam, lParam, SMTO_NORMAL, 3000, &result)) return -1;
        return static_cast<LRESULT>(result);
    }

private:
    PROCESS_INFORMATION info_ = {};
    HWND taskbar_ = nullptr;
};

}  // namespace standin
