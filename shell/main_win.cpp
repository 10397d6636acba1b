// RiloCalendar.exe: the real system actions and the hook library, then the application's life.
#include <windows.h>

#include "hook/RiloHook.h"
#include "reminders/Scheduling.h"
#include "shell/Autostart_win.h"
#include "shell/CalendarApp_win.h"
#include "shell/ClockHook_win.h"
#include "store/Settings.h"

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

// What a saved setting changes outside the database: the start-with-Windows entry and the
// taskbar clock's colours.
class SavedSettingsEffects : public rilo::SettingsEffects {
public:
    bool ApplyAutostart(bool enabled, std::string* error) override {
        return rilo::ApplyAutostart(enabled, rilo::ExecutablePath(), error);
    }
    void SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor, std::uint32_t timeColor,
                       std::uint32_t weekColor, std::uint32_t dateColor) override {
        rilo::CurrentClockHook().SetColor(dateType, useDefaultColor, timeColor, weekColor, dateColor);
    }
};

// A due reminder is taken from the check and scheduled on; the alarm window that shows it
// arrives with the reminder dialogs.
class ProgramReminderFiring : public rilo::ReminderFiring {
public:
    void Fire(const rilo::ReminderRecord&) override {}
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    static RiloHookLibrary hook;
    rilo::SetClockHook(&hook);
    static SavedSettingsEffects effects;
    rilo::SetSettingsEffects(&effects);
    static ProgramReminderFiring firing;
    rilo::SetReminderFiring(&firing);
    rilo::CCalendarApp app;
    return app.Run();
}
