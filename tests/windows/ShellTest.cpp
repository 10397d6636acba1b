// The main window driven by messages, hidden, with the system's actions and the clock hook
// recorded: its rounded region, the drag strip, Enter and Escape, the no-dialog-open flag, the
// tray icon when no clock is taken over, and the timers' calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <filesystem>

#include "base/Clock.h"
#include "base/ProfileKeys.h"
#include "base/TextCodec.h"
#include "hook/test/StandInProcess.h"
#include "notes/NoteDialog_win.h"
#include "notes/Notes.h"
#include "reminders/AlarmWindow_win.h"
#include "reminders/Reminders.h"
#include "resources/resource.h"
#include "shell/CalendarApp_win.h"
#include "shell/ClockHook_win.h"
#include "shell/HostFrame_win.h"
#include "shell/MainDialog_win.h"
#include "shell/ProgramPaths_win.h"
#include "shell/SettingsEffects_win.h"
#include "shell/TaskbarText.h"
#include "store/Settings.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Prompts_win.h"
#include "ui/SystemActions_win.h"
#include "widgets/DesktopWidget_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

// The system's actions and the user's answers, both recorded.
class RecordingActions : public test::RecordingSystemActions, public Prompts {
public:
    struct Open {
        std::wstring file;
        int show;
    };
    std::vector<Open> opens;
    std::vector<std::wstring> messages;
    std::vector<DWORD> iconCalls;
    std::vector<std::string> tips;  // of each icon added or modified
    int answer = IDNO;
    INT_PTR ShellOpen(HWND, const std::wstring& file, const std::wstring&, const std::wstring&, int show) override {
        opens.push_back({file, show});
        return 42;
    }
    int Message(HWND, const std::wstring& text, const std::wstring&, UINT) override {
        messages.push_back(text);
        return answer;
    }
    bool ChooseColour(HWND, COLORREF*) override { return false; }
    bool ChooseOpenFile(HWND, const std::vector<FileFilter>&, std::wstring*) override { return false; }
    bool WriteRegistryText(HKEY, const std::wstring&, const std::wstring&, const std::wstring&, DWORD*) override {
        ADD_FAILURE() << "the main window writes no registry value";
        return false;
    }
    // Runs as a computer action (log off, restart, shut down) is asked of the system.
    std::function<void()> onPower;
    bool ExitWindowsSession(UINT flags, DWORD* error) override {
        if (onPower) onPower();
        return test::RecordingSystemActions::ExitWindowsSession(flags, error);
    }
    bool RestartComputer(DWORD* error) override {
        if (onPower) onPower();
        return test::RecordingSystemActions::RestartComputer(error);
    }
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) override {
        EXPECT_EQ(data->uID, kTrayIconId);
        if (message == NIM_ADD) {
            EXPECT_EQ(data->uCallbackMessage, kTrayCallbackMessage);
            // Today's full date, not a fixed name.
            std::tm today{};
            ToLocalTime(Now(), &today);
            EXPECT_EQ(Gbk(data->szTip), TrayTipText(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));
            EXPECT_NE(data->hIcon, nullptr);
        }
        if (message != NIM_DELETE) tips.push_back(Gbk(data->szTip));
        iconCalls.push_back(message);
        return true;
    }
};

class RecordingHook : public ClockHook {
public:
    int hookResult = 0;
    int hooks = 0;
    std::vector<HWND> clocks;
    std::vector<std::string> lunar;
    std::vector<int> time12;
    int Hook(HWND, HWND clock) override {
        ++hooks;
        clocks.push_back(clock);
        return hookResult;
    }
    int UnHook() override { return 1; }
    void SetColor(unsigned long, int, unsigned long, unsigned long, unsigned long) override {}
    void SetLunarString(const char* gbk) override { lunar.emplace_back(gbk); }
    void SetTime12(int use12Hour) override { time12.push_back(use12Hour); }
};

class ShellMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings();
        SetSystemActions(&actions);
        SetPrompts(&actions);
        SetClockHook(&hook);
    }
    void TearDown() override {
        dialog_.reset();
        SetSystemActions(nullptr);
        SetPrompts(nullptr);
        SetClockHook(nullptr);
        Settings() = saved_;
    }
    // The test's program directory holds no skins, so the start says the mini clock failed;
    // that message is checked once below and cleared here for the other tests.
    HWND Make(ShellAddresses addresses = {}, const std::wstring& directory = L"C:\\rilo\\") {
        dialog_ = std::make_unique<CMainDialog>(nullptr, directory, addresses);
        HWND hwnd = dialog_->CreateModeless();
        EXPECT_NE(hwnd, nullptr);
        dialog_->FinishStart();  // what the loop would do first
        startMessages_ = actions.messages;
        actions.messages.clear();
        return hwnd;
    }
    std::vector<std::wstring> startMessages_;
    CMainDialog& Main() { return *dialog_; }
    int Count(const std::string& gbk) const {
        int n = 0;
        for (const auto& m : actions.messages) n += m == Wide(gbk);
        return n;
    }

    RecordingActions actions;
    RecordingHook hook;

private:
    SettingsRecord saved_;
    std::unique_ptr<CMainDialog> dialog_;
};

TEST_F(ShellMainWindowTest, AMissingClockSkinIsReportedAndTheStartGoesOn) {
    HWND hwnd = Make();
    ASSERT_EQ(startMessages_.size(), 1u);
    EXPECT_EQ(startMessages_[0], Wide("[迷你时钟]创建不成功, 所以时钟界面将不会显示!\r\n"
                                      "请检查皮肤文件是否不存在或者丢失"));
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

// Before its loop runs the start makes only the hidden window and its tray icon; the loop's first
// idle moment brings the desktop windows, and the first show the month grid.
TEST_F(ShellMainWindowTest, TheLoopBringsTheDesktopWindowsAndTheFirstShowTheGrid) {
    Settings().s_showdatetray = 0;
    CMainDialog dialog(nullptr, L"C:\\rilo\\", ShellAddresses{});
    HWND hwnd = dialog.CreateModeless();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(dialog.TrayIconAdded());
    EXPECT_EQ(dialog.DeskCalendar(), nullptr);
    EXPECT_EQ(dialog.MonthPanel(), nullptr);

    for (int i = 0; i < 200 && !dialog.DeskCalendar(); ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (!dialog.DeskCalendar()) Sleep(10);
    }
    ASSERT_NE(dialog.DeskCalendar(), nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog.DeskCalendar()->Hwnd()));
    EXPECT_EQ(actions.messages.size(), 1u) << "the missing clock skin, told once";
    EXPECT_EQ(dialog.MonthPanel(), nullptr) << "no grid for a hidden window";

    dialog.ShowMainWindow();
    ASSERT_NE(dialog.MonthPanel(), nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog.MonthPanel()->Hwnd()));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(hwnd, region), ERROR) << "the corners are cut before the first paint";
    DeleteObject(region);
}

// The taskbar clock's 12-hour form is a setting of the time dialog; a restart keeps it. The
// program's start hands it on with the other effects, and the main window adds nothing.
TEST_F(ShellMainWindowTest, TheTaskbarClockGetsTheStoredHourFormAtStart) {
    ProgramSettingsEffects effects(L"C:\\rilo\\RiloCalendar.exe");
    SetSettingsEffects(&effects);
    for (int stored : {1, 0}) {
        Settings().s_autostart = 0;
        Settings().s_play12 = stored;
        hook.time12.clear();
        ApplySettingsEffects();
        Make();
        EXPECT_EQ(hook.time12, std::vector<int>{stored});
    }
    SetSettingsEffects(nullptr);
}

TEST_F(ShellMainWindowTest, StartsHiddenWithRoundedCornersFromTheFramePictures) {
    HWND hwnd = Make();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int W = window.right - window.left, H = window.bottom - window.top;
    ASSERT_EQ(W, kMainWidth);
    ASSERT_EQ(H, kMainHeight);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(hwnd, region), ERROR);
    // Every corner loses the outermost pixel and exactly its 12 magenta ones; nothing beyond
    // the 5 x 5 squares is cut.
    const POINT corners[] = {{0, 0}, {W - 5, 0}, {0, H - 5}, {W - 5, H - 5}};
    for (const POINT& c : corners) {
        int cut = 0;
        for (int y = c.y; y < c.y + 5; ++y)
            for (int x = c.x; x < c.x + 5; ++x) cut += !PtInRegion(region, x, y);
        EXPECT_EQ(cut, 12) << c.x << "," << c.y;
    }
    for (POINT p : {POINT{0, 0}, POINT{W - 1, 0}, POINT{0, H - 1}, POINT{W - 1, H - 1}})
        EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    for (POINT p : {POINT{5, 0}, POINT{0, 5}, POINT{W / 2, H / 2}, POINT{W - 6, H - 1}, POINT{W - 1, 5}})
        EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    DeleteObject(region);
}

