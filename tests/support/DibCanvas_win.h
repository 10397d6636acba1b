// A top-down 32-bit DIB section selected into a memory device context, for tests that draw
// and then read pixels back. Fresh DIB memory is black; pass another fill to clear it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "ui/Gdi_win.h"

namespace rilo::test {

class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0)) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc_ = CreateMemoryDC(nullptr);
        selection_ = SelectGuard(dc_.get(), bitmap_.get());
        EXPECT_TRUE(selection_.selected());
        if (fill != RGB(0, 0, 0)) {
            BrushHandle brush(::CreateSolidBrush(fill));
            RECT all{0, 0, width, height};
            ::FillRect(dc_.get(), &all, brush.get());
        }
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF At(int x, int y) const {
        ::GdiFlush();
        return ::GetPixel(dc(), x, y);
    }
    // Pixels of `colour` inside [left, right) × [top, bottom).
    int Count(COLORREF colour, int left, int top, int right, int bottom) const {
        ::GdiFlush();
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) count += ::GetPixel(dc(), x, y) == colour;
        }
        return count;
    }

private:
    int width_, height_;
    BitmapHandle bitmap_;
    MemoryDC dc_;
    SelectGuard selection_{nullptr, nullptr};  // undone before the bitmap goes
};

}  // namespace rilo::test
