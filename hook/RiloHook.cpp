// RiloHook: enters the shell's process through a message hook on the taskbar clock's thread and
// draws the clock there. The processes meet only in the named mapping of HookSharedState, which
// the library built for either bitness opens alike.
#include <windows.h>

#include <ctime>

#include "hook/ClockText.h"
#include "hook/HookSharedState.h"
#include "hook/RiloHook.h"

using rilohook::HookSharedState;

namespace {

// Stands in, for this process alone, when the mapping cannot be made.
HookSharedState g_localState = rilohook::kInitialState;
HookSharedState* g_state = &g_localState;
HANDLE g_mapping = nullptr;

void OpenSharedState() {
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HookSharedState),
                                        rilohook::kSharedMappingName);
    if (!mapping) return;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(HookSharedState));
    if (!view) {
        CloseHandle(mapping);
        return;
    }
    g_mapping = mapping;
    g_state = static_cast<HookSharedState*>(view);
    // A new mapping is all zero bytes.
    if (created) g_state->use12Hour = rilohook::kInitialState.use12Hour;
}

void CloseSharedState() {
    if (!g_mapping) return;
    UnmapViewOfFile(g_state);
    CloseHandle(g_mapping);
    g_state = &g_localState;
    g_mapping = nullptr;
}

constexpr wchar_t kHookMessageName[] = L"RWM_RILOHOOK_CLOCK_5E21C0D4_9A7B_4F63_B1E8_2C6D0F4A93B7";
constexpr LPARAM kInstall = 1;
constexpr UINT_PTR kClockTimer = 2;
constexpr UINT kCalculateSize = WM_USER + 100;
constexpr UINT kClockRedraw = WM_USER + 101;
constexpr COLORREF kFallbackThemeColor = 18;
// How long the program waits for the shell's clock thread before giving up on it.
constexpr UINT kSendTimeoutMs = 5000;

// Other processes write the shared fields at any time: always read and write them afresh.
volatile HookSharedState& Shared() { return *g_state; }

// User handles have 32 significant bits on either bitness and widen with their sign.
HWND ToWindow(std::uint32_t value) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<std::int32_t>(value)));
}
std::uint32_t FromHandle(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(handle));
}

// Per process.
HMODULE g_module = nullptr;
UINT g_hookMessage = 0;

// Only in the shell's process.
WNDPROC g_previousProc = nullptr;
// Removal found another procedure over ours: the chain through us must stay, so the library
// stays and hands every message on untouched.
bool g_passThrough = false;
HMODULE g_extraReference = nullptr;
HFONT g_clockFont = nullptr;
COLORREF g_themeColor = kFallbackThemeColor;
// False where no theme gives the clock a text colour (Wine, the classic look): the colour
// then follows the taskbar's picture behind the clock.
bool g_themeGaveColor = false;
COLORREF g_contrastColor = kFallbackThemeColor;
// The theme's text colour, or the one that stands out from the taskbar.
COLORREF ThemeTextColor() { return g_themeGaveColor ? g_themeColor : g_contrastColor; }
HDC g_drawDC = nullptr;
HDC g_backgroundDC = nullptr;
HBITMAP g_drawBitmap = nullptr;
HBITMAP g_backgroundBitmap = nullptr;
HGDIOBJ g_drawOldBitmap = nullptr;
HGDIOBJ g_backgroundOldBitmap = nullptr;
HGDIOBJ g_drawOldFont = nullptr;
HGDIOBJ g_backgroundOldFont = nullptr;
int g_surfaceWidth = 0;
int g_surfaceHeight = 0;
wchar_t g_lastText[64] = {0};
int g_widthClock = -1;
int g_bShowLunar = 0;
long long g_lastDecision = 0;

// The lunar text as this process sees it now: at most maxBytes of whole GBK characters.
void ReadLunarText(wchar_t* out, int outChars, std::size_t maxBytes) {
    char bytes[rilohook::kLunarTextBytes] = {0};
    for (std::size_t i = 0; i + 1 < sizeof bytes; ++i) bytes[i] = Shared().lunarText[i];
    const std::size_t n = rilohook::GbkPrefixLength(bytes, maxBytes < sizeof bytes - 1 ? maxBytes : sizeof bytes - 1);
    const int written = n ? MultiByteToWideChar(936, 0, bytes, static_cast<int>(n), out, outChars - 1) : 0;
    out[written > 0 ? written : 0] = 0;
}

