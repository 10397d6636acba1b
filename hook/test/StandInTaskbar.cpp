// A stand-in taskbar: the three shell windows (clipping their children, as the shell's do) the hook looks for, a clock that paints a plain
// colour, another tool that may subclass the clock, and queries the hook tests ask. Says
// "TaskbarCreated" to every window when it comes up, as the shell does after a restart. Ends on
// kQuit, WM_CLOSE or after a bounded time.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "hook/test/StandInTaskbar.h"

namespace {

HWND g_clock = nullptr;
HWND g_notify = nullptr;
COLORREF g_notifyColor = standin::kNotifyColor;
LONG g_sizeCount = 0;
LONG g_pingCount = 0;
LONG g_subclassCalls = 0;
WNDPROC g_beforeSubclass = nullptr;

LRESULT CALLBACK ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The other tool's procedure: counts and hands on to whatever it replaced.
LRESULT CALLBACK OtherToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_subclassCalls;
    return CallWindowProcW(g_beforeSubclass, hwnd, message, wParam, lParam);
}

LRESULT Subclass(bool on) {
    if (on && !g_beforeSubclass) {
        g_beforeSubclass = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(g_clock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherToolProc)));
    } else if (!on && g_beforeSubclass) {
        SetWindowLongPtrW(g_clock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_beforeSubclass));
        g_beforeSubclass = nullptr;
    }
    return 1;
}

void FillClient(HWND hwnd, HDC dc, COLORREF color) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

LRESULT CountPixels(COLORREF color, int tolerance) {
    RECT rc;
    GetClientRect(g_clock, &rc);
    const int w = rc.right, h = rc.bottom;
    HDC windowDC = GetDC(g_clock);
    HDC memory = CreateCompatibleDC(windowDC);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    LRESULT count = 0;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, windowDC, 0, 0, SRCCOPY);
        GdiFlush();
        const DWORD* pixel = static_cast<const DWORD*>(bits);
        for (int i = 0; i < w * h; ++i) {
            const int b = pixel[i] & 0xFF, g = (pixel[i] >> 8) & 0xFF, r = (pixel[i] >> 16) & 0xFF;
            if (std::abs(r - GetRValue(color)) <= tolerance && std::abs(g - GetGValue(color)) <= tolerance &&
                std::abs(b - GetBValue(color)) <= tolerance)
                ++count;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(g_clock, windowDC);
    return count;
}

LRESULT CALLBACK TaskbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        ++g_sizeCount;
        // The notification area keeps to the end: the right of a horizontal taskbar, the bottom
        // of a vertical one.
        if (g_notify) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            if (rc.right >= rc.bottom) {
                MoveWindow(g_notify, rc.right - standin::kNotifyLength, 0, standin::kNotifyLength, rc.bottom, TRUE);
            } else {
                MoveWindow(g_notify, 0, rc.bottom - standin::kNotifyLength, rc.right, standin::kNotifyLength, TRUE);
            }
        }
        return 0;
    case standin::kCountPixels:
        return CountPixels(static_cast<COLORREF>(wParam), static_cast<int>(lParam));
    case standin::kCountSizes:
        return g_sizeCount;
    case standin::kPing:
        ++g_pingCount;
        return 0;
    case standin::kCountPings:
        return g_pingCount;
    case standin::kSubclassClock:
        return Subclass(wParam != 0);
    case standin::kClockProcIsOriginal:
        return GetWindowLongPtrW(g_clock, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ClockProc);
    case standin::kSubclassCalls:
        return g_subclassCalls;
    case standin::kPaintNotifyArea:
        g_notifyColor = static_cast<COLORREF>(wParam);
        if (g_notify) RedrawWindow(g_notify, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (g_clock) SendMessageW(g_clock, WM_SYSCOLORCHANGE, 0, 0);
        return 1;
    case standin::kQuit:
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_TIMER:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillClient(hwnd, dc, g_notifyColor);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        FillClient(hwnd, reinterpret_cast<HDC>(wParam), g_notifyColor);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillClient(hwnd, dc, standin::kClockColor);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMECHANGE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

ATOM Register(const wchar_t* name, WNDPROC proc, HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    return RegisterClassW(&wc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    // Never outlives its test: the first argument gives seconds, at most 300.
    int seconds = commandLine && *commandLine ? _wtoi(commandLine) : 60;
    if (seconds <= 0 || seconds > 300) seconds = 60;
    const bool bare = commandLine && wcsstr(commandLine, standin::kBareOption);
    const bool noClock = commandLine && wcsstr(commandLine, standin::kNoClockOption);

    if (!Register(L"Shell_TrayWnd", TaskbarProc, instance) || !Register(L"TrayNotifyWnd", NotifyProc, instance) ||
        !Register(L"TrayClockWClass", ClockProc, instance))
        return 2;
    const int taskbarWidth = 600, taskbarHeight = standin::kClockHeight;
    HWND taskbar = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, GetSystemMetrics(SM_CYSCREEN) - taskbarHeight, taskbarWidth, taskbarHeight,
                                   nullptr, nullptr, instance, nullptr);
    if (bare) {
        if (!taskbar) return 3;
        SetTimer(taskbar, 1, seconds * 1000u, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
    HWND notify = CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                  taskbarWidth - standin::kNotifyLength, 0, standin::kNotifyLength, taskbarHeight,
                                  taskbar, nullptr, instance, nullptr);
    g_notify = notify;
    if (!noClock) {
        g_clock = CreateWindowExW(0, L"TrayClockWClass", L"", WS_CHILD | WS_VISIBLE, 100, 0, standin::kClockWidth,
                                  standin::kClockHeight, notify, nullptr, instance, nullptr);
    }
    if (!taskbar || !notify || (!noClock && !g_clock)) return 3;
    SetTimer(taskbar, 1, seconds * 1000u, nullptr);
    SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
