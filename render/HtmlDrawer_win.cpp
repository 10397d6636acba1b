#include "render/HtmlDrawer_win.h"

#include <algorithm>

#include "render/Placement.h"
#include "ui/Dpi_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

FontHandle CreateHeadingFont(int logPixelsY, int points, const wchar_t* face) {
    return FontHandle(::CreateFontW(-MulDiv(points, logPixelsY, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, face));
}

}  // namespace

void MarkupFonts::Prepare(HDC dc, HFONT body, UINT dpi) {
    body_ = body ? body : static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
    if (!body_) body_ = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int logPixelsY = static_cast<int>(dpi != 0 ? dpi : FontDpiOf(dc));
    if (logPixelsY != logPixelsY_ || !heading3_) {
        logPixelsY_ = logPixelsY > 0 ? logPixelsY : 96;
        heading3_ = CreateHeadingFont(logPixelsY_, 12, L"Arial");
        heading4_ = CreateHeadingFont(logPixelsY_, 10, L"Verdana");
    }
}

HFONT MarkupFonts::Get(FontRole role) const {
    HFONT font = body_;
    if (role == FontRole::Heading3 && heading3_) font = heading3_.get();
    if (role == FontRole::Heading4 && heading4_) font = heading4_.get();
    return font;
}

TextExtent GdiTextMeasurer::Measure(FontRole font, const std::string& gbk) const {
    SelectGuard selected(dc_, fonts_.Get(font));
    const std::wstring text = Wide(gbk);
    SIZE size{0, 0};
    if (!text.empty()) ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    return {size.cx, std::max<int>(size.cy, metrics.tmHeight)};
}

HICON IconCache::Get(int id, int width, int height) {
    const long long key = (static_cast<long long>(id) << 24) ^ (width << 12) ^ height;
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second.get();
    HICON icon = static_cast<HICON>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0));
    // A missing icon is remembered too, so it is not looked for on every paint.
    return icons_.emplace(key, IconHandle(icon)).first->second.get();
}

void FillBackground(HDC dc, const RECT& area, int effect, int band, const COLORREF colours[3]) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    if (effect == kBackgroundSolid) {
        FillSolid(dc, area, colours[0]);
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle column(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!column || !bits) return;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const COLORREF c = GradientRowColour(colours[0], colours[1], colours[2], y, height, band);
        pixels[y] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    MemoryDC source = CreateMemoryDC(dc);
    SelectGuard selected(source.get(), column.get());
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, area.left, area.top, width, height, source.get(), 0, 0, 1, height, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

void PaintLayout(HDC dc, const Layout& layout, int x, int y, const MarkupFonts& fonts, IconCache& icons) {
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::GetTextColor(dc);
    for (const LayoutItem& item : layout.items) {
        RECT box{item.box.left + x, item.box.top + y, item.box.right + x, item.box.bottom + y};
        switch (item.kind) {
            case LayoutItem::Kind::Fill:
            case LayoutItem::Kind::Rule: {
                BrushHandle brush(::CreateSolidBrush(item.colour));
                ::FillRect(dc, &box, brush.get());
                break;
            }
            case LayoutItem::Kind::Text: {
                SelectGuard selected(dc, fonts.Get(item.font));
                ::SetTextColor(dc, item.colour);
                const std::wstring text = Wide(item.text);
                ::TextOutW(dc, box.left, box.top, text.c_str(), static_cast<int>(text.size()));
                break;
            }
            case LayoutItem::Kind::Icon:
                if (HICON icon = icons.Get(item.iconId, item.box.Width(), item.box.Height())) {
                    ::DrawIconEx(dc, box.left, box.top, icon, item.box.Width(), item.box.Height(), 0, nullptr, DI_NORMAL);
                }
                break;
        }
    }
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

void CHtmlDrawer::SetLinkTarget(HWND window, UINT message, LPARAM parameter) { link_ = {window, message, parameter}; }
void CHtmlDrawer::SetHoverTarget(HWND window, UINT message, LPARAM parameter) { hover_ = {window, message, parameter}; }

SIZE CHtmlDrawer::Measure(HDC dc, const std::string& markup, int wrapWidth, HFONT body, UINT fontDpi) {
    fonts_.Prepare(dc, body, fontDpi);
    GdiTextMeasurer measurer(dc, fonts_);
    LayoutOptions options;
    options.wrapWidth = wrapWidth;
    options.textColour = ::GetTextColor(dc);
    hovered_ = nullptr;  // points into the layout being replaced
    layout_ = LayOutMarkup(markup, measurer, options);
    return SIZE{layout_.width, layout_.height};
}

void CHtmlDrawer::Draw(HDC dc, const RECT& rect) {
    origin_ = POINT{rect.left, rect.top};
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    PaintLayout(dc, layout_, rect.left, rect.top, fonts_, icons_);
    ::RestoreDC(dc, saved);
}

const LayoutLink* CHtmlDrawer::LinkAt(POINT point) const {
    return HitTestLink(layout_, point.x - origin_.x, point.y - origin_.y);
}

bool CHtmlDrawer::Click(POINT point) {
    const LayoutLink* link = LinkAt(point);
    if (!link) return false;
    if (link_.window) {
        // A copy: the target may measure new text, which replaces the layout, while handling it.
        const std::string text = link->target;
        ::SendMessageW(link_.window, link_.message, reinterpret_cast<WPARAM>(text.c_str()), link_.parameter);
    }
    return true;
}

bool CHtmlDrawer::SetCursorFor(POINT point) {
    if (!LinkAt(point)) return false;
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
    return true;
}

void CHtmlDrawer::MouseMove(POINT point) {
    const LayoutLink* link = LinkAt(point);
    if (link == hovered_) return;
    hovered_ = link;
    if (hover_.window) {
        const std::string text = link ? link->target : std::string();
        ::SendMessageW(hover_.window, hover_.message, link ? reinterpret_cast<WPARAM>(text.c_str()) : 0,
                       hover_.parameter);
    }
}

}  // namespace rilo
