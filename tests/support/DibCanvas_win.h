// A top-down 32-bit DIB section selected into a memory device context, for tests that draw
// and then read pixels back. Fresh DIB memory is black; pass another fill to clear it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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
        bits_ = bits;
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

    // The pixels as a top-down 32-bit BMP file, for the screenshots the help shows.
    bool SaveBmp(const std::wstring& path) const {
        ::GdiFlush();
        if (!bits_) return false;
        const DWORD pixels = static_cast<DWORD>(width_) * height_ * 4;
        BITMAPINFOHEADER header{sizeof header, width_, -height_, 1, 32, BI_RGB, pixels, 0, 0, 0, 0};
        const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof header;
        BITMAPFILEHEADER file{0x4D42, offset + pixels, 0, 0, offset};
        HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0, total = 0;
        bool ok = ::WriteFile(out, &file, sizeof file, &written, nullptr) != 0;
        total += written;
        ok = ok && ::WriteFile(out, &header, sizeof header, &written, nullptr) != 0;
        total += written;
        // Opaque: readers take the fourth byte, which GDI leaves 0, for transparency.
        std::string opaque(static_cast<const char*>(bits_), pixels);
        for (DWORD i = 3; i < pixels; i += 4) opaque[i] = static_cast<char>(0xFF);
        ok = ok && ::WriteFile(out, opaque.data(), pixels, &written, nullptr) != 0;
        total += written;
        ::CloseHandle(out);
        return ok && total == offset + pixels;
    }

private:
    void* bits_ = nullptr;
    int width_, height_;
    BitmapHandle bitmap_;
    MemoryDC dc_;
    SelectGuard selection_{nullptr, nullptr};  // undone before the bitmap goes
};

}  // namespace rilo::test
