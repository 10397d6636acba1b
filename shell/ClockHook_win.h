// The taskbar clock hook library's exports, as the shell calls them. The program installs the
// real library; tests record the calls.
#pragma once

#include <windows.h>

namespace rilo {

class ClockHook {
public:
    virtual ~ClockHook() = default;
    virtual int Hook(HWND mainWindow, HWND clockWindow) = 0;
    virtual int UnHook() = 0;
    virtual void SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor,
                          unsigned long weekColor, unsigned long dateColor) = 0;
    virtual void SetLunarString(const char* gbk) = 0;
    virtual void SetTime12(int use12Hour) = 0;
};

// Without a hook library: no clock is ever taken over.
class NoClockHook : public ClockHook {
public:
    int Hook(HWND, HWND) override { return 0; }
    int UnHook() override { return 1; }
    void SetColor(unsigned long, int, unsigned long, unsigned long, unsigned long) override {}
    void SetLunarString(const char*) override {}
    void SetTime12(int) override {}
};

// Never null: no hook unless set otherwise (nullptr restores that).
ClockHook& CurrentClockHook();
void SetClockHook(ClockHook* hook);

}  // namespace rilo
