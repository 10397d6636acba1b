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
    // The pictures from the resources; painting waits for them.
    void Load();
    bool Loaded() const { return loaded_; }
    void Compose(HDC dc, int width, int height) const;
    // The rounded corners of `window` at `width` x `height`, before its first paint.
    void CutCorners(HWND window, int width, int height);
    // The whole client area through a memory bitmap; `composed` sees the frame before it
    // reaches the screen (the buttons take their backgrounds from it).
    void Paint(HWND window, HICON icon, const std::function<void(HDC composed)>& composed);
    LRESULT HitTest(HWND window, LPARAM screenPoint) const;

private:
    struct FramePiece {
        BitmapHandle bitmap;
        int width = 0;
        int height = 0;
    };
    std::wstring title_;
    FontHandle titleFont_;
    FramePiece topLeft_, top_, topRight_, left_, right_, bottomLeft_, bottom_, bottomRight_;
    bool loaded_ = false;
    SIZE regionSize_{0, 0};  // the size the window's region was made for
};

}  // namespace rilo
