// The time services under Wine: the time and date dialog opened through the main window's
// command, with the zone list of the prefix's registry, the zone and clock setters recorded,
// a synchronisation against a server started here on 127.0.0.1; and the speaking clock playing
// its words through a recording player.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/SoundGate.h"
#include "base/Socket.h"
#include "resources/resource.h"
#include "shell/ClockHook_win.h"
#include "shell/MainDialog_win.h"
#include "shell/SettingsEffects_win.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "timeservices/ClockCommand.h"
#include "timeservices/NetworkTime.h"
#include "timeservices/SpeakingClock_win.h"
#include "timeservices/SpeechWords.h"
#include "timeservices/TimeDateDialog_win.h"
#include "timeservices/TimeSync_win.h"
#include "ui/DataExchange_win.h"
#include "ui/DateTimePicker_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;

const wchar_t* const kZonesKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";

// Runs the thread's messages until `done` or the limit.
template <typename Done>
bool PumpUntil(Done done, DWORD limitMs = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    return true;
}

std::string ItemText(HWND dialog, int id) { return GetItemTextGbk(dialog, id); }

// The registry's own view: display names and TZI values of every zone key, read here directly.
struct RegistryZone {
    std::wstring key;
    std::vector<BYTE> tzi;
};
std::vector<RegistryZone> RegistryZones() {
    std::vector<RegistryZone> zones;
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZonesKey, 0, KEY_READ, &root) != ERROR_SUCCESS) return zones;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        BYTE tzi[64];
        DWORD bytes = sizeof(tzi);
        wchar_t display[256];
        DWORD displayBytes = sizeof(display);
        if (RegGetValueW(root, name, L"TZI", RRF_RT_REG_BINARY, nullptr, tzi, &bytes) == ERROR_SUCCESS &&
            RegGetValueW(root, name, L"Display", RRF_RT_REG_SZ, nullptr, display, &displayBytes) == ERROR_SUCCESS &&
            bytes == 44) {
            zones.push_back({name, std::vector<BYTE>(tzi, tzi + bytes)});
        }
    }
    RegCloseKey(root);
    return zones;
}

SYSTEMTIME DateAt(const std::vector<BYTE>& tzi, std::size_t offset) {
    SYSTEMTIME st;
    memcpy(&st, tzi.data() + offset, sizeof(st));
    return st;
}

class Time12Recorder : public NoClockHook {
public:
    void SetTime12(int use12Hour) override { calls.push_back(use12Hour); }
    std::vector<int> calls;
};

