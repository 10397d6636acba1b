#pragma once

#include <windows.h>

#include <string>

#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

// A text label that acts as a link: hand cursor, its own colours (another while hovered,
// underlined), and a click sends WM_COMMAND (id, STN_CLICKED) with the label to the parent.
class CLinkLabel : public CSubclass {
public:
    CLinkLabel();
    ~CLinkLabel() override;

    HWND Create(HWND parent, int id, const RECT& rect, const std::wstring& text);
    bool AttachLabel(HWND label);  // a static control of a dialog template
    void SetColours(COLORREF normal, COLORREF hover);
    void SetFont(HFONT font);  // borrowed
    bool IsHovered() const { return hovered_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) const;
    HFONT CurrentFont() const;

    HFONT font_ = nullptr;  // borrowed
    FontHandle underlined_;  // made from the current font
    COLORREF normal_, hover_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace rilo
