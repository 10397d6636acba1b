// The hook library against a stand-in taskbar process, observed from outside: the shared state,
// the clock's pixels as the stand-in reads them, and the messages the clock sends back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hook/HookSharedState.h"
#include "hook/RiloHook.h"
#include "hook/HookHost.h"
#include "hook/test/StandInProcess.h"
#include "hook/test/StandInTaskbar.h"

namespace {

using rilohook::HookSharedState;

// The shared state as any process opens it by name, as the other bitness's library does.
const volatile HookSharedState* SharedState() {
    static const void* view = [] {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, rilohook::kSharedMappingName);
        return mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(HookSharedState)) : nullptr;
    }();
    return static_cast<const volatile HookSharedState*>(view);
}

std::vector<char> LunarBytes() {
    std::vector<char> bytes;
    for (std::size_t i = 0; i < rilohook::kLunarTextBytes; ++i) bytes.push_back(static_cast<char>(SharedState()->lunarText[i]));
    return bytes;
}

std::string CString(const std::vector<char>& bytes) {
    return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

std::string LunarText() { return CString(LunarBytes()); }

using standin::WaitFor;

void Pump(DWORD ms) {
    WaitFor([] { return false; }, ms);
}

std::vector<LPARAM> g_clockNotifications;

// What the taskbar did while the program's menu was open on a right click on the clock.
struct MenuProbe {
    bool enabled = false;
    HWND taskbar = nullptr;
    int ticks = 0;
    bool menuCall = false;      // inside TrackPopupMenu
    bool inMenu = false;        // the probe ran inside the menu's loop
    bool answered = false;      // a sent query to the taskbar came back
    LRESULT pingsBefore = -1;
    LRESULT pingsDuring = -1;   // posted pings the taskbar had served, read while the menu was open
};
MenuProbe g_probe;
constexpr UINT_PTR kProbeTimer = 7;

// Posts the taskbar a ping, then asks it how many it has served, until one more than before or
// two seconds; then closes the menu.
void CALLBACK ProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    g_probe.inMenu = g_probe.inMenu || g_probe.menuCall;
    DWORD_PTR pings = 0;
    const bool answered =
        SendMessageTimeoutW(g_probe.taskbar, standin::kCountPings, 0, 0, SMTO_NORMAL, 1000, &pings) != 0;
    g_probe.answered = g_probe.answered || answered;
    if (g_probe.ticks++ == 0) {
        g_probe.pingsBefore = answered ? static_cast<LRESULT>(pings) : -1;
        PostMessageW(g_probe.taskbar, standin::kPing, 0, 0);
        return;
    }
    g_probe.pingsDuring = answered ? static_cast<LRESULT>(pings) : -1;
    if (g_probe.pingsDuring > g_probe.pingsBefore || g_probe.ticks > 40) EndMenu();
}

