// The settings and about dialogs as the user meets them: opened through the main window's
// commands, driven from inside their modal loops, with the stored row, the registry of the
// test's Wine prefix and the taskbar clock's colours checked afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hook/test/StandInProcess.h"
#include "resources/resource.h"
#include "shell/AboutDialog_win.h"
#include "shell/Autostart_win.h"
#include "shell/ClockHook_win.h"
#include "shell/MainDialog_win.h"
#include "shell/SettingsDialog_win.h"
#include "shell/SettingsEffects_win.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::IsChecked;
using test::ModalDriver;

// A path with spaces, longer than 100 characters, as a deep user folder gives.
const std::wstring kExe =
    L"C:\\Users\\Test User\\AppData\\Local\\Programs\\Rilo Calendar Portable Edition\\"
    L"release 2.52 with a long folder name\\RiloCalendar.exe";

int Stored(const char* column) {
    SqlTable t;
    return QueryTable(std::string("SELECT ") + column + " FROM system", {}, &t) && t.rows() == 1 ? t.Int(0, 0) : -99;
}

std::wstring RunValue(HKEY hive) {
    std::wstring value;
    if (!CurrentSystemActions().ReadRegistryText(hive, kRunKey, kRunValueName, &value)) return L"<none>";
    return value;
}

// The real registry of the test's prefix, which a test may make refuse writes; all else recorded.
class TrayRecorder : public test::RecordingSystemActions {
public:
    bool WriteRegistryText(HKEY hive, const std::wstring& key, const std::wstring& name, const std::wstring& value,
                           DWORD* error) override {
        if (refuseWrites) {
            if (error) *error = ERROR_ACCESS_DENIED;
            return false;
        }
        return WindowsSystemActions::WriteRegistryText(hive, key, name, value, error);
    }
    bool refuseWrites = false;
};

class ColourRecorder : public NoClockHook {
public:
    void SetColor(unsigned long mode, int useDefault, unsigned long time, unsigned long week,
                  unsigned long date) override {
        last = {mode, static_cast<unsigned long>(useDefault), time, week, date};
        ++calls;
    }
    std::vector<unsigned long> last;
    int calls = 0;
};

class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() : effects_(kExe) {}
    void SetUp() override {
        saved_ = Settings();
        SetSystemActions(&actions_);
        SetClockHook(&hook_);
        SetSettingsEffects(&effects_);
        CurrentSystemActions().DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName, nullptr);
        // A stored row as an older release or a hand edit may leave it.
        ASSERT_EQ(ExecuteStatement("UPDATE system SET s_playtime = 2, s_traydatetype = 5, s_gridline = 1, "
                                   "s_autostart = 0, s_mintray = 0, s_traydefaultcolor = 0, "
                                   "s_traytimecolor = 255, s_trayweekcolor = 65280, s_traydatecolor = 16711680"),
                  1);
        LoadSettings();
        // A taskbar with the classic clock, whose settings the dialog all offers.
        ASSERT_TRUE(taskbar_.Start(L"120"));
    }
    void TearDown() override {
        main_.reset();
        CurrentSystemActions().DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName, nullptr);
        SetSettingsEffects(nullptr);
        SetClockHook(nullptr);
        SetSystemActions(nullptr);
        Settings() = saved_;
    }
    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        main_->FinishStart();  // what the loop would do first
        prompts_.asked.clear();  // the start says the test's folder has no clock skins
        hook_.calls = 0;
        return hwnd;
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    TrayRecorder actions_;
    ColourRecorder hook_;
    ProgramSettingsEffects effects_;
    std::unique_ptr<CMainDialog> main_;
    standin::Process taskbar_;

private:
    SettingsRecord saved_;
};

TEST_F(SettingsDialogTest, ShowsTheStoredRowAndCloseStoresNothing) {
    HWND main = MakeMain();
    const SettingsRecord before = Settings();
    ModalDriver driver(Wide("系统配置"), [](HWND dialog) {
        // 2 and 5 show as the nearest choices; the row keeps them until "应用".
        EXPECT_TRUE(IsChecked(dialog, IDC_SETTINGS_PLAYTIME));
        EXPECT_TRUE(IsChecked(dialog, IDC_SETTINGS_TRAYALTERNATE));
        EXPECT_FALSE(IsChecked(dialog, IDC_SETTINGS_TRAYSOLAR));
        EXPECT_TRUE(IsChecked(dialog, IDC_SETTINGS_GRIDLINE));
        EXPECT_FALSE(IsChecked(dialog, IDC_SETTINGS_AUTOSTART));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SETTINGS_TIMECOLOR)));
        Click(dialog, IDC_SETTINGS_GRIDLINE);
        Click(dialog, IDC_SETTINGS_MINTRAY);
        // Enter and Escape keep it open.
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(IsWindowVisible(dialog));
        Click(dialog, IDC_SETTINGS_CLOSE);
    });
    SendMessageW(main, WM_COMMAND, ID_TRAY_SETTINGS, 0);
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(main_->NoDialogOpen());
    EXPECT_EQ(Stored("s_playtime"), 2);
    EXPECT_EQ(Stored("s_traydatetype"), 5);
    EXPECT_EQ(Stored("s_gridline"), 1);
    EXPECT_EQ(Settings().s_mintray, before.s_mintray);
    EXPECT_EQ(Settings().s_gridline, 1);
    EXPECT_EQ(hook_.calls, 0);
}

