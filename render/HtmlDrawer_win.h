// Paints laid-out mark-up with GDI, and the drawer a window owns to show mark-up and take link
// clicks on it.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "render/Layout.h"
#include "ui/Gdi_win.h"

namespace rilo {

// The fonts of one device context: the body font is borrowed (the DC's current font, or one
// given through WM_SETFONT); the two heading fonts are owned.
class MarkupFonts {
public:
    MarkupFonts() = default;
    // Creates the heading fonts for the resolution of `dc` (or `dpi` when not 0); `body` null
    // takes the DC's font.
    void Prepare(HDC dc, HFONT body, UINT dpi = 0);
    HFONT Get(FontRole role) const;

private:
    HFONT body_ = nullptr;
    int logPixelsY_ = 0;
    FontHandle heading3_;
    FontHandle heading4_;
};

// Measures with the real fonts selected into a device context.
class GdiTextMeasurer : public TextMeasurer {
public:
    GdiTextMeasurer(HDC dc, const MarkupFonts& fonts) : dc_(dc), fonts_(fonts) {}
    TextExtent Measure(FontRole font, const std::string& gbk) const override;

private:
    HDC dc_;
    const MarkupFonts& fonts_;
};

// Icons from the program's resources, loaded once per id and size.
class IconCache {
public:
    HICON Get(int id, int width, int height);

private:
    std::map<long long, IconHandle> icons_;
};

// Fills `area` with the three-colour background of Placement.h (`effect`, `band`): the column of
// row colours is made once and stretched across, so a tall gradient costs one copy, not a fill
// (or a brush) per row.
void FillBackground(HDC dc, const RECT& area, int effect, int band, const COLORREF colours[3]);

// Draws `layout` with its top-left corner at (x, y); text has a transparent background.
void PaintLayout(HDC dc, const Layout& layout, int x, int y, const MarkupFonts& fonts, IconCache& icons);

// Link clicks reach the link target as `message` with wParam pointing to the NUL-terminated link
// text and lParam the registered parameter. The hover target hears `message` whenever the link
// under the pointer changes: wParam the new link's text or 0, lParam the parameter.
class CHtmlDrawer {
public:
    void SetLinkTarget(HWND window, UINT message, LPARAM parameter);
    void SetHoverTarget(HWND window, UINT message, LPARAM parameter = 0);

    // Lays `markup` out in the DC's current font (or `body`); wrapWidth 0 keeps lines whole.
    // `fontDpi` (when not 0) is the DPI the heading fonts are made for, e.g. 96 for a layout in
    // 96-DPI units that is drawn scaled.
    SIZE Measure(HDC dc, const std::string& markup, int wrapWidth = 0, HFONT body = nullptr, UINT fontDpi = 0);
    // Draws the last measured text at the rectangle's top-left corner, clipped to it.
    void Draw(HDC dc, const RECT& rect);

    // Points are client points of the window drawn into.
    bool Click(POINT point);
    // True on a link, with the hand cursor set; on false the owner sets its own cursor.
    bool SetCursorFor(POINT point);
    void MouseMove(POINT point);

    const Layout& CurrentLayout() const { return layout_; }

private:
    const LayoutLink* LinkAt(POINT point) const;

    struct Target {
        HWND window = nullptr;
        UINT message = 0;
        LPARAM parameter = 0;
    };
    Target link_;
    Target hover_;
    Layout layout_;
    MarkupFonts fonts_;
    IconCache icons_;
    POINT origin_{0, 0};
    const LayoutLink* hovered_ = nullptr;
};

}  // namespace rilo
