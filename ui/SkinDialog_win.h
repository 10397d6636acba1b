// Dialog base that paints a bitmap as its background in one of fourteen placements, can cut
// the window to the bitmap's shape by a key colour, and can be dragged by its client area.
#pragma once

#include <windows.h>

#include "ui/Dialog_win.h"
#include "ui/Gdi_win.h"

namespace rilo {

// The bitmap's area minus its key-coloured pixels, over a width rounded down to a multiple of
// 4; null when the pixels cannot be read or the bitmap is narrower than 4.
HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key);

class CSkinDialog : public CDialog {
public:
    static constexpr int kModeCount = 14;
    static constexpr COLORREF kNoKey = 0xFFFFFFFF;

    CSkinDialog(UINT templateId, HWND parent);
    ~CSkinDialog() override;

    // A missing resource gives a null handle (no background).
    int SetBitmap(UINT resourceId, COLORREF key);
    // 0 done (also for a null handle), 1 the size cannot be read, 3 the region cannot be made.
    int SetBitmap(HBITMAP bitmap, COLORREF key);
    // 2 for a mode above 13, which changes nothing.
    int SetMode(int mode, bool redraw);
    int Mode() const { return mode_; }
    void SetClientDrag(bool on) { clientDrag_ = on; }
    HBITMAP Bitmap() const { return bitmap_.get(); }
    HRGN Region() const { return region_.get(); }

protected:
    // Called with the freshly composed background; subclasses hand it to see-through controls.
    virtual void OnBackgroundDrawn(HDC) {}
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ComposeBackground(HDC target);
    void ReleaseSkin();

    BitmapHandle bitmap_;
    RegionHandle region_;  // a copy; the window owns the one it was given
    int width_ = 0;
    int height_ = 0;
    int mode_ = 0;
    bool clientDrag_ = false;
};

}  // namespace rilo
