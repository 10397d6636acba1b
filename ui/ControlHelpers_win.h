// Small pieces every control class of ui/ needs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/Window_win.h"

namespace rilo {

// A static control that is clicked to choose (a colour swatch) worked from the keyboard too: Tab
// stops on it (its template gives WS_TABSTOP), it shows the focus with a dotted frame, and the
// space bar tells its dialog STN_CLICKED as a click does.
class CKeyboardStatic : public CSubclass {
protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Creates a visible child control of `className` with the control id `id` at `rect` (in the
// parent's client coordinates) and hands it to `attach`; a control that `attach` refuses is
// destroyed again. nullptr on failure.
HWND CreateChildControl(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
                        HWND parent, int id, const RECT& rect, const std::function<bool(HWND)>& attach);

// Asks for one WM_MOUSELEAVE when the mouse next leaves `window`: the end of a hover.
void TrackMouseLeave(HWND window);

// The window's text, whatever its length.
std::wstring WindowText(HWND window);

// Draws `text` in `font` and `colour` over what is already there (DrawTextW `format`), and
// leaves the context's font, colour and background mode as they were.
void DrawControlText(HDC dc, const std::wstring& text, RECT rect, HFONT font, COLORREF colour, UINT format);

}  // namespace rilo