int TextLength(const wchar_t* text) { return lstrlenW(text); }

// Width in pixels; GBK byte count times the average width when measuring fails.
int MeasureWidth(HDC dc, const wchar_t* text, const TEXTMETRICW& tm) {
    const int length = TextLength(text);
    SIZE size;
    if (GetTextExtentPoint32W(dc, text, length, &size)) return size.cx;
    int bytes = 0;
    for (int i = 0; i < length; ++i) bytes += text[i] < 0x80 ? 1 : 2;
    return bytes * tm.tmAveCharWidth;
}

void Append(wchar_t* out, int outChars, const wchar_t* text) {
    int n = TextLength(out);
    while (*text && n + 1 < outChars) out[n++] = *text++;
    out[n] = 0;
}

void LoadClockTheme(HWND clock) {
    g_themeColor = kFallbackThemeColor;
    g_themeGaveColor = false;
    if (g_clockFont) {
        DeleteObject(g_clockFont);
        g_clockFont = nullptr;
    }
    using OpenThemeDataFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using GetThemeColorFn = HRESULT(WINAPI*)(HANDLE, int, int, int, COLORREF*);
    using GetThemeFontFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, int, LOGFONTW*);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HANDLE);
    if (HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll")) {
        auto openTheme = reinterpret_cast<OpenThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "OpenThemeData")));
        auto getColor = reinterpret_cast<GetThemeColorFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "GetThemeColor")));
        auto getFont = reinterpret_cast<GetThemeFontFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "GetThemeFont")));
        auto closeTheme = reinterpret_cast<CloseThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "CloseThemeData")));
        if (openTheme) {
            if (HANDLE theme = openTheme(clock, L"CLOCK")) {
                COLORREF color;
                if (getColor && SUCCEEDED(getColor(theme, 1, 1, 3803, &color))) {
                    g_themeColor = color;
                    g_themeGaveColor = true;
                }
                LOGFONTW font;
                if (getFont && SUCCEEDED(getFont(theme, nullptr, 1, 1, 210, &font)))
                    g_clockFont = CreateFontIndirectW(&font);
                if (closeTheme) closeTheme(theme);
            }
        }
        FreeLibrary(uxtheme);
    }
    if (!g_clockFont) {
        NONCLIENTMETRICSW metrics;
        ZeroMemory(&metrics, sizeof metrics);
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            metrics.lfCaptionFont.lfWeight = FW_NORMAL;
            g_clockFont = CreateFontIndirectW(&metrics.lfCaptionFont);
        }
    }
}

