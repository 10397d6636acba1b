// The HTML drawer on memory device contexts: painted colours, rules, fills, icons, link clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/HtmlDrawer_win.h"
#include "render/HtmlStatic_win.h"
#include "render/HtmlTooltip_win.h"
#include "tests/support/DibCanvas_win.h"
#include "ui/Gdi_win.h"

namespace rilo {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white canvas with a fixed font selected.
class Canvas : public test::DibCanvas {
public:
    Canvas(int width, int height) : DibCanvas(width, height, RGB(255, 255, 255)) {
        font_.reset(::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial"));
        fontSelection_ = SelectGuard(dc(), font_.get());
    }

private:
    FontHandle font_;
    SelectGuard fontSelection_{nullptr, nullptr};  // undone before the font goes
};

const LayoutItem* Find(const Layout& layout, LayoutItem::Kind kind) {
    for (const LayoutItem& item : layout.items) {
        if (item.kind == kind) return &item;
    }
    return nullptr;
}

TEST(RenderDrawer, PaintsTextRulesFillsAndIconsInsideTheMeasuredBox) {
    Canvas canvas(300, 200);
    CHtmlDrawer drawer;
    const SIZE size = drawer.Measure(canvas.dc(),
                                     "<font color=red>WWWW</font><br><hr color=#0000FF><br>"
                                     "<table><tr><td bgcolor=#00FF00>MM</td><td><icon idres=213 width=16 height=16></td>"
                                     "</tr></table><h3>Rilo</h3>");
    ASSERT_GT(size.cx, 0);
    ASSERT_GT(size.cy, 0);
    const RECT rect{10, 20, 10 + size.cx, 20 + size.cy};
    drawer.Draw(canvas.dc(), rect);
    const Layout& layout = drawer.CurrentLayout();

    const LayoutItem* text = Find(layout, LayoutItem::Kind::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), 10 + text->box.left, 20 + text->box.top, 10 + text->box.right,
                           20 + text->box.bottom), 10);
    const LayoutItem* rule = Find(layout, LayoutItem::Kind::Rule);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255), 10, 20 + rule->box.top, 10 + size.cx, 20 + rule->box.top + 1), size.cx);
    const LayoutItem* fill = Find(layout, LayoutItem::Kind::Fill);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(canvas.At(10 + fill->box.left, 20 + fill->box.top), RGB(0, 255, 0));
    const LayoutItem* icon = Find(layout, LayoutItem::Kind::Icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->box.Width(), 16);
    EXPECT_LT(canvas.Count(kWhite, 10 + icon->box.left, 20 + icon->box.top, 10 + icon->box.right,
                           20 + icon->box.bottom), 16 * 16);
    // The heading is painted in its orange and its bold font is taller than the body.
    const LayoutItem& heading = layout.items.back();
    ASSERT_EQ(heading.font, FontRole::Heading3);
    EXPECT_GT(heading.box.Height(), text->box.Height());
    EXPECT_GT(canvas.Count(RGB(255, 153, 0), 10 + heading.box.left, 20 + heading.box.top, 10 + heading.box.right,
                           20 + heading.box.bottom), 5);

    // Nothing outside the rectangle.
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, canvas.width(), 20), canvas.width() * 20);
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, 10, canvas.height()), 10 * canvas.height());
    EXPECT_EQ(canvas.Count(kWhite, rect.right, 0, canvas.width(), canvas.height()),
              (canvas.width() - rect.right) * canvas.height());
    EXPECT_EQ(canvas.Count(kWhite, 0, rect.bottom, canvas.width(), canvas.height()),
              canvas.width() * (canvas.height() - rect.bottom));
}

// A window that records what the drawer sends it.
struct Received {
    UINT message;
    std::string text;
    LPARAM parameter;
};
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x8100 || message == 1225) {
        g_received.push_back({message, wParam ? reinterpret_cast<const char*>(wParam) : "(null)", lParam});
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

class RecordingWindow {
public:
    RecordingWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"RiloRenderTestTarget";
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        g_received.clear();
    }
    ~RecordingWindow() { ::DestroyWindow(hwnd_); }
    HWND get() const { return hwnd_; }

private:
    HWND hwnd_;
};

TEST(RenderDrawer, LinkClickCursorAndHover) {
    RecordingWindow target;
    ASSERT_NE(target.get(), nullptr);
    Canvas canvas(300, 100);
    CHtmlDrawer drawer;
    drawer.SetLinkTarget(target.get(), 0x8100, 0);
    drawer.SetHoverTarget(target.get(), 1225);
    drawer.Measure(canvas.dc(), "day <a msg='1015'>15</a> <a msg='2003'><icon idres=213 width=16 height=16></a>");
    drawer.Draw(canvas.dc(), RECT{5, 5, 295, 95});
    const Layout& layout = drawer.CurrentLayout();
    ASSERT_EQ(layout.links.size(), 2u);
    const LayoutRect day = layout.links[0].boxes.at(0);
    const LayoutRect icon = layout.links[1].boxes.at(0);
    const POINT onDay{5 + day.left + 1, 5 + day.top + 1};
    const POINT onIcon{5 + icon.left + 8, 5 + icon.top + 8};
    const POINT onPlain{5 + 1, 5 + day.top + 1};

    EXPECT_TRUE(drawer.Click(onDay));
    EXPECT_TRUE(drawer.Click(onIcon));
    EXPECT_FALSE(drawer.Click(onPlain));
    EXPECT_FALSE(drawer.Click(POINT{day.left + 1, day.top + 1}));  // unshifted: off by the origin
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].message, 0x8100u);
    EXPECT_EQ(g_received[0].text, "1015");
    EXPECT_EQ(g_received[0].parameter, 0);
    EXPECT_EQ(g_received[1].text, "2003");

    EXPECT_TRUE(drawer.SetCursorFor(onDay));
    EXPECT_FALSE(drawer.SetCursorFor(onPlain));

    g_received.clear();
    drawer.MouseMove(onDay);
    drawer.MouseMove(onDay);  // no change, no message
    drawer.MouseMove(onPlain);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].message, 1225u);
    EXPECT_EQ(g_received[0].text, "1015");
    EXPECT_EQ(g_received[1].text, "(null)");
}