// SNTP on 127.0.0.1: answers each request with the present time and an hour (or `ahead`
// seconds).
class HourAheadServer {
public:
    explicit HourAheadServer(std::int64_t ahead = 3600) : socket_(SocketKind::Datagram) {
        EXPECT_TRUE(socket_.Bind(kLoopback, 0));
        thread_ = std::thread([this, ahead] {
            while (!stop_) {
                std::uint8_t q[128];
                Ipv4 from = 0;
                std::uint16_t port = 0;
                const int n = socket_.ReceiveFrom(q, sizeof(q), 200, &from, &port);
                if (n < 48) continue;
                std::uint8_t r[48] = {0x24, 2};
                memcpy(r + 24, q + 40, 8);
                const std::uint32_t s =
                    static_cast<std::uint32_t>(static_cast<std::int64_t>(std::time(nullptr)) + ahead + kSeconds1900To1970);
                for (int i = 0; i < 4; ++i) r[32 + i] = r[40 + i] = static_cast<std::uint8_t>(s >> (24 - 8 * i));
                socket_.SendTo(r, sizeof(r), from, port);
                ++answered;
            }
        });
    }
    ~HourAheadServer() {
        stop_ = true;
        thread_.join();
    }
    std::string Name() const { return "127.0.0.1:" + std::to_string(socket_.LocalPort()); }
    std::atomic<int> answered{0};

private:
    NetSocket socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The user sets the dialog's time field to `t` (the picker tells its dialog so).
void EditTime(HWND dialog, PickerTime t) {
    HWND picker = GetDlgItem(dialog, IDC_TIMEDATE_TIME);
    CDateTimePicker time;
    time.Attach(picker);
    ASSERT_TRUE(time.SetTime(t));
    NMDATETIMECHANGE change{};
    change.nmhdr = {picker, IDC_TIMEDATE_TIME, static_cast<UINT>(DTN_DATETIMECHANGE)};
    change.dwFlags = GDT_VALID;
    DateTime_GetSystemtime(picker, &change.st);
    SendMessageW(dialog, WM_NOTIFY, IDC_TIMEDATE_TIME, reinterpret_cast<LPARAM>(&change));
}

// The elevated copy's command line of a recorded "elevated" call, after the program's path.
std::string ElevatedArguments(const test::RecordingSystemActions::Call& call) {
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring file = self;
    if (call.text.compare(0, file.size(), file) != 0) return "<not this program: " + Gbk(call.text) + ">";
    return Gbk(call.text.substr(file.size()));
}

class TimeDateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings();
        SetSystemActions(&actions_);
        SetClockHook(&hook_);
        ASSERT_EQ(ExecuteStatement("UPDATE system SET s_synctime = 1, s_play12 = 0, s_autostart = 0"), 1);
        // As the program starts: the settings and their effects, then the main window.
        SetSettingsEffects(&effects_);
        LoadSettings();
        ApplySettingsEffects();
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        mainWindow_ = main_->CreateModeless();
        main_->FinishStart();  // what the loop would do first
        prompts_.asked.clear();  // the start says the test's folder has no clock skins
    }
    void TearDown() override {
        main_.reset();
        BuildTimeServers("");
        SetSettingsEffects(nullptr);
        SetClockHook(nullptr);
        SetSystemActions(nullptr);
        Settings() = saved_;
    }
    // Opens the dialog with the command and runs `steps` in it; the steps close it.
    void Run(int command, std::function<void(HWND, CTimeDateDialog&)> steps) {
        ModalDriver driver(Wide("时间日期设置"), [&](HWND dialog) {
            auto* d = dynamic_cast<CTimeDateDialog*>(CDialog::FromHandle(dialog));
            ASSERT_NE(d, nullptr);
            steps(dialog, *d);
        });
        SendMessageW(mainWindow_, WM_COMMAND, command, 0);
        ASSERT_TRUE(driver.Ran());
        EXPECT_TRUE(main_->NoDialogOpen());
    }
    int Stored(const char* column) {
        SqlTable t;
        return QueryTable(std::string("SELECT ") + column + " FROM system", {}, &t) && t.rows() == 1 ? t.Int(0, 0)
                                                                                                    : -99;
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    test::RecordingSystemActions actions_;
    Time12Recorder hook_;
    ProgramSettingsEffects effects_{L"C:\\rilo\\RiloCalendar.exe"};
    std::unique_ptr<CMainDialog> main_;
    HWND mainWindow_ = nullptr;

private:
    SettingsRecord saved_;
};

