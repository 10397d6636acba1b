// RiloCalendar.exe: the real system actions and the hook library, then the application's life.
#include <windows.h>

#include "hook/RiloHook.h"
#include "shell/CalendarApp_win.h"
#include "shell/SystemActions_win.h"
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

// What a saved setting changes outside the database. The taskbar clock takes its colours at
// once; the start-with-Windows entry arrives with the settings dialog and stays untouched here.
class SavedSettingsEffects : public rilo::SettingsEffects {
public:
    void ApplyAutostart(bool) override {}
    void SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor, std::uint32_t timeColor,
                       std::uint32_t weekColor, std::uint32_t dateColor) override {
        rilo::CurrentClockHook().SetColor(dateType, useDefaultColor, timeColor, weekColor, dateColor);
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    static RiloHookLibrary hook;
    rilo::SetClockHook(&hook);
    static SavedSettingsEffects effects;
    rilo::SetSettingsEffects(&effects);
    rilo::CCalendarApp app;
    return app.Run();
}
