// What the dialogs stand on: the colour button with its chooser answered by the test, the menu
// helper, and the data exchange of check boxes, radio groups and GBK texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "resources/resource.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "ui/ColourButton_win.h"
#include "ui/DataExchange_win.h"
#include "ui/Menu_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

const wchar_t kParentClass[] = L"RiloUiLayerTestParent";

class Parent : public CWindow {
public:
    std::vector<std::pair<int, int>> commands;  // (id, code)
    HWND Make() {
        EXPECT_TRUE(RegisterWindowClass(kParentClass));
        return CreateWindowObject(kParentClass, L"", WS_POPUP, 0, 0, 0, 300, 200, nullptr);
    }
    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, int y) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 24, Hwnd(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            return 0;
        }
        return DefaultHandling(message, wParam, lParam);
    }
};

TEST(ColourButtonTest, AChosenColourIsShownAndToldACancelledOneChangesNothing) {
    Parent parent;
    ASSERT_NE(parent.Make(), nullptr);
    HWND button = parent.Child(L"Button", L"", BS_PUSHBUTTON, 1073, 10);
    CColourButton colour;
    ASSERT_TRUE(colour.AttachButton(button));
    colour.SetColour(RGB(255, 0, 0));

    test::ScopedPrompts prompts;
    prompts.colours = {RGB(0, 128, 255)};
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(colour.Colour(), RGB(0, 128, 255));
    EXPECT_EQ(prompts.colourChoosers, 1);
    int changes = 0;
    for (const auto& c : parent.commands) changes += c.first == 1073 && c.second == kColourChanged;
    EXPECT_EQ(changes, 1);

    // Cancelled: same colour, no notice.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(prompts.colourChoosers, 2);
    EXPECT_EQ(colour.Colour(), RGB(0, 128, 255));
    changes = 0;
    for (const auto& c : parent.commands) changes += c.second == kColourChanged;
    EXPECT_EQ(changes, 1);

    // The colour reaches the pixels inside the frame; greyed, it is kept out of sight.
    test::DibCanvas canvas(40, 24, RGB(9, 9, 9));
    const RECT face{0, 0, 40, 24};
    colour.Draw(canvas.dc(), face);
    EXPECT_EQ(canvas.At(20, 12), RGB(0, 128, 255));
    EnableWindow(button, FALSE);
    colour.Draw(canvas.dc(), face);
    EXPECT_EQ(canvas.At(20, 12), GetSysColor(COLOR_BTNFACE));
    prompts.colours = {RGB(1, 1, 1)};
    EXPECT_FALSE(colour.Choose());
    EXPECT_EQ(prompts.colourChoosers, 2);
}

void CALLBACK EndMenuNow(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

TEST(MenuHelperTest, PicksThePopupByItsNamedPositionAndLetsTheCallerAdjustIt) {
    Parent parent;
    ASSERT_NE(parent.Make(), nullptr);
    MenuHandle menus = LoadMenuResource(IDR_POPUPS);
    ASSERT_TRUE(menus);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menus.get(), POPUP_BUTTONMENU), 0), static_cast<UINT>(ID_MENU_FESTIVALS));

    // The menu closes by itself once it is up: a thread timer ends it from inside its loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, EndMenuNow);
    UINT firstId = 0;
    EXPECT_TRUE(TrackResourcePopup(parent.Hwnd(), IDR_POPUPS, POPUP_TRAY, POINT{20, 20}, [&](HMENU popup) {
        firstId = GetMenuItemID(popup, 0);
        AppendMenuW(popup, MF_STRING, 40999, L"x");
    }));
    KillTimer(nullptr, timer);
    EXPECT_EQ(firstId, static_cast<UINT>(ID_TRAY_SHOWCLOCK));
    bool adjusted = false;
    EXPECT_FALSE(TrackResourcePopup(parent.Hwnd(), IDR_POPUPS, 8, POINT{0, 0}, [&](HMENU) { adjusted = true; }));
    EXPECT_FALSE(adjusted);
}

TEST(DataExchangeTest, ChecksRadiosAndTextsRoundTrip) {
    Parent parent;
    ASSERT_NE(parent.Make(), nullptr);
    HWND dialog = parent.Hwnd();
    parent.Child(L"Button", L"a", BS_AUTOCHECKBOX, 11, 0);
    for (int id = 21; id <= 23; ++id) parent.Child(L"Button", L"r", BS_AUTORADIOBUTTON, id, 30 + id);
    parent.Child(L"Edit", L"", ES_AUTOHSCROLL, 31, 100);

    struct Case {
        int stored, shown;
    } checks[] = {{0, 0}, {1, 1}, {7, 1}};
    for (const Case& c : checks) {
        SetCheck(dialog, 11, c.stored);
        EXPECT_EQ(GetCheck(dialog, 11), c.shown) << c.stored;
    }
    SetRadioIndex(dialog, 21, 23, 2);
    EXPECT_EQ(GetRadioIndex(dialog, 21, 23), 2);
    SetRadioIndex(dialog, 21, 23, 5);  // nothing to show: none chosen
    EXPECT_EQ(GetRadioIndex(dialog, 21, 23), -1);

    const std::string text = "农历十二月最后一天";  // 18 GBK bytes
    SetItemTextGbk(dialog, 31, text);
    EXPECT_EQ(GetItemTextGbk(dialog, 31), text);
    EXPECT_EQ(GetItemTextGbk(dialog, 31, 5), "农历");  // never half a character
}

}  // namespace
}  // namespace rilo