TEST_F(TimeDateDialogTest, ListsEveryZoneOfTheRegistryAndAppliesTheChosenZonesOwnDates) {
    const std::vector<RegistryZone> registry = RegistryZones();
    ASSERT_GT(registry.size(), 100u) << "the prefix's registry has more zones than the old table held";
    const RegistryZone* pacific = nullptr;
    for (const RegistryZone& z : registry) {
        if (z.key == L"Pacific Standard Time") pacific = &z;
    }
    ASSERT_NE(pacific, nullptr);
    Run(ID_TRAY_TIMEDATE, [&](HWND dialog, CTimeDateDialog& d) {
        HWND list = GetDlgItem(dialog, IDC_TIMEDATE_ZONE);
        ASSERT_EQ(static_cast<std::size_t>(ListItemCount(list)), registry.size());
        const std::vector<TimeZoneEntry>& zones = d.Zones();
        for (std::size_t i = 1; i < zones.size(); ++i) ASSERT_GE(zones[i - 1].bias, zones[i].bias) << i;
        // The tests run in Asia/Shanghai: the present zone is preselected.
        const int shown = SelectedListItem(list);
        ASSERT_GE(shown, 0);
        EXPECT_EQ(zones[static_cast<std::size_t>(shown)].bias, -480);
        EXPECT_TRUE(test::IsChecked(dialog, IDC_TIMEDATE_AUTOSYNC));
        EXPECT_FALSE(test::IsChecked(dialog, IDC_TIMEDATE_12HOUR));

        // Applying with nothing changed sets neither the zone nor the clock.
        Click(dialog, IDC_TIMEDATE_APPLY);
        EXPECT_TRUE(actions_.dynamicZones.empty());
        EXPECT_TRUE(actions_.utcClocks.empty());

        int pacificAt = -1, chinaAt = -1;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zones[i].keyName == "Pacific Standard Time") pacificAt = static_cast<int>(i);
            if (zones[i].keyName == "China Standard Time") chinaAt = static_cast<int>(i);
        }
        ASSERT_GE(pacificAt, 0);
        ASSERT_GE(chinaAt, 0);
        SelectListItem(list, pacificAt);
        Click(dialog, IDC_TIMEDATE_12HOUR);
        Click(dialog, IDC_TIMEDATE_AUTOSYNC);
        Click(dialog, IDC_TIMEDATE_APPLY);
        ASSERT_EQ(actions_.dynamicZones.size(), 1u);
        const DYNAMIC_TIME_ZONE_INFORMATION& z = actions_.dynamicZones[0];
        EXPECT_EQ(z.Bias, 480);
        EXPECT_STREQ(z.TimeZoneKeyName, L"Pacific Standard Time");
        const SYSTEMTIME standard = DateAt(pacific->tzi, 12), daylight = DateAt(pacific->tzi, 28);
        EXPECT_EQ(memcmp(&z.StandardDate, &standard, sizeof(standard)), 0) << "the zone's own end of summer time";
        EXPECT_EQ(memcmp(&z.DaylightDate, &daylight, sizeof(daylight)), 0);
        EXPECT_NE(z.DaylightDate.wMonth, 0);
        // From there to China: no summer dates carried over.
        SelectListItem(list, chinaAt);
        Click(dialog, IDC_TIMEDATE_APPLY);
        ASSERT_EQ(actions_.dynamicZones.size(), 2u);
        EXPECT_EQ(actions_.dynamicZones[1].Bias, -480);
        EXPECT_EQ(actions_.dynamicZones[1].DaylightDate.wMonth, 0);
        EXPECT_TRUE(actions_.utcClocks.empty());
        EXPECT_TRUE(IsWindowVisible(dialog)) << "应用 keeps the dialog open";
        Click(dialog, IDC_TIMEDATE_CLOSE);
    });
    // The stored form at the program's start, then one per 应用.
    EXPECT_EQ(hook_.calls, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(Stored("s_play12"), 1);
    EXPECT_EQ(Stored("s_synctime"), 0);
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(TimeDateDialogTest, EditedTimeHoldsUntilApplyThenSetsTheClockAndRefusalIsTold) {
    actions_.fail = true;
    Run(ID_MENU_TIMEDATE, [&](HWND dialog, CTimeDateDialog& d) {
        HWND picker = GetDlgItem(dialog, IDC_TIMEDATE_TIME);
        // Focus alone holds the field still but is no edit: 应用 then sets no clock.
        NMHDR focus{picker, IDC_TIMEDATE_TIME, static_cast<UINT>(NM_SETFOCUS)};
        SendMessageW(dialog, WM_NOTIFY, IDC_TIMEDATE_TIME, reinterpret_cast<LPARAM>(&focus));
        EXPECT_TRUE(d.Holding());
        Click(dialog, IDC_TIMEDATE_APPLY);
        EXPECT_TRUE(actions_.utcClocks.empty());
        EXPECT_FALSE(d.Holding());

        // The user sets 03:04:05.
        EditTime(dialog, {3, 4, 5});
        CDateTimePicker time;
        time.Attach(picker);
        // Two ticks of the dialog's clock later the field still shows it.
        const DWORD start = GetTickCount();
        PumpUntil([&] { return GetTickCount() - start > 2100; }, 3000);
        EXPECT_EQ(time.Time(), (PickerTime{3, 4, 5}));
        CDateTimePicker date;
        date.Attach(GetDlgItem(dialog, IDC_TIMEDATE_DATE));
        const PickerDate shownDate = date.Date();

        Click(dialog, IDC_TIMEDATE_APPLY);
        ASSERT_EQ(actions_.utcClocks.size(), 1u);
        // 03:04:05 in Shanghai is 19:04:05 UTC of the day before.
        const SYSTEMTIME& utc = actions_.utcClocks[0];
        EXPECT_EQ(utc.wHour * 10000 + utc.wMinute * 100 + utc.wSecond, 190405);
        std::tm day{};
        day.tm_year = shownDate.year - 1900;
        day.tm_mon = shownDate.month - 1;
        day.tm_mday = shownDate.day - 1;
        day.tm_hour = 12;
        mktime(&day);
        EXPECT_EQ(utc.wDay, day.tm_mday);
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].title, "错误提示");
        EXPECT_NE(prompts_.asked[0].text.find("需要管理员权限"), std::string::npos) << prompts_.asked[0].text;
        // After applying the fields follow the clock again.
        EXPECT_TRUE(PumpUntil([&] { return time.Time() != PickerTime{3, 4, 5}; }, 3000));
        Click(dialog, IDC_TIMEDATE_CLOSE);
    });
}

