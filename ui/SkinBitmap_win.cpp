#include "ui/SkinBitmap_win.h"

namespace rilo {

bool LoadBitmapFile(SkinBitmap& holder, const std::wstring& path) {
    auto* loaded = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!loaded) return false;
    holder.reset(loaded);
    return true;
}

bool LoadBitmapResource(SkinBitmap& holder, int id, HINSTANCE module) {
    holder.reset();
    if (!module) module = ::GetModuleHandleW(nullptr);
    holder.reset(static_cast<HBITMAP>(
        ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE)));
    return static_cast<bool>(holder);
}

SIZE BitmapSize(const SkinBitmap& holder) {
    BITMAP info{};
    if (!holder || ::GetObjectW(holder.get(), sizeof info, &info) != sizeof info) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool DrawBitmapAt(const SkinBitmap& holder, HDC target, int x, int y) {
    const SIZE size = BitmapSize(holder);
    if (size.cx <= 0 || size.cy <= 0) return false;
    MemoryDC pictureDC = CreateMemoryDC(target);
    if (!pictureDC) return false;
    SelectGuard picture(pictureDC.get(), holder.get());
    return picture.selected() && ::BitBlt(target, x, y, size.cx, size.cy, pictureDC.get(), 0, 0, SRCCOPY);
}

bool DrawBitmapKeyed(const SkinBitmap& holder, HDC target, int x, int y, COLORREF key) {
    const SIZE size = BitmapSize(holder);
    if (size.cx <= 0 || size.cy <= 0) return false;
    MemoryDC pictureDC = CreateMemoryDC(target);
    if (!pictureDC) return false;
    SelectGuard picture(pictureDC.get(), holder.get());
    return picture.selected() &&
           TransparentStretch(target, x, y, size.cx, size.cy, pictureDC.get(), 0, 0, size.cx, size.cy, key);
}

void TileBitmap(const SkinBitmap& holder, HDC target, int left, int top, int right, int bottom) {
    const SIZE size = BitmapSize(holder);
    const auto tiles = TilePositions(size.cx, size.cy, left, top, right, bottom);
    if (tiles.empty()) return;
    MemoryDC pictureDC = CreateMemoryDC(target);
    if (!pictureDC) return;
    SelectGuard picture(pictureDC.get(), holder.get());
    if (!picture.selected()) return;
    for (const TilePosition& tile : tiles) {
        ::BitBlt(target, tile.x, tile.y, size.cx, size.cy, pictureDC.get(), 0, 0, SRCCOPY);
    }
}

namespace {

// Puts a context's colours and stretch mode back as they were.
class DrawingStateGuard {
public:
    explicit DrawingStateGuard(HDC dc)
        : dc_(dc), background_(::GetBkColor(dc)), text_(::GetTextColor(dc)), stretch_(::GetStretchBltMode(dc)) {}
    ~DrawingStateGuard() {
        ::SetBkColor(dc_, background_);
        ::SetTextColor(dc_, text_);
        if (stretch_) ::SetStretchBltMode(dc_, stretch_);
    }
    DrawingStateGuard(const DrawingStateGuard&) = delete;
    DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

private:
    HDC dc_;
    COLORREF background_;
    COLORREF text_;
    int stretch_;
};

}  // namespace

bool TransparentStretch(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                        COLORREF key) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;

    // Owners are declared before the guards that select them, so every bitmap is deselected
    // before it is deleted, whichever step fails.
    WindowDC screen(nullptr);
    if (!screen) return false;
    BitmapHandle colour(::CreateCompatibleBitmap(screen.get(), sw, sh));
    BitmapHandle mask(::CreateBitmap(sw, sh, 1, 1, nullptr));
    if (!colour || !mask) return false;
    MemoryDC colourDC = CreateMemoryDC(target);
    MemoryDC maskDC = CreateMemoryDC(target);
    if (!colourDC || !maskDC) return false;
    SelectGuard colourSelected(colourDC.get(), colour.get());
    SelectGuard maskSelected(maskDC.get(), mask.get());
    if (!colourSelected.selected() || !maskSelected.selected()) return false;

    // The copy starts out key-coloured, so whatever lies outside the source's bitmap stays out.
    BrushHandle keyBrush(::CreateSolidBrush(key));
    if (!keyBrush) return false;
    const RECT whole{0, 0, sw, sh};
    ::FillRect(colourDC.get(), &whole, keyBrush.get());
    ::BitBlt(colourDC.get(), 0, 0, sw, sh, source, sx, sy, SRCCOPY);

    // Colour to one bit: pixels equal to the background colour become 1, all others 0.
    ::SetBkColor(colourDC.get(), key);
    ::BitBlt(maskDC.get(), 0, 0, sw, sh, colourDC.get(), 0, 0, SRCCOPY);

    // One bit to colour maps 0 to the text colour and 1 to the background colour: AND with white
    // where unmasked and black where masked turns the key pixels of the copy black.
    ::SetBkColor(colourDC.get(), RGB(0, 0, 0));
    ::SetTextColor(colourDC.get(), RGB(255, 255, 255));
    ::BitBlt(colourDC.get(), 0, 0, sw, sh, maskDC.get(), 0, 0, SRCAND);

    // Into the target: the mask keeps it under key pixels and clears it under the others, which
    // the blackened copy then fills. Colour-on-colour keeps every pixel a source pixel.
    DrawingStateGuard targetState(target);
    ::SetStretchBltMode(target, COLORONCOLOR);
    ::SetBkColor(target, RGB(255, 255, 255));
    ::SetTextColor(target, RGB(0, 0, 0));
    const bool masked = ::StretchBlt(target, x, y, w, h, maskDC.get(), 0, 0, sw, sh, SRCAND);
    const bool painted = ::StretchBlt(target, x, y, w, h, colourDC.get(), 0, 0, sw, sh, SRCPAINT);
    return masked && painted;
}