TEST_F(ShellMainWindowTest, DragStripAnswersCaptionOnlyInsideItsRectangle) {
    HWND hwnd = Make();
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int W = window.right - window.left;
    struct Case {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {1, 1, HTCAPTION},     {W - 3, 24, HTCAPTION}, {100, 10, HTCAPTION}, {0, 10, HTCLIENT},
        {W - 2, 10, HTCLIENT}, {10, 0, HTCLIENT},      {10, 25, HTCLIENT},   {200, 200, HTCLIENT},
    };
    for (const Case& c : cases) {
        const LRESULT hit =
            SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + c.x, window.top + c.y));
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(ShellMainWindowTest, EnterAndEscapeNeitherCloseNorAsk) {
    HWND hwnd = Make();
    Main().ShowMainWindow();
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        MSG msg{hwnd, WM_KEYDOWN, key, 0, 0, {}};
        IsDialogMessageW(hwnd, &msg);
        SendMessageW(hwnd, WM_COMMAND, key == VK_RETURN ? IDOK : IDCANCEL, 0);
    }
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(actions.messages.empty());
}

// An installer posts the request to the hidden host frame: the program ends as by its quit
// command, without the question, but never from inside a dialog that runs.
TEST_F(ShellMainWindowTest, AQuitRequestFromOutsideEndsTheRunUnaskedUnlessADialogRuns) {
    HWND hwnd = Make();
    CHostFrame host;
    ASSERT_NE(host.Create(), nullptr);
    std::vector<bool> answers;
    host.OnQuitRequest([&] { answers.push_back(Main().QuitOnRequest()); });
    const UINT request = RegisterWindowMessageW(kQuitRequestMessageName);
    ASSERT_NE(request, 0u);

    Main().SetOpener(CommandAction::SettingsDialog, [&](HWND) { SendMessageW(host.Hwnd(), request, 0, 0); });
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_SETTINGS, 0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(IsWindow(hwnd));

    ASSERT_TRUE(PostMessageW(host.Hwnd(), request, 0, 0));
    for (int i = 0; i < 200 && IsWindow(hwnd); ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (IsWindow(hwnd)) Sleep(10);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(IsWindow(hwnd)) << "the main window ends";
    EXPECT_TRUE(actions.messages.empty()) << "nothing is asked";
}

TEST_F(ShellMainWindowTest, OpenDialogBlocksOtherModalCommandsAndQuit) {
    HWND hwnd = Make();
    std::vector<CommandAction> ran;
    Main().SetOpener(CommandAction::SettingsDialog, [&](HWND) {
        ran.push_back(CommandAction::SettingsDialog);
        EXPECT_FALSE(Main().NoDialogOpen());
        SendMessageW(hwnd, WM_COMMAND, ID_TRAY_SETTINGS, 0);
        SendMessageW(hwnd, WM_COMMAND, ID_MENU_FESTIVALS, 0);
        SendMessageW(hwnd, WM_COMMAND, ID_TRAY_QUIT, 0);
    });
    Main().SetOpener(CommandAction::FestivalList, [&](HWND) { ran.push_back(CommandAction::FestivalList); });
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_SETTINGS, 0);
    EXPECT_EQ(ran, std::vector<CommandAction>{CommandAction::SettingsDialog});
    EXPECT_EQ(Count("你还有窗口没有关闭, 请先关闭窗口再点击退出!"), 1);
    EXPECT_EQ(Count("确定退出[Rilo日历]?"), 0);
    EXPECT_TRUE(Main().NoDialogOpen());

    // With the dialog closed the same commands run again, and quit asks; "no" keeps running.
    SendMessageW(hwnd, WM_COMMAND, ID_MENU_FESTIVALS, 0);
    EXPECT_EQ(ran.back(), CommandAction::FestivalList);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_QUIT, 0);
    EXPECT_EQ(Count("确定退出[Rilo日历]?"), 1);
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(ShellMainWindowTest, DesktopCalendarStartsShownInGreyAndTheTrayBringsItBack) {
    HWND hwnd = Make();
    CDeskCalendarWnd* desk = Main().DeskCalendar();
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(desk->Hwnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(desk->Hwnd()));
    EXPECT_EQ(GetWindow(desk->Hwnd(), GW_OWNER), nullptr);  // on the desktop, not the hidden main window's
    RECT r{};
    GetWindowRect(desk->Hwnd(), &r);
    test::DibCanvas canvas(r.right - r.left, r.bottom - r.top);
    desk->Compose(canvas.dc());
    EXPECT_EQ(canvas.At((r.right - r.left) / 2, 0), RGB(128, 128, 128));  // the main window's frame

    SendMessageW(desk->Hwnd(), WM_COMMAND, ID_DESK_HIDE, 0);
    EXPECT_FALSE(IsWindowVisible(desk->Hwnd()));
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_SHOWDESKCALENDAR, 0);
    EXPECT_TRUE(IsWindowVisible(desk->Hwnd()));
    EXPECT_FALSE(desk->Hidden());
}