TEST_F(TimeDateDialogTest, SynchronisesWithTheChosenServerAndRefusesToCloseMeanwhile) {
    HourAheadServer server;
    BuildTimeServers(server.Name() + " 127.0.0.1:1");
    Run(ID_TRAY_TIMEDATE, [&](HWND dialog, CTimeDateDialog& d) {
        EXPECT_EQ(ItemText(dialog, IDC_TIMEDATE_SERVER), server.Name()) << "the first server is chosen";
        EXPECT_EQ(ListItemCount(GetDlgItem(dialog, IDC_TIMEDATE_SERVER)), 2);
        Click(dialog, IDC_TIMEDATE_SYNCNOW);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TIMEDATE_SYNCNOW)));
        // Closing while it runs is refused with the message.
        Click(dialog, IDC_TIMEDATE_CLOSE);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(prompts_.Count("正在同步, 不能关闭窗口"), 2);
        ASSERT_TRUE(PumpUntil([&] { return ItemText(dialog, IDC_TIMEDATE_SYNCNOW) == "系统同步时间成功"; }));
        ASSERT_EQ(actions_.utcClocks.size(), 1u);
        const std::time_t ahead = std::time(nullptr) + 3600;
        std::tm expected{};
        gmtime_s(&expected, &ahead);
        EXPECT_NEAR(actions_.utcClocks[0].wHour * 60 + actions_.utcClocks[0].wMinute,
                    expected.tm_hour * 60 + expected.tm_min, 1);
        ASSERT_TRUE(PumpUntil([&] { return !d.Synchronising(); }));
        EXPECT_EQ(ItemText(dialog, IDC_TIMEDATE_SYNCNOW), "立即同步时间");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TIMEDATE_SYNCNOW)));

        // The system refuses the clock: a failure, and the user is told why.
        actions_.fail = true;
        prompts_.asked.clear();
        Click(dialog, IDC_TIMEDATE_SYNCNOW);
        ASSERT_TRUE(PumpUntil([&] { return ItemText(dialog, IDC_TIMEDATE_SYNCNOW) == "同步时间失败"; }));
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].title, "错误提示");
        EXPECT_NE(prompts_.asked[0].text.find("需要管理员权限"), std::string::npos) << prompts_.asked[0].text;
        ASSERT_TRUE(PumpUntil([&] { return !d.Synchronising(); }));
        Click(dialog, IDC_TIMEDATE_CLOSE);
    });
    EXPECT_EQ(server.answered, 2);
}

