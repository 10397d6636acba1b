// RiloCalendar.exe: the real system actions and the hook library, then the application's life.
#include <windows.h>

#include "reminders/AlarmWindow_win.h"
#include "shell/CalendarApp_win.h"
#include "shell/ClockHook_win.h"
#include "shell/MainDialog_win.h"
#include "shell/ProgramPaths_win.h"
#include "shell/RiloHookLibrary_win.h"
#include "shell/SettingsEffects_win.h"
#include "shell/ShellRules.h"
#include "shell/StartTrace_win.h"
#include "shell/Taskbar_win.h"
#include "store/Settings.h"
#include "timeservices/SpeakingClock_win.h"
#include "timeservices/ClockCommand.h"
#include "timeservices/SpeechWords.h"
#include "timeservices/TimeSync_win.h"
#include "ui/WideText_win.h"

namespace {

// The speaking clock and the background clock synchronisation that timer 2001 starts.
class ProgramTimeServices : public rilo::TimeServices {
public:
    void StartTimeAnnouncement() override {
        rilo::StartTimeAnnouncement(rilo::ProgramDirectory(), rilo::Settings().s_play12 == 1);
    }
    // Called from the main window's timer: the window holding the tray icon is on this thread.
    void StartBackgroundSync() override {
        HWND main = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindMainWindow, reinterpret_cast<LPARAM>(&main));
        rilo::StartBackgroundTimeSync(main, rilo::kTrayIconId);
    }

private:
    static BOOL CALLBACK FindMainWindow(HWND window, LPARAM found) {
        if (!dynamic_cast<rilo::CMainDialog*>(rilo::CDialog::FromHandle(window))) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    rilo::MarkStart("wWinMain");
    // The elevated copy that sets the clock does that and nothing else.
    const std::string arguments = rilo::Gbk(commandLine ? commandLine : L"");
    if (rilo::IsSetTimeCommandLine(arguments)) return static_cast<int>(rilo::RunSetTimeCommand(arguments));
    static rilo::RiloHookLibrary library;
    const std::wstring& directory = rilo::ProgramDirectory();
    static rilo::TaskbarClockHook hook(library, directory + L"RiloHook64.exe");
    rilo::SetClockHook(&hook);
    rilo::RemoveSetAsideLibraries(directory);
    static rilo::ProgramSettingsEffects effects(rilo::ExecutablePath());
    rilo::SetSettingsEffects(&effects);
    // Due reminders open the alarm window or act on the computer; the main window owns it.
    static rilo::CAlarmFiring firing;
    rilo::SetReminderFiring(&firing);
    rilo::BuildSpeechWords();
    rilo::BuildTimeServers(rilo::ProfileTimeServers(rilo::ProfilePath()));
    static ProgramTimeServices timeServices;
    rilo::SetTimeServices(&timeServices);
    rilo::MarkStart("speech words and time servers");
    rilo::CCalendarApp app;
    return app.Run();
}
