#include "ui/SkinDialog_win.h"

#include <vector>

#include "ui/Window_win.h"

namespace rilo {

HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return nullptr;
    const int width = info.bmWidth & ~3;  // rows of exactly three bytes a pixel
    const int height = info.bmHeight;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> pixels(static_cast<size_t>(width) * 3 * height);
    const int lines = GetDIBits(WindowDC(nullptr).get(), bitmap, 0, height, pixels.data(), &bmi, DIB_RGB_COLORS);
    if (lines != height) return nullptr;
    HRGN region = CreateRectRgn(0, 0, width, height);
    if (!region) return nullptr;
    const BYTE r = GetRValue(key), g = GetGValue(key), b = GetBValue(key);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const BYTE* p = row + x * 3;  // blue, green, red
            if (p[2] == r && p[1] == g && p[0] == b) {
                RegionHandle dot(CreateRectRgn(x, y, x + 1, y + 1));
                CombineRgn(region, region, dot.get(), RGN_XOR);
            }
        }
    }
    return region;
}

CSkinDialog::CSkinDialog(UINT templateId, HWND parent) : CDialog(templateId, parent) {}

CSkinDialog::~CSkinDialog() { ReleaseSkin(); }

void CSkinDialog::ReleaseSkin() {
    bitmap_.reset();
    width_ = height_ = 0;
    if (region_) {
        if (Hwnd()) SetWindowRgn(Hwnd(), nullptr, FALSE);
        region_.reset();
    }
}

int CSkinDialog::SetBitmap(UINT resourceId, COLORREF key) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(ResourceModule(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    return SetBitmap(bitmap, key);
}

int CSkinDialog::SetBitmap(HBITMAP bitmap, COLORREF key) {
    ReleaseSkin();
    if (!bitmap) {
        if (Hwnd()) InvalidateRect(Hwnd(), nullptr, TRUE);
        return 0;
    }
    bitmap_.reset(bitmap);
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof(info), &info)) {
        bitmap_.reset();
        return 1;
    }
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    if (key != kNoKey) {
        region_.reset(RegionFromBitmap(bitmap, key));
        if (!region_) {
            ReleaseSkin();
            return 3;
        }
        if (Hwnd()) {
            // The window takes a region of its own; ours stays for callers to look at.
            HRGN copy = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(copy, region_.get(), nullptr, RGN_COPY);
            SetWindowRgn(Hwnd(), copy, FALSE);
        }
    }
    if (Hwnd()) InvalidateRect(Hwnd(), nullptr, TRUE);
    return 0;
}

int CSkinDialog::SetMode(int mode, bool redraw) {
    if (mode < 0 || mode >= kModeCount) return 2;
    mode_ = mode;
    if (redraw && Hwnd()) InvalidateRect(Hwnd(), nullptr, TRUE);
    return 0;
}

void CSkinDialog::ComposeBackground(HDC target) {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int W = client.right, H = client.bottom;
    MemoryDC memory = CreateMemoryDC(target);
    BitmapHandle canvas(CreateCompatibleBitmap(target, W, H));
    MemoryDC source = CreateMemoryDC(target);
    if (!memory || !canvas || !source) return;
    SelectGuard canvasSel(memory.get(), canvas.get());
    SelectGuard sourceSel(source.get(), bitmap_.get());
    BrushHandle back(CreateSolidBrush(GetBkColor(target)));
    FillRect(memory.get(), &client, back.get());
    const int w = width_, h = height_;
    auto at = [&](int x, int y) { BitBlt(memory.get(), x, y, w, h, source.get(), 0, 0, SRCCOPY); };
    switch (mode_) {
    case 0: at(7, 0); break;
    case 1: at((W - w) / 2, (H - h) / 2); break;
    case 2:
        SetStretchBltMode(memory.get(), COLORONCOLOR);
        StretchBlt(memory.get(), 0, 0, W, H, source.get(), 0, 0, w, h, SRCCOPY);
        break;
    case 3: for (int x = 0; w > 0 && x < W; x += w) at(x, 0); break;
    case 4: for (int x = 0; w > 0 && x < W; x += w) at(x, H - h); break;
    case 5: for (int y = 0; h > 0 && y < H; y += h) at(0, y); break;
    case 6: for (int y = 0; h > 0 && y < H; y += h) at(W - w, y); break;
    case 7: at(0, 0); break;
    case 8: at(W - w, 0); break;
    case 9: at((W - w) / 2, 0); break;
    case 10: at(0, H - h); break;
    case 11: at(W - w, H - h); break;
    case 12: at((W - w) / 2, H - h); break;
    default: break;
    }
    BitBlt(target, 0, 0, W, H, memory.get(), 0, 0, SRCCOPY);
    OnBackgroundDrawn(memory.get());
}

INT_PTR CSkinDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        if (!bitmap_) return CDialog::HandleMessage(message, wParam, lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client{};
        GetClientRect(Hwnd(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        ComposeBackground(dc);
        return SetResult(1);
    }
    case WM_SIZE:
        if (bitmap_) InvalidateRect(Hwnd(), nullptr, TRUE);
        return CDialog::HandleMessage(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        if (clientDrag_) {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(Hwnd(), &p);
            PostMessageW(Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
        }
        return CDialog::HandleMessage(message, wParam, lParam);
    case WM_DESTROY:
        ReleaseSkin();
        return CDialog::HandleMessage(message, wParam, lParam);
    default:
        return CDialog::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace rilo
