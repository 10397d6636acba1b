#include "ui/Dpi_win.h"

#include <commctrl.h>

#include <vector>

#include "ui/LateLibrary_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using LoadIconWithScaleDownCall = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// Windows before 10 1607 have no GetDpiForWindow; looked up once.
GetDpiForWindowCall DpiForWindowCall() {
    static const GetDpiForWindowCall call = LateFunction<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
    return call;
}

UINT Sane(UINT dpi) { return dpi == 0 ? kBaseDpi : dpi; }

}  // namespace

UINT ScreenDpi() {
    WindowDC screen(nullptr);
    return screen ? Sane(static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY))) : kBaseDpi;
}

UINT WindowDpi(HWND window) {
    if (window != nullptr) {
        if (GetDpiForWindowCall call = DpiForWindowCall()) {
            if (const UINT dpi = call(window)) return dpi;
        }
    }
    return ScreenDpi();
}

int SmallIconPixels(UINT dpi) {
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto call = LateFunction<MetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (call) {
        if (const int side = call(SM_CXSMICON, dpi)) return side;
    }
    return MulDiv(GetSystemMetrics(SM_CXSMICON), static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
}

UINT FontDpiOf(HDC dc) {
    if (!dc) return ScreenDpi();
    // A scaling world transform is ScaledDrawing's, whose units are 96 DPI ones.
    XFORM transform{};
    if (GetGraphicsMode(dc) == GM_ADVANCED && GetWorldTransform(dc, &transform) &&
        (transform.eM11 != 1.0f || transform.eM22 != 1.0f)) {
        return kBaseDpi;
    }
    const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
    return pixels > 0 ? static_cast<UINT>(pixels) : kBaseDpi;
}

int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(Sane(dpi)), kBaseDpi); }

int Unscale(int pixels, UINT dpi) { return MulDiv(pixels, kBaseDpi, static_cast<int>(Sane(dpi))); }

RECT ScaleRect(const RECT& r, UINT dpi) {
    return RECT{Scale(r.left, dpi), Scale(r.top, dpi), Scale(r.right, dpi), Scale(r.bottom, dpi)};
}

SIZE ScaleSize(SIZE size, UINT dpi) { return SIZE{Scale(size.cx, dpi), Scale(size.cy, dpi)}; }

POINT UnscalePoint(POINT p, UINT dpi) { return POINT{Unscale(p.x, dpi), Unscale(p.y, dpi)}; }

HRGN ScaleRegion(HRGN region, UINT dpi) {
    if (!region) return nullptr;
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    if (bytes == 0) return nullptr;
    std::vector<BYTE> data(bytes);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, bytes, header) != bytes) return nullptr;
    // Each rectangle's edges are scaled, so neighbouring rectangles still meet without a gap
    // (a scaling transform of ExtCreateRegion rounds each rectangle on its own).
    auto* rects = reinterpret_cast<RECT*>(header->Buffer);
    for (DWORD i = 0; i < header->rdh.nCount; ++i) rects[i] = ScaleRect(rects[i], dpi);
    header->rdh.rcBound = ScaleRect(header->rdh.rcBound, dpi);
    return ExtCreateRegion(nullptr, bytes, header);
}

FontHandle FontForDpi(int points, const wchar_t* face, UINT dpi, BYTE charset, int weight, BYTE family) {
    const int height = -MulDiv(points, static_cast<int>(Sane(dpi)), 72);
    return FontHandle(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, family, face));
}

FontHandle PixelFontForDpi(int height96, const wchar_t* face, UINT dpi, int weight, BYTE charset, BYTE family) {
    return FontHandle(CreateFontW(Scale(height96, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE, charset,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, family, face));
}

IconHandle IconForDpi(int id, int size96, UINT dpi) {
    const int size = Scale(size96, dpi);
    static const LoadIconWithScaleDownCall scaleDown =
        LateFunction<LoadIconWithScaleDownCall>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(ResourceModule(), MAKEINTRESOURCEW(id), size, size, &icon)) && icon) {
        return IconHandle(icon);
    }
    // LoadImage picks the image of the .ico nearest the size asked for.
    return IconHandle(static_cast<HICON>(
        LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

ScaledDrawing::ScaledDrawing(HDC dc, UINT dpi) : dc_(dc) {
    if (!dc_ || Sane(dpi) == kBaseDpi) return;
    oldMode_ = SetGraphicsMode(dc_, GM_ADVANCED);
    if (oldMode_ == 0) return;
    GetWorldTransform(dc_, &oldTransform_);
    const FLOAT factor = static_cast<FLOAT>(Sane(dpi)) / kBaseDpi;
    const XFORM scale{factor, 0, 0, factor, 0, 0};
    if (!ModifyWorldTransform(dc_, &scale, MWT_RIGHTMULTIPLY)) {
        SetGraphicsMode(dc_, oldMode_);
        return;
    }
    oldStretch_ = SetStretchBltMode(dc_, HALFTONE);
    SetBrushOrgEx(dc_, 0, 0, nullptr);  // HALFTONE wants the brush origin set again
    active_ = true;
}

ScaledDrawing::~ScaledDrawing() {
    if (!active_) return;
    SetStretchBltMode(dc_, oldStretch_);
    SetWorldTransform(dc_, &oldTransform_);
    SetGraphicsMode(dc_, oldMode_);
}

void TakeSuggestedRect(HWND window, LPARAM lParam) {
    const auto* r = reinterpret_cast<const RECT*>(lParam);
    if (!window || !r) return;
    SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace rilo
