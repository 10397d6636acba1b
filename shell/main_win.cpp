// RiloCalendar.exe: the real system actions and the hook library, then the application's life.
#include <windows.h>

#include "hook/RiloHook.h"
#include "reminders/AlarmWindow_win.h"
#include "shell/CalendarApp_win.h"
#include "shell/ClockHook_win.h"
#include "shell/SettingsEffects_win.h"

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
    static rilo::ProgramSettingsEffects effects(rilo::ExecutablePath());
    rilo::SetSettingsEffects(&effects);
    // Due reminders open the alarm window or act on the computer; the main window owns it.
    static rilo::CAlarmFiring firing;
    rilo::SetReminderFiring(&firing);
    rilo::CCalendarApp app;
    return app.Run();
}
