#include "ui/LinkLabel_win.h"

#include "ui/ControlHelpers_win.h"

namespace rilo {

CLinkLabel::CLinkLabel() : normal_(RGB(0, 0, 255)), hover_(RGB(255, 0, 0)) {}

CLinkLabel::~CLinkLabel() {
    Detach();
}

HWND CLinkLabel::Create(HWND parent, int id, const RECT& rect, const std::wstring& text) {
    return CreateChildControl(L"Static", text, SS_LEFT | SS_NOTIFY, 0, parent, id, rect,
                              [this](HWND label) { return AttachLabel(label); });
}

bool CLinkLabel::AttachLabel(HWND label) {
    return Attach(label);
}

void CLinkLabel::SetColours(COLORREF normal, COLORREF hover) {
    normal_ = normal;
    hover_ = hover;
    if (Hwnd() != nullptr) {
        InvalidateRect(Hwnd(), nullptr, TRUE);
    }
}

void CLinkLabel::SetFont(HFONT font) {
    font_ = font;
    underlined_.reset();
    if (Hwnd() != nullptr) {
        InvalidateRect(Hwnd(), nullptr, TRUE);
    }
}

HFONT CLinkLabel::CurrentFont() const {
    if (font_ != nullptr) {
        return font_;
    }
    auto* font = reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CLinkLabel::Paint(HDC dc) const {
    RECT client;
    GetClientRect(Hwnd(), &client);
    HWND parent = GetParent(Hwnd());
    // The parent's static colour brush gives the label the parent's background.
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Hwnd())));
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    DrawControlText(dc, WindowText(Hwnd()), client, hovered_ && underlined_ ? underlined_.get() : CurrentFont(),
                    hovered_ ? hover_ : normal_, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CLinkLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;  // a plain static lets the mouse through to its parent
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
    case WM_MOUSEMOVE:
        if (!hovered_) {
            hovered_ = true;
            if (!underlined_) {
                LOGFONTW look = {};
                if (GetObjectW(CurrentFont(), sizeof look, &look) != 0) {
                    look.lfUnderline = TRUE;
                    underlined_.reset(CreateFontIndirectW(&look));
                }
            }
            TrackMouseLeave(Hwnd());
            InvalidateRect(Hwnd(), nullptr, FALSE);
        }
        return 0;
    case WM_MOUSELEAVE:
        hovered_ = false;
        pressed_ = false;
        InvalidateRect(Hwnd(), nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = true;
        return 0;  // the static's own click notification would come a second time
    case WM_LBUTTONUP: {
        const bool click = pressed_;
        pressed_ = false;
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT client;
        GetClientRect(Hwnd(), &client);
        if (click && PtInRect(&client, at)) {
            SendMessageW(GetParent(Hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Hwnd()), STN_CLICKED),
                         reinterpret_cast<LPARAM>(Hwnd()));
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PaintDC paint(Hwnd());
        Paint(paint.get());
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        InvalidateRect(Hwnd(), nullptr, FALSE);
        return result;
    }
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
