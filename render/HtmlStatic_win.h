// A static control of a dialog template that shows its window text as mark-up.
#pragma once

#include <windows.h>

#include <string>

#include "render/HtmlDrawer_win.h"
#include "render/Placement.h"
#include "ui/Window_win.h"

namespace rilo {

class CHtmlStatic : public CSubclass {
public:
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    void SetMargins(int x, int y);
    // Effect kBackgroundSolid fills with `first`; any other effect is the three-colour gradient
    // in bands `parameter` pixels high.
    void SetBackground(int effect, int parameter, COLORREF first, COLORREF second, COLORREF third);
    void SetTextColour(COLORREF colour);

    // Paints the whole client area into `dc` (WM_PAINT and WM_PRINTCLIENT come here).
    void Paint(HDC dc);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    int marginX_ = 0;
    int marginY_ = 0;
    int effect_ = kBackgroundSolid;
    int band_ = 1;
    COLORREF colours_[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    COLORREF textColour_ = RGB(0, 0, 0);
    HFONT font_ = nullptr;  // borrowed from WM_SETFONT
    CHtmlDrawer drawer_;
};

}  // namespace rilo
