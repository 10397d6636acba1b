// Windows Sockets 2 must come before the windows.h the header brings.
#include <winsock2.h>

#include "shell/CalendarApp_win.h"

#include <commctrl.h>

#include <filesystem>

#include "festivals/Festivals.h"
#include "festivals/Holidays.h"
#include "notes/Notes.h"
#include "reminders/Reminders.h"
#include "shell/HostFrame_win.h"
#include "shell/MainDialog_win.h"
#include "shell/ProgramPaths_win.h"
#include "shell/StartTrace_win.h"
#include "shell/ClockHook_win.h"
#include "shell/Collections.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "sync/BackgroundSync_win.h"
#include "sync/SubscriptionService_win.h"
#include "sync/Subscriptions.h"
#include "sync/SyncService_win.h"
#include "widgets/DeskCalendar.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

std::wstring AppName() {
    const std::wstring exe = ExecutablePath();
    std::wstring name = exe.substr(ProgramDirectoryOf(exe).size());
    const auto dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}
// One box at a time: a timer's write while it is up adds no second one.
void ShowRefusedWrite(const WriteFailure& failure) {
    static bool showing = false;
    if (showing) return;
    showing = true;
    ShowError(GetActiveWindow(), failure.busy ? "数据文件RiloCalendar.dll正被其他程序占用, 刚才的更改没有保存, 请稍后再试!"
                                              : "数据文件RiloCalendar.dll写入失败(" + failure.error +
                                                    "), 刚才的更改没有保存!");
    showing = false;
}
}  // namespace

bool CCalendarApp::InitInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, L"RiloCalendar");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        secondCopy_ = true;
        CurrentPrompts().Message(nullptr, L"application has the same instance, can't run...close it!",
                                           AppName(), MB_OK | MB_ICONSTOP);
        return false;
    }
    MarkStart("single copy");
    WSADATA wsa{};
    socketsStarted_ = WSAStartup(MAKEWORD(2, 0), &wsa) == 0;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    MarkStart("sockets and controls");

    const std::wstring databasePath = ProgramDirectory() + L"RiloCalendar.dll";
    if (!OpenDatabase(Utf8Path(databasePath))) {
        CurrentPrompts().Message(nullptr, L"apllication file lost, maybe crashed!", AppName(),
                                           MB_OK | MB_ICONSTOP);
        return false;
    }
    // Installed where the user may not write, the program would lose every change in silence.
    const bool writable = MainDatabase().CanWrite();
    if (!writable) {
        ShowError(nullptr, "数据文件RiloCalendar.dll不能写入(文件只读或所在文件夹不允许修改), 本次所做的更改将不能保存!",
                  MB_ICONWARNING);
    }
    MarkStart("database opened");
    UpgradeSchema();
    LoadSettings();
    // The start entry and the taskbar clock's colours and hour form, once; later saves apply them.
    ApplySettingsEffects();
    LoadFestivals();
    LoadReminders();
    LoadNotes();
    LoadSkins();
    // A newer arrangement beside the program replaces the built-in one; a damaged one is told once.
    const HolidayLoad holidays = LoadHolidays(std::filesystem::path(ProgramDirectory() + L"holidays.txt"));
    MarkStart("records loaded");
    if (holidays.damaged) ShowError(nullptr, holidays.message, MB_ICONWARNING);
    // From here on a change the file refuses is told at once (a file that takes none was told above).
    if (writable) MainDatabase().SetWriteFailureHandler(ShowRefusedWrite);

    // The main dialog is owned by a hidden frame, so it has no taskbar button of its own.
    CHostFrame host;
    host.Create();
    CMainDialog main(host.Hwnd(), ProgramDirectory(), ReadShellAddresses(ProfilePath()));
    host.OnQuitRequest([&main] { main.QuitOnRequest(); });
    MarkStart("main dialog constructed");
    // The calendar sync keeps its own timer; its first sync waits for the start to be over.
    CSyncService::Instance().Start(ProfilePath(), Utf8Path(databasePath));
    CSubscriptionService::Instance().Start(Utf8Path(databasePath));
    SetDeskDayExtra([](int year, int month, int day) { return LayerMarkup(Subscriptions().Day(year, month, day)); });
    main.DoModal();
    CSubscriptionService::Instance().Stop();
    // A sync still running is cut off and waited for, so it never sees what the end destroys.
    syncWorkerLeft_ = !CSyncService::Instance().Stop();
    host.OnQuitRequest(nullptr);
    host.DestroyWindowObject();
    return false;
}

int CCalendarApp::ExitInstance() {
    if (!secondCopy_) {
        FreeCollections();
        CloseDatabase();
        if (socketsStarted_) WSACleanup();
        EndPictureDecoding();  // every window is gone by now
        CurrentClockHook().UnHook();
        PostMessageW(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
        // A worker still waiting for a server's answer ends with the process, before the statics
        // it may use are destroyed.
        if (syncWorkerLeft_) EndProcessWithWorkerRunning(0);
    }
    return 0;
}

}  // namespace rilo
