#include "shell/MainDialog_win.h"

#include <shellapi.h>

#include <chrono>
#include <cstdio>

#include "base/Clock.h"
#include "festivals/FestivalListDialog_win.h"
#include "hook/RiloHook.h"
#include "lookup/CityTimeDialog_win.h"
#include "lookup/HistoryDialog_win.h"
#include "monthview/AlmanacDialog_win.h"
#include "notes/NoteDialog_win.h"
#include "notes/Notes.h"
#include "reminders/AlarmWindow_win.h"
#include "reminders/ReminderEditor_win.h"
#include "reminders/ReminderList_win.h"
#include "reminders/Scheduling.h"
#include "resources/resource.h"
#include "shell/AboutDialog_win.h"
#include "shell/ClockHook_win.h"
#include "shell/EndSession_win.h"
#include "shell/ProgramPaths_win.h"
#include "shell/SettingsDialog_win.h"
#include "shell/DayIcon_win.h"
#include "shell/StartTrace_win.h"
#include "shell/Taskbar_win.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "sync/ImportCommand_win.h"
#include "sync/SyncPage_win.h"
#include "timeservices/TimeDateDialog_win.h"
#include "ui/Dpi_win.h"
#include "ui/Files_win.h"
#include "ui/Fonts_win.h"
#include "ui/Menu_win.h"
#include "ui/Prompts_win.h"
#include "ui/SkinBitmap_win.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {


struct ClassSearch {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<ClassSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpW(name, search->name) != 0) return TRUE;
    search->found = child;
    return FALSE;
}

