// The tray icon drawn for a day: a leaf of a tear-off calendar with the day of the month, and the
// lunar day under it where the icon is 32 pixels or larger.
#pragma once

#include <windows.h>

#include "ui/Gdi_win.h"

namespace rilo {

constexpr COLORREF kDayIconBand = RGB(200, 30, 30);   // the leaf's top band
constexpr COLORREF kDayIconPaper = RGB(255, 255, 255);
constexpr COLORREF kDayIconInk = RGB(0, 0, 0);

// A `pixels` x `pixels` icon, owned by the caller; null when it cannot be made.
IconHandle MakeDayIcon(int year, int month, int day, int pixels);

}  // namespace rilo