void FreeSurface(HDC& dc, HBITMAP& bitmap, HGDIOBJ& oldBitmap, HGDIOBJ& oldFont) {
    if (dc) {
        if (oldFont) SelectObject(dc, oldFont);
        if (oldBitmap) SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    oldBitmap = nullptr;
    oldFont = nullptr;
}

void FreeClockHDC() {
    g_widthClock = -1;
    FreeSurface(g_drawDC, g_drawBitmap, g_drawOldBitmap, g_drawOldFont);
    FreeSurface(g_backgroundDC, g_backgroundBitmap, g_backgroundOldBitmap, g_backgroundOldFont);
}

HFONT ClockFont() {
    return g_clockFont ? g_clockFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool MakeSurface(HDC screen, int width, int height, HDC& dc, HBITMAP& bitmap, HGDIOBJ& oldBitmap, HGDIOBJ& oldFont) {
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    if (!dc || !bitmap) return false;
    oldBitmap = SelectObject(dc, bitmap);
    oldFont = SelectObject(dc, ClockFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, ThemeTextColor());
    return true;
}

// The parent's picture behind the clock, which the clock text is drawn over.
void CaptureBackground(HWND clock, HDC screen) {
    RECT fill = {0, 0, g_surfaceWidth, g_surfaceHeight};
    FillRect(g_backgroundDC, &fill, GetSysColorBrush(COLOR_3DFACE));
    HWND parent = GetParent(clock);
    RECT parentRect, clockRect;
    if (!parent || !GetWindowRect(parent, &parentRect) || !GetWindowRect(clock, &clockRect)) return;
    const int parentWidth = parentRect.right - parentRect.left;
    const int parentHeight = parentRect.bottom - parentRect.top;
    if (parentWidth <= 0 || parentHeight <= 0) return;
    HDC temp = CreateCompatibleDC(screen);
    HBITMAP tempBitmap = CreateCompatibleBitmap(screen, parentWidth, parentHeight);
    if (temp && tempBitmap) {
        HGDIOBJ old = SelectObject(temp, tempBitmap);
        RECT all = {0, 0, parentWidth, parentHeight};
        FillRect(temp, &all, GetSysColorBrush(COLOR_3DFACE));
        SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(temp), PRF_CLIENT);
        BitBlt(g_backgroundDC, 0, 0, g_surfaceWidth, g_surfaceHeight, temp, clockRect.left - parentRect.left,
               clockRect.top - parentRect.top, SRCCOPY);
        SelectObject(temp, old);
    }
    if (tempBitmap) DeleteObject(tempBitmap);
    if (temp) DeleteDC(temp);
}

// White over a dark picture, black over a light one, by the mean brightness of a grid of
// samples; a fixed dim colour would vanish on a dark taskbar.
COLORREF ContrastingTextColor(HDC picture, int width, int height) {
    constexpr int kSteps = 8;
    long long brightness = 0;
    int samples = 0;
    for (int row = 0; row < kSteps; ++row) {
        for (int column = 0; column < kSteps; ++column) {
            const COLORREF c =
                GetPixel(picture, (2 * column + 1) * width / (2 * kSteps), (2 * row + 1) * height / (2 * kSteps));
            if (c == CLR_INVALID) continue;
            brightness += 299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c);
            ++samples;
        }
    }
    if (samples == 0) return kFallbackThemeColor;
    return brightness / samples < 128 * 1000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

bool CreateClockHDC(HWND clock) {
    FreeClockHDC();
    RECT client;
    if (!GetClientRect(clock, &client)) return false;
    g_surfaceWidth = client.right - client.left;
    g_surfaceHeight = client.bottom - client.top;
    if (g_surfaceWidth <= 0 || g_surfaceHeight <= 0) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    const bool made =
        MakeSurface(screen, g_surfaceWidth, g_surfaceHeight, g_drawDC, g_drawBitmap, g_drawOldBitmap, g_drawOldFont) &&
        MakeSurface(screen, g_surfaceWidth, g_surfaceHeight, g_backgroundDC, g_backgroundBitmap,
                    g_backgroundOldBitmap, g_backgroundOldFont);
    if (made) {
        CaptureBackground(clock, screen);
        g_contrastColor = ContrastingTextColor(g_backgroundDC, g_surfaceWidth, g_surfaceHeight);
    }
    ReleaseDC(nullptr, screen);
    if (!made) FreeClockHDC();
    return made;
}

void DrawPart(const wchar_t* text, int x, int y, COLORREF color) {
    SetTextColor(g_drawDC, color);
    TextOutW(g_drawDC, x, y, text, TextLength(text));
}

void PaintClock(HWND clock, HDC target) {
    if (!g_drawDC && !CreateClockHDC(clock)) return;
    const int W = g_surfaceWidth;
    const int H = g_surfaceHeight;

    const long long now = static_cast<long long>(std::time(nullptr));
    if (now - g_lastDecision >= 2 || g_lastDecision - now >= 2) {
        const std::uint32_t mode = Shared().dateMode;
        g_bShowLunar = mode == 0 ? 0 : mode == 1 ? 1 : !g_bShowLunar;
        g_lastDecision = now;
    }
    BitBlt(g_drawDC, 0, 0, W, H, g_backgroundDC, 0, 0, SRCCOPY);

    SYSTEMTIME local;
    GetLocalTime(&local);
    wchar_t timeText[rilohook::kClockTextChars];
    wchar_t dateText[rilohook::kClockTextChars];
    rilohook::FormatTimeText(local.wHour, local.wMinute, local.wSecond, Shared().use12Hour != 0, timeText);
    rilohook::FormatDateText(local.wYear, local.wMonth, local.wDay, dateText);
    wchar_t lunar[rilohook::kLunarTextBytes];
    ReadLunarText(lunar, rilohook::kLunarTextBytes, rilohook::kLunarTextBytes - 1);

    const bool themed = Shared().useThemeColor != 0;
    const COLORREF timeColor = themed ? ThemeTextColor() : Shared().timeColor;
    const COLORREF weekColor = themed ? ThemeTextColor() : Shared().weekColor;
    const COLORREF dateColor = themed ? ThemeTextColor() : Shared().dateColor;

    TEXTMETRICW tm;
    if (!GetTextMetricsW(g_drawDC, &tm)) ZeroMemory(&tm, sizeof tm);
    const int L = tm.tmHeight - tm.tmInternalLeading;
    int measured;
    if (rilohook::UseOneLine(H, L)) {
        g_lastText[0] = 0;
        Append(g_lastText, 64, timeText);
        Append(g_lastText, 64, L" ");
        Append(g_lastText, 64, rilohook::WeekdayShort(local.wDayOfWeek));
        Append(g_lastText, 64, L" ");
        Append(g_lastText, 64, lunar);
        measured = MeasureWidth(g_drawDC, g_lastText, tm);
        const int y = (H - L) / 2;
        wchar_t timePart[rilohook::kClockTextChars + 1] = {0};
        Append(timePart, rilohook::kClockTextChars + 1, timeText);
        Append(timePart, rilohook::kClockTextChars + 1, L" ");
        const int x0 = (W - measured) / 2;
        DrawPart(timePart, x0, y, timeColor);
        const int x1 = x0 + MeasureWidth(g_drawDC, timePart, tm);
        const wchar_t* week = rilohook::WeekdayShort(local.wDayOfWeek);
        DrawPart(week, x1, y, weekColor);
        const wchar_t* third = g_bShowLunar ? lunar : dateText;
        const int thirdWidth = MeasureWidth(g_drawDC, third, tm);
        DrawPart(third, rilohook::ThirdPartX(W, x1, MeasureWidth(g_drawDC, week, tm), thirdWidth), y, dateColor);
    } else {
        const int y1 = (H - 3 * L - 1) / 2;
        const int y2 = y1 + L + 1;
        const int y3 = y2 + L + 1;
        const int timeWidth = MeasureWidth(g_drawDC, timeText, tm);
        DrawPart(timeText, (W - timeWidth) / 2, y1, timeColor);
        const wchar_t* week = rilohook::WeekdayLong(local.wDayOfWeek);
        DrawPart(week, (W - MeasureWidth(g_drawDC, week, tm)) / 2, y2, weekColor);
        wchar_t shortLunar[rilohook::kLunarTextBytes];
        ReadLunarText(shortLunar, rilohook::kLunarTextBytes, 15);
        const wchar_t* third = g_bShowLunar ? shortLunar : dateText;
        DrawPart(third, (W - MeasureWidth(g_drawDC, third, tm)) / 2, y3, dateColor);
        const int lunarWidth = MeasureWidth(g_drawDC, lunar, tm);
        g_lastText[0] = 0;
        Append(g_lastText, 64, timeWidth > lunarWidth ? timeText : lunar);
        measured = timeWidth > lunarWidth ? timeWidth : lunarWidth;
    }
    BitBlt(target, 0, 0, W, H, g_drawDC, 0, 0, SRCCOPY);

    const int width = measured + 2 * tm.tmAveCharWidth;
    if (width != g_widthClock) {
        g_widthClock = width;
        // The taskbar lays itself out again and asks the clock for its size.
        if (HWND taskbar = GetParent(GetParent(clock))) {
            PostMessageW(taskbar, WM_SIZE, 0, 0);
            InvalidateRect(taskbar, nullptr, TRUE);
        }
    }
}

LRESULT CalculateWindowSize(HWND clock) {
    if (!IsWindowVisible(clock)) return 0;
    HDC dc = GetDC(clock);
    if (!dc) return 0;
    HGDIOBJ oldFont = SelectObject(dc, ClockFont());
    TEXTMETRICW tm;
    if (!GetTextMetricsW(dc, &tm)) ZeroMemory(&tm, sizeof tm);
    const int width = MeasureWidth(dc, g_lastText, tm) + 2 * tm.tmAveCharWidth;
    const int height = rilohook::ClockHeightForLine(tm.tmHeight - tm.tmInternalLeading);
    SelectObject(dc, oldFont);
    ReleaseDC(clock, dc);
    if (width > g_widthClock) g_widthClock = width;
    return MAKELONG(width, height);
}

LRESULT CALLBACK ClockWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_passThrough) return CallWindowProcW(g_previousProc, hwnd, message, wParam, lParam);
    if (message == g_hookMessage && g_hookMessage) {
        if (lParam == kInstall) SetTimer(hwnd, kClockTimer, 1000, nullptr);
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        CreateClockHDC(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_TIMECHANGE:
    case kClockRedraw:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        if (wParam != kClockTimer) break;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            PaintClock(hwnd, dc);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        LoadClockTheme(hwnd);
        CreateClockHDC(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_NCHITTEST:
        // Clicks then arrive as non-client messages, whatever the shell does with client clicks.
        return HTCAPTION;
    // Posted: the program opens its menu in its own loop, and the taskbar goes on meanwhile.
    case WM_NCLBUTTONDBLCLK:
        PostMessageW(ToWindow(Shared().mainWindow), kClockNotifyMessage, 0, kClockDoubleClick);
        return 0;
    case WM_NCRBUTTONDOWN:
        PostMessageW(ToWindow(Shared().mainWindow), kClockNotifyMessage, 0, kClockRightButton);
        return 0;
    case kCalculateSize:
        return CalculateWindowSize(hwnd);
    default:
        break;
    }
    return g_previousProc ? CallWindowProcW(g_previousProc, hwnd, message, wParam, lParam)
                          : DefWindowProcW(hwnd, message, wParam, lParam);
}

void RemoveSharedHook() {
    if (HHOOK hook = reinterpret_cast<HHOOK>(static_cast<UINT_PTR>(Shared().hookHandle))) {
        Shared().hookHandle = 0;
        UnhookWindowsHookEx(hook);
    }
}

// The last reference must not be dropped while this thread still runs the library's code, so a
// short-lived thread drops it once the hook procedure has long returned.
DWORD WINAPI ReleaseLibraryLater(LPVOID module) {
    Sleep(500);
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

void ReleaseExtraReference() {
    HMODULE module = g_extraReference;
    g_extraReference = nullptr;
    if (!module) return;
    if (HANDLE thread = CreateThread(nullptr, 0, ReleaseLibraryLater, module, 0, nullptr)) CloseHandle(thread);
    // Without a thread the library simply stays in the shell's process.
}

void InstallInShell(HWND clock) {
    RemoveSharedHook();
    // Already drawn by this process: leave it so, or draw again after a removal that had to
    // leave the procedure in place. The shared flag alone may describe a clock of a shell that
    // has gone.
    if (g_previousProc) {
        if (g_passThrough) {
            g_passThrough = false;
            LoadClockTheme(clock);
            SetTimer(clock, kClockTimer, 1000, nullptr);
            InvalidateRect(clock, nullptr, TRUE);
        }
        Shared().replaced = 1;
        return;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    // Keeps the library in the shell's process once the hook is gone.
    HMODULE extra = LoadLibraryW(path);
    if (!extra) return;
    SetLastError(0);
    const LONG_PTR previous =
        SetWindowLongPtrW(clock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClockWindowProc));
    if (previous == 0 && GetLastError() != 0) {
        FreeLibrary(extra);
        return;
    }
    g_previousProc = reinterpret_cast<WNDPROC>(previous);
    g_extraReference = extra;
    Shared().replaced = 1;
    LoadClockTheme(clock);
    SetTimer(clock, kClockTimer, 1000, nullptr);
    InvalidateRect(clock, nullptr, TRUE);
}

// The shell draws its own clock again: new size, new picture.
void GiveClockBack(HWND clock) {
    InvalidateRect(clock, nullptr, TRUE);
    HWND parent = GetParent(clock);
    if (parent) {
        PostMessageW(parent, WM_SIZE, 0, 0);
        if (HWND grandparent = GetParent(parent)) PostMessageW(grandparent, WM_SIZE, 0, 0);
    }
    PostMessageW(clock, WM_TIMECHANGE, 0, 0);
}

void RemoveInShell(HWND clock) {
    KillTimer(clock, kClockTimer);
    RemoveSharedHook();
    if (!g_previousProc) return;  // this process never replaced the clock
    // Another tool subclassed the clock after us and calls into this library: putting the old
    // procedure back would cut it off, and unloading would leave it calling into nothing.
    if (GetWindowLongPtrW(clock, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&ClockWindowProc)) {
        if (!g_passThrough) {
            g_passThrough = true;
            FreeClockHDC();
            GiveClockBack(clock);
        }
        return;
    }
    SetLastError(0);
    const LONG_PTR result = SetWindowLongPtrW(clock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    if (result == 0 && GetLastError() != 0) return;
    g_previousProc = nullptr;
    g_passThrough = false;
    FreeClockHDC();
    if (g_clockFont) {
        DeleteObject(g_clockFont);
        g_clockFont = nullptr;
    }
    g_lastText[0] = 0;
    Shared().replaced = 0;
    GiveClockBack(clock);
    ReleaseExtraReference();
}

LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_hookMessage) {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Only the clock the program named, and only on its own thread.
        if (call && call->message == g_hookMessage && call->hwnd == ToWindow(Shared().clockWindow) &&
            GetWindowThreadProcessId(call->hwnd, nullptr) == GetCurrentThreadId()) {
            if (call->lParam == kInstall)
                InstallInShell(call->hwnd);
            else
                RemoveInShell(call->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Hooks the clock's thread and sends it the install or remove message; false when no hook.
bool SendThroughHook(HWND clock, DWORD thread, LPARAM action) {
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, HookProc, g_module, thread);
    if (!hook) return false;
    Shared().hookHandle = FromHandle(hook);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(clock, g_hookMessage, 0, action, SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
    // The hook procedure removes the hook; if it never ran, do not leave it behind.
    if (Shared().hookHandle == FromHandle(hook)) {
        Shared().hookHandle = 0;
        UnhookWindowsHookEx(hook);
    }
    return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
        OpenSharedState();
        g_hookMessage = RegisterWindowMessageW(kHookMessageName);
        if (Shared().hookMessage == 0) Shared().hookMessage = g_hookMessage;
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded, not the process ending: the mapping goes with the last process holding it.
        CloseSharedState();
    }
    return TRUE;
}

RILOHOOK_API int __cdecl Rilo_Hook(HWND mainWindow, HWND clockWindow) {
    if (!clockWindow) return 0;
    // A thread of 0 would hook every thread of the desktop: the window must exist.
    const DWORD thread = GetWindowThreadProcessId(clockWindow, nullptr);
    if (thread == 0 || g_hookMessage == 0) return 0;
    // The flag may still describe another clock, of a shell that has gone or been restarted.
    const HWND previousClock = ToWindow(Shared().clockWindow);
    if (previousClock != clockWindow || !IsWindow(previousClock)) Shared().replaced = 0;
    Rilo_SetLunarString("Rilo日历");
    Shared().mainWindow = FromHandle(mainWindow);
    Shared().clockWindow = FromHandle(clockWindow);
    if (SendThroughHook(clockWindow, thread, kInstall)) PostMessageW(clockWindow, WM_SIZE, 0, 0);
    return Shared().replaced == 1 ? 1 : 0;
}

RILOHOOK_API int __cdecl Rilo_UnHook(void) {
    HWND clock = ToWindow(Shared().clockWindow);
    if (!clock) return 1;
    const DWORD thread = GetWindowThreadProcessId(clock, nullptr);
    if (thread == 0) {
        // The clock is gone, and with it the replaced procedure.
        Shared().replaced = 0;
        return 1;
    }
    SendThroughHook(clock, thread, 2);
    return Shared().replaced == 0 ? 1 : 0;
}

RILOHOOK_API void __cdecl Rilo_SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor,
                                       unsigned long weekColor, unsigned long dateColor) {
    Shared().dateMode = static_cast<std::uint32_t>(dateMode);
    Shared().useThemeColor = static_cast<std::uint32_t>(useThemeColor);
    Shared().timeColor = static_cast<std::uint32_t>(timeColor);
    Shared().weekColor = static_cast<std::uint32_t>(weekColor);
    Shared().dateColor = static_cast<std::uint32_t>(dateColor);
}

RILOHOOK_API void __cdecl Rilo_SetLunarString(const char* text) {
    const std::size_t n = rilohook::GbkPrefixLength(text, rilohook::kLunarTextBytes - 1);
    for (std::size_t i = 0; i < rilohook::kLunarTextBytes; ++i) Shared().lunarText[i] = i < n ? text[i] : 0;
}

RILOHOOK_API void __cdecl Rilo_SetTime12(int use12Hour) {
    Shared().use12Hour = static_cast<std::uint32_t>(use12Hour);
}
