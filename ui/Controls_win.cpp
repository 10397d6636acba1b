#include "ui/Controls_win.h"

#include "ui/ControlHelpers_win.h"
#include "ui/Gdi_win.h"

namespace rilo {

namespace {

constexpr int kIconSize = 16;

// Minimal scoped owners for the few GDI objects made here.
class MemoryCanvas {
public:
    MemoryCanvas(HDC target, int width, int height)
        : dc_(CreateCompatibleDC(target)), bitmap_(CreateCompatibleBitmap(target, width, height)) {
        if (dc_ != nullptr && bitmap_ != nullptr) {
            old_ = SelectObject(dc_, bitmap_);
        }
    }
    ~MemoryCanvas() {
        if (old_ != nullptr) {
            SelectObject(dc_, old_);
        }
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        if (dc_ != nullptr) {
            DeleteDC(dc_);
        }
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    bool Ok() const { return old_ != nullptr; }
    HDC Dc() const { return dc_; }
    // Hands the bitmap over to the caller, who then owns it.
    HBITMAP Release() {
        SelectObject(dc_, old_);
        old_ = nullptr;
        HBITMAP bitmap = bitmap_;
        bitmap_ = nullptr;
        return bitmap;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = nullptr;
};

class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~Selection() {
        if (old_ != nullptr) {
            SelectObject(dc_, old_);
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

void TrackLeave(HWND hwnd) {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    TrackMouseEvent(&track);
}

}  // namespace

// ---- CIconButton --------------------------------------------------------------------------

CIconButton::CIconButton()
    : normalBack_(GetSysColor(COLOR_BTNFACE)),
      hoverBack_(RGB(222, 234, 252)),
      pressedBack_(RGB(198, 216, 246)),
      normalText_(RGB(0, 0, 0)),
      hoverText_(RGB(0, 0, 0)),
      hoverFrame_(RGB(120, 150, 200)) {}

CIconButton::~CIconButton() {
    Detach();
    if (icon_ != nullptr) {
        DestroyIcon(icon_);
    }
    DropBackground();
}

HWND CIconButton::Create(HWND parent, int id, const RECT& rect, int iconId, const std::wstring& text) {
    HWND button = CreateWindowExW(0, L"Button", text.c_str(),
                                  WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ResourceModule(),
                                  nullptr);
    if (button == nullptr) {
        return nullptr;
    }
    if (!AttachButton(button, iconId)) {
        DestroyWindow(button);
        return nullptr;
    }
    return button;
}

bool CIconButton::AttachButton(HWND button, int iconId) {
    if (!Attach(button)) {
        return false;
    }
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    SetIcon(iconId);
    return true;
}

bool CIconButton::SetIcon(int iconId) {
    auto* icon = static_cast<HICON>(LoadImageW(ResourceModule(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                               kIconSize, kIconSize, LR_DEFAULTCOLOR));
    if (icon_ != nullptr) {
        DestroyIcon(icon_);
    }
    icon_ = icon;
    Repaint();
    return icon != nullptr;
}

void CIconButton::SetText(const std::wstring& text) {
    if (Hwnd() != nullptr) {
        SetWindowTextW(Hwnd(), text.c_str());
    }
}

void CIconButton::SetFont(HFONT font) {
    font_ = font;
    Repaint();
}

void CIconButton::SetBackColours(COLORREF normal, COLORREF hover, COLORREF pressed) {
    normalBack_ = normal;
    hoverBack_ = hover;
    pressedBack_ = pressed;
    Repaint();
}

void CIconButton::SetTextColours(COLORREF normal, COLORREF hover) {
    normalText_ = normal;
    hoverText_ = hover;
    Repaint();
}

void CIconButton::SetFrameColour(COLORREF hoverFrame) {
    hoverFrame_ = hoverFrame;
    Repaint();
}

void CIconButton::SetBackground(HDC source, int x, int y) {
    if (Hwnd() == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(Hwnd(), &client);
    MemoryCanvas copy(source, client.right, client.bottom);
    if (!copy.Ok()) {
        return;
    }
    BitBlt(copy.Dc(), 0, 0, client.right, client.bottom, source, x, y, SRCCOPY);
    DropBackground();
    background_ = copy.Release();
    Repaint();
}

void CIconButton::DropBackground() {
    if (background_ != nullptr) {
        DeleteObject(background_);
        background_ = nullptr;
    }
}

bool CIconButton::IsPressed() const {
    return Hwnd() != nullptr && (SendMessageW(Hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

COLORREF CIconButton::BackColour() const {
    if (IsPressed()) {
        return pressedBack_;
    }
    return hovered_ ? hoverBack_ : normalBack_;
}

void CIconButton::Draw(HDC dc, const RECT& rect) const {
    const COLORREF back = BackColour();
    if (back != CLR_NONE) {
        FillSolid(dc, rect, back);
    } else if (background_ != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        if (source != nullptr) {
            {
                Selection picture(source, background_);
                BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source,
                       0, 0, SRCCOPY);
            }
            DeleteDC(source);
        }
    } else {
        FillSolid(dc, rect, normalBack_ != CLR_NONE ? normalBack_ : GetSysColor(COLOR_BTNFACE));
    }
    if (hovered_ && hoverFrame_ != CLR_NONE) {
        HPEN pen = CreatePen(PS_SOLID, 1, hoverFrame_);
        {
            Selection usePen(dc, pen);
            Selection noFill(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        }
        DeleteObject(pen);
    }

    const bool enabled = Hwnd() == nullptr || IsWindowEnabled(Hwnd());
    const int shift = IsPressed() ? 1 : 0;
    const std::wstring text = Hwnd() != nullptr ? WindowText(Hwnd()) : std::wstring();
    const int height = rect.bottom - rect.top;
    int x = text.empty() ? rect.left + (rect.right - rect.left - kIconSize) / 2 : rect.left + 2;
    const int y = rect.top + (height - kIconSize) / 2;
    if (icon_ != nullptr) {
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, x + shift, y + shift,
                   kIconSize, kIconSize, DST_ICON | (enabled ? DSS_NORMAL : DSS_DISABLED));
        x += kIconSize + 3;
    }
    if (!text.empty()) {
        HFONT font = font_ != nullptr ? font_
                                      : reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
        Selection useFont(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour =
            SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : hovered_ ? hoverText_ : normalText_);
        RECT area = {x + shift, rect.top + shift, rect.right + shift, rect.bottom + shift};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }
}

void CIconButton::Repaint() const {
    if (Hwnd() != nullptr) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

LRESULT CIconButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (!hovered_) {
            hovered_ = true;
            TrackLeave(Hwnd());
            Repaint();
        }
        break;
    case WM_MOUSELEAVE:
        if (hovered_) {
            hovered_ = false;
            Repaint();
        }
        break;
    case WM_LBUTTONDBLCLK:
        // Quick repeated clicks (stepping months) count as clicks, not double clicks.
        return DefaultHandling(WM_LBUTTONDOWN, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Hwnd(), &ps);
        RECT client;
        GetClientRect(Hwnd(), &client);
        MemoryCanvas canvas(dc, client.right, client.bottom);
        if (canvas.Ok()) {
            Draw(canvas.Dc(), client);
            BitBlt(dc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
        } else {
            Draw(dc, client);
        }
        EndPaint(Hwnd(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(Hwnd(), &client);
        Draw(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case BM_SETSTATE:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The button redraws these itself through its parent; ours is a full repaint instead.
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        Repaint();
        return result;
    }
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

// ---- CLinkLabel ---------------------------------------------------------------------------

CLinkLabel::CLinkLabel() : normal_(RGB(0, 0, 255)), hover_(RGB(255, 0, 0)) {}

CLinkLabel::~CLinkLabel() {
    Detach();
    if (underlined_ != nullptr) {
        DeleteObject(underlined_);
    }
}

HWND CLinkLabel::Create(HWND parent, int id, const RECT& rect, const std::wstring& text) {
    HWND label = CreateWindowExW(0, L"Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY,
                                 rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ResourceModule(), nullptr);
    if (label == nullptr) {
        return nullptr;
    }
    if (!AttachLabel(label)) {
        DestroyWindow(label);
        return nullptr;
    }
    return label;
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
    if (underlined_ != nullptr) {
        DeleteObject(underlined_);
        underlined_ = nullptr;
    }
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
    const std::wstring text = WindowText(Hwnd());
    Selection useFont(dc, hovered_ && underlined_ != nullptr ? underlined_ : CurrentFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, hovered_ ? hover_ : normal_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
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
            if (underlined_ == nullptr) {
                LOGFONTW look = {};
                if (GetObjectW(CurrentFont(), sizeof look, &look) != 0) {
                    look.lfUnderline = TRUE;
                    underlined_ = CreateFontIndirectW(&look);
                }
            }
            TrackLeave(Hwnd());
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
            SendMessageW(GetParent(Hwnd()), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(Hwnd()), STN_CLICKED), reinterpret_cast<LPARAM>(Hwnd()));
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Hwnd(), &ps);
        Paint(dc);
        EndPaint(Hwnd(), &ps);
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