TEST_F(ShellMainWindowTest, CloseButtonHidesOrAsksBySetting) {
    HWND hwnd = Make();
    Settings().s_mintray = 1;
    Main().ShowMainWindow();
    SendMessageW(hwnd, WM_COMMAND, IDC_MAIN_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(actions.messages.empty());
    Settings().s_mintray = 0;
    SendMessageW(hwnd, WM_COMMAND, IDC_MAIN_CLOSE, 0);
    EXPECT_EQ(Count("确定退出[Rilo日历]?"), 1);
}

TEST_F(ShellMainWindowTest, TrayIconWheneverNoClockIsTakenOver) {
    struct Case {
        const char* name;
        int showDateTray;
        int hookResult;
        bool icon;
    } cases[] = {
        {"tray icon chosen", 0, 1, true},
        {"hook fails or finds no clock", 1, 0, true},
        {"clock taken over", 1, 1, false},
    };
    for (const Case& c : cases) {
        actions.iconCalls.clear();
        hook.hookResult = c.hookResult;
        hook.hooks = 0;
        Settings().s_showdatetray = c.showDateTray;
        HWND hwnd = Make();
        EXPECT_EQ(hook.hooks, c.showDateTray) << c.name;
        EXPECT_EQ(Main().TrayIconAdded(), c.icon) << c.name;
        EXPECT_EQ(actions.iconCalls, c.icon ? std::vector<DWORD>{NIM_ADD} : std::vector<DWORD>{}) << c.name;
        DestroyWindow(hwnd);
        EXPECT_EQ(actions.iconCalls.back(), static_cast<DWORD>(NIM_DELETE)) << c.name;
    }
}

// Explorer restarted: the stand-in taskbar is ended and started again, and says TaskbarCreated
// as the shell does. The program takes the new clock, or adds its icon again.
TEST_F(ShellMainWindowTest, ARestartedTaskbarGetsTheClockOrTheIconAgain) {
    struct Case {
        const char* name;
        int showDateTray;
        int hookResult;
        std::vector<DWORD> iconCalls;  // before the window goes
    } cases[] = {
        {"tray icon chosen", 0, 1, {NIM_ADD, NIM_ADD}},
        {"clock taken", 1, 1, {}},
        {"clock refused", 1, 0, {NIM_ADD, NIM_ADD}},
    };
    for (const Case& c : cases) {
        standin::Process first, second;
        ASSERT_TRUE(first.Start(L"30")) << c.name;
        actions.iconCalls.clear();
        hook.hookResult = c.hookResult;
        hook.hooks = 0;
        hook.clocks.clear();
        hook.lunar.clear();
        Settings().s_showdatetray = c.showDateTray;
        HWND hwnd = Make();
        const HWND firstClock = first.Clock();
        first.Stop();
        ASSERT_TRUE(second.Start(L"30")) << c.name;
        const size_t expectedHooks = c.showDateTray ? 2 : 0;
        EXPECT_TRUE(standin::WaitFor([&] { return hook.lunar.size() >= 2; }, 5000)) << c.name << ": no TaskbarCreated";
        EXPECT_EQ(hook.clocks.size(), expectedHooks) << c.name;
        if (expectedHooks == 2) {
            EXPECT_EQ(hook.clocks, (std::vector<HWND>{firstClock, second.Clock()})) << c.name;
        }
        EXPECT_EQ(hook.lunar.size(), 2u) << c.name << ": the lunar text again";
        EXPECT_EQ(actions.iconCalls, c.iconCalls) << c.name;
        DestroyWindow(hwnd);
    }
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The icon shows the day; the day may change at midnight, with the clock set or after a sleep.
TEST_F(ShellMainWindowTest, TheTrayIconShowsTheDayAndIsRedrawnWhenTheDayMayHaveChanged) {
    ManualClock clock(LocalTime(2026, 12, 19, 23, 59, 0));
    SetCurrentClock(&clock);
    Settings().s_showdatetray = 0;
    HWND hwnd = Make();
    ASSERT_EQ(actions.iconCalls, std::vector<DWORD>{NIM_ADD});
    EXPECT_TRUE(StartsWith(actions.tips.back(), "2026年12月19日 星期六\n农历十一月十一 丙午年【马】"))
        << GbkToUtf8(actions.tips.back());
    EXPECT_NE(Main().DayIcon(), nullptr);
    SendMessageW(hwnd, WM_TIMER, kLunarTimer, 0);
    EXPECT_EQ(actions.iconCalls.size(), 1u) << "the same day draws nothing again";
    clock.Set(LocalTime(2026, 12, 20, 0, 0, 5));
    SendMessageW(hwnd, WM_TIMER, kLunarTimer, 0);
    ASSERT_EQ(actions.iconCalls.size(), 2u);
    EXPECT_EQ(actions.iconCalls.back(), static_cast<DWORD>(NIM_MODIFY));
    EXPECT_TRUE(StartsWith(actions.tips.back(), "2026年12月20日 星期日\n农历十一月十二"));
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {{"clock changed", WM_TIMECHANGE, 0}, {"resumed", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC}};
    for (const Case& c : cases) {
        clock.Advance(86400);
        SendMessageW(hwnd, c.message, c.wParam, 0);
        EXPECT_EQ(actions.iconCalls.back(), static_cast<DWORD>(NIM_MODIFY)) << c.name;
        std::tm day{};
        ToLocalTime(clock.Now(), &day);
        EXPECT_TRUE(StartsWith(actions.tips.back(), "2026年12月" + std::to_string(day.tm_mday) + "日")) << c.name;
    }
    DestroyWindow(hwnd);
    SetCurrentClock(nullptr);
}

// While the tray menu that a right click on the docked window opened is up, the taskbar
// process answers; the menu then closes itself from inside its own loop.
struct MenuProbe {
    const standin::Process* taskbar = nullptr;
    bool menuSeen = false;
    LRESULT answer = -1;
    bool done = false;
};
MenuProbe* g_probe = nullptr;

void CALLBACK ProbeOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_probe || g_probe->done) return;
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    g_probe->menuSeen = true;
    g_probe->answer = g_probe->taskbar->Query(standin::kCountPings);
    g_probe->done = true;
    EndMenu();
}