// Background rows: first colour at the top, second in the middle, third at the bottom; the text
// sits at the left margin, centred vertically, in the font given through WM_SETFONT.
TEST(RenderStatic, BackgroundMarginsAlignmentAndBorrowedFont) {
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    HWND control = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 41, parent, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(parent && control);
    FontHandle font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial"));
    {
        CHtmlStatic html;
        ASSERT_TRUE(html.Attach(control));
        html.SetAlignment(HorizontalAlign::Left, VerticalAlign::Center);
        html.SetMargins(4, 2);
        html.SetBackground(6, 1, RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208));
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), font.get());
        ::SetWindowTextW(control, L"<font color=red>WW</font>");

        Canvas canvas(300, 41);
        ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        EXPECT_EQ(canvas.At(299, 0), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(299, 20), RGB(240, 247, 255));
        EXPECT_EQ(canvas.At(299, 40), RGB(192, 192, 208));
        // The red text starts at the margin and is centred: as much free room above as below.
        int left = 300, top = 41, bottom = -1;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (canvas.At(x, y) == RGB(255, 0, 0)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(bottom, 0);
        EXPECT_GE(left, 4);
        EXPECT_LE(left, 8);
        EXPECT_GT(bottom - top, 10);  // the 20 px font, not the small default one
        EXPECT_LE(std::abs(top - (40 - bottom)), 8);
    }
    ::DestroyWindow(parent);  // the borrowed font outlives the control and is freed by its owner
}

// The owner answers the text request from the pointer position.
struct TipOwnerState {
    int requests = 0;
    POINT point{};
    UINT id = 0;
    std::string answer;
} g_tipOwner;

LRESULT CALLBACK TipOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* notify = reinterpret_cast<HtmlTooltipNotify*>(lParam);
        if (notify->header.code == kTooltipNeedText) {
            ++g_tipOwner.requests;
            g_tipOwner.point = *notify->point;
            g_tipOwner.id = notify->tool->id;
            notify->tool->text = g_tipOwner.answer;
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void PumpFor(DWORD ms) {
    const DWORD end = ::GetTickCount() + ms;
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    }
}

TEST(RenderTooltip, AsksTheOwnerRightBeforeShowingAndPopsAfterItsTime) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TipOwnerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RiloRenderTipOwner";
    ::RegisterClassW(&wc);
    HWND owner = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    g_tipOwner = TipOwnerState{};
    {
        CHtmlTooltip tip;
        ASSERT_TRUE(tip.Create(owner));
        EXPECT_TRUE(::GetWindowLongW(tip.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(::GetWindowLongW(tip.Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        tip.AddTool(owner, RECT{0, 0, 200, 150}, 147, "");
        tip.SetDelays(50, 300);
        tip.SetColours(RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208));
        tip.SetBorder(RGB(0, 0, 255), 1, 1);

        // An empty answer shows nothing.
        tip.RelayEvent(owner, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
        PumpFor(150);
        EXPECT_EQ(g_tipOwner.requests, 1);
        EXPECT_FALSE(tip.Visible());

        g_tipOwner.answer = "<font color=red>WWW</font><br>line";
        tip.RelayEvent(owner, WM_MOUSEMOVE, 0, MAKELPARAM(31, 40));
        EXPECT_EQ(g_tipOwner.requests, 1);  // not before the delay
        PumpFor(150);
        EXPECT_EQ(g_tipOwner.requests, 2);
        EXPECT_EQ(g_tipOwner.id, 147u);
        POINT expected{31, 40};
        ::ClientToScreen(owner, &expected);
        EXPECT_EQ(g_tipOwner.point.x, expected.x);
        EXPECT_EQ(g_tipOwner.point.y, expected.y);
        ASSERT_TRUE(tip.Visible());

        RECT client{};
        ::GetClientRect(tip.Hwnd(), &client);
        Canvas canvas(client.right, client.bottom);
        ::SendMessageW(tip.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));  // border
        EXPECT_EQ(canvas.At(client.right - 1, client.bottom - 1), RGB(0, 0, 255));
        EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));  // first background colour at the top
        // The gradient's middle row and last row, right of the text in the padding.
        const int rows = client.bottom - 2;
        EXPECT_EQ(canvas.At(client.right - 2, 1 + (rows - 1) / 2), RGB(240, 247, 255));
        EXPECT_EQ(canvas.At(client.right - 2, rows), RGB(192, 192, 208));
        EXPECT_GT(canvas.Count(RGB(255, 0, 0), 0, 0, client.right, client.bottom), 10);

        PumpFor(450);  // auto-pop
        EXPECT_FALSE(tip.Visible());

        // A click hides a shown tip; a point outside every tool asks nothing.
        ASSERT_TRUE(tip.ShowNow());
        tip.RelayEvent(owner, WM_LBUTTONDOWN, 0, MAKELPARAM(31, 40));
        EXPECT_FALSE(tip.Visible());
        const int before = g_tipOwner.requests;
        tip.RelayEvent(owner, WM_MOUSEMOVE, 0, MAKELPARAM(500, 40));
        PumpFor(150);
        EXPECT_EQ(g_tipOwner.requests, before);
        EXPECT_FALSE(tip.Visible());
    }
    ::DestroyWindow(owner);
}

}  // namespace
}  // namespace rilo
