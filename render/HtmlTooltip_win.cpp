#include "render/HtmlTooltip_win.h"

#include <algorithm>

#include "render/HtmlDrawer_win.h"
#include "render/Placement.h"
#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"

namespace rilo {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kPadding = 4;  // between the border and the text
constexpr int kCursorOffsetX = 12;
constexpr int kCursorOffsetY = 20;

}  // namespace

bool CHtmlTooltip::Create(HWND owner) {
    if (!RegisterWindowClass(kClassName, CS_SAVEBITS)) return false;
    owner_ = owner;
    return CreateWindowObject(kClassName, L"", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, 0, 0, owner) != nullptr;
}

void CHtmlTooltip::AddTool(HWND owner, const RECT& rect, UINT id, const std::string& text) {
    tools_.push_back(HtmlToolInfo{owner, rect, id, text});
}

void CHtmlTooltip::SetToolRect(HWND owner, UINT id, const RECT& rect) {
    for (HtmlToolInfo& tool : tools_) {
        if (tool.owner == owner && tool.id == id) tool.rect = rect;
    }
}

void CHtmlTooltip::SetDelays(UINT initialMs, UINT autoPopMs) {
    initialMs_ = initialMs;
    autoPopMs_ = autoPopMs;
}

void CHtmlTooltip::SetColours(COLORREF first, COLORREF second, COLORREF third) {
    colours_[0] = first;
    colours_[1] = second;
    colours_[2] = third;
}

void CHtmlTooltip::SetBorder(COLORREF colour, int width, int height) {
    borderColour_ = colour;
    borderWidth_ = std::max(0, width);
    borderHeight_ = std::max(0, height);
}

HtmlToolInfo* CHtmlTooltip::ToolAt(HWND window, POINT client) {
    for (HtmlToolInfo& tool : tools_) {
        if (tool.owner == window && ::PtInRect(&tool.rect, client)) return &tool;
    }
    return nullptr;
}

void CHtmlTooltip::RelayEvent(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (!Hwnd()) return;
    switch (message) {
        case WM_MOUSEMOVE: {
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (window == pointWindow_ && point.x == point_.x && point.y == point_.y) return;  // no real move
            pointWindow_ = window;
            point_ = point;
            Hide();
            if (ToolAt(window, point)) ::SetTimer(Hwnd(), kShowTimer, initialMs_, nullptr);
            // Hearing when the pointer leaves the owner, to hide then.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            ::TrackMouseEvent(&track);
            break;
        }
        case WM_MOUSELEAVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MOUSEWHEEL:
            point_ = POINT{-1, -1};
            Hide();
            break;
        default:
            break;
    }
}

bool CHtmlTooltip::ShowNow() {
    ::KillTimer(Hwnd(), kShowTimer);
    HtmlToolInfo* tool = ToolAt(pointWindow_, point_);
    if (!tool) {
        Hide();
        return false;
    }
    POINT screen = point_;
    ::ClientToScreen(pointWindow_, &screen);
    HtmlTooltipNotify notify{};
    notify.header.hwndFrom = Hwnd();
    notify.header.idFrom = tool->id;
    notify.header.code = kTooltipNeedText;
    notify.point = &screen;
    notify.tool = tool;
    ::SendMessageW(tool->owner, WM_NOTIFY, tool->id, reinterpret_cast<LPARAM>(&notify));
    if (tool->text.empty()) {
        Hide();
        return false;
    }

    {
        WindowDC dc(Hwnd());
        HFONT body = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        ::SetTextColor(dc.get(), RGB(0, 0, 0));
        textSize_ = drawer_.Measure(dc.get(), tool->text, 0, body);
    }
    const UINT dpi = WindowDpi(Hwnd());
    const int padding = Scale(kPadding, dpi);
    const int width = textSize_.cx + 2 * (padding + borderWidth_);
    const int height = textSize_.cy + 2 * (padding + borderHeight_);
    // Below and right of the pointer, kept on the screen the pointer is on.
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
    int x = screen.x + Scale(kCursorOffsetX, dpi);
    int y = screen.y + Scale(kCursorOffsetY, dpi);
    if (x + width > area.right) x = std::max<int>(area.left, area.right - width);
    if (y + height > area.bottom) y = std::max<int>(area.top, screen.y - height - 2);
    ::SetWindowPos(Hwnd(), HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    if (autoPopMs_ > 0) ::SetTimer(Hwnd(), kPopTimer, autoPopMs_, nullptr);
    return true;
}

bool CHtmlTooltip::ShowAt(HWND window, POINT client) {
    if (!Hwnd()) return false;
    pointWindow_ = window;
    point_ = client;
    return ShowNow();
}

void CHtmlTooltip::Hide() {
    if (!Hwnd()) return;
    ::KillTimer(Hwnd(), kShowTimer);
    ::KillTimer(Hwnd(), kPopTimer);
    if (::IsWindowVisible(Hwnd())) ::ShowWindow(Hwnd(), SW_HIDE);
}

bool CHtmlTooltip::Visible() const { return Hwnd() && ::IsWindowVisible(Hwnd()); }

void CHtmlTooltip::Paint(HDC dc) {
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    FillSolid(dc, client, borderColour_);
    const RECT inner{borderWidth_, borderHeight_, client.right - borderWidth_, client.bottom - borderHeight_};
    FillBackground(dc, inner, kBackgroundGradient, 1, colours_);
    const int padding = Scale(kPadding, WindowDpi(Hwnd()));
    drawer_.Draw(dc, RECT{inner.left + padding, inner.top + padding, inner.right - padding, inner.bottom - padding});
}

LRESULT CHtmlTooltip::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kShowTimer) {
                ShowNow();
            } else if (wParam == kPopTimer) {
                Hide();
            }
            return 0;
        case WM_PAINT: {
            PaintDC paint(Hwnd());
            Paint(paint.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // the pointer belongs to the window below
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace rilo
