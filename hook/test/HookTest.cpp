// The hook library against a stand-in taskbar process, observed from outside: the shared section,
// the clock's pixels as the stand-in reads them, and the messages the clock sends back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hook/HookSharedState.h"
#include "hook/RiloHook.h"
#include "hook/test/StandInTaskbar.h"

namespace {

using rilohook::HookSharedState;

// The library's shared section as this process maps it.
const volatile HookSharedState* SharedState() {
    auto base = reinterpret_cast<const BYTE*>(GetModuleHandleW(L"RiloHook.dll"));
    if (!base) return nullptr;
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::strncmp(reinterpret_cast<const char*>(section->Name), rilohook::kSharedSectionName, 8) == 0 &&
            section->Misc.VirtualSize == sizeof(HookSharedState))
            return reinterpret_cast<const volatile HookSharedState*>(base + section->VirtualAddress);
    }
    return nullptr;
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

// Pumps this thread's messages until the condition holds or the time is up.
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

void Pump(DWORD ms) {
    WaitFor([] { return false; }, ms);
}

std::vector<LPARAM> g_clockNotifications;

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kClockNotifyMessage) {
        g_clockNotifications.push_back(lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateMainWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RiloHookTestMain";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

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

HWND ClockOf(HWND taskbar) {
    return FindWindowExW(FindWindowExW(taskbar, nullptr, L"TrayNotifyWnd", nullptr), nullptr, L"TrayClockWClass",
                         nullptr);
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kTextTolerance = 90;

// A fresh process without the stand-in: nothing to hook.
TEST(HookWithoutClock, FailsCleanly) {
    ASSERT_NE(nullptr, SharedState()) << "no 64-byte .rilohoo section in the loaded library";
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

class HookWithStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        while (n > 0 && path[n - 1] != L'\\' && path[n - 1] != L'/') --n;
        path[n] = 0;
        lstrcatW(path, L"rilo_standin_taskbar.exe");
        wchar_t commandLine[MAX_PATH + 8];
        lstrcpyW(commandLine, L"\"");
        lstrcatW(commandLine, path);
        lstrcatW(commandLine, L"\" 60");
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessW(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            return;
        WaitFor([] { return (taskbar_ = FindTaskbarWithClock(process_.dwProcessId)) != nullptr; }, 10000);
        clock_ = taskbar_ ? ClockOf(taskbar_) : nullptr;
        main_ = CreateMainWindow();
    }

    static void TearDownTestSuite() {
        Rilo_UnHook();
        if (taskbar_) PostMessageW(taskbar_, standin::kQuit, 0, 0);
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        if (main_) DestroyWindow(main_);
    }

    void SetUp() override {
        ASSERT_NE(nullptr, clock_) << "the stand-in taskbar did not come up";
        g_clockNotifications.clear();
        Rilo_SetColor(0, 0, kRed, kGreen, kBlue);
        Rilo_SetTime12(1);
        ASSERT_EQ(1, Rilo_Hook(main_, clock_));
    }

    void TearDown() override { EXPECT_EQ(1, Rilo_UnHook()); }

    static LRESULT Query(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(taskbar_, message, wParam, lParam, SMTO_NORMAL, 3000, &result)) return -1;
        return static_cast<LRESULT>(result);
    }
    static LRESULT Pixels(COLORREF color, int tolerance = 0) { return Query(standin::kCountPixels, color, tolerance); }
    static constexpr LRESULT kAllPixels = standin::kClockWidth * standin::kClockHeight;

    static PROCESS_INFORMATION process_;
    static HWND taskbar_;
    static HWND clock_;
    static HWND main_;
};

PROCESS_INFORMATION HookWithStandIn::process_ = {};
HWND HookWithStandIn::taskbar_ = nullptr;
HWND HookWithStandIn::clock_ = nullptr;
HWND HookWithStandIn::main_ = nullptr;

TEST_F(HookWithStandIn, TakesOverTheClockAndGivesItBack) {
    EXPECT_EQ(1u, SharedState()->replaced) << "written by the other process";
    EXPECT_EQ(0u, SharedState()->hookHandle) << "the install hook has served and is gone";
    EXPECT_EQ("Rilo日历", LunarText()) << "until the first lunar text arrives";
    EXPECT_EQ(1, Rilo_Hook(main_, clock_)) << "hooking a replaced clock leaves it so";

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

    EXPECT_EQ(1, Rilo_UnHook());
    EXPECT_EQ(0u, SharedState()->replaced);
    EXPECT_TRUE(WaitFor([] { return Pixels(standin::kClockColor) == kAllPixels; }, 3000))
        << "the stand-in's own painting is back: " << Pixels(standin::kClockColor);
    EXPECT_EQ(1, Rilo_Hook(main_, clock_)) << "and it can be taken over again";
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

    ASSERT_EQ(1, Rilo_UnHook());
    g_clockNotifications.clear();
    PostMessageW(clock_, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    Pump(500);
    EXPECT_TRUE(g_clockNotifications.empty()) << "the shell's own clock forwards nothing";
    ASSERT_EQ(1, Rilo_Hook(main_, clock_));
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

}  // namespace
