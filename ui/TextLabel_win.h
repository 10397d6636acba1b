// A text label that paints itself in a font and colours of its own.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

struct LabelStyle {
    std::wstring face = L"宋体";
    int points = 9;
    bool bold = false;  // weight 700, else 400
    bool italic = false;
    bool underline = false;
    COLORREF text = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);  // solid, filling the whole label
};

// Paints its window text word-wrapped over its back colour, in a font it makes from the style
// and owns (WM_GETFONT answers it; a font sent with WM_SETFONT is ignored). Any change of the
// style or the text repaints the label; the font is made again only when a font field changed.
class CTextLabel : public CSubclass {
public:
    CTextLabel();
    ~CTextLabel() override;

    HWND Create(HWND parent, int id, const RECT& rect, const std::wstring& text = L"");
    bool AttachLabel(HWND label);  // a static control of a dialog template

    void SetStyle(const LabelStyle& style);
    const LabelStyle& Style() const { return style_; }
    void SetText(const std::wstring& text);
    void SetText(const std::string& gbk);
    HFONT Font() const { return font_.get(); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeFont();
    void Paint(HDC dc) const;
    void Repaint() const;

    LabelStyle style_;
    FontHandle font_;
};

}  // namespace rilo
