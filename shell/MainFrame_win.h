// The main window's frame: eight pictures around the client area, the title over the top strip,
// the rounded corners cut from the composed picture, and the strip that drags the window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/Gdi_win.h"

namespace rilo {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The client area minus the magenta pixels of the 5 x 5 squares at the four corners of the
// composed frame image.
HRGN CornerRegion(HDC composed, int width, int height);

class CMainFrame {
public:
    explicit CMainFrame(std::wstring title);

    const std::wstring& Title() const { return title_; }
    // The DPI the frame is drawn at: its pieces, title font, corners and drag strip scale from
    // their 96-DPI sizes. The title font is made again; the region at the next paint.
    void SetDpi(UINT dpi);
    UINT Dpi() const { return dpi_; }
    // The pictures from the resources; painting waits for them.
    void Load();
    bool Loaded() const { return loaded_; }
    // The frame of a window `width` x `height` pixels large, at the frame's DPI.
    void Compose(HDC dc, int width, int height) const;
    // The rounded corners of `window` at `width` x `height`, before its first paint.
    void CutCorners(HWND window, int width, int height);
    // The whole client area through a memory bitmap; `composed` sees the frame before it
    // reaches the screen (the buttons take their backgrounds from it).
    void Paint(HWND window, HICON icon, const std::function<void(HDC composed)>& composed);
    LRESULT HitTest(HWND window, LPARAM screenPoint) const;

private:
    // The frame in 96-DPI units (the caller scales the context) and its title at the DPI.
    void ComposePieces(HDC dc, int width96, int height96) const;
    void DrawTitle(HDC dc) const;
    // The corners cut from a 96-DPI composition, scaled to the DPI.
    HRGN MakeRegion(HDC like, int width, int height) const;

    struct FramePiece {
        BitmapHandle bitmap;
        int width = 0;
        int height = 0;
    };
    std::wstring title_;
    FontHandle titleFont_;
    FramePiece topLeft_, top_, topRight_, left_, right_, bottomLeft_, bottom_, bottomRight_;
    bool loaded_ = false;
    UINT dpi_ = 96;
    SIZE regionSize_{0, 0};  // the size the window's region was made for
};

}  // namespace rilo
