// Solid brushes for the answers to WM_CTLCOLOR* messages, made once per colour.
#pragma once

#include <windows.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "ui/Gdi_win.h"

namespace rilo {

// A window keeps one as a member: the brushes live as long as the window's object, so a control
// never paints with a brush already deleted, and no handler makes a brush per message.
class CBrushCache {
public:
    CBrushCache() = default;
    CBrushCache(const CBrushCache&) = delete;
    CBrushCache& operator=(const CBrushCache&) = delete;

    // The brush of this colour, made on first use; nullptr when the system makes none.
    HBRUSH Get(COLORREF colour);
    std::size_t Size() const { return brushes_.size(); }
    void Clear() { brushes_.clear(); }

    // The whole answer to WM_CTLCOLORSTATIC / EDIT / LISTBOX / DLG: the control's text in `text`
    // on `back`, and the brush of `back` for the rest, as a dialog or window procedure returns it.
    INT_PTR Answer(HDC dc, COLORREF text, COLORREF back);

private:
    // Few colours per window: a short list searched in order.
    std::vector<std::pair<COLORREF, BrushHandle>> brushes_;
};

}  // namespace rilo
