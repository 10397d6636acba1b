// RiloCalendar.exe: the real system actions and the hook library, then the application's life.
#include <windows.h>

#include "hook/RiloHook.h"
#include "shell/CalendarApp_win.h"
#include "shell/SystemActions_win.h"

namespace {

class RiloHookLibrary : public rilo::ClockHook {
public:
    int Hook(HWND mainWindow, HWND clockWindow) override { return Rilo_Hook(mainWindow, clockWindow); }
    int UnHook() override { return Rilo_UnHook(); }
    void SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor, unsigned long weekColor,
                  unsigned long dateColor) override {
        Rilo_SetColor(dateMode, useThemeColor, timeColor, weekColor, dateColor);
    }
    void SetLunarString(const char* gbk) override { Rilo_SetLunarString(gbk); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    static RiloHookLibrary hook;
    rilo::SetClockHook(&hook);
    rilo::CCalendarApp app;
    return app.Run();
}
