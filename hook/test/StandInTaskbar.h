// What the stand-in taskbar and the hook tests agree on.
#pragma once

#include <windows.h>

namespace standin {

constexpr COLORREF kNotifyColor = RGB(40, 40, 40);   // the notify area the clock sits on, at first
constexpr COLORREF kClockColor = RGB(255, 0, 255);   // the stand-in clock's own painting
constexpr int kClockWidth = 200;
constexpr int kClockHeight = 40;

// Sent to the stand-in's Shell_TrayWnd.
constexpr UINT kCountPixels = WM_APP + 1;   // wParam colour, lParam tolerance: clock pixels near it
constexpr UINT kCountSizes = WM_APP + 2;    // WM_SIZE messages the taskbar window received
constexpr UINT kQuit = WM_APP + 3;
constexpr UINT kPing = WM_APP + 4;          // posted: counted when the taskbar's queue is served
constexpr UINT kCountPings = WM_APP + 5;
constexpr UINT kSubclassClock = WM_APP + 6;    // wParam 1: another tool subclasses the clock, 0: it leaves
constexpr UINT kClockProcIsOriginal = WM_APP + 7;  // 1 while the clock's procedure is the stand-in's own
constexpr UINT kSubclassCalls = WM_APP + 8;    // messages the other tool's procedure has seen
// wParam colour: the notification area is painted in it from now on, and the clock is told of
// the change of colours, as after the user chose another taskbar colour.
constexpr UINT kPaintNotifyArea = WM_APP + 9;

// Command line: "SECONDS [bare|noclock]"; bare: a Shell_TrayWnd without a notification area, as
// Wine's own; noclock: a notification area without a classic clock, as Windows 11's.
constexpr wchar_t kBareOption[] = L"bare";
constexpr wchar_t kNoClockOption[] = L"noclock";
constexpr int kNotifyLength = 300;  // the notification area's length along the taskbar, at its end

}  // namespace standin