TEST_F(SettingsDialogTest, ApplyStoresEveryFieldAndEveryWindowPicksItUp) {
    HWND main = MakeMain();
    main_->ShowMainWindow();  // a hidden window has nothing to redraw; the grid comes with the first show
    HWND grid = main_->MonthPanel()->Hwnd();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(IsWindowVisible(grid));
    prompts_.colours = {RGB(1, 2, 3)};
    ModalDriver driver(Wide("系统配置"), [&](HWND dialog) {
        ValidateRect(grid, nullptr);
        Click(dialog, IDC_SETTINGS_GRIDLINE);
        Click(dialog, IDC_SETTINGS_TRAYLUNAR);
        Click(dialog, IDC_SETTINGS_TIMECOLOR);  // the chooser answers RGB(1, 2, 3)
        Click(dialog, IDC_SETTINGS_APPLY);
        // The grid redraws at once and the dialog stays open.
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(grid, &dirty, FALSE));
        EXPECT_TRUE(IsWindowVisible(dialog));
        Click(dialog, IDC_SETTINGS_APPLY);  // twice in a row writes the same row again
        Click(dialog, IDC_SETTINGS_CLOSE);
    });
    SendMessageW(main, WM_COMMAND, ID_MENU_SETTINGS, 0);
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.colourChoosers, 1);
    EXPECT_EQ(Stored("s_gridline"), 0);
    EXPECT_EQ(Stored("s_playtime"), 1);  // written back valid
    EXPECT_EQ(Stored("s_traydatetype"), 1);
    EXPECT_EQ(Stored("s_traytimecolor"), static_cast<int>(RGB(1, 2, 3)));
    EXPECT_EQ(Stored("s_trayweekcolor"), 65280);
    EXPECT_EQ(Settings().s_gridline, 0);
    // The taskbar clock has the new colours and date type.
    EXPECT_EQ(hook_.last, (std::vector<unsigned long>{1, 0, RGB(1, 2, 3), 65280, 16711680}));
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<none>");
}

TEST_F(SettingsDialogTest, DefaultColourGreysThePickersAndKeepsTheirColours) {
    CSettingsDialog dialog(kExe);
    ModalDriver driver(Wide("系统配置"), [](HWND d) {
        const int pickers[] = {IDC_SETTINGS_TIMECOLOR, IDC_SETTINGS_WEEKCOLOR, IDC_SETTINGS_DATECOLOR};
        Click(d, IDC_SETTINGS_DEFAULTCOLOR);
        for (int id : pickers) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        Click(d, IDC_SETTINGS_TIMECOLOR);  // greyed: no chooser
        Click(d, IDC_SETTINGS_APPLY);
        Click(d, IDC_SETTINGS_DEFAULTCOLOR);
        for (int id : pickers) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        Click(d, IDC_SETTINGS_CLOSE);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(prompts_.colourChoosers, 0);
    EXPECT_EQ(Stored("s_traydefaultcolor"), 1);
    EXPECT_EQ(Stored("s_traytimecolor"), 255);
    EXPECT_EQ(Stored("s_traydatecolor"), 16711680);
}

TEST_F(SettingsDialogTest, StartWithWindowsIsTheQuotedPathInTheUsersRunKey) {
    // An entry of an older release in the machine's key goes; the user's own takes its place.
    ASSERT_TRUE(CurrentSystemActions().WriteRegistryText(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName,
                                                         L"C:\\old\\RiloCalendar.exe", nullptr));
    CSettingsDialog dialog(kExe);
    ModalDriver driver(Wide("系统配置"), [](HWND d) {
        Click(d, IDC_SETTINGS_AUTOSTART);
        Click(d, IDC_SETTINGS_APPLY);
        EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"\"" + kExe + L"\"");
        EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), L"<none>");
        EXPECT_EQ(Stored("s_autostart"), 1);
        Click(d, IDC_SETTINGS_AUTOSTART);
        Click(d, IDC_SETTINGS_APPLY);
        EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<none>");
        EXPECT_TRUE(IsWindowVisible(d));
        Click(d, IDC_SETTINGS_CLOSE);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(Stored("s_autostart"), 0);
}

TEST_F(SettingsDialogTest, ARefusedEntryIsToldAndTheBoxShowsWhatWindowsWillDo) {
    actions_.refuseWrites = true;
    CSettingsDialog dialog(kExe);
    ModalDriver driver(Wide("系统配置"), [](HWND d) {
        Click(d, IDC_SETTINGS_AUTOSTART);
        Click(d, IDC_SETTINGS_APPLY);
        EXPECT_FALSE(IsChecked(d, IDC_SETTINGS_AUTOSTART));
        Click(d, IDC_SETTINGS_CLOSE);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].title, "错误提示");
    EXPECT_EQ(prompts_.asked[0].text.rfind("无法写入开机自动启动项: ", 0), 0u) << prompts_.asked[0].text;
    EXPECT_EQ(Settings().s_autostart, 0);
    EXPECT_EQ(Stored("s_autostart"), 0);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), L"<none>");
}