TEST_F(TimeDateDialogTest, WithoutTheRightApplyAndSyncAskTheProgramsElevatedCopy) {
    actions_.holdsPrivileges = false;
    HourAheadServer server;
    BuildTimeServers(server.Name());
    Run(ID_MENU_TIMEDATE, [&](HWND dialog, CTimeDateDialog& d) {
        EditTime(dialog, {3, 4, 5});
        Click(dialog, IDC_TIMEDATE_APPLY);
        EXPECT_TRUE(actions_.utcClocks.empty()) << "never set by the process without the right";
        ASSERT_EQ(actions_.Of("elevated").size(), 1u);
        const std::string arguments = ElevatedArguments(actions_.Of("elevated")[0]);
        EXPECT_TRUE(prompts_.asked.empty());
        // The copy run with those arguments (and the right) sets the time the user gave.
        actions_.holdsPrivileges = true;
        EXPECT_EQ(RunSetTimeCommand(arguments), static_cast<DWORD>(ERROR_SUCCESS)) << arguments;
        ASSERT_EQ(actions_.utcClocks.size(), 1u) << arguments;
        const SYSTEMTIME& utc = actions_.utcClocks[0];
        EXPECT_NEAR(utc.wHour * 3600 + utc.wMinute * 60 + utc.wSecond, 19 * 3600 + 4 * 60 + 5, 2) << arguments;
        actions_.holdsPrivileges = false;
        actions_.utcClocks.clear();

        // The user declines the elevation: told, nothing set.
        actions_.elevatedExit = ERROR_CANCELLED;
        EditTime(dialog, {3, 4, 5});
        Click(dialog, IDC_TIMEDATE_APPLY);
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked[0].text.rfind("设置系统时间失败: ", 0), 0u) << prompts_.asked[0].text;
        actions_.elevatedExit = ERROR_SUCCESS;

        // The synchronisation asks the same copy, by the server's offset.
        Click(dialog, IDC_TIMEDATE_SYNCNOW);
        ASSERT_TRUE(PumpUntil([&] { return ItemText(dialog, IDC_TIMEDATE_SYNCNOW) == "系统同步时间成功"; }));
        ASSERT_EQ(actions_.Of("elevated").size(), 3u);
        std::int64_t offset = 0;
        EXPECT_TRUE(ParseSetTimeCommandLine(ElevatedArguments(actions_.Of("elevated")[2]), &offset));
        EXPECT_NEAR(static_cast<double>(offset), 3600000.0, 2000.0);
        EXPECT_TRUE(actions_.utcClocks.empty());
        ASSERT_TRUE(PumpUntil([&] { return !d.Synchronising(); }));
        Click(dialog, IDC_TIMEDATE_CLOSE);
    });
}

TEST(SetTimeCopyTest, TheTokenCheckFindsTheRightToSetTheClockWhereTheProcessHoldsIt) {
    WindowsSystemActions system;
    EXPECT_TRUE(system.HoldsPrivilege(L"SeSystemtimePrivilege")) << "a process under Wine holds it";
    EXPECT_TRUE(system.HoldsPrivilege(L"SeShutdownPrivilege"));
    EXPECT_FALSE(system.HoldsPrivilege(L"SeNoSuchPrivilege"));
}