TEST_F(ShellMainWindowTest, WithoutAClassicClockTheLunarWindowDocksAndComesBackWithTheTaskbar) {
    for (int showDateTray : {0, 1}) {
        standin::Process first, second;
        ASSERT_TRUE(first.Start(L"60 noclock"));
        actions.iconCalls.clear();
        hook.hooks = 0;
        Settings().s_showdatetray = showDateTray;
        HWND hwnd = Make();
        if (!showDateTray) {
            EXPECT_EQ(Main().TaskbarWayInUse(), TaskbarWay::kTrayIcon);
            EXPECT_TRUE(Main().TrayIconAdded());
            EXPECT_FALSE(Main().LunarWindow().Docked());
            DestroyWindow(hwnd);
            continue;
        }
        EXPECT_EQ(Main().TaskbarWayInUse(), TaskbarWay::kLunarWindow);
        EXPECT_EQ(hook.hooks, 0) << "no clock to take";
        EXPECT_TRUE(actions.iconCalls.empty()) << "the docked window plays the icon's part";
        ASSERT_TRUE(Main().LunarWindow().Docked());
        EXPECT_EQ(Main().LunarWindow().Taskbar(), first.Taskbar());
        EXPECT_NE(GetWindowThreadProcessId(Main().LunarWindow().Hwnd(), nullptr), GetCurrentThreadId())
            << "the taskbar never waits on the main window's thread";
        std::tm today{};
        ToLocalTime(Now(), &today);
        wchar_t text[64] = {};
        GetWindowTextW(Main().LunarWindow().Hwnd(), text, 64);
        EXPECT_EQ(Gbk(text), LunarTrayText(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));

        // Explorer restarts: the new taskbar says TaskbarCreated and the window docks in it.
        first.Stop();
        ASSERT_TRUE(second.Start(L"60 noclock"));
        EXPECT_TRUE(standin::WaitFor(
            [&] { return Main().LunarWindow().Docked() && Main().LunarWindow().Taskbar() == second.Taskbar(); }, 5000))
            << "docked again";
        EXPECT_TRUE(actions.iconCalls.empty());

        // A right click opens the tray menu from the main window's loop.
        MenuProbe probe;
        probe.taskbar = &second;
        g_probe = &probe;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, ProbeOpenMenu);
        SendMessageW(Main().LunarWindow().Hwnd(), WM_RBUTTONUP, 0, 0);
        EXPECT_TRUE(standin::WaitFor([&] { return probe.done; }, 5000)) << "no tray menu";
        KillTimer(nullptr, timer);
        g_probe = nullptr;
        EXPECT_TRUE(probe.menuSeen);
        EXPECT_GE(probe.answer, 0) << "the taskbar answers while the menu is up";
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, Main().LunarWindow().ThreadId());
        ASSERT_TRUE(thread);
        DestroyWindow(hwnd);
        EXPECT_FALSE(Main().LunarWindow().Docked()) << "the window goes with the program's";
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "and its thread";
        CloseHandle(thread);
    }
}