// The program's answer to a right click: its tray menu, with the menu's own modal loop.
void OpenProbedMenu(HWND hwnd) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"退出");
    SetTimer(hwnd, kProbeTimer, 50, ProbeTick);
    SetForegroundWindow(hwnd);
    g_probe.menuCall = true;
    TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, hwnd, nullptr);
    g_probe.menuCall = false;
    KillTimer(hwnd, kProbeTimer);
    DestroyMenu(menu);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kClockNotifyMessage) {
        g_clockNotifications.push_back(lParam);
        if (g_probe.enabled && lParam == kClockRightButton) OpenProbedMenu(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateMainWindow() { return standin::CreateMainWindow(L"RiloHookTestMain", MainProc); }

struct FindTaskbar {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchTaskbar(HWND hwnd, LPARAM lParam) {
    auto* find = reinterpret_cast<FindTaskbar*>(lParam);
    wchar_t name[32];
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if ((find->process == 0 || process == find->process) && GetClassNameW(hwnd, name, 32) &&
        lstrcmpW(name, L"Shell_TrayWnd") == 0 &&
        FindWindowExW(FindWindowExW(hwnd, nullptr, L"TrayNotifyWnd", nullptr), nullptr, L"TrayClockWClass", nullptr)) {
        find->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The taskbar with a clock, as the program looks for it; of one process, or of any when 0.
HWND FindTaskbarWithClock(DWORD process) {
    FindTaskbar find = {process, nullptr};
    EnumWindows(MatchTaskbar, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kTextTolerance = 90;

// A fresh process without the stand-in: nothing to hook.
TEST(HookWithoutClock, FailsCleanly) {
    ASSERT_NE(nullptr, SharedState()) << "the loaded library made no shared mapping";
    HWND main = CreateMainWindow();
    ASSERT_NE(nullptr, main);
    ASSERT_EQ(nullptr, FindTaskbarWithClock(0)) << "a taskbar clock exists before the stand-in starts";

    EXPECT_EQ(1, Rilo_UnHook()) << "never hooked";
    EXPECT_EQ(1u, SharedState()->use12Hour) << "a fresh start shows the 12-hour form";
    const std::uint32_t clockBefore = SharedState()->clockWindow;
    EXPECT_EQ(0, Rilo_Hook(main, nullptr));
    // A window handle that names no window must not turn into a hook on every thread.
    HWND stale = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(stale);
    EXPECT_EQ(0, Rilo_Hook(main, stale));
    EXPECT_EQ(0u, SharedState()->hookHandle);
    EXPECT_EQ(0u, SharedState()->replaced);
    EXPECT_EQ(clockBefore, SharedState()->clockWindow) << "a failed hook names no clock";
    EXPECT_EQ(1, Rilo_UnHook()) << "after a failed hook";
    DestroyWindow(main);
}

TEST(SharedState, LunarTextKeepsAtMost19BytesOfWholeCharacters) {
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"十一月初九", "十一月初九"},
        {"[闰]十二月二十九", "[闰]十二月二十九"},             // 18 bytes
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs"},  // 19 bytes
        {"a一二三四五六七八九十", "a一二三四五六七八九"},      // 19 bytes
        {"一二三四五六七八九十", "一二三四五六七八九"},        // 20 bytes: no half character
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        Rilo_SetLunarString("XXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
        Rilo_SetLunarString(c.text);
        const std::vector<char> bytes = LunarBytes();
        EXPECT_EQ(c.kept, CString(bytes)) << (c.text ? c.text : "(null)");
        for (std::size_t i = std::strlen(c.kept); i < bytes.size(); ++i) EXPECT_EQ(0, bytes[i]) << "byte " << i;
    }
}

// With RILO_STANDIN_SHELL=64 (in the 64-bit Wine prefix) the stand-in taskbar is the 64-bit
// build, and the clock is taken and given back by RiloHook64.exe with RiloHook64.dll, as the
// program does for a 64-bit shell; otherwise by this process's library in a 32-bit stand-in.
bool Shell64() {
    wchar_t value[8] = {};
    return GetEnvironmentVariableW(L"RILO_STANDIN_SHELL", value, 8) && lstrcmpW(value, L"64") == 0;
}
const wchar_t* StandInProgram() { return Shell64() ? standin::kProgram64 : standin::kProgram32; }
// The host of the shell's bitness; the 32-bit one is its source built for 32 bits.
const wchar_t* HostProgram() { return Shell64() ? L"RiloHook64.exe" : L"rilo_hook_host.exe"; }

std::wstring Number(const void* handle) {
    return std::to_wstring(static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(handle)));
}

// Events and the watched process's handle, inherited by the host.
struct Handles {
    HANDLE ready = nullptr;
    HANDLE stop = nullptr;
    HANDLE watched = nullptr;
    explicit Handles(HANDLE program) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        ready = CreateEventW(&inherit, TRUE, FALSE, nullptr);
        stop = CreateEventW(&inherit, TRUE, FALSE, nullptr);
        DuplicateHandle(GetCurrentProcess(), program, GetCurrentProcess(), &watched, SYNCHRONIZE, TRUE, 0);
    }
    ~Handles() {
        for (HANDLE h : {ready, stop, watched})
            if (h) CloseHandle(h);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    std::wstring Arguments(HWND main, HWND clock) const {
        return Number(main) + L" " + Number(clock) + L" " + Number(watched) + L" " + Number(ready) + L" " +
               Number(stop);
    }
};

struct Host {
    PROCESS_INFORMATION info = {};
    explicit Host(const std::wstring& arguments) {
        const std::wstring path = standin::BuildFile(HostProgram());
        std::wstring commandLine = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    }
    ~Host() {
        if (!info.hProcess) return;
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    // The exit code once it has ended within the time, STILL_ACTIVE otherwise.
    DWORD ExitCodeWithin(DWORD ms) const {
        DWORD code = STILL_ACTIVE;
        if (info.hProcess && WaitForSingleObject(info.hProcess, ms) == WAIT_OBJECT_0)
            GetExitCodeProcess(info.hProcess, &code);
        return code;
    }
    // True once it says the clock is taken over; false when it ended or was silent.
    bool Ready(HANDLE ready) const {
        const HANDLE waits[] = {ready, info.hProcess};
        return info.hProcess && WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
    }
};

// A host holding the clock for this process, as the program runs one.
struct RunningHost {
    Handles handles{GetCurrentProcess()};
    std::unique_ptr<Host> host;
};

// One stand-in taskbar for a whole suite.
class StandInSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standIn_ = new standin::Process;
        standIn_->Start(L"60", StandInProgram());
        taskbar_ = standIn_->Taskbar();
        clock_ = standIn_->Clock();
        main_ = CreateMainWindow();
    }

    static void TearDownTestSuite() {
        UnHook();
        delete standIn_;
        standIn_ = nullptr;
        if (main_) DestroyWindow(main_);
        main_ = nullptr;
    }

    static LRESULT Query(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return standIn_->Query(message, wParam, lParam);
    }
    // Rilo_Hook and Rilo_UnHook for the stand-in's bitness: a 64-bit shell through a host per
    // call, each keeping the clock until UnHook stops them all.
    static int Hook() {
        if (!Shell64()) return Rilo_Hook(main_, clock_);
        hosts_.emplace_back(new RunningHost);
        RunningHost& running = *hosts_.back();
        running.host.reset(new Host(running.handles.Arguments(main_, clock_)));
        return running.host->Ready(running.handles.ready) ? 1 : 0;
    }
    static int UnHook() {
        if (!Shell64()) return Rilo_UnHook();
        bool gaveBack = true;
        for (auto it = hosts_.rbegin(); it != hosts_.rend(); ++it) {
            SetEvent((*it)->handles.stop);
            gaveBack = (*it)->host->ExitCodeWithin(10000) == rilohook::kHostGaveBack && gaveBack;
        }
        hosts_.clear();
        return gaveBack ? 1 : 0;
    }
    static LRESULT Pixels(COLORREF color, int tolerance = 0) { return Query(standin::kCountPixels, color, tolerance); }
    static constexpr LRESULT kAllPixels = standin::kClockWidth * standin::kClockHeight;

    static standin::Process* standIn_;
    static std::vector<std::unique_ptr<RunningHost>> hosts_;
    static HWND taskbar_;
    static HWND clock_;
    static HWND main_;
};

standin::Process* StandInSuite::standIn_ = nullptr;
std::vector<std::unique_ptr<RunningHost>> StandInSuite::hosts_;
HWND StandInSuite::taskbar_ = nullptr;
HWND StandInSuite::clock_ = nullptr;
HWND StandInSuite::main_ = nullptr;

// Each test starts with the clock taken over by this process (or its host).
class HookWithStandIn : public StandInSuite {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, clock_) << "the stand-in taskbar did not come up";
        g_clockNotifications.clear();
        Rilo_SetColor(0, 0, kRed, kGreen, kBlue);
        Rilo_SetTime12(1);
        ASSERT_EQ(1, Hook());
    }

    void TearDown() override { EXPECT_EQ(1, UnHook()); }
};

TEST_F(HookWithStandIn, TakesOverTheClockAndGivesItBack) {
    EXPECT_EQ(1u, SharedState()->replaced) << "written by the other process";
    EXPECT_EQ(0u, SharedState()->hookHandle) << "the install hook has served and is gone";
    EXPECT_EQ("Rilo日历", LunarText()) << "until the first lunar text arrives";
    EXPECT_EQ(1, Hook()) << "hooking a replaced clock leaves it so";

    // The clock now shows the notify area behind it with the three coloured texts on top:
    // time, weekday and date.
    const auto drawnByHook = [] {
        return Pixels(standin::kClockColor) == 0 && Pixels(kRed, kTextTolerance) > 0 &&
               Pixels(kGreen, kTextTolerance) > 0 && Pixels(kBlue, kTextTolerance) > 0;
    };
    EXPECT_TRUE(WaitFor(drawnByHook, 5000)) << "magenta " << Pixels(standin::kClockColor) << ", red "
                                            << Pixels(kRed, kTextTolerance) << ", green "
                                            << Pixels(kGreen, kTextTolerance) << ", blue "
                                            << Pixels(kBlue, kTextTolerance);
    EXPECT_GT(Pixels(standin::kNotifyColor), kAllPixels / 2);

    const LRESULT size = SendMessageW(clock_, WM_USER + 100, 0, 0);
    EXPECT_GT(LOWORD(size), 0) << "width for the taskbar";
    EXPECT_GE(HIWORD(size), 4) << "height for the taskbar";

    EXPECT_EQ(1, UnHook());
    EXPECT_EQ(0u, SharedState()->replaced);
    EXPECT_TRUE(WaitFor([] { return Pixels(standin::kClockColor) == kAllPixels; }, 3000))
        << "the stand-in's own painting is back: " << Pixels(standin::kClockColor);
    EXPECT_EQ(1, Hook()) << "and it can be taken over again";
}

TEST_F(HookWithStandIn, ThirdPartFollowsDateModeAndLunarText) {
    struct Case {
        const char* name;
        unsigned long dateMode;
        const char* lunar;
        bool blueShown;
    };
    // An empty lunar text leaves nothing blue when the lunar part is shown; the date always draws.
    const Case cases[] = {
        {"lunar, empty", 1, "", false},
        {"lunar, 十一月初九", 1, "十一月初九", true},
        {"date, empty lunar", 0, "", true},
    };
    for (const Case& c : cases) {
        Rilo_SetColor(c.dateMode, 0, kRed, kGreen, kBlue);
        Rilo_SetLunarString(c.lunar);
        // The clock takes up new values within a second, the date-or-lunar decision within two.
        EXPECT_TRUE(WaitFor([&] { return (Pixels(kBlue, kTextTolerance) > 0) == c.blueShown; }, 4000)) << c.name;
        Pump(2500);
        EXPECT_EQ(c.blueShown, Pixels(kBlue, kTextTolerance) > 0) << c.name << " (steady)";
        EXPECT_GT(Pixels(kRed, kTextTolerance), 0) << c.name << ": time";
    }
    // The theme colour replaces all three.
    Rilo_SetColor(0, 1, kRed, kGreen, kBlue);
    EXPECT_TRUE(WaitFor([] { return Pixels(kRed, kTextTolerance) == 0 && Pixels(kGreen, kTextTolerance) == 0 &&
                                    Pixels(kBlue, kTextTolerance) == 0; }, 3000));
    EXPECT_LT(Pixels(standin::kNotifyColor), kAllPixels) << "text is still drawn";
}

// True where a theme gives the clock its text colour, as the library asks for it.
bool ThemeGivesClockColour(HWND clock) {
    HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    if (!uxtheme) return false;
    using OpenFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using ColorFn = HRESULT(WINAPI*)(HANDLE, int, int, int, COLORREF*);
    using CloseFn = HRESULT(WINAPI*)(HANDLE);
    auto open = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "OpenThemeData")));
    auto color = reinterpret_cast<ColorFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "GetThemeColor")));
    auto close = reinterpret_cast<CloseFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "CloseThemeData")));
    bool gives = false;
    if (HANDLE theme = open && color && close ? open(clock, L"CLOCK") : nullptr) {
        COLORREF c;
        gives = SUCCEEDED(color(theme, 1, 1, 3803, &c));
        close(theme);
    }
    FreeLibrary(uxtheme);
    return gives;
}

