// A push button that shows a colour and lets the user choose another through the installed
// prompts' colour chooser. A chosen colour repaints the button and tells the parent with
// WM_COMMAND (id, kColourChanged).
#pragma once

#include <windows.h>

#include "ui/Window_win.h"

namespace rilo {

constexpr WORD kColourChanged = 0x0F01;  // notification code beside the buttons' own

class CColourButton : public CSubclass {
public:
    // Takes over a push button of a dialog template.
    bool AttachButton(HWND button);
    COLORREF Colour() const { return colour_; }
    void SetColour(COLORREF colour);
    // Opens the chooser at the present colour; true when a new colour was chosen.
    bool Choose();
    // The face into any device context: frame, then the colour inset, grey while disabled.
    void Draw(HDC dc, const RECT& rect) const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF colour_ = RGB(0, 0, 0);
    bool tracking_ = false;  // a left button press that may end as a click
};

}  // namespace rilo