TEST_F(ShellMainWindowTest, TrayAndClockNotificationsShowTheWindow) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool shows;
    } cases[] = {
        {kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDBLCLK, true},
        {kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN, false},
        {kTrayCallbackMessage, 7, WM_LBUTTONDBLCLK, false},
        {3024, 0, 163, true},
        {3024, 0, 165, false},
    };
    HWND hwnd = Make();
    for (const Case& c : cases) {
        Main().HideToTray();
        SendMessageW(hwnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.shows) << c.message << " " << c.lParam;
    }
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(ShellMainWindowTest, TimersHandTheirWorkOn) {
    HWND hwnd = Make({"http://www.example.org/", ""});
    ASSERT_EQ(hook.lunar.size(), 1u) << "today's text at start";
    SendMessageW(hwnd, WM_TIMER, kLunarTimer, 0);
    EXPECT_EQ(hook.lunar.size(), 1u) << "the same day passes nothing on";
    SendMessageW(hwnd, WM_TIMER, kHomePageTimer, 0);
    SendMessageW(hwnd, WM_TIMER, kHomePageTimer, 0);
    ASSERT_EQ(actions.opens.size(), 1u);
    EXPECT_EQ(actions.opens[0].file, L"http://www.example.org/");
    EXPECT_EQ(actions.opens[0].show, SW_SHOWMAXIMIZED);
}

TEST_F(ShellMainWindowTest, WithoutAddressesNothingIsOpened) {
    HWND hwnd = Make();
    SendMessageW(hwnd, WM_TIMER, kHomePageTimer, 0);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_HOMEPAGE, 0);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_SPONSOR, 0);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_FEEDBACK, 0);
    EXPECT_TRUE(actions.opens.empty());
    EXPECT_EQ(Count("不能发送邮件? 算了吧, 自己从web上发吧, 记得我email是[]"), 1);
}

