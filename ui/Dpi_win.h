// Display scale: every window lays itself out in 96-DPI units and asks this helper for pixels.
//
//   UINT dpi = WindowDpi(hwnd);                 // at creation, and the new one at WM_DPICHANGED
//   int w = Scale(538, dpi);                    // 96-DPI units -> pixels (MulDiv, rounded)
//   int u = Unscale(x, dpi);                    // pixels -> 96-DPI units, for hit-testing
//   RECT r = ScaleRect({6, 27, 532, 429}, dpi);
//   FontHandle f = FontForDpi(9, L"SimSun", dpi);       // points, as a dialog font would be
//   FontHandle t = PixelFontForDpi(15, L"Fixedsys", dpi, FW_BOLD);  // a height in 96-DPI pixels
//   IconHandle i = IconForDpi(IDI_X, 16, dpi);  // the .ico's own image of the right size
//   { ScaledDrawing s(dc, dpi); Draw(dc); }     // a paint written in 96-DPI units, drawn scaled
//   TakeSuggestedRect(hwnd, lParam);            // WM_DPICHANGED's rectangle
//
// No window multiplies by a DPI of its own: new code goes through these.
#pragma once

#include <windows.h>

#include "ui/Gdi_win.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0  // wParam: the new DPI in both words; lParam: the suggested RECT*
#endif

namespace rilo {

constexpr UINT kBaseDpi = 96;

// The DPI a window is drawn at: GetDpiForWindow where user32 has it (Windows 10 1607 and
// later, Wine), else the screen's LOGPIXELSY. A null window gives the screen's.
UINT WindowDpi(HWND window);
// The screen's LOGPIXELSY (the system DPI of an aware process).
UINT ScreenDpi();

// The DPI a font in points for `dc` is made at: its LOGPIXELSY, or 96 inside ScaledDrawing
// (whose transform scales the font again).
UINT FontDpiOf(HDC dc);

// 96-DPI units to pixels at `dpi` and back, rounded to the nearest.
int Scale(int value, UINT dpi);
int Unscale(int pixels, UINT dpi);
RECT ScaleRect(const RECT& rect, UINT dpi);
SIZE ScaleSize(SIZE size, UINT dpi);
POINT UnscalePoint(POINT point, UINT dpi);
// A region made in 96-DPI units, at `dpi`; null on failure. The source stays the caller's.
HRGN ScaleRegion(HRGN region, UINT dpi);

// A font of `points` at `dpi` (the height a dialog font of that size gets there).
FontHandle FontForDpi(int points, const wchar_t* face, UINT dpi, BYTE charset = GB2312_CHARSET,
                      int weight = FW_NORMAL, BYTE family = DEFAULT_PITCH | FF_DONTCARE);
// A font whose cell height is `height96` pixels at 96 DPI, scaled to `dpi`.
FontHandle PixelFontForDpi(int height96, const wchar_t* face, UINT dpi, int weight = FW_NORMAL,
                           BYTE charset = DEFAULT_CHARSET, BYTE family = DEFAULT_PITCH | FF_DONTCARE);

// Icon resource `id` of the program at `size96` (16, 32) scaled to `dpi`: LoadIconWithScaleDown
// of comctl32 where present (the next larger image scaled down), else the .ico's image nearest
// that size. Owned by the caller.
IconHandle IconForDpi(int id, int size96, UINT dpi);

// The small icon's side in pixels at `dpi` (GetSystemMetricsForDpi where user32 has it, else
// SM_CXSMICON scaled from the screen's DPI): what the notification area shows at that DPI.
int SmallIconPixels(UINT dpi);

// While alive, `dc` maps 96-DPI units onto pixels at `dpi` (advanced graphics mode and a world
// transform) and stretches bitmaps with HALFTONE; text is realised at the scaled size, so it
// stays sharp. Nothing changes at 96 DPI. The destructor puts mode and transform back.
class ScaledDrawing {
public:
    ScaledDrawing(HDC dc, UINT dpi);
    ~ScaledDrawing();
    ScaledDrawing(const ScaledDrawing&) = delete;
    ScaledDrawing& operator=(const ScaledDrawing&) = delete;

private:
    HDC dc_;
    bool active_ = false;
    int oldMode_ = 0;
    int oldStretch_ = 0;
    XFORM oldTransform_{};
};

// WM_DPICHANGED: the window takes the rectangle the system suggests (lParam).
void TakeSuggestedRect(HWND window, LPARAM lParam);

}  // namespace rilo
