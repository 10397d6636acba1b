// The generic controls of the dialogs, driven by messages under a hidden host window that
// passes its notifications on as a dialog does: report list, tab pages, date-time picker,
// combo and list helpers, text label and brush cache.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/support/DibCanvas_win.h"
#include "ui/BrushCache_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

using test::DibCanvas;

const wchar_t kHostClass[] = L"RiloUiControlsHost";

// A parent as the dialogs will be: WM_NOTIFY goes to the registered handlers until one answers,
// WM_CTLCOLORSTATIC to a brush cache when one is given.
class NotifyHost : public CWindow {
public:
    std::vector<std::function<bool(const NMHDR*, LRESULT*)>> handlers;
    std::vector<UINT> notifications;
    CBrushCache* brushes = nullptr;
    COLORREF staticText = RGB(0, 0, 0), staticBack = RGB(255, 255, 255);

    HWND Make(int width = 420, int height = 320) {
        EXPECT_TRUE(RegisterWindowClass(kHostClass));
        return CreateWindowObject(kHostClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, width, height, nullptr);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            notifications.push_back(header->code);
            LRESULT result = 0;
            for (auto& handler : handlers) {
                if (handler(header, &result)) {
                    return result;
                }
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            if (brushes != nullptr) {
                return brushes->Answer(reinterpret_cast<HDC>(wParam), staticText, staticBack);
            }
            break;
        default:
            break;
        }
        return DefaultHandling(message, wParam, lParam);
    }
};

class UiControls : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        ASSERT_NE(host_.Make(), nullptr) << Gbk(LastErrorText());
    }

    HWND Host() const { return host_.Hwnd(); }
    template <typename Control>
    void Forward(Control& control) {
        host_.handlers.push_back([&control](const NMHDR* h, LRESULT* r) { return control.HandleNotify(h, r); });
    }

    NotifyHost host_;
};

// Paints a window's client area into a fresh canvas through WM_PRINTCLIENT.
void PrintClient(HWND window, const DibCanvas& canvas) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
}

// ---- brush cache ----------------------------------------------------------------------------

TEST_F(UiControls, BrushCacheMakesOneBrushPerColourAndFreesThemAll) {
    HBRUSH red = nullptr, blue = nullptr;
    {
        CBrushCache cache;
        red = cache.Get(RGB(255, 0, 0));
        blue = cache.Get(RGB(0, 0, 255));
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        EXPECT_NE(red, blue);
        EXPECT_EQ(cache.Get(RGB(255, 0, 0)), red);
        EXPECT_EQ(cache.Size(), 2u);
        LOGBRUSH look = {};
        ASSERT_NE(GetObjectW(blue, sizeof look, &look), 0);
        EXPECT_EQ(look.lbColor, RGB(0, 0, 255));
        EXPECT_EQ(look.lbStyle, static_cast<UINT>(BS_SOLID));
    }
    EXPECT_EQ(GetObjectType(red), 0u);
    EXPECT_EQ(GetObjectType(blue), 0u);
}

TEST_F(UiControls, BrushCacheAnswerColoursAStaticControl) {
    CBrushCache cache;
    host_.brushes = &cache;
    host_.staticText = RGB(200, 0, 0);
    host_.staticBack = RGB(0, 64, 128);
    HWND label = CreateWindowExW(0, L"Static", L"农历八月十五", WS_CHILD | SS_LEFT, 0, 0, 120, 30, Host(), nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    DibCanvas canvas(120, 30);
    PrintClient(label, canvas);
    PrintClient(label, canvas);  // answered again from the same brush
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(canvas.At(119, 29), RGB(0, 64, 128));
    EXPECT_GT(canvas.Count(RGB(0, 64, 128), 0, 0, 120, 30), 120 * 30 / 2);
    EXPECT_GT(canvas.Count(RGB(200, 0, 0), 0, 0, 120, 30), 10);
    host_.brushes = nullptr;
}

}  // namespace
}  // namespace rilo