bool KeyedBitmap::Prepare(const SkinBitmap& picture, COLORREF key) {
    colourSelected_.restore();
    maskSelected_.restore();
    size_ = SIZE{0, 0};
    const SIZE size = BitmapSize(picture);
    if (size.cx <= 0 || size.cy <= 0) return false;
    WindowDC screen(nullptr);
    if (!screen) return false;
    colour_.reset(::CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
    mask_.reset(::CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
    if (!maskDC_) maskDC_ = CreateMemoryDC(screen.get());
    if (!colourDC_) colourDC_ = CreateMemoryDC(screen.get());
    if (!colour_ || !mask_ || !maskDC_ || !colourDC_) return false;
    colourSelected_ = SelectGuard(colourDC_.get(), colour_.get());
    maskSelected_ = SelectGuard(maskDC_.get(), mask_.get());
    if (!colourSelected_.selected() || !maskSelected_.selected()) return false;
    {
        MemoryDC pictureDC = CreateMemoryDC(screen.get());
        SelectGuard selected(pictureDC.get(), picture.get());
        if (!selected.selected()) return false;
        ::BitBlt(colourDC_.get(), 0, 0, size.cx, size.cy, pictureDC.get(), 0, 0, SRCCOPY);
    }
    // As in TransparentStretch: key pixels to 1 in the mask, then to black in the copy.
    ::SetBkColor(colourDC_.get(), key);
    ::BitBlt(maskDC_.get(), 0, 0, size.cx, size.cy, colourDC_.get(), 0, 0, SRCCOPY);
    ::SetBkColor(colourDC_.get(), RGB(0, 0, 0));
    ::SetTextColor(colourDC_.get(), RGB(255, 255, 255));
    ::BitBlt(colourDC_.get(), 0, 0, size.cx, size.cy, maskDC_.get(), 0, 0, SRCAND);
    size_ = size;
    return true;
}

bool KeyedBitmap::Draw(HDC target, int x, int y) const {
    if (size_.cx <= 0 || size_.cy <= 0) return false;
    DrawingStateGuard targetState(target);
    ::SetBkColor(target, RGB(255, 255, 255));
    ::SetTextColor(target, RGB(0, 0, 0));
    const bool masked = ::BitBlt(target, x, y, size_.cx, size_.cy, maskDC_.get(), 0, 0, SRCAND);
    const bool painted = ::BitBlt(target, x, y, size_.cx, size_.cy, colourDC_.get(), 0, 0, SRCPAINT);
    return masked && painted;
}

namespace {

class DeviceContextPixels : public PixelSurface {
public:
    explicit DeviceContextPixels(HDC dc) : dc_(dc) {}
    bool ReadPixel(int x, int y, std::uint32_t* colour) const override {
        const COLORREF read = ::GetPixel(dc_, x, y);
        if (read == CLR_INVALID) return false;  // outside the clip region or the bitmap
        *colour = read;
        return true;
    }
    void WritePixel(int x, int y, std::uint32_t colour) override { ::SetPixelV(dc_, x, y, colour); }

private:
    HDC dc_;
};

}  // namespace

void DrawSmoothLine(HDC target, int x0, int y0, int x1, int y1, COLORREF line, std::int32_t background) {
    DeviceContextPixels pixels(target);
    DrawSmoothLine(pixels, x0, y0, x1, y1, line, background);
}

}  // namespace rilo
