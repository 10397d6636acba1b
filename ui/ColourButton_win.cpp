#include "ui/ColourButton_win.h"

#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"
#include "ui/Prompts_win.h"

namespace rilo {

namespace {
constexpr int kInset = 4;
}

bool CColourButton::AttachButton(HWND button) {
    if (!Attach(button)) return false;
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    InvalidateRect(button, nullptr, TRUE);
    return true;
}

void CColourButton::SetColour(COLORREF colour) {
    colour_ = colour;
    if (Hwnd()) InvalidateRect(Hwnd(), nullptr, FALSE);
}

bool CColourButton::Choose() {
    if (!Hwnd() || !IsWindowEnabled(Hwnd())) return false;
    COLORREF chosen = colour_;
    if (!CurrentPrompts().ChooseColour(GetParent(Hwnd()), &chosen) || chosen == colour_) return false;
    SetColour(chosen);
    SendMessageW(GetParent(Hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Hwnd()), kColourChanged),
                 reinterpret_cast<LPARAM>(Hwnd()));
    return true;
}

void CColourButton::Draw(HDC dc, const RECT& rect) const {
    const bool enabled = Hwnd() && IsWindowEnabled(Hwnd());
    const bool pushed = Hwnd() && (SendMessageW(Hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED);
    RECT face = rect;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const UINT dpi = WindowDpi(Hwnd());
    const int inset = Scale(kInset, dpi);
    RECT swatch{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    if (swatch.right <= swatch.left || swatch.bottom <= swatch.top) return;
    // A disabled button keeps its colour out of sight, so nobody takes it for the one in use.
    FillSolid(dc, swatch, enabled ? colour_ : GetSysColor(COLOR_BTNFACE));
    BrushHandle frame(CreateSolidBrush(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT)));
    FrameRect(dc, &swatch, frame.get());
    if (Hwnd() && GetFocus() == Hwnd()) {
        const int margin = Scale(2, dpi);
        RECT focus{rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin};
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CColourButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PaintDC paint(Hwnd());
        RECT client{};
        GetClientRect(Hwnd(), &client);
        Draw(paint.get(), client);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_SETSTATE: {
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        InvalidateRect(Hwnd(), nullptr, FALSE);
        return result;
    }
    case WM_LBUTTONDOWN:
        tracking_ = true;
        break;
    case WM_LBUTTONUP: {
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT client{};
        GetClientRect(Hwnd(), &client);
        const bool click = tracking_ && PtInRect(&client, at);
        tracking_ = false;
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        if (click) Choose();
        return result;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            const LRESULT result = DefaultHandling(message, wParam, lParam);
            Choose();
            return result;
        }
        break;
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
