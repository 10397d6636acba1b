// What the shell does outside its own windows: the shell's open verb, message boxes, the tray
// icon and the taskbar clock hook. The program installs the real ones; tests record the calls.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

namespace rilo {

class SystemActions {
public:
    virtual ~SystemActions() = default;
    // ShellExecuteW with the verb "open"; the shell's result (32 or less is a failure).
    virtual INT_PTR ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                              const std::wstring& directory, int show) = 0;
    virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) = 0;
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) = 0;
};

// The taskbar clock hook library's exports, as the shell calls them.
class ClockHook {
public:
    virtual ~ClockHook() = default;
    virtual int Hook(HWND mainWindow, HWND clockWindow) = 0;
    virtual int UnHook() = 0;
    virtual void SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor,
                          unsigned long weekColor, unsigned long dateColor) = 0;
    virtual void SetLunarString(const char* gbk) = 0;
};

// The real system calls.
class WindowsSystemActions : public SystemActions {
public:
    INT_PTR ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                      const std::wstring& directory, int show) override;
    int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) override;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) override;
};

// Without a hook library: no clock is ever taken over.
class NoClockHook : public ClockHook {
public:
    int Hook(HWND, HWND) override { return 0; }
    int UnHook() override { return 1; }
    void SetColor(unsigned long, int, unsigned long, unsigned long, unsigned long) override {}
    void SetLunarString(const char*) override {}
};

// Never null: the real system actions and no hook unless set otherwise (nullptr restores them).
SystemActions& CurrentSystemActions();
void SetSystemActions(SystemActions* actions);
ClockHook& CurrentClockHook();
void SetClockHook(ClockHook* hook);

}  // namespace rilo
