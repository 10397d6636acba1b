#include "ui/ControlHelpers_win.h"

#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

HWND CreateChildControl(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
                        HWND parent, int id, const RECT& rect, const std::function<bool(HWND)>& attach) {
    HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ResourceModule(), nullptr);
    if (control != nullptr && !attach(control)) {
        DestroyWindow(control);
        return nullptr;
    }
    return control;
}

void TrackMouseLeave(HWND window) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    TrackMouseEvent(&track);
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

void DrawControlText(HDC dc, const std::wstring& text, RECT rect, HFONT font, COLORREF colour, UINT format) {
    SelectGuard useFont(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

LRESULT CKeyboardStatic::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam != VK_SPACE) break;
        SendMessageW(GetParent(Hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Hwnd()), STN_CLICKED),
                     reinterpret_cast<LPARAM>(Hwnd()));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(Hwnd(), nullptr, TRUE);
        break;
    case WM_PAINT: {
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        if (GetFocus() == Hwnd()) {
            HDC dc = GetDC(Hwnd());
            RECT r{};
            GetClientRect(Hwnd(), &r);
            InflateRect(&r, -2, -2);
            DrawFocusRect(dc, &r);
            ReleaseDC(Hwnd(), dc);
        }
        return result;
    }
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
