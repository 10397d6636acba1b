#include "render/HtmlStatic_win.h"

#include <algorithm>

#include "ui/Gdi_win.h"
#include "ui/WideText_win.h"

namespace rilo {

void CHtmlStatic::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CHtmlStatic::SetMargins(int x, int y) {
    marginX_ = x;
    marginY_ = y;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CHtmlStatic::SetBackground(int effect, int parameter, COLORREF first, COLORREF second, COLORREF third) {
    effect_ = effect;
    band_ = parameter;
    colours_[0] = first;
    colours_[1] = second;
    colours_[2] = third;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CHtmlStatic::SetTextColour(COLORREF colour) {
    textColour_ = colour;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CHtmlStatic::Paint(HDC target) {
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    // Composed off screen and copied in one step, so the text never flickers.
    MemoryDC dc = CreateMemoryDC(target);
    BitmapHandle bitmap(::CreateCompatibleBitmap(target, width, height));
    SelectGuard selected(dc.get(), bitmap.get());

    FillBackground(dc.get(), RECT{0, 0, width, height}, effect_, band_, colours_);

    const int length = ::GetWindowTextLengthW(Hwnd());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(Hwnd(), text.data(), length + 1)));

    HFONT font = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    SelectGuard fontSelected(dc.get(), font);
    ::SetTextColor(dc.get(), textColour_);
    const SIZE size = drawer_.Measure(dc.get(), Gbk(text), std::max(1, width - 2 * marginX_), font);
    int x = 0, y = 0;
    PlaceBlock(LayoutRect{0, 0, width, height}, size.cx, size.cy, horizontal_, vertical_, marginX_, marginY_, &x, &y);
    drawer_.Draw(dc.get(), RECT{x, y, width - marginX_, height - marginY_});

    ::BitBlt(target, 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
}

LRESULT CHtmlStatic::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintDC paint(Hwnd());
            Paint(paint.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) ::InvalidateRect(Hwnd(), nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETTEXT: {
            const LRESULT result = DefaultHandling(message, wParam, lParam);
            ::InvalidateRect(Hwnd(), nullptr, FALSE);
            return result;
        }
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace rilo
