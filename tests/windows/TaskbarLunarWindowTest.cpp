// The docked lunar window in a stand-in taskbar without a classic clock (another process, as
// the shell is), and the day's tray icon read back from its bitmaps.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hook/RiloHook.h"
#include "hook/test/StandInProcess.h"
#include "shell/DayIcon_win.h"
#include "shell/TaskbarLunarWindow_win.h"
#include "shell/TaskbarText.h"
#include "tests/support/AccessibleName_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

constexpr COLORREF kText = RGB(255, 255, 0);

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Screen pixels of a rectangle near `colour` (each channel within 8).
int CountOnScreen(const RECT& r, COLORREF colour) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int count = 0;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const auto* pixel = static_cast<const DWORD*>(bits);
        for (int i = 0; i < w * h; ++i) {
            const int b = pixel[i] & 0xFF, g = (pixel[i] >> 8) & 0xFF, red = (pixel[i] >> 16) & 0xFF;
            count += std::abs(red - GetRValue(colour)) <= 8 && std::abs(g - GetGValue(colour)) <= 8 &&
                     std::abs(b - GetBValue(colour)) <= 8;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}

// The notification area's rectangle on the screen.
RECT NotifyRect(HWND taskbar) { return WindowRect(FindWindowExW(taskbar, nullptr, L"TrayNotifyWnd", nullptr)); }

// A taskbar of either bitness: the window follows it from outside its process alike.
void DocksByTheNotificationAreaAndFollows(const wchar_t* standInProgram) {
    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"60 noclock", standInProgram));
    HWND main = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CTaskbarLunarWindow dock;
    DockedLook look;
    look.themeColours = false;
    look.lunarColour = kText;
    dock.SetLook(look);
    dock.SetTexts("[农]十一月十一", "2026年12月19日 星期六\n农历十一月十一 丙午年【马】");
    ASSERT_TRUE(dock.Dock(taskbar.Taskbar(), main));
    HWND window = dock.Hwnd();
    // A child of the other process's taskbar where the system draws one (Windows); under Wine a
    // top-level window of ours over the same place.
    if (dock.Overlay()) {
        EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    } else {
        EXPECT_EQ(GetParent(window), taskbar.Taskbar());
    }
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    EXPECT_EQ(Gbk(text), "[农]十一月十一") << "the window's text is the lunar line";
    EXPECT_EQ(test::AccessibleNameOf(window), "[农]十一月十一") << "screen readers read the lunar line";

    // Beside the notification area, inside the taskbar.
    const auto besideNotify = [&] {
        const RECT w = WindowRect(window), n = NotifyRect(taskbar.Taskbar()), t = WindowRect(taskbar.Taskbar());
        return IsWindowVisible(window) && w.right == n.left && w.top == t.top && w.bottom == t.bottom && w.left > t.left;
    };
    ASSERT_TRUE(standin::WaitFor(besideNotify, 5000));
    const RECT placed = WindowRect(window);
    EXPECT_TRUE(standin::WaitFor([&] { return CountOnScreen(placed, kText) > 10; }, 5000)) << "the lunar line shows";
    EXPECT_EQ(CountOnScreen(placed, RGB(255, 0, 255)), 0) << "nothing but the glyphs is drawn";
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window, region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the taskbar shows around the text";
    DeleteObject(region);

    // The taskbar grows: its notification area moves right, and the window with it.
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(taskbar.Taskbar(), nullptr, 0, screenH - 48, 900, 48, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(standin::WaitFor([&] { return besideNotify() && WindowRect(window).right == 900 - standin::kNotifyLength; },
                                 5000))
        << "follows a resize";
    // To the left edge, standing: the window goes above the notification area, as wide as the bar.
    SetWindowPos(taskbar.Taskbar(), nullptr, 0, 0, 80, screenH, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(standin::WaitFor(
        [&] {
            const RECT w = WindowRect(window), n = NotifyRect(taskbar.Taskbar());
            return IsWindowVisible(window) && w.bottom == n.top && w.left == 0 && w.right == 80 && w.top > 0;
        },
        5000))
        << "follows a move to the left edge";
    // Auto-hidden: only a sliver is on the screen.
    SetWindowPos(taskbar.Taskbar(), nullptr, -78, 0, 80, screenH, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(standin::WaitFor([&] { return !IsWindowVisible(window); }, 5000)) << "hidden with the taskbar";
    SetWindowPos(taskbar.Taskbar(), nullptr, 0, screenH - 40, screenW, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(standin::WaitFor(besideNotify, 5000)) << "back at the bottom";

    // Clicks reach the main window as posted notifications.
    SendMessageW(window, WM_RBUTTONUP, 0, 0);
    MSG msg{};
    EXPECT_TRUE(PeekMessageW(&msg, main, kClockNotifyMessage, kClockNotifyMessage, PM_REMOVE));
    EXPECT_EQ(msg.lParam, kClockRightButton);

    // The taskbar's process ends: the window goes with its parent.
    taskbar.Stop();
    EXPECT_TRUE(standin::WaitFor([&] { return !IsWindow(window); }, 5000));
    dock.Undock();
    EXPECT_FALSE(dock.Docked());
    DestroyWindow(main);
}

TEST(TaskbarLunarWindow, DocksByTheNotificationAreaAndFollowsTheTaskbar) {
    DocksByTheNotificationAreaAndFollows(standin::kProgram32);
}

// Windows 11 x64: the taskbar's process is 64-bit (run in the 64-bit prefix).
TEST(TaskbarLunarWindow, DocksByA64BitTaskbarAndFollowsIt) {
    if (!standin::OnA64BitSystem()) GTEST_SKIP() << "a 32-bit system has no 64-bit taskbar";
    DocksByTheNotificationAreaAndFollows(standin::kProgram64);
}

// The window has a thread of its own: with the docking thread (the program's UI thread) blocked,
// it answers and follows the taskbar; undocking and the taskbar's end each end that thread.
void AnswersAndFollowsWhileBlocked(const wchar_t* standInProgram) {
    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"60 noclock", standInProgram));
    CTaskbarLunarWindow dock;
    dock.SetTexts("[农]十一月十一", "2026年12月19日 星期六");
    ASSERT_TRUE(dock.Dock(taskbar.Taskbar(), nullptr));
    HWND window = dock.Hwnd();
    EXPECT_NE(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), dock.ThreadId());
    const auto rightAt = [&](int x) { return IsWindowVisible(window) && WindowRect(window).right == x; };
    ASSERT_TRUE(standin::WaitFor([&] { return rightAt(NotifyRect(taskbar.Taskbar()).left); }, 5000));

    std::atomic<bool> blocked{true};
    bool answered = false, followed = false, duringBlock = false;
    std::thread probe([&] {
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
        SetWindowPos(taskbar.Taskbar(), nullptr, 0, GetSystemMetrics(SM_CYSCREEN) - 48, 900, 48,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        followed = standin::WaitFor([&] { return rightAt(900 - standin::kNotifyLength); }, 2500);
        duringBlock = blocked;
    });
    Sleep(3000);  // busy: no message of this thread's is taken
    blocked = false;
    probe.join();
    EXPECT_TRUE(answered) << "answers while the UI thread is blocked";
    EXPECT_TRUE(followed) << "follows a resize while the UI thread is blocked";
    EXPECT_TRUE(duringBlock);

    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, dock.ThreadId());
    ASSERT_TRUE(thread);
    dock.Undock();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "undocking ends the thread";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dock.ThreadId(), 0u);
    CloseHandle(thread);

    // The taskbar's process ends: the window and its thread go with it.
    ASSERT_TRUE(dock.Dock(taskbar.Taskbar(), nullptr));
    thread = OpenThread(SYNCHRONIZE, FALSE, dock.ThreadId());
    ASSERT_TRUE(thread);
    taskbar.Stop();
    EXPECT_TRUE(standin::WaitFor([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 5000));
    EXPECT_FALSE(dock.Docked());
    CloseHandle(thread);
}

