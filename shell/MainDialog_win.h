// The main window: the skinned frame, its three timers, the tray icon and every command of the
// tray menu and the menu button. It starts hidden and lives in the tray.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "monthview/MonthPanel_win.h"
#include "shell/MainFrame_win.h"
#include "shell/ShellRules.h"
#include "shell/TaskbarLunarWindow_win.h"
#include "shell/TaskbarText.h"
#include "shell/TrayIcon_win.h"
#include "ui/SkinDialog_win.h"
#include "ui/IconButton_win.h"
#include "ui/Gdi_win.h"
#include "widgets/DeskCalendar_win.h"
#include "widgets/MiniClock_win.h"

namespace rilo {

constexpr UINT_PTR kStartTimer = 2000;
constexpr UINT_PTR kClockTimer = 2001;
constexpr UINT_PTR kLunarTimer = 2002;
constexpr UINT_PTR kHomePageTimer = 2003;
constexpr int kMainWidth = 538;
constexpr int kMainHeight = 436;

class CMainDialog : public CSkinDialog {
public:
    CMainDialog(HWND parent, std::wstring programDirectory, ShellAddresses addresses);
    ~CMainDialog() override;

    // What the start leaves until the loop runs: the window's corners, the mini clock and the
    // desktop calendar.
    // Once; tests that make the window without a loop call it themselves.
    void FinishStart();
    void HideToTray();
    void ShowMainWindow();
    void ConfirmQuit();
    // Another process asks the program to end (an installer replacing its files): the quit
    // without its question. Refused while a dialog runs, whose loop cannot be left from here.
    bool QuitOnRequest();
    void RefreshLunarText(bool force);
    void ShowTrayMenu();
    void ShowButtonMenu();
    void AddTrayIcon();
    void RemoveTrayIcon();
    // The shell's taskbar (re)started: take its clock again, dock the lunar window again, or add
    // the tray icon again.
    void OnTaskbarCreated();
    // How the date shows at the taskbar in this run.
    TaskbarWay TaskbarWayInUse() const { return way_; }
    CTaskbarLunarWindow& LunarWindow() { return lunarWindow_; }
    // The tray icon's picture and tip (GBK) for today.
    HICON DayIcon() const { return dayIcon_.get(); }
    const std::string& TrayTip() const { return trayTip_; }

    bool NoDialogOpen() const { return dialogFlag_.NoDialogOpen(); }
    bool TrayIconAdded() const { return tray_.Added(); }
    CDeskCalendarWnd* DeskCalendar() const { return deskCalendar_.get(); }
    // The month grid, made when the window is first shown.
    CMonthPanel* MonthPanel() const { return monthPanel_.get(); }
    UINT Dpi() const { return dpi_; }
    // What a modal command opens while it holds the no-dialog-open flag, with the owner to
    // give its dialog; an empty opener takes the action's row out. After it returns, what
    // the command's entry names is shown again.
    using Opener = std::function<void(HWND owner)>;
    void SetOpener(CommandAction action, Opener opener);
    void ShowAgain(unsigned refresh);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnBackgroundDrawn(HDC composed) override;

private:
    void CreateButtons();
    // Sizes, fonts, icons and places for `dpi`: at the start and at WM_DPICHANGED.
    void ApplyDpi(UINT dpi);
    void PlaceButtons();
    void OnDpiChanged(UINT dpi, LPARAM suggested);
    void OnTimer(UINT_PTR id);
    void RunCommand(const CommandEntry& entry, int id);
    void RunModal(const CommandEntry& entry);
    void OpenHomePage(int show);
    void SendFeedbackMail();
    void RefuseQuit();
    void EndRun();
    // Takes the taskbar the way the settings and the taskbar allow, at start and after a restart
    // of the shell.
    void TakeTaskbar();
    // Today's tray picture and tip and the docked window's texts, again when the day or the
    // icon's size changed or when forced (a clock change, a resume).
    void RefreshTaskbarDay(bool force);
    void ApplyDockedLook();

    std::wstring programDirectory_;
    std::unique_ptr<CMonthPanel> monthPanel_;  // the month grid in the placeholder's place
    std::unique_ptr<CMiniClockWnd> miniClock_;
    bool miniClockStarted_ = false;
    void StartMiniClock();
    std::unique_ptr<CDeskCalendarWnd> deskCalendar_;
    void StartDeskCalendar();
    void MakeMonthPanel();
    ShellAddresses addresses_;
    CMainFrame frame_;
    FontHandle buttonFont_;
    UINT dpi_ = 96;  // every size above is in 96-DPI units, scaled to this
    IconHandle icon_;       // 32 x 32 at the window's DPI
    IconHandle smallIcon_;  // 16 x 16 at the window's DPI
    CIconButton close_, menu_, sponsor_;
    WINDOWPLACEMENT placement_{};
    bool startFinished_ = false;
    bool keepHidden_ = true;  // the modal loop shows its dialog once; we start in the tray
    DialogFlag dialogFlag_;
    ClockTimer clockTimer_;
    LunarTextRefresh lunarText_;
    HomePageSchedule homePage_;
    HWND trayNotifyWindow_ = nullptr;
    HWND trayClockWindow_ = nullptr;
    CTrayIcon tray_;
    TaskbarWay way_ = TaskbarWay::kTrayIcon;
    CTaskbarLunarWindow lunarWindow_;
    IconHandle dayIcon_;
    int iconDate_ = 0;    // yyyymmdd of the picture
    int iconPixels_ = 0;
    std::string trayTip_;
    std::map<CommandAction, Opener> openers_;
};

}  // namespace rilo