TEST(SetTimeCopyTest, MovesTheClockByAnOffsetItHasCheckedAndDoesNothingElse) {
    test::RecordingSystemActions actions;
    SetSystemActions(&actions);
    const struct {
        std::string line;
        DWORD status;
        bool set;
    } cases[] = {
        {SetTimeCommandLine(60000), ERROR_SUCCESS, true},
        {SetTimeCommandLine(-90061000), ERROR_SUCCESS, true},
        {"/settime 60000 /other", ERROR_INVALID_PARAMETER, false},
        {"/settime abc", ERROR_INVALID_PARAMETER, false},
        {SetTimeCommandLine(kLargestClockShiftMs), ERROR_INVALID_PARAMETER, false},  // beyond 2099
    };
    for (const auto& c : cases) {
        actions.utcClocks.clear();
        const std::time_t wanted = std::time(nullptr) + (c.set ? std::stoll(c.line.substr(9)) / 1000 : 0);
        EXPECT_EQ(RunSetTimeCommand(c.line), c.status) << c.line;
        ASSERT_EQ(actions.utcClocks.size(), c.set ? 1u : 0u) << c.line;
        if (!c.set) continue;
        std::tm expected{};
        gmtime_s(&expected, &wanted);
        const SYSTEMTIME& utc = actions.utcClocks[0];
        EXPECT_EQ(utc.wDay, expected.tm_mday) << c.line;
        EXPECT_NEAR(utc.wHour * 3600 + utc.wMinute * 60 + utc.wSecond,
                    expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec, 2)
            << c.line;
    }
    // The system's refusal is the copy's status.
    actions.fail = true;
    EXPECT_EQ(RunSetTimeCommand(SetTimeCommandLine(1000)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetSystemActions(nullptr);
}

// ---- the background synchronisation ---------------------------------------------------------

// The balloons of the tray icon, whole.
class BalloonActions : public test::RecordingSystemActions {
public:
    std::vector<NOTIFYICONDATAW> balloons;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) override {
        if (message == NIM_MODIFY && (data->uFlags & NIF_INFO)) balloons.push_back(*data);
        return test::RecordingSystemActions::NotifyIcon(message, data);
    }
};

// A run that believes no time: the last report then holds no large offset.
void ForgetLargeOffset() {
    BuildTimeServers("127.0.0.1:1");
    StartBackgroundTimeSync(nullptr, 0);
    EXPECT_TRUE(BackgroundSync().Wait(15000));
    BuildTimeServers("");
}

TEST(BackgroundTimeSyncTest, WithoutTheRightItOnlyMeasuresAndTellsOnceADay) {
    BalloonActions actions;
    actions.holdsPrivileges = false;
    SetSystemActions(&actions);
    HWND tray = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(tray, nullptr);
    // A few seconds off is a clock's drift; a minute is told, once: the same day stays silent.
    for (const std::int64_t ahead : {2, 60, 60}) {
        HourAheadServer server(ahead);
        BuildTimeServers(server.Name());
        StartBackgroundTimeSync(tray, 77);
        ASSERT_TRUE(BackgroundSync().Wait(10000)) << ahead;
    }
    EXPECT_TRUE(actions.utcClocks.empty());
    EXPECT_TRUE(actions.Of("elevated").empty()) << "no elevation prompt unasked";
    ASSERT_EQ(actions.balloons.size(), 1u);
    EXPECT_EQ(actions.balloons[0].hWnd, tray);
    EXPECT_EQ(actions.balloons[0].uID, 77u);
    // The server counts whole seconds: a minute ahead is told as 59 or 60 seconds.
    SyncReport measured;
    const std::string told = Gbk(actions.balloons[0].szInfo);
    measured.offsetMs = 60000;
    const std::string sixty = ClockOffsetBalloonText(measured);
    measured.offsetMs = 59000;
    EXPECT_TRUE(told == sixty || told == ClockOffsetBalloonText(measured)) << told;
    DestroyWindow(tray);
    SetSystemActions(nullptr);
}

TEST_F(TimeDateDialogTest, ALargeOffsetLeftAloneIsShownWithBothTimesAndSetOnlyWhenAsked) {
    for (const int answer : {IDNO, IDYES}) {
        {
            HourAheadServer server;
            BuildTimeServers(server.Name());
            StartBackgroundTimeSync(nullptr, 0);
            ASSERT_TRUE(BackgroundSync().Wait(10000));
        }
        SyncReport large;
        ASSERT_TRUE(LastLargeClockOffset(&large));
        ASSERT_TRUE(actions_.utcClocks.empty());
        prompts_.asked.clear();
        prompts_.answer = answer;
        Run(ID_MENU_TIMEDATE, [&](HWND dialog, CTimeDateDialog&) {
            ASSERT_TRUE(PumpUntil([&] { return !prompts_.asked.empty(); }));
            Click(dialog, IDC_TIMEDATE_CLOSE);
        });
        ASSERT_EQ(prompts_.asked.size(), 1u);
        const std::string& text = prompts_.asked[0].text;
        EXPECT_NE(text.find("的时间是 "), std::string::npos) << text;
        EXPECT_NE(text.find("本机时间是 "), std::string::npos) << text;
        // The server counts whole seconds: an hour ahead is 3599 or 3600 seconds.
        EXPECT_TRUE(text.find("相差 3600 秒") != std::string::npos || text.find("相差 3599 秒") != std::string::npos)
            << text;
        ASSERT_EQ(actions_.utcClocks.size(), answer == IDYES ? 1u : 0u);
    }
    const std::time_t ahead = std::time(nullptr) + 3600;
    std::tm expected{};
    gmtime_s(&expected, &ahead);
    EXPECT_NEAR(actions_.utcClocks[0].wHour * 60 + actions_.utcClocks[0].wMinute,
                expected.tm_hour * 60 + expected.tm_min, 1);
    ForgetLargeOffset();
}


TEST(BackgroundTimeSyncTest, MovesTheClockALittleButAnHourOffIsOnlyMeasured) {
    test::RecordingSystemActions actions;
    SetSystemActions(&actions);
    struct Row {
        const char* name;
        std::int64_t ahead;
        std::size_t clocksSet;
    } rows[] = {{"a minute off", 60, 1}, {"an hour off", 3600, 0}};
    for (const Row& r : rows) {
        actions.utcClocks.clear();
        HourAheadServer server(r.ahead);
        BuildTimeServers(server.Name());
        StartBackgroundTimeSync(nullptr, 0);
        BuildTimeServers("");  // the run keeps the list it started with
        ASSERT_TRUE(BackgroundSync().Wait(10000)) << r.name;
        EXPECT_EQ(actions.utcClocks.size(), r.clocksSet) << r.name;
        SyncReport report;
        EXPECT_EQ(LastLargeClockOffset(&report), r.clocksSet == 0) << r.name;
        if (r.clocksSet == 0) {
            EXPECT_NEAR(static_cast<double>(report.offsetMs), 3600000.0, 2000.0) << r.name;
            EXPECT_EQ(report.host, server.Name()) << r.name;
        }
    }
    ForgetLargeOffset();
    SetSystemActions(nullptr);
}

TEST(TimeServersEntryTest, MalformedEntriesAreLeftOutAndNamed) {
    test::ScopedPrompts prompts;
    test::TempDir dir;
    dir.Write("RiloCalendar.ini", "[RiloCalendar]\r\nTimeServers=good.example:123, bad:port;a..b ok.example\r\n");
    const std::wstring profile = std::filesystem::u8path(dir.File("RiloCalendar.ini")).wstring();
    EXPECT_EQ(ProfileTimeServers(profile), "good.example:123,ok.example");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "错误提示");
    EXPECT_NE(prompts.asked[0].text.find("bad:port"), std::string::npos) << prompts.asked[0].text;
    EXPECT_NE(prompts.asked[0].text.find("a..b"), std::string::npos) << prompts.asked[0].text;
    prompts.asked.clear();
    dir.Write("RiloCalendar.ini", "[RiloCalendar]\r\nTimeServers=one.example\r\n");
    EXPECT_EQ(ProfileTimeServers(profile), "one.example");
    EXPECT_TRUE(prompts.asked.empty());
}