TEST_F(ShellMainWindowTest, TheSponsorButtonIsThereOnlyWithAHomePage) {
    HWND bare = Make();
    EXPECT_EQ(GetDlgItem(bare, IDC_MAIN_SPONSOR), nullptr);
    EXPECT_NE(GetDlgItem(bare, IDC_MAIN_MENU), nullptr);
    HWND sponsored = Make({"http://www.example.org/", ""});
    HWND button = GetDlgItem(sponsored, IDC_MAIN_SPONSOR);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(ShellMainWindowTest, HelpAndMailGoThroughTheShell) {
    HWND hwnd = Make({"http://www.example.org/", "me@example.org"});
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_HELP, 0);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_FEEDBACK, 0);
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_HOMEPAGE, 0);
    ASSERT_EQ(actions.opens.size(), 3u);
    EXPECT_EQ(actions.opens[0].file, L"C:\\rilo\\RiloCalendar.chm");
    EXPECT_EQ(actions.opens[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(actions.opens[1].file, L"mailto:me@example.org?subject=RiloCalendar2.52 Feedback and Suggestion");
    EXPECT_EQ(actions.opens[1].show, SW_HIDE);
    EXPECT_EQ(actions.opens[2].show, SW_HIDE);
    EXPECT_TRUE(actions.messages.empty());
}

// A 10 x 3 picture with magenta at (1, 1) and at (9, 0), a column beyond the rounded width.
HBITMAP KeyedPicture() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 3);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 10, 3};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetPixel(dc, 1, 1, kMagenta);
    SetPixel(dc, 9, 0, kMagenta);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST(ShellSkinDialogTest, RegionCoversWholeGroupsOfFourColumnsMinusKeyPixels) {
    HBITMAP bitmap = KeyedPicture();
    HRGN region = RegionFromBitmap(bitmap, kMagenta);
    ASSERT_NE(region, nullptr);
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 3);
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 7, 2));
    EXPECT_FALSE(PtInRegion(region, 9, 0));
    DeleteObject(region);
    DeleteObject(bitmap);
}

TEST(ShellSkinDialogTest, ModesBitmapsAndTheirFailures) {
    CSkinDialog dialog(IDD_MAIN, nullptr);
    HWND hwnd = dialog.CreateModeless();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(dialog.SetMode(11, false), 0);
    EXPECT_EQ(dialog.SetMode(14, false), 2);
    EXPECT_EQ(dialog.Mode(), 11);

    EXPECT_EQ(dialog.SetBitmap(KeyedPicture(), kMagenta), 0);
    EXPECT_NE(dialog.Region(), nullptr);
    HRGN window = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(hwnd, window), ERROR);
    EXPECT_FALSE(PtInRegion(window, 1, 1));

    // A resource that does not exist: no bitmap, no region, and the window's region is gone.
    EXPECT_EQ(dialog.SetBitmap(UINT{9999}, kMagenta), 0);
    EXPECT_EQ(dialog.Bitmap(), nullptr);
    EXPECT_EQ(dialog.Region(), nullptr);
    EXPECT_EQ(GetWindowRgn(hwnd, window), ERROR);
    // Without a key colour the picture keeps the window square.
    EXPECT_EQ(dialog.SetBitmap(KeyedPicture(), CSkinDialog::kNoKey), 0);
    EXPECT_NE(dialog.Bitmap(), nullptr);
    EXPECT_EQ(dialog.Region(), nullptr);
    DeleteObject(window);
}

TEST_F(ShellMainWindowTest, HistoryLooksForItsDataBesideTheProgramNotInTheCurrentDirectory) {
    test::TempDir program;
    const std::wstring directory = std::filesystem::u8path(program.path()).wstring() + L"\\";
    HWND hwnd = Make({}, directory);
    int opened = 0;
    Main().SetOpener(CommandAction::History, [&](HWND) { ++opened; });
    // The current directory holds a history file, the program's does not: the data is missing.
    test::TempDir elsewhere;
    elsewhere.Write("histoday.dll", "SQLite format 3");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(std::filesystem::u8path(elsewhere.path()).wstring().c_str());
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_HISTORY, 0);
    EXPECT_EQ(Count("历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者"), 1);
    EXPECT_EQ(opened, 0);
    program.Write("histoday.dll", "SQLite format 3");
    SendMessageW(hwnd, WM_COMMAND, ID_TRAY_HISTORY, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Count("历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者"), 1);
    SetCurrentDirectoryW(previous);
}

}  // namespace
}  // namespace rilo