TEST_F(SettingsDialogTest, ARowThatCannotBeWrittenIsTold) {
    ASSERT_EQ(ExecuteStatement("DROP TABLE system"), 1);
    CSettingsDialog dialog(kExe);
    ModalDriver driver(Wide("系统配置"), [](HWND d) {
        Click(d, IDC_SETTINGS_GRIDLINE);
        Click(d, IDC_SETTINGS_APPLY);
        Click(d, IDC_SETTINGS_CLOSE);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(prompts_.Count("系统配置没有保存到数据文件, 这些设置在下次启动时将会丢失"), 1);
    EXPECT_EQ(Settings().s_gridline, 0);  // in use for the rest of the run
}

TEST_F(SettingsDialogTest, AboutShowsTheVersionAndItsHelpButtonTellsAMissingHelpFile) {
    HWND main = MakeMain();
    actions_.openResult = 2;  // the shell: file not found
    ModalDriver driver(Wide("关于Rilo日历"), [](HWND d) {
        wchar_t text[32] = {};
        GetDlgItemTextW(d, IDC_ABOUT_VERSION, text, 32);
        EXPECT_STREQ(text, L"2.52");
        wchar_t notice[128] = {};
        GetDlgItemTextW(d, IDC_ABOUT_NOTICE, notice, 128);
        // No advertisement is asked for where the profile names no home page.
        EXPECT_EQ(Gbk(notice), "Rilo日历显示是一款免费软件，可以使用任何功能无限制");
        Click(d, IDC_ABOUT_HELP);
        Click(d, IDC_ABOUT_OK);
    });
    SendMessageW(main, WM_COMMAND, ID_MENU_ABOUT, 0);
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(actions_.Of("open").size(), 1u);
    EXPECT_EQ(actions_.Of("open")[0].text, L"C:\\rilo\\RiloCalendar.chm");
    EXPECT_EQ(prompts_.Count("打开帮助文件出错"), 1);
}

}  // namespace
}  // namespace rilo

namespace rilo {
namespace {

// The dialog says which way the running program uses and offers only the taskbar settings this
// machine's taskbar can use; the box keeps its stored value wherever it cannot be changed.
TEST_F(SettingsDialogTest, TellsTheWayInUseAndOffersWhatTheTaskbarCanUse) {
    struct Case {
        const char* name;
        const wchar_t* taskbar;  // stand-in arguments, null: none
        TaskbarWay inUse;
        const char* line;
        bool box, kinds, colours;
    } cases[] = {
        {"classic clock", L"60", TaskbarWay::kClock, "正在使用: 任务栏时钟", true, true, true},
        {"no classic clock", L"60 noclock", TaskbarWay::kLunarWindow, "正在使用: 任务栏农历窗", true, false, true},
        {"icon chosen", L"60 noclock", TaskbarWay::kTrayIcon, "正在使用: 托盘图标 (本机可用: 任务栏农历窗)", true, false,
         true},
        {"no taskbar", nullptr, TaskbarWay::kTrayIcon, "正在使用: 托盘图标", false, false, false},
    };
    taskbar_.Stop();
    Settings().s_showdatetray = 1;
    for (const Case& c : cases) {
        standin::Process taskbar;
        if (c.taskbar) {
            ASSERT_TRUE(taskbar.Start(c.taskbar)) << c.name;
        }
        CSettingsDialog dialog(kExe);
        dialog.SetTaskbarWayInUse(c.inUse);
        ModalDriver driver(Wide("系统配置"), [&](HWND d) {
            wchar_t line[128] = {};
            GetDlgItemTextW(d, IDC_SETTINGS_TRAYWAY, line, 128);
            EXPECT_EQ(Gbk(line), c.line) << c.name;
            EXPECT_TRUE(IsChecked(d, IDC_SETTINGS_DATEINTRAY)) << c.name << ": the stored value shows";
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_SETTINGS_DATEINTRAY)) != FALSE, c.box) << c.name;
            for (int id : {IDC_SETTINGS_TRAYSOLAR, IDC_SETTINGS_TRAYLUNAR, IDC_SETTINGS_TRAYALTERNATE}) {
                EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, id)) != FALSE, c.kinds) << c.name << " " << id;
            }
            for (int id : {IDC_SETTINGS_DEFAULTCOLOR, IDC_SETTINGS_TIMECOLOR}) {
                EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, id)) != FALSE, c.colours) << c.name << " " << id;
            }
            Click(d, IDC_SETTINGS_APPLY);
            Click(d, IDC_SETTINGS_CLOSE);
        });
        dialog.DoModal();
        ASSERT_TRUE(driver.Ran()) << c.name;
        EXPECT_EQ(Stored("s_showdatetray"), 1) << c.name << ": applying keeps the box's meaning";
    }
}

}  // namespace
}  // namespace rilo
