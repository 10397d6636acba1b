#include "shell/DayIcon_win.h"

#include <algorithm>
#include <cstring>

#include "shell/TaskbarText.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

// The text's largest font of the face that fits `box`, drawn centred in it.
void DrawFitted(HDC dc, const std::wstring& text, RECT box, int weight, const wchar_t* face, BYTE charset) {
    if (text.empty()) return;
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    for (int height = boxHeight; height >= 6; --height) {
        FontHandle font(CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, face));
        SelectGuard select(dc, font.get());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if ((size.cx <= boxWidth && size.cy <= boxHeight + height / 4) || height == 6) {
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            return;
        }
    }
}

void Fill(HDC dc, RECT r, COLORREF colour) {
    BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.get());
}

}  // namespace

IconHandle MakeDayIcon(int year, int month, int day, int pixels) {
    if (pixels < 8) return IconHandle();
    const DayIconTexts texts = DayIconTextsOf(year, month, day, pixels);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels;
    info.bmiHeader.biHeight = -pixels;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    WindowDC screen(nullptr);
    void* bits = nullptr;
    BitmapHandle colour(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    BitmapHandle mask(CreateBitmap(pixels, pixels, 1, 1, nullptr));
    MemoryDC dc = CreateMemoryDC(screen.get());
    if (!colour || !mask || !dc || !bits) return IconHandle();
    {
        SelectGuard select(dc.get(), colour.get());
        const RECT all{0, 0, pixels, pixels};
        Fill(dc.get(), all, kDayIconPaper);
        const int band = std::max(2, pixels / 5);
        Fill(dc.get(), RECT{0, 0, pixels, band}, kDayIconBand);
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), kDayIconInk);
        const int bottom = texts.lunar.empty() ? pixels : band + (pixels - band) * 5 / 8;
        DrawFitted(dc.get(), Wide(texts.day), RECT{0, band, pixels, bottom}, FW_BOLD, L"Tahoma", DEFAULT_CHARSET);
        DrawFitted(dc.get(), Wide(texts.lunar), RECT{0, bottom, pixels, pixels}, FW_NORMAL, L"宋体", GB2312_CHARSET);
        GdiFlush();
        // GDI leaves the alpha bytes 0: every pixel opaque.
        auto* pixel = static_cast<DWORD*>(bits);
        for (int i = 0; i < pixels * pixels; ++i) pixel[i] |= 0xFF000000u;
    }
    {
        // All of the mask clear: the colour image is drawn as it is.
        SelectGuard select(dc.get(), mask.get());
        PatBlt(dc.get(), 0, 0, pixels, pixels, BLACKNESS);
    }
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = colour.get();
    return IconHandle(CreateIconIndirect(&icon));
}

}  // namespace rilo