namespace rilo {
namespace {

BOOL CALLBACK DestroyNote(HWND window, LPARAM) {
    if (dynamic_cast<CNoteDialog*>(CDialog::FromHandle(window))) DestroyWindow(window);
    return TRUE;
}

// The end of the session with notes being typed into, saved into a scratch database and memo
// directory.
class ShellEndSessionTest : public ShellMainWindowTest {
protected:
    void SetUp() override {
        ShellMainWindowTest::SetUp();
        LoadLibraryW(L"riched20.dll");
        FreeNotes();
        directory_ = std::filesystem::u8path(db_.dir().path()).wstring() + L"\\";
    }
    void TearDown() override {
        EnumThreadWindows(GetCurrentThreadId(), DestroyNote, 0);
        FreeNotes();
        ShellMainWindowTest::TearDown();
    }
    // A new note in editing with `text` typed into it.
    CNoteDialog* TypedNote(const std::wstring& text) {
        CNoteDialog* note = CNoteDialog::Open(kNewNoteId, {directory_, nullptr});
        EXPECT_NE(note, nullptr);
        if (!note) return nullptr;
        HWND body = GetDlgItem(note->Hwnd(), IDC_NOTE_BODY);
        for (wchar_t c : text) SendMessageW(body, WM_CHAR, c, 1);
        return note;
    }
    // The saved body of the note, "" while it has none.
    std::string SavedBody(const CNoteDialog* note) {
        if (!note->Record()) return "";
        const auto path = NoteBodyPath(std::filesystem::path(directory_), note->Record()->bodyFile);
        return std::filesystem::exists(path) ? db_.dir().Read("memo/" + note->Record()->bodyFile) : "";
    }

    test::MainDatabaseFixture db_;
    std::wstring directory_;
};

TEST_F(ShellEndSessionTest, TheSessionsEndSavesTypedNotesAndTheDesktopCalendarsPlace) {
    HWND hwnd = Make();
    CDeskCalendarWnd* desk = Main().DeskCalendar();
    ASSERT_NE(desk, nullptr);
    SetWindowPos(desk->Hwnd(), nullptr, 333, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Whatever was stored before goes: only the session's end can store the place now.
    WritePrivateProfileStringW(kProfileSection, kProfileDeskPos, nullptr, ProfilePath().c_str());
    CNoteDialog* note = TypedNote(L"typed before log off");
    ASSERT_NE(note, nullptr);

    EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_NE(SavedBody(note).find("typed before log off"), std::string::npos);
    WindowPositionFields place;
    ASSERT_TRUE(ReadProfilePosition(ProfilePath(), kProfileDeskPos, &place));
    EXPECT_EQ(place.left, 333);
    EXPECT_EQ(place.top, 222);
    EXPECT_TRUE(actions.messages.empty());

    // Typed again after the question: the end itself keeps that too, and the run ends.
    SendMessageW(note->Hwnd(), WM_COMMAND, IDC_NOTE_EDITSAVE, 0);
    HWND body = GetDlgItem(note->Hwnd(), IDC_NOTE_BODY);
    for (wchar_t c : std::wstring(L"late ")) SendMessageW(body, WM_CHAR, c, 1);
    SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_NE(SavedBody(note).find("late "), std::string::npos);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(ShellEndSessionTest, AnEndThatDoesNotComeChangesNothing) {
    HWND hwnd = Make();
    CNoteDialog* note = TypedNote(L"kept in editing");
    ASSERT_NE(note, nullptr);
    SendMessageW(hwnd, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(note->Editing());
    EXPECT_EQ(note->Record(), nullptr);
}

TEST_F(ShellEndSessionTest, AReminderEndingTheSessionSavesTheNotesBeforeItActs) {
    HWND hwnd = Make();
    actions.answer = IDYES;
    const struct {
        std::uint8_t action;
        const char* call;
    } cases[] = {{kActionLogOff, "exit"}, {kActionRestart, "restart"}, {kActionShutDown, "exit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + std::to_string(c.action));
        CNoteDialog* note = TypedNote(L"typed " + std::to_wstring(c.action));
        ASSERT_NE(note, nullptr);
        std::string atAction = "<no action>";
        actions.onPower = [&] { atAction = SavedBody(note); };
        actions.calls.clear();
        CAlarmFiring firing;
        firing.SetOwner(hwnd);
        ReminderRecord reminder;
        reminder.action = c.action;
        reminder.confirm = 1;
        firing.Fire(reminder, false);
        EXPECT_EQ(actions.Of(c.call).size(), 1u);
        EXPECT_NE(atAction.find("typed " + std::to_string(c.action)), std::string::npos) << atAction;
        actions.onPower = nullptr;
        DestroyWindow(note->Hwnd());
    }
}

}  // namespace
}  // namespace rilo
