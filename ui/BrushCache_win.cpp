#include "ui/BrushCache_win.h"

namespace rilo {

HBRUSH CBrushCache::Get(COLORREF colour) {
    for (const auto& entry : brushes_) {
        if (entry.first == colour) {
            return entry.second.get();
        }
    }
    BrushHandle brush(CreateSolidBrush(colour));
    if (!brush) {
        return nullptr;
    }
    HBRUSH handle = brush.get();
    brushes_.emplace_back(colour, std::move(brush));
    return handle;
}

INT_PTR CBrushCache::Answer(HDC dc, COLORREF text, COLORREF back) {
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return reinterpret_cast<INT_PTR>(Get(back));
}

}  // namespace rilo