// ---- the speaking clock -------------------------------------------------------------------

// Records the words; each takes a little while, as a real one does.
class SlowPlayer : public test::RecordingSystemActions {
public:
    bool PlaySoundFile(const std::wstring& path, DWORD flags) override {
        Sleep(20);
        return RecordingSystemActions::PlaySoundFile(path, flags);
    }
};

class SpeakingClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSpeechWords();
        SetSystemActions(&player_);
        const std::filesystem::path wav = std::filesystem::u8path(dir_.path()) / "wav";
        std::filesystem::create_directories(wav);
        for (const std::string& name : AllSpeechWordFiles()) {
            if (name != "point.wav") std::ofstream(wav / name) << "RIFF";
        }
        directory_ = std::filesystem::u8path(dir_.path()).wstring() + L"\\";
    }
    void TearDown() override {
        SetAlarmSoundPlaying(false);
        SetSystemActions(nullptr);
    }
    // The words the announcement played, by file name; empty when the minute turned meanwhile.
    std::vector<std::string> Announce(bool twelveHour, SpeechSequence* expected) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            player_.calls.clear();
            SYSTEMTIME before{}, after{};
            GetLocalTime(&before);
            StartTimeAnnouncement(directory_, twelveHour);
            StartTimeAnnouncement(directory_, twelveHour);  // dropped: one is running
            EXPECT_TRUE(PumpUntil([] { return !AnnouncementRunning(); }));
            GetLocalTime(&after);
            if (before.wMinute != after.wMinute) continue;
            *expected = SpeechSequenceFor(before.wHour, before.wMinute, twelveHour);
            std::vector<std::string> played;
            for (const auto& call : player_.Of("sound")) {
                EXPECT_EQ(call.value, static_cast<unsigned long>(SND_SYNC | SND_NODEFAULT));
                EXPECT_EQ(call.text.rfind(directory_ + L"wav\\", 0), 0u);
                played.push_back(Gbk(call.text.substr(directory_.size() + 4)));
            }
            return played;
        }
        return {};
    }

    test::TempDir dir_;
    std::wstring directory_;
    SlowPlayer player_;
};

