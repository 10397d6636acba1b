#include "shell/MainFrame_win.h"

#include "resources/resource.h"
#include "ui/Dpi_win.h"
#include "ui/SkinBitmap_win.h"

namespace rilo {

namespace {

constexpr int kDragStripBottom = 25;
constexpr int kCornerSquare = 5;

}  // namespace

HRGN CornerRegion(HDC composed, int width, int height) {
    HRGN region = CreateRectRgn(0, 0, width, height);
    if (!region) return nullptr;
    const int xs[2] = {0, width - kCornerSquare};
    const int ys[2] = {0, height - kCornerSquare};
    for (int cornerY : ys) {
        for (int cornerX : xs) {
            for (int y = cornerY; y < cornerY + kCornerSquare; ++y) {
                for (int x = cornerX; x < cornerX + kCornerSquare; ++x) {
                    if (x < 0 || y < 0 || GetPixel(composed, x, y) != kMagenta) continue;
                    RegionHandle dot(CreateRectRgn(x, y, x + 1, y + 1));
                    CombineRgn(region, region, dot.get(), RGN_DIFF);
                }
            }
        }
    }
    return region;
}

CMainFrame::CMainFrame(std::wstring title) : title_(std::move(title)) {
    titleFont_ = PixelFontForDpi(15, L"Fixedsys", dpi_, FW_BOLD, ANSI_CHARSET, FF_SWISS);
}

void CMainFrame::SetDpi(UINT dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    titleFont_ = PixelFontForDpi(15, L"Fixedsys", dpi_, FW_BOLD, ANSI_CHARSET, FF_SWISS);
    regionSize_ = {0, 0};
}

HRGN CMainFrame::MakeRegion(HDC like, int width, int height) const {
    const int w = Unscale(width, dpi_), h = Unscale(height, dpi_);
    MemoryDC memory = CreateMemoryDC(like);
    BitmapHandle canvas(CreateCompatibleBitmap(like, w, h));
    if (!memory || !canvas) return nullptr;
    SelectGuard sel(memory.get(), canvas.get());
    ComposePieces(memory.get(), w, h);
    RegionHandle region(CornerRegion(memory.get(), w, h));
    if (dpi_ == kBaseDpi) return region.release();
    return ScaleRegion(region.get(), dpi_);
}

void CMainFrame::Load() {
    struct {
        FramePiece* piece;
        int id;
    } pieces[] = {{&topLeft_, IDB_FRAME_TOPLEFT},       {&top_, IDB_FRAME_TOP},
                  {&topRight_, IDB_FRAME_TOPRIGHT},     {&left_, IDB_FRAME_LEFT},
                  {&right_, IDB_FRAME_RIGHT},           {&bottomLeft_, IDB_FRAME_BOTTOMLEFT},
                  {&bottom_, IDB_FRAME_BOTTOM},         {&bottomRight_, IDB_FRAME_BOTTOMRIGHT}};
    for (auto& p : pieces) {
        LoadBitmapResource(p.piece->bitmap, p.id);
        const SIZE size = BitmapSize(p.piece->bitmap);
        p.piece->width = size.cx;
        p.piece->height = size.cy;
    }
    loaded_ = true;
}

void CMainFrame::CutCorners(HWND window, int width, int height) {
    WindowDC screen(window);
    if (!screen) return;
    SetWindowRgn(window, MakeRegion(screen.get(), width, height), FALSE);
    regionSize_ = {width, height};
}

void CMainFrame::Compose(HDC dc, int width, int height) const {
    {
        ScaledDrawing scaled(dc, dpi_);
        ComposePieces(dc, Unscale(width, dpi_), Unscale(height, dpi_));
    }
    DrawTitle(dc);
}

void CMainFrame::ComposePieces(HDC dc, int W, int H) const {
    RECT all{0, 0, W, H};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TileBitmap(top_.bitmap, dc, topLeft_.width, 0, W - topRight_.width, top_.height);
    TileBitmap(left_.bitmap, dc, 0, topLeft_.height, left_.width, H - bottomLeft_.height);
    TileBitmap(right_.bitmap, dc, W - right_.width, topRight_.height, W, H - bottomRight_.height);
    TileBitmap(bottom_.bitmap, dc, bottomLeft_.width, H - bottom_.height, W - bottomRight_.width, H);
    DrawBitmapAt(topLeft_.bitmap, dc, 0, 0);
    DrawBitmapAt(topRight_.bitmap, dc, W - topRight_.width, 0);
    DrawBitmapAt(bottomLeft_.bitmap, dc, 0, H - bottomLeft_.height);
    DrawBitmapAt(bottomRight_.bitmap, dc, W - bottomRight_.width, H - bottomRight_.height);
}

void CMainFrame::DrawTitle(HDC dc) const {
    SelectGuard font(dc, titleFont_.get());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, Scale(7, dpi_), Scale(6, dpi_), title_.c_str(), static_cast<int>(title_.size()));
}

void CMainFrame::Paint(HWND window, HICON icon, const std::function<void(HDC composed)>& composed) {
    PaintDC paint(window);
    RECT client{};
    GetClientRect(window, &client);
    if (IsIconic(window)) {
        DrawIcon(paint.get(), (client.right - GetSystemMetrics(SM_CXICON)) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON)) / 2, icon);
        return;
    }
    if (!loaded_) return;
    const int W = client.right, H = client.bottom;
    MemoryDC memory = CreateMemoryDC(paint.get());
    BitmapHandle canvas(CreateCompatibleBitmap(paint.get(), W, H));
    if (!memory || !canvas) return;
    SelectGuard sel(memory.get(), canvas.get());
    Compose(memory.get(), W, H);
    // The corners depend on the size only: the region is made again when that changes.
    if (regionSize_.cx != W || regionSize_.cy != H) {
        SetWindowRgn(window, MakeRegion(paint.get(), W, H), FALSE);
        regionSize_ = {W, H};
    }
    if (composed) composed(memory.get());
    BitBlt(paint.get(), 0, 0, W, H, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CMainFrame::HitTest(HWND window, LPARAM screenPoint) const {
    POINT p{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ScreenToClient(window, &p);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const RECT strip{Scale(1, dpi_), Scale(1, dpi_), (bounds.right - bounds.left) - Scale(2, dpi_),
                     Scale(kDragStripBottom, dpi_)};
    return PtInRect(&strip, p) ? HTCAPTION : HTCLIENT;
}

}  // namespace rilo