// With the theme's colour asked for and no theme to give one (Wine, the classic look), the
// text stands out from the taskbar behind it, also after the taskbar takes another colour.
TEST_F(HookWithStandIn, WithoutAThemeColourTheTextStandsOutFromTheTaskbar) {
    if (ThemeGivesClockColour(clock_)) GTEST_SKIP() << "a theme gives the clock its colour";
    struct Case {
        const char* name;
        COLORREF taskbar;
        COLORREF text;
    };
    const Case cases[] = {
        {"dark", standin::kNotifyColor, RGB(255, 255, 255)},
        {"light", RGB(220, 220, 220), RGB(0, 0, 0)},
        {"dark again", RGB(0, 0, 96), RGB(255, 255, 255)},
    };
    Rilo_SetColor(0, 1, kRed, kGreen, kBlue);
    for (const Case& c : cases) {
        ASSERT_EQ(1, Query(standin::kPaintNotifyArea, c.taskbar)) << c.name;
        EXPECT_TRUE(WaitFor([&] { return Pixels(c.taskbar) > kAllPixels / 2 && Pixels(c.text, kTextTolerance) > 0; },
                            3000))
            << c.name << ": taskbar " << Pixels(c.taskbar) << ", text " << Pixels(c.text, kTextTolerance);
    }
    Query(standin::kPaintNotifyArea, standin::kNotifyColor);
}