TEST_F(SpeakingClockTest, PlaysTheWordsOnceAndSkipsAnUnreadableOne) {
    for (bool twelveHour : {false, true}) {
        SpeechSequence expected;
        const std::vector<std::string> played = Announce(twelveHour, &expected);
        ASSERT_FALSE(played.empty());
        SpeechSequence withoutPoint;
        for (const std::string& word : expected) {
            if (word != "point.wav") withoutPoint.push_back(word);
        }
        EXPECT_EQ(played, withoutPoint) << "point.wav is missing and left out, and the second request added nothing";
    }
}

TEST_F(SpeakingClockTest, SilentWhileTheAlarmPlays) {
    SetAlarmSoundPlaying(true);
    StartTimeAnnouncement(directory_, false);
    EXPECT_FALSE(AnnouncementRunning());
    EXPECT_TRUE(player_.calls.empty());
    // An alarm that starts during an announcement ends it at the next word (each word takes
    // 20 ms here; the shortest announcement has three readable words).
    SetAlarmSoundPlaying(false);
    StartTimeAnnouncement(directory_, false);
    SetAlarmSoundPlaying(true);
    EXPECT_TRUE(PumpUntil([] { return !AnnouncementRunning(); }));
    EXPECT_LT(player_.Of("sound").size(), 3u);
}

}  // namespace
}  // namespace rilo