TEST(TaskbarLunarWindow, AnswersAndFollowsWhileTheUiThreadIsBlocked) {
    AnswersAndFollowsWhileBlocked(standin::kProgram32);
    if (standin::OnA64BitSystem()) AnswersAndFollowsWhileBlocked(standin::kProgram64);
}

TEST(TaskbarLunarWindow, NoTaskbarWithANotificationAreaNoWindow) {
    CTaskbarLunarWindow dock;
    EXPECT_FALSE(dock.Dock(nullptr, nullptr));
    standin::Process bare;
    ASSERT_TRUE(bare.Start(L"30 bare"));
    EXPECT_FALSE(dock.Dock(bare.Taskbar(), nullptr));
    EXPECT_FALSE(dock.Docked());
}

// The icon's colour bitmap, top-down, as 0x00RRGGBB values.
std::vector<DWORD> IconPixels(HICON icon, int* side) {
    ICONINFO info{};
    std::vector<DWORD> pixels;
    if (!GetIconInfo(icon, &info)) return pixels;
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    *side = bm.bmWidth;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Ink (dark) pixels in rows [from, to) of the picture.
int InkRows(const std::vector<DWORD>& pixels, int side, int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < side; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * side + x];
            n += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
        }
    }
    return n;
}

TEST(DayIcon, TheDayAndTheLunarDayAreDrawn) {
    for (int side : {16, 20, 32, 48}) {
        IconHandle icon = MakeDayIcon(2026, 12, 19, side);
        ASSERT_TRUE(icon) << side;
        int read = 0;
        const std::vector<DWORD> pixels = IconPixels(icon.get(), &read);
        ASSERT_EQ(read, side);
        const DWORD band = ((GetRValue(kDayIconBand) << 16) | (GetGValue(kDayIconBand) << 8) | GetBValue(kDayIconBand));
        EXPECT_EQ(pixels[side / 2], band) << side << ": the leaf's band at the top";
        EXPECT_GT(InkRows(pixels, side, side / 5, side), side / 2) << side << ": the day's figures";
    }
    // Another day, another picture; at 32 pixels the lunar part differs too where the day does not.
    int side = 0;
    const auto day19 = IconPixels(MakeDayIcon(2026, 12, 19, 16).get(), &side);
    const auto day18 = IconPixels(MakeDayIcon(2026, 12, 18, 16).get(), &side);
    EXPECT_NE(day19, day18);
    ASSERT_NE(DayIconTextsOf(2026, 12, 19, 32).lunar, DayIconTextsOf(2027, 1, 19, 32).lunar);
    const auto december = IconPixels(MakeDayIcon(2026, 12, 19, 32).get(), &side);
    const auto january = IconPixels(MakeDayIcon(2027, 1, 19, 32).get(), &side);
    const int lunarTop = 32 / 5 + (32 - 32 / 5) * 5 / 8;
    EXPECT_GT(InkRows(december, 32, lunarTop, 32), 5) << "the lunar day under the figures";
    EXPECT_EQ(std::vector<DWORD>(december.begin(), december.begin() + 32 * lunarTop),
              std::vector<DWORD>(january.begin(), january.begin() + 32 * lunarTop))
        << "the same day of the month";
    EXPECT_NE(december, january);
    EXPECT_FALSE(MakeDayIcon(2026, 12, 19, 4)) << "too small to draw";
}

}  // namespace
}  // namespace rilo
