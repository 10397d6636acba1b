#pragma once

#include <windows.h>
#include <commctrl.h>  // CLR_NONE

#include <string>

#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

// An owner-drawn push button that paints itself (no WM_DRAWITEM work in the parent): a 16 x 16
// icon and an optional text, with back colours for the normal, hovered and pressed state and
// text colours for the normal and hovered state. CLR_NONE as a back colour shows the background
// copied from the parent with SetBackground (the parent's own colour until then), which is how a
// button sits transparently on a skinned window. Hover follows WM_MOUSEMOVE / WM_MOUSELEAVE.
class CIconButton : public CSubclass {
public:
    CIconButton();
    ~CIconButton() override;

    // Creates a visible child button and subclasses it; nullptr on failure.
    HWND Create(HWND parent, int id, const RECT& rect, int iconId, const std::wstring& text = L"");
    // Takes over a button of a dialog template (made owner-drawn here).
    bool AttachButton(HWND button, int iconId);

    bool SetIcon(int iconId);  // loads the program's icon at 16 x 16 (scaled to the DPI); false when missing
    // The DPI the button draws at (its window's at attach time): icon size and margins follow.
    void SetDpi(UINT dpi);
    void SetText(const std::wstring& text);
    // An icon-only button's name for screen readers: its window text, which is not drawn.
    void SetName(const std::wstring& name);
    void SetFont(HFONT font);  // borrowed: the caller keeps it alive
    void SetBackColours(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTextColours(COLORREF normal, COLORREF hover);
    void SetFrameColour(COLORREF hoverFrame);  // a one-pixel frame while hovered; CLR_NONE = none
    // Copies the button's area from a device context that holds the parent's background;
    // (x, y) is the button's top-left corner in that context.
    void SetBackground(HDC source, int x, int y);
    void DropBackground();

    bool IsHovered() const { return hovered_; }
    bool IsPressed() const;
    // Paints the button into any device context (the window's paint uses a memory bitmap).
    void Draw(HDC dc, const RECT& rect) const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Repaint() const;
    COLORREF BackColour() const;

    IconHandle icon_;
    int iconId_ = 0;
    UINT dpi_ = 96;
    HFONT font_ = nullptr;  // borrowed
    BitmapHandle background_;
    COLORREF normalBack_, hoverBack_, pressedBack_;
    COLORREF normalText_, hoverText_;
    COLORREF hoverFrame_;
    bool hovered_ = false;
    bool textDrawn_ = true;  // false once the text is only the button's name
};

}  // namespace rilo
