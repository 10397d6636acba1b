// A popup that shows mark-up over tools of an owner window. Right before showing it asks the
// owner for the text with WM_NOTIFY, code kTooltipNeedText.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "render/HtmlDrawer_win.h"
#include "ui/Window_win.h"

namespace rilo {

constexpr UINT kTooltipNeedText = 1124;

struct HtmlToolInfo {
    HWND owner = nullptr;
    RECT rect{};  // owner client coordinates
    UINT id = 0;
    std::string text;  // mark-up; the owner may replace it while handling kTooltipNeedText
};

// lParam of WM_NOTIFY kTooltipNeedText; wParam is the tool id.
struct HtmlTooltipNotify {
    NMHDR header;
    POINT* point;  // the pointer in screen coordinates
    HtmlToolInfo* tool;
};

class CHtmlTooltip : public CWindow {
public:
    static constexpr const wchar_t* kClassName = L"RiloHtmlTooltip";

    // A hidden topmost popup tool window owned by `owner`.
    bool Create(HWND owner);

    void AddTool(HWND owner, const RECT& rect, UINT id, const std::string& text);
    void SetToolRect(HWND owner, UINT id, const RECT& rect);
    void SetDelays(UINT initialMs, UINT autoPopMs);
    void SetColours(COLORREF first, COLORREF second, COLORREF third);
    void SetBorder(COLORREF colour, int width, int height);
    // The body font of the text, borrowed; the system's GUI font when none is given.
    void SetFont(HFONT font) { font_ = font; }

    // The owner passes every message it receives; mouse messages drive showing and hiding.
    void RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Asks the owner for the text of the tool under the last relayed point and shows it there.
    // False when no tool is there or the text is empty; the tip is hidden then.
    bool ShowNow();
    // The same for a point of `window` the keyboard chose instead of the pointer.
    bool ShowAt(HWND window, POINT client);
    void Hide();
    bool Visible() const;

    // Paints the tip's whole client area (WM_PAINT and WM_PRINTCLIENT).
    void Paint(HDC dc);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HtmlToolInfo* ToolAt(HWND window, POINT client);

    HWND owner_ = nullptr;
    std::vector<HtmlToolInfo> tools_;
    UINT initialMs_ = 500;
    UINT autoPopMs_ = 5000;
    COLORREF colours_[3] = {RGB(255, 255, 225), RGB(255, 255, 225), RGB(255, 255, 225)};
    COLORREF borderColour_ = RGB(0, 0, 0);
    int borderWidth_ = 1;
    int borderHeight_ = 1;
    HFONT font_ = nullptr;
    HWND pointWindow_ = nullptr;
    POINT point_{-1, -1};  // last relayed pointer, client coordinates of pointWindow_
    CHtmlDrawer drawer_;
    SIZE textSize_{0, 0};
};

}  // namespace rilo
