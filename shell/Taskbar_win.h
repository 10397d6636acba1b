// The taskbar the program shows the date at: which window it is, whether its process is 64-bit,
// and the clock hook that reaches it from this 32-bit program, itself or through the host
// process RiloHook64.exe.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/ClockHook_win.h"

namespace rilo {

// The top-level "Shell_TrayWnd" that holds the notification area ("TrayNotifyWnd"); null when
// none does. Others of the class (Wine's own tray window) are passed over.
HWND FindNotificationTaskbar();

// True when the taskbar holds a classic clock ("TrayClockWClass") somewhere under it.
bool TaskbarHasClassicClock(HWND taskbar);

// The shell's "TaskbarCreated" message: a taskbar that (re)starts sends it to every top-level
// window, which then adds its icon again.
UINT TaskbarCreatedMessage();

// True when the window belongs to a 64-bit process on a 64-bit system: a 32-bit library cannot
// enter it. False on a 32-bit system, and for a process that cannot be asked on a 32-bit one.
bool WindowProcessIs64Bit(HWND window);

// The host process that hooks a clock in the program's place (see hook/HookHost.h).
class ClockHookHost {
public:
    explicit ClockHookHost(std::wstring hostPath) : hostPath_(std::move(hostPath)) {}
    ~ClockHookHost() { Stop(); }
    ClockHookHost(const ClockHookHost&) = delete;
    ClockHookHost& operator=(const ClockHookHost&) = delete;

    // Starts the host for the clock (ending one that runs) and waits until it says the clock is
    // taken over: 1, or 0 when it ended, did not start or was silent for ten seconds.
    int Start(HWND mainWindow, HWND clockWindow);
    // Has the running host give the clock back and waits for it to end; without one, runs it
    // once to give back whatever clock the shared state names. 1 when the clock's own procedure
    // is back.
    int Stop();
    bool Running() const { return process_ != nullptr; }

private:
    void Close();
    std::wstring hostPath_;
    HANDLE process_ = nullptr;
    HANDLE stop_ = nullptr;
    bool started_ = false;  // a host took the clock and has not given it back
};

// The hook as the program uses it: through the library in this process for a 32-bit taskbar,
// through the host for a 64-bit one. The setters go to the library in either case: the state
// they write is the one the 64-bit library reads.
class TaskbarClockHook : public ClockHook {
public:
    using NeedsHost = std::function<bool(HWND clockWindow)>;
    TaskbarClockHook(ClockHook& library, std::wstring hostPath, NeedsHost needsHost = WindowProcessIs64Bit)
        : library_(library), host_(std::move(hostPath)), needsHost_(std::move(needsHost)) {}

    int Hook(HWND mainWindow, HWND clockWindow) override;
    int UnHook() override;
    void SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor, unsigned long weekColor,
                  unsigned long dateColor) override {
        library_.SetColor(dateMode, useThemeColor, timeColor, weekColor, dateColor);
    }
    void SetLunarString(const char* gbk) override { library_.SetLunarString(gbk); }
    void SetTime12(int use12Hour) override { library_.SetTime12(use12Hour); }
    bool Hosted() const { return hosted_; }

private:
    ClockHook& library_;
    ClockHookHost host_;
    NeedsHost needsHost_;
    bool hosted_ = false;
    bool used_ = false;  // Hook was called
};

// Deletes the copies of the hook libraries that the installer renamed aside because a shell
// still had them loaded ("RiloHook*.dll.old*" in the program folder); those still in use stay
// for a later start.
void RemoveSetAsideLibraries(const std::wstring& programDirectory);

}  // namespace rilo