// The first descendant of the class, in the order EnumChildWindows walks them.
HWND FindDescendant(HWND parent, const wchar_t* className) {
    ClassSearch search{className, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

CMainDialog::CMainDialog(HWND parent, std::wstring programDirectory, ShellAddresses addresses)
    : CSkinDialog(IDD_MAIN, parent), programDirectory_(std::move(programDirectory)), addresses_(std::move(addresses)),
      frame_(Wide(std::string("Rilo日历") + " - " + kVersion)), tray_([this] { ShowMainWindow(); }) {
    dpi_ = ScreenDpi();
    buttonFont_ = FontForDpi(9, L"宋体", dpi_);
    tray_.HideCommands(CommandsWithoutAddress(addresses_));
    icon_ = IconForDpi(IDR_MAINFRAME, 32, dpi_);
    smallIcon_ = IconForDpi(IDR_MAINFRAME, 16, dpi_);
    placement_.length = sizeof(placement_);
    // The dialogs of the shell's own; each subsystem's dialog joins this table with its issue.
    SetOpener(CommandAction::SettingsDialog, [this](HWND owner) {
        CSettingsDialog dialog(ExecutablePath(), owner);
        dialog.SetTaskbarWayInUse(way_);
        dialog.DoModal();
    });
    SetOpener(CommandAction::About, [this](HWND owner) {
        CAboutDialog dialog(programDirectory_, AboutNotice(addresses_), owner);
        dialog.DoModal();
    });
    SetOpener(CommandAction::FestivalList, [](HWND owner) {
        CFestivalListDialog dialog(owner);
        dialog.DoModal();
    });
    SetOpener(CommandAction::CityTime, [](HWND owner) {
        CCityTimeDialog dialog(owner);
        dialog.DoModal();
    });
    SetOpener(CommandAction::History, [this](HWND owner) {
        CHistoryDialog dialog(programDirectory_, owner);
        dialog.DoModal();
    });
    SetOpener(CommandAction::AlmanacToday, [](HWND owner) { ShowTodayAlmanac(owner); });
    SetOpener(CommandAction::TimeDate, [](HWND owner) { ShowTimeDateDialog(owner); });
    SetOpener(CommandAction::ReminderList, [](HWND owner) { ShowReminderList(owner, ImportCalendarFile); });
    SetConflictCopyOpener([](HWND owner, std::int32_t id) {
        ReminderRecord record;
        // Gone meanwhile (deleted, or synced away): nothing to open.
        if (LoadReminder(id, &record)) EditReminderModal(owner, &record);
    });
}

CMainDialog::~CMainDialog() = default;

void CMainDialog::SetOpener(CommandAction action, Opener opener) {
    if (opener) {
        openers_[action] = std::move(opener);
    } else {
        openers_.erase(action);
    }
}

namespace {
// The three buttons right of the title, in 96-DPI units from the right edge of the client area.
struct ButtonPlace {
    int left, top, right, bottom;
};
constexpr ButtonPlace kClosePlace{24, 6, 5, 23};
constexpr ButtonPlace kMenuPlace{80, 7, 30, 23};
constexpr ButtonPlace kSponsorPlace{160, 7, 80, 23};

RECT PlaceFromRight(const ButtonPlace& p, int clientWidth, UINT dpi) {
    const int w = Unscale(clientWidth, dpi);
    return ScaleRect(RECT{w - p.left, p.top, w - p.right, p.bottom}, dpi);
}
}  // namespace

void CMainDialog::PlaceButtons() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const std::pair<CIconButton*, const ButtonPlace*> buttons[] = {
        {&close_, &kClosePlace}, {&menu_, &kMenuPlace}, {&sponsor_, &kSponsorPlace}};
    for (const auto& [button, place] : buttons) {
        if (!button->Hwnd()) continue;
        const RECT r = PlaceFromRight(*place, client.right, dpi_);
        SetWindowPos(button->Hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainDialog::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    frame_.SetDpi(dpi);
    buttonFont_ = FontForDpi(9, L"宋体", dpi);
    icon_ = IconForDpi(IDR_MAINFRAME, 32, dpi);
    smallIcon_ = IconForDpi(IDR_MAINFRAME, 16, dpi);
    SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    if (HWND placeholder = Item(IDC_MAIN_PLACEHOLDER)) {
        const RECT r = ScaleRect(RECT{6, 27, 532, 429}, dpi);
        SetWindowPos(placeholder, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (CIconButton* b : {&close_, &menu_, &sponsor_}) b->SetDpi(dpi);
    menu_.SetFont(buttonFont_.get());
    sponsor_.SetFont(buttonFont_.get());
    PlaceButtons();
}

void CMainDialog::CreateButtons() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int W = client.right;
    close_.Create(Hwnd(), IDC_MAIN_CLOSE, PlaceFromRight(kClosePlace, W, dpi_), IDI_BUTTON_CLOSE);
    close_.SetName(Wide("关闭"));
    menu_.Create(Hwnd(), IDC_MAIN_MENU, PlaceFromRight(kMenuPlace, W, dpi_), IDI_BUTTON_MENU, Wide("菜单"));
    // Without a home page there is nothing to sponsor through: no button.
    if (!addresses_.homePage.empty()) {
        sponsor_.Create(Hwnd(), IDC_MAIN_SPONSOR, PlaceFromRight(kSponsorPlace, W, dpi_), IDI_BUTTON_SPONSOR,
                        Wide("赞助广告"));
    }
    for (CIconButton* b : {&close_, &menu_, &sponsor_}) {
        b->SetBackColours(CLR_NONE, CLR_NONE, CLR_NONE);
        b->SetFrameColour(CLR_NONE);
    }
    menu_.SetTextColours(RGB(255, 255, 0), RGB(255, 255, 0));
    sponsor_.SetTextColours(RGB(255, 255, 255), RGB(255, 255, 255));
    menu_.SetFont(buttonFont_.get());
    sponsor_.SetFont(buttonFont_.get());
}

BOOL CMainDialog::OnInitDialog() {
    MarkStart("main dialog created");
    SetBitmap(static_cast<HBITMAP>(nullptr), kNoKey);
    SetMode(0, false);
    const int width = Scale(kMainWidth, WindowDpi(Hwnd())), height = Scale(kMainHeight, WindowDpi(Hwnd()));
    SetWindowPos(Hwnd(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(WindowDpi(Hwnd()));
    SetWindowTextW(Hwnd(), frame_.Title().c_str());
    GetWindowPlacement(Hwnd(), &placement_);

    // Centre on the screen's work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(Hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowPlacement(Hwnd(), &placement_);

    MarkStart("placed");
    if (CAlarmFiring* alarms = ProgramAlarmFiring()) alarms->SetOwner(Hwnd());
    SetTimer(Hwnd(), kClockTimer, 1000, nullptr);
    SetTimer(Hwnd(), kLunarTimer, 5000, nullptr);
    SetTimer(Hwnd(), kHomePageTimer, 30000, nullptr);
    HideToTray();

    RefreshTaskbarDay(true);
    TakeTaskbar();

    // The tray colours and the hour form reached the hook with the settings' effects at start.
    MarkStart("hook or tray icon");
    RefreshLunarText(false);
    MarkStart("main dialog started");
    // The windows on the desktop come once the loop runs: a timer's message is taken when the
    // loop has nothing else to do, after the system was told the start is over.
    SetTimer(Hwnd(), kStartTimer, USER_TIMER_MINIMUM, nullptr);
    return FALSE;
}

void CMainDialog::TakeTaskbar() {
    HWND taskbar = FindNotificationTaskbar();
    trayNotifyWindow_ = taskbar ? FindDescendant(taskbar, L"TrayNotifyWnd") : nullptr;
    trayClockWindow_ = taskbar ? FindDescendant(taskbar, L"TrayClockWClass") : nullptr;
    const TaskbarWay chosen = ChosenTaskbarWay(Settings().s_showdatetray, taskbar != nullptr, trayClockWindow_ != nullptr);
    way_ = TaskbarWay::kTrayIcon;
    if (chosen == TaskbarWay::kLunarWindow) {
        ApplyDockedLook();
        if (lunarWindow_.Dock(taskbar, Hwnd())) way_ = TaskbarWay::kLunarWindow;
    } else if (Settings().s_showdatetray && CurrentClockHook().Hook(Hwnd(), trayClockWindow_) == 1) {
        // Without a clock taken over (no taskbar, as Wine's own tray, or a failed hook) the
        // tray icon is the way to reach the program.
        way_ = TaskbarWay::kClock;
    }
    if (way_ != TaskbarWay::kLunarWindow) lunarWindow_.Undock();
    if (way_ == TaskbarWay::kTrayIcon) {
        AddTrayIcon();
    } else if (TrayIconAdded()) {
        RemoveTrayIcon();
    }
}

void CMainDialog::OnTaskbarCreated() {
    // The shell restarted: a new clock or taskbar, and no icon of ours.
    TakeTaskbar();
    RefreshLunarText(true);  // taking the clock shows the placeholder text
}

void CMainDialog::RefreshTaskbarDay(bool force) {
    std::tm local{};
    if (!ToLocalTime(Now(), &local)) return;
    const int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    const int date = (year * 100 + month) * 100 + day;
    HWND taskbar = lunarWindow_.Docked() ? lunarWindow_.Taskbar() : FindNotificationTaskbar();
    const int pixels = SmallIconPixels(WindowDpi(taskbar ? taskbar : Hwnd()));
    if (!force && date == iconDate_ && pixels == iconPixels_) return;
    iconDate_ = date;
    iconPixels_ = pixels;
    trayTip_ = TrayTipText(year, month, day);
    dayIcon_ = MakeDayIcon(year, month, day, pixels);
    if (TrayIconAdded()) tray_.Modify(Hwnd(), dayIcon_ ? dayIcon_.get() : smallIcon_.get(), Wide(trayTip_));
    lunarWindow_.SetTexts(LunarTrayText(year, month, day), trayTip_);
}

void CMainDialog::ApplyDockedLook() {
    const SettingsRecord& s = Settings();
    DockedLook look;
    look.themeColours = s.s_traydefaultcolor != 0;
    look.lunarColour = static_cast<COLORREF>(s.s_traydatecolor);
    look.timeColour = static_cast<COLORREF>(s.s_traytimecolor);
    look.use12Hour = s.s_play12 != 0;
    lunarWindow_.SetLook(look);
    lunarWindow_.SetShowTime(SystemClockHidden());
}

void CMainDialog::FinishStart() {
    if (startFinished_) return;
    startFinished_ = true;
    KillTimer(Hwnd(), kStartTimer);
    // The hidden window draws nothing: its frame, buttons and rounded corners come before the
    // first paint.
    frame_.Load();
    CreateButtons();
    RECT bounds{};
    GetWindowRect(Hwnd(), &bounds);
    frame_.CutCorners(Hwnd(), bounds.right - bounds.left, bounds.bottom - bounds.top);
    MarkStart("frame and buttons");
    StartMiniClock();
    MarkStart("mini clock");
    StartDeskCalendar();
    MarkStart("desktop calendar");
}

void CMainDialog::MakeMonthPanel() {
    if (monthPanel_) return;
    // The month grid takes the placeholder's place.
    if (HWND placeholder = Item(IDC_MAIN_PLACEHOLDER)) {
        RECT area{};
        GetWindowRect(placeholder, &area);
        MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&area), 2);
        monthPanel_ = std::make_unique<CMonthPanel>(Hwnd(), programDirectory_);
        monthPanel_->Create(area);
        // The grid's day in the almanac panel, one modal dialog at a time like the menus'.
        monthPanel_->SetAlmanacOpener([this](int year, int month, int day) {
            if (!dialogFlag_.Take()) return;
            ShowAlmanacDialog(Hwnd(), year, month, day);
            dialogFlag_.Give();
        });
    }
}

void CMainDialog::OnDpiChanged(UINT dpi, LPARAM suggested) {
    TakeSuggestedRect(Hwnd(), suggested);
    ApplyDpi(dpi);
    if (frame_.Loaded()) {
        RECT bounds{};
        GetWindowRect(Hwnd(), &bounds);
        frame_.CutCorners(Hwnd(), bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
    if (monthPanel_ && monthPanel_->Hwnd()) {
        if (HWND placeholder = Item(IDC_MAIN_PLACEHOLDER)) {
            RECT area{};
            GetWindowRect(placeholder, &area);
            MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&area), 2);
            monthPanel_->SetDpi(dpi, area);
        }
    }
    // Shown again from the tray at the new size.
    if (keepHidden_) GetWindowPlacement(Hwnd(), &placement_);
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CMainDialog::OnBackgroundDrawn(HDC composed) {
    for (CIconButton* b : {&close_, &menu_, &sponsor_}) {
        if (!b->Hwnd()) continue;
        RECT r{};
        GetWindowRect(b->Hwnd(), &r);
        MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
        b->SetBackground(composed, r.left, r.top);
    }
}

void CMainDialog::HideToTray() {
    placement_.length = sizeof(placement_);
    GetWindowPlacement(Hwnd(), &placement_);
    LONG_PTR ex = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    SetWindowLongPtrW(Hwnd(), GWL_EXSTYLE, (ex & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    keepHidden_ = true;
    ShowWindow(Hwnd(), SW_HIDE);
}

void CMainDialog::ShowMainWindow() {
    FinishStart();
    MakeMonthPanel();  // in place before the first paint
    keepHidden_ = false;
    WINDOWPLACEMENT wp = placement_;
    wp.length = sizeof(wp);
    wp.showCmd = SW_SHOWNORMAL;  // a window hidden while minimised comes back usable
    SetWindowPlacement(Hwnd(), &wp);
    ForceForeground(Hwnd());
    // The keys work at once: the grid has them unless a control of the window took them.
    HWND focus = GetFocus();
    if (monthPanel_ && monthPanel_->Hwnd() && (focus == nullptr || focus == Hwnd())) SetFocus(monthPanel_->Hwnd());
}

void CMainDialog::ConfirmQuit() {
    if (AskYesNo(nullptr, "确定退出[Rilo日历]?")) {
        // What is typed into a note is kept; a note that cannot be saved has said why.
        if (!CloseNoteWindows() && !AskYesNo(nullptr, "有便签没有保存, 仍然退出吗?")) return;
        EndRun();
    }
}

void CMainDialog::EndRun() {
    deskCalendar_.reset();  // stores "DeskPos" as its window goes
    EndDialog(IDCANCEL);
}

bool CMainDialog::QuitOnRequest() {
    if (!NoDialogOpen()) return false;
    CloseNoteWindows();  // a note that cannot be saved says why; the request stands
    EndRun();
    return true;
}

void CMainDialog::StartDeskCalendar() {
    // A reminder link opens the editor on its own; what it saves reaches every window that
    // shows reminders through the store.
    DeskCalendarEnvironment env{ProfilePath(), LayeredWindowCall(),
                                [](HWND desk, const ReminderRecord& reminder) {
                                    EditReminderModeless(desk, reminder);
                                }};
    deskCalendar_ = std::make_unique<CDeskCalendarWnd>(std::move(env));
    if (!deskCalendar_->Create()) return;
    deskCalendar_->SetFrame(RGB(128, 128, 128), 1, 1);
    deskCalendar_->ShowAgain();
}

void CMainDialog::StartMiniClock() {
    MiniClockEnvironment env{programDirectory_, ProfilePath(), LayeredWindowCall(),
                             [this] { ShowMainWindow(); }};
    miniClock_ = std::make_unique<CMiniClockWnd>(std::move(env));
    // A stored skin whose file went missing gives way to the first skin that loads, so the
    // clock is not lost for good; the stored id changes only with the next save.
    bool loaded = miniClock_->LoadClockSkin(Settings().s_clockskin);
    for (int position = 0; !loaded && FindSkinByPosition(position); ++position) {
        loaded = miniClock_->LoadClockSkin(FindSkinByPosition(position)->id);
    }
    // Not owned by the main window, which is hidden most of the time.
    if (loaded && miniClock_->CreateMiniClock(nullptr)) {
        if (Settings().s_showclock) ShowWindow(miniClock_->Hwnd(), SW_SHOWNOACTIVATE);
        miniClockStarted_ = true;
        return;
    }
    ShowError(Hwnd(),
              "[迷你时钟]创建不成功, 所以时钟界面将不会显示!\r\n"
              "请检查皮肤文件是否不存在或者丢失");
}

void CMainDialog::RefreshLunarText(bool force) {
    std::string text;
    if (!lunarText_.Refresh(Now(), force, &text)) return;
    CurrentClockHook().SetLunarString(text.c_str());
    RefreshTaskbarDay(false);  // a new picture and tip for another day only
    // A new day: the month grid moves its today mark and rebuilds its today line.
    if (monthPanel_ && monthPanel_->Hwnd()) monthPanel_->RefreshToday();
}

void CMainDialog::AddTrayIcon() {
    HICON picture = dayIcon_ ? dayIcon_.get() : (smallIcon_ ? smallIcon_.get() : icon_.get());
    tray_.Add(Hwnd(), picture, Wide(trayTip_));
}

void CMainDialog::RemoveTrayIcon() { tray_.Remove(Hwnd()); }

void CMainDialog::ShowTrayMenu() { tray_.ShowMenu(Hwnd()); }

void CMainDialog::ShowButtonMenu() {
    POINT at{};
    GetCursorPos(&at);
    ForceForeground(Hwnd());
    TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_BUTTONMENU, at,
                       [this](HMENU menu) { RemoveMenuCommands(menu, CommandsWithoutAddress(addresses_)); });
}

void CMainDialog::OnTimer(UINT_PTR id) {
    const SettingsRecord& s = Settings();
    switch (id) {
    case kStartTimer:
        FinishStart();
        break;
    case kClockTimer:
        clockTimer_.Tick(Now(), std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::steady_clock::now().time_since_epoch()).count(),
                         s.s_playtime, s.s_synctime);
        break;
    case kLunarTimer:
        // The taskbar went without a new one saying so (its process ended): the icon stands in.
        if ((way_ == TaskbarWay::kLunarWindow && !lunarWindow_.Docked()) ||
            (way_ == TaskbarWay::kClock && !IsWindow(trayClockWindow_))) {
            TakeTaskbar();
        }
        RefreshLunarText(false);
        CheckDueReminders();
        break;
    case kHomePageTimer:
        if (homePage_.Tick(Now(), addresses_.homePage)) OpenHomePage(SW_SHOWMAXIMIZED);
        break;
    default:
        break;
    }
}

void CMainDialog::OpenHomePage(int show) {
    if (addresses_.homePage.empty()) return;
    CurrentSystemActions().ShellOpen(Hwnd(), Wide(addresses_.homePage), L"", L"", show);
}

void CMainDialog::SendFeedbackMail() {
    const std::string& address = addresses_.feedbackMail;
    // Without an address there is nobody to write to: that is the failure case.
    INT_PTR result = 0;
    if (!address.empty()) {
        const std::string link = "mailto:" + address + "?subject=RiloCalendar" + kVersion + " Feedback and Suggestion";
        result = CurrentSystemActions().ShellOpen(Hwnd(), Wide(link), L"", L"", SW_HIDE);
    }
    if (result <= 32) ShowError(GetDesktopWindow(), "不能发送邮件? 算了吧, 自己从web上发吧, 记得我email是[" + address + "]", 0);
}

void CMainDialog::RefuseQuit() {
    ForceForeground(Hwnd());
    ShowError(GetDesktopWindow(), "你还有窗口没有关闭, 请先关闭窗口再点击退出!", MB_ICONSTOP);
}

void CMainDialog::RunModal(const CommandEntry& entry) {
    if (!dialogFlag_.Take()) return;
    // A dialog of a later release has no opener yet: the command opens nothing.
    auto opener = openers_.find(entry.action);
    if (opener != openers_.end()) opener->second(nullptr);
    dialogFlag_.Give();
    ApplyDockedLook();  // the colours and the hour form may have changed
    ShowAgain(entry.refresh);
}

void CMainDialog::ShowAgain(unsigned refresh) {
    if (monthPanel_ && monthPanel_->Hwnd()) {
        if (refresh & kRefreshGrid) monthPanel_->RedrawGrid();
        if (refresh & kRefreshTodayLine) monthPanel_->RefreshToday();
    }
    if ((refresh & kRefreshDeskCalendar) && deskCalendar_) deskCalendar_->RedrawDeskCalendar();
    if (refresh & kRefreshTrayText) RefreshLunarText(true);
}

void CMainDialog::RunCommand(const CommandEntry& entry, int id) {
    if (entry.gate == DialogGate::Modal) {
        if (!NoDialogOpen()) return;
        // Beside the program, whatever the current directory (the Run entry starts it elsewhere).
        if (entry.action == CommandAction::History && !FileIsReadable(programDirectory_ + L"histoday.dll")) {
            ShowError(GetDesktopWindow(), "历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者", MB_ICONSTOP);
            return;
        }
        RunModal(entry);
        return;
    }
    switch (entry.action) {
    case CommandAction::ShowMainWindow: ShowMainWindow(); break;
    case CommandAction::SpeakTime:
        if (TimeServices* services = CurrentTimeServices()) services->StartTimeAnnouncement();
        break;
    case CommandAction::HelpFile: OpenHelpFile(Hwnd(), programDirectory_); break;
    case CommandAction::FeedbackMail: SendFeedbackMail(); break;
    case CommandAction::HomePage: OpenHomePage(SW_HIDE); break;
    case CommandAction::HomePageMaximised: OpenHomePage(SW_SHOWMAXIMIZED); break;
    case CommandAction::Quit:
        if (!NoDialogOpen()) {
            RefuseQuit();
        } else {
            ConfirmQuit();
        }
        break;
    case CommandAction::CloseButton:
        if (Settings().s_mintray == 1) {
            HideToTray();
        } else {
            ConfirmQuit();
        }
        break;
    case CommandAction::MenuButton: ShowButtonMenu(); break;
    case CommandAction::NoteItem: tray_.ChooseNoteItem(id, programDirectory_); break;
    case CommandAction::NewNote: OpenNewNote(NoteWindowEnvironment{programDirectory_}); break;
    case CommandAction::ShowClock:
        if (miniClockStarted_) ShowWindow(miniClock_->Hwnd(), SW_SHOW);
        break;
    case CommandAction::ShowDeskCalendar:
        if (deskCalendar_ && deskCalendar_->Hwnd()) deskCalendar_->ShowAgain();
        break;
    default:
        break;
    }
}

bool CMainDialog::OnCommand(int id, int code, HWND control) {
    if (const CommandEntry* entry = FindCommand(id)) {
        RunCommand(*entry, id);
        return true;
    }
    return CSkinDialog::OnCommand(id, code, control);
}

void CMainDialog::OnClose() {
    // The system menu's close and Alt+F4 act like the close button, never quit unasked.
    RunCommand(*FindCommand(IDC_MAIN_CLOSE), IDC_MAIN_CLOSE);
}

INT_PTR CMainDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TaskbarCreatedMessage() && message != 0) {
        OnTaskbarCreated();
        return TRUE;
    }
    switch (message) {
    case WM_PAINT:
        frame_.Paint(Hwnd(), icon_.get(), [this](HDC composed) { OnBackgroundDrawn(composed); });
        return TRUE;
    case WM_ERASEBKGND:
        return SetResult(1);  // the paint covers everything
    case WM_NCHITTEST:
        return SetResult(frame_.HitTest(Hwnd(), lParam));
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        if (keepHidden_) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        return FALSE;
    case WM_QUERYDRAGICON:
        return SetResult(reinterpret_cast<LRESULT>(icon_.get()));
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), lParam);
        RefreshTaskbarDay(false);  // a new icon size makes a new picture
        lunarWindow_.Place();
        return SetResult(0);
    case WM_DESTROY:
        KillTimer(Hwnd(), kStartTimer);
        KillTimer(Hwnd(), kClockTimer);
        KillTimer(Hwnd(), kLunarTimer);
        KillTimer(Hwnd(), kHomePageTimer);
        RemoveTrayIcon();
        lunarWindow_.Undock();
        if (CAlarmFiring* alarms = ProgramAlarmFiring()) {
            alarms->CloseAlarmWindow();  // stops its sound
            alarms->SetOwner(nullptr);
        }
        miniClock_.reset();  // stores "ClockPos"
        deskCalendar_.reset();
        return CSkinDialog::HandleMessage(message, wParam, lParam);
    case WM_POWERBROADCAST:
        // Alarms passed while the computer slept fire now, not at the next tick.
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) {
            CheckDueReminders();
            RefreshLunarText(true);  // the day may have changed while asleep
        }
        return SetResult(TRUE);
    case WM_TIMECHANGE:
        CheckDueReminders();
        RefreshLunarText(true);
        return TRUE;
    case WM_DISPLAYCHANGE:
        RefreshTaskbarDay(false);  // a new icon size makes a new picture
        lunarWindow_.Place();
        return FALSE;
    case WM_SETTINGCHANGE:
        ApplyDockedLook();  // a light or dark taskbar
        return FALSE;
    case WM_QUERYENDSESSION:
        SaveBeforeSessionEnds(Hwnd(), {deskCalendar_.get(), miniClock_.get()});
        return SetResult(TRUE);
    case WM_ENDSESSION:
        if (wParam) {
            // What changed since the question is kept too; then the run ends as a quit does.
            SaveBeforeSessionEnds(Hwnd(), {deskCalendar_.get(), miniClock_.get()});
            EndRun();
        }
        return SetResult(0);
    case kTrayCallbackMessage:
        tray_.OnCallback(Hwnd(), wParam, lParam);
        return FALSE;
    case kClockNotifyMessage:
        if (lParam == kClockDoubleClick) ShowMainWindow();
        if (lParam == kClockRightButton) ShowTrayMenu();
        return TRUE;
    default:
        return CSkinDialog::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace rilo
