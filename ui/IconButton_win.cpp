#include "ui/IconButton_win.h"

#include "ui/ControlHelpers_win.h"
#include "ui/Dpi_win.h"

namespace rilo {

namespace {
constexpr int kIconSize = 16;
}

CIconButton::CIconButton()
    : normalBack_(GetSysColor(COLOR_BTNFACE)),
      hoverBack_(RGB(222, 234, 252)),
      pressedBack_(RGB(198, 216, 246)),
      normalText_(RGB(0, 0, 0)),
      hoverText_(RGB(0, 0, 0)),
      hoverFrame_(RGB(120, 150, 200)) {}

CIconButton::~CIconButton() {
    Detach();
}

HWND CIconButton::Create(HWND parent, int id, const RECT& rect, int iconId, const std::wstring& text) {
    return CreateChildControl(L"Button", text, BS_OWNERDRAW, 0, parent, id, rect,
                              [this, iconId](HWND button) { return AttachButton(button, iconId); });
}

bool CIconButton::AttachButton(HWND button, int iconId) {
    if (!Attach(button)) {
        return false;
    }
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    dpi_ = WindowDpi(button);
    SetIcon(iconId);
    return true;
}

bool CIconButton::SetIcon(int iconId) {
    iconId_ = iconId;
    icon_ = IconForDpi(iconId, kIconSize, dpi_);
    Repaint();
    return static_cast<bool>(icon_);
}

void CIconButton::SetDpi(UINT dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    if (iconId_ != 0) SetIcon(iconId_);
}

void CIconButton::SetName(const std::wstring& name) {
    textDrawn_ = false;
    if (Hwnd() != nullptr) {
        SetWindowTextW(Hwnd(), name.c_str());
    }
}

void CIconButton::SetText(const std::wstring& text) {
    textDrawn_ = true;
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
    MemoryDC copy = CreateMemoryDC(source);
    BitmapHandle picture(CreateCompatibleBitmap(source, client.right, client.bottom));
    if (!copy || !picture) {
        return;
    }
    {
        SelectGuard select(copy.get(), picture.get());
        if (!select.selected()) {
            return;
        }
        BitBlt(copy.get(), 0, 0, client.right, client.bottom, source, x, y, SRCCOPY);
    }
    background_ = std::move(picture);
    Repaint();
}

void CIconButton::DropBackground() {
    background_.reset();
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
    } else if (background_) {
        MemoryDC source = CreateMemoryDC(dc);
        if (source) {
            SelectGuard picture(source.get(), background_.get());
            BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source.get(), 0, 0,
                   SRCCOPY);
        }
    } else {
        FillSolid(dc, rect, normalBack_ != CLR_NONE ? normalBack_ : GetSysColor(COLOR_BTNFACE));
    }
    if (hovered_ && hoverFrame_ != CLR_NONE) {
        PenHandle pen(CreatePen(PS_SOLID, 1, hoverFrame_));
        SelectGuard usePen(dc, pen.get());
        SelectGuard noFill(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    }

    const bool enabled = Hwnd() == nullptr || IsWindowEnabled(Hwnd());
    const int shift = IsPressed() ? 1 : 0;
    const std::wstring text = Hwnd() != nullptr && textDrawn_ ? WindowText(Hwnd()) : std::wstring();
    const int height = rect.bottom - rect.top;
    const int iconSize = Scale(kIconSize, dpi_);
    int x = text.empty() ? rect.left + (rect.right - rect.left - iconSize) / 2 : rect.left + Scale(2, dpi_);
    const int y = rect.top + (height - iconSize) / 2;
    if (icon_) {
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_.get()), 0, x + shift, y + shift, iconSize,
                   iconSize, DST_ICON | (enabled ? DSS_NORMAL : DSS_DISABLED));
        x += iconSize + Scale(3, dpi_);
    }
    if (!text.empty()) {
        const HFONT font =
            font_ != nullptr ? font_ : reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
        const COLORREF colour = !enabled ? GetSysColor(COLOR_GRAYTEXT) : hovered_ ? hoverText_ : normalText_;
        const RECT area = {x + shift, rect.top + shift, rect.right + shift, rect.bottom + shift};
        DrawControlText(dc, text, area, font, colour,
                        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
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
            TrackMouseLeave(Hwnd());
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
        PaintDC paint(Hwnd());
        RECT client;
        GetClientRect(Hwnd(), &client);
        MemoryDC memory = CreateMemoryDC(paint.get());
        BitmapHandle canvas(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
        SelectGuard select(memory.get(), canvas.get());
        if (select.selected()) {
            Draw(memory.get(), client);
            BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
        } else {
            Draw(paint.get(), client);
        }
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

}  // namespace rilo