TEST_F(HookWithStandIn, AlternatesDateAndLunarText) {
    Rilo_SetLunarString("");
    Rilo_SetColor(2, 0, kRed, kGreen, kBlue);
    // Each turn lasts about two seconds; the first change may only leave the previous mode.
    int changes = 0;
    bool shown = Pixels(kBlue, kTextTolerance) > 0;
    WaitFor([&] {
        const bool now = Pixels(kBlue, kTextTolerance) > 0;
        if (now != shown) ++changes;
        shown = now;
        return changes >= 3;
    }, 9000);
    EXPECT_GE(changes, 3) << "date and the empty lunar text do not take turns";
}

TEST_F(HookWithStandIn, ClicksReachTheMainWindow) {
    EXPECT_EQ(HTCAPTION, SendMessageW(clock_, WM_NCHITTEST, 0, 0)) << "clicks arrive as non-client messages";
    PostMessageW(clock_, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    PostMessageW(clock_, WM_NCRBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(WaitFor([] { return g_clockNotifications.size() >= 2; }, 3000));
    EXPECT_EQ((std::vector<LPARAM>{kClockDoubleClick, kClockRightButton}), g_clockNotifications);

    ASSERT_EQ(1, UnHook());
    g_clockNotifications.clear();
    PostMessageW(clock_, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    Pump(500);
    EXPECT_TRUE(g_clockNotifications.empty()) << "the shell's own clock forwards nothing";
    ASSERT_EQ(1, Hook());
}

// The clock only posts its clicks: while the menu the program opens for a right click is up, the
// taskbar goes on serving its queue (paint, input). A taskbar still inside a send to the program
// would answer the sent query but leave the posted ping waiting.
TEST_F(HookWithStandIn, TheTaskbarGoesOnWhileTheMenuIsOpen) {
    g_probe = MenuProbe();
    g_probe.enabled = true;
    g_probe.taskbar = taskbar_;
    PostMessageW(clock_, WM_NCRBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(WaitFor([] { return g_probe.pingsDuring > g_probe.pingsBefore || g_probe.ticks > 40; }, 8000));
    g_probe.enabled = false;
    Pump(200);
    EXPECT_TRUE(g_probe.inMenu) << "the probe did not run inside the menu";
    EXPECT_TRUE(g_probe.answered) << "the taskbar did not answer a sent query";
    EXPECT_GE(g_probe.pingsBefore, 0);
    EXPECT_GT(g_probe.pingsDuring, g_probe.pingsBefore) << "the taskbar served no posted message while the menu was open";
    EXPECT_EQ(std::vector<LPARAM>{kClockRightButton}, g_clockNotifications);
}

// Another tool subclasses the clock after the library: removal leaves its chain in place (the
// library stays in the taskbar's process) and passes everything through; once the tool has gone
// the clock's own procedure comes back. (Wine keeps a hook's library loaded for good, so its
// unloading is not observed here.)
TEST_F(HookWithStandIn, AnotherSubclasserKeepsTheLibraryInPlace) {
    ASSERT_EQ(1, Query(standin::kSubclassClock, 1));
    EXPECT_EQ(0, UnHook()) << "the other tool's procedure still calls into the library";
    EXPECT_EQ(0, Query(standin::kClockProcIsOriginal));
    EXPECT_TRUE(WaitFor([] { return Pixels(standin::kClockColor) == kAllPixels; }, 3000))
        << "the stand-in's own painting passes through: " << Pixels(standin::kClockColor);
    // The hit test is the shell's own again, so clicks are the shell's; the other tool sees them.
    const LRESULT callsBefore = Query(standin::kSubclassCalls);
    EXPECT_NE(HTCAPTION, SendMessageW(clock_, WM_NCHITTEST, 0, 0));
    EXPECT_GT(Query(standin::kSubclassCalls), callsBefore) << "the other tool's chain is cut";

    // Taken over again, it draws again.
    EXPECT_EQ(1, Hook());
    EXPECT_TRUE(WaitFor([] { return Pixels(standin::kClockColor) == 0; }, 3000));

    ASSERT_EQ(1, Query(standin::kSubclassClock, 0));
    EXPECT_EQ(1, UnHook());
    EXPECT_EQ(1, Query(standin::kClockProcIsOriginal));
    EXPECT_TRUE(WaitFor([] { return Pixels(standin::kClockColor) == kAllPixels; }, 3000));
    ASSERT_EQ(1, Hook());
}

TEST_F(HookWithStandIn, WiderTextMakesTheTaskbarLayOutAgain) {
    Rilo_SetColor(1, 0, kRed, kGreen, kBlue);
    Rilo_SetLunarString("十一月初九");
    Pump(2500);
    const LRESULT before = Query(standin::kCountSizes);
    // Nine characters: wider than the time text in either layout.
    Rilo_SetLunarString("一二三四五六七八九");
    EXPECT_TRUE(WaitFor([&] { return Query(standin::kCountSizes) > before; }, 3000));
    const LRESULT after = Query(standin::kCountSizes);
    Pump(2500);
    EXPECT_EQ(after, Query(standin::kCountSizes)) << "an unchanged width lays nothing out";
}

// The host process as the program runs it for a 64-bit shell: RiloHook64.exe against the 64-bit
// stand-in, or its 32-bit build from the same source against the 32-bit one.
class HostWithStandIn : public StandInSuite {
protected:
    void SetUp() override { ASSERT_NE(nullptr, clock_) << "the stand-in taskbar did not come up"; }

    static bool DrawnByLibrary() { return Pixels(standin::kClockColor) == 0; }
    static bool ItsOwnAgain() {
        return Pixels(standin::kClockColor) == kAllPixels && Query(standin::kClockProcIsOriginal) == 1;
    }
};

TEST_F(HostWithStandIn, KeepsTheClockUntilToldOrUntilTheProgramEnds) {
    for (const bool programEnds : {false, true}) {
        const char* name = programEnds ? "the program's process ends" : "the program tells it";
        // The program: this process, or one that ends under the host.
        standin::Process program;
        if (programEnds) {
            ASSERT_TRUE(program.Start(L"60 bare")) << name;
        }
        const Handles handles(programEnds ? program.Handle() : GetCurrentProcess());
        const Host host(handles.Arguments(main_, clock_));
        ASSERT_TRUE(host.Ready(handles.ready)) << name << ": exit code " << host.ExitCodeWithin(0);
        EXPECT_TRUE(WaitFor(DrawnByLibrary, 5000)) << name;
        EXPECT_EQ(STILL_ACTIVE, host.ExitCodeWithin(300)) << name << ": the host stays while it holds the clock";

        if (programEnds)
            TerminateProcess(program.Handle(), 1);
        else
            SetEvent(handles.stop);
        EXPECT_EQ(rilohook::kHostGaveBack, host.ExitCodeWithin(5000)) << name;
        EXPECT_TRUE(WaitFor(ItsOwnAgain, 3000)) << name << ": magenta " << Pixels(standin::kClockColor);
    }
}

// A host ended the hard way leaves the library drawing in the shell; a host run to remove it
// gives the clock back.
TEST_F(HostWithStandIn, AClockLeftByAKilledHostIsGivenBack) {
    const Handles handles(GetCurrentProcess());
    {
        const Host host(handles.Arguments(main_, clock_));
        ASSERT_TRUE(host.Ready(handles.ready));
        TerminateProcess(host.info.hProcess, 1);
        EXPECT_EQ(1u, host.ExitCodeWithin(5000));
    }
    Pump(300);
    EXPECT_TRUE(DrawnByLibrary());
    const Host unhook(rilohook::kHostUnhookOption);
    EXPECT_EQ(rilohook::kHostGaveBack, unhook.ExitCodeWithin(10000));
    EXPECT_TRUE(WaitFor(ItsOwnAgain, 3000));
}

TEST_F(HostWithStandIn, RefusesWhatItCannotUse) {
    const Handles handles(GetCurrentProcess());
    const std::wstring tail = L" " + Number(handles.watched) + L" " + Number(handles.ready) + L" " + Number(handles.stop);
    struct Case {
        const char* name;
        std::wstring arguments;
        DWORD exitCode;
    };
    const Case cases[] = {
        {"nothing", L"", rilohook::kHostBadArguments},
        {"four numbers", Number(main_) + L" " + Number(clock_) + L" 1 2", rilohook::kHostBadArguments},
        {"six numbers", handles.Arguments(main_, clock_) + L" 7", rilohook::kHostBadArguments},
        {"not a number", Number(main_) + L" x" + tail, rilohook::kHostBadArguments},
        {"too large", Number(main_) + L" 4294967296" + tail, rilohook::kHostBadArguments},
        {"no clock", Number(main_) + L" 0" + tail, rilohook::kHostNotHooked},
    };
    for (const Case& c : cases) {
        const Host host(c.arguments);
        EXPECT_EQ(c.exitCode, host.ExitCodeWithin(10000)) << c.name;
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(handles.ready, 0)) << c.name << ": said it was ready";
    }
    EXPECT_EQ(1, Query(standin::kClockProcIsOriginal));
}

}  // namespace
