// What the stand-in taskbar and the hook tests agree on.
#pragma once

#include <windows.h>

namespace standin {

constexpr COLORREF kNotifyColor = RGB(40, 40, 40);   // the notify area the clock sits on
constexpr COLORREF kClockColor = RGB(255, 0, 255);   // the stand-in clock's own painting
constexpr int kClockWidth = 200;
constexpr int kClockHeight = 40;

// Sent to the stand-in's Shell_TrayWnd.
constexpr UINT kCountPixels = WM_APP + 1;   // wParam colour, lParam tolerance: clock pixels near it
constexpr UINT kCountSizes = WM_APP + 2;    // WM_SIZE messages the taskbar window received
constexpr UINT kQuit = WM_APP + 3;

}  // namespace standin
