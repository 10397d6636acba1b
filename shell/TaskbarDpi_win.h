// The one place the taskbar's windows and icon take their sizes from: lengths in 96-DPI units
// scaled by the window's DPI (GetDpiForWindow where the system has it, else the screen DC's
// LOGPIXELSY).
#pragma once

#include <windows.h>

namespace rilo {

int WindowDpi(HWND window);
inline int ScaleForDpi(int units96, int dpi) { return MulDiv(units96, dpi, 96); }
// The small icon's side at a DPI (GetSystemMetricsForDpi where there is one, else SM_CXSMICON
// scaled from the system's DPI).
int SmallIconPixels(int dpi);

}  // namespace rilo
