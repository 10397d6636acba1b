// The window layer driven by messages: object binding, dialogs from the program's templates,
// Enter and Escape, the icon button's states and the link label's click.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "ui/IconButton_win.h"
#include "ui/LinkLabel_win.h"
#include "ui/Dialog_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kEnd = WM_APP + 2;
const wchar_t kTestClass[] = L"RiloUiTestWindow";

// Records what reaches it; answers kPing, leaves the rest to the default.
class RecordingWindow : public CWindow {
public:
    std::vector<UINT> seen;
    std::vector<std::pair<int, int>> commands;  // (id, code)
    bool finalMessage = false;

    HWND Make(HWND parent = nullptr) {
        EXPECT_TRUE(RegisterWindowClass(kTestClass));
        return CreateWindowObject(kTestClass, L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 0, 200, 100, parent);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        switch (message) {
        case kPing:
            return static_cast<LRESULT>(wParam) + 1;
        case WM_COMMAND:
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
        }
    }
    void OnFinalMessage() override { finalMessage = true; }
};

bool Saw(const std::vector<UINT>& seen, UINT message) {
    for (UINT m : seen) {
        if (m == message) {
            return true;
        }
    }
    return false;
}

TEST(WindowTest, BindsAtCreationAndUnbindsAtDestruction) {
    RecordingWindow window;
    HWND hwnd = window.Make();
    ASSERT_NE(hwnd, nullptr) << Gbk(LastErrorText());
    EXPECT_EQ(window.Hwnd(), hwnd);
    EXPECT_EQ(CWindow::FromHandle(hwnd), &window);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(Saw(window.seen, WM_NCCREATE));
    EXPECT_TRUE(Saw(window.seen, WM_CREATE));

    EXPECT_EQ(SendMessageW(hwnd, kPing, 41, 0), 42);
    // Unhandled messages reach the default procedure: it keeps the window text.
    SetWindowTextW(hwnd, L"日历");
    wchar_t text[16] = {};
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(text, L"日历");

    window.DestroyWindowObject();
    EXPECT_TRUE(Saw(window.seen, WM_NCDESTROY));
    EXPECT_TRUE(window.finalMessage);
    EXPECT_EQ(window.Hwnd(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowTest, DestroyingTheObjectDestroysItsWindowAndRegisteringTwiceIsFine) {
    EXPECT_TRUE(CWindow::RegisterWindowClass(kTestClass));
    EXPECT_TRUE(CWindow::RegisterWindowClass(kTestClass));
    HWND hwnd = nullptr;
    {
        RecordingWindow window;
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWindow::FromHandle(GetDesktopWindow()), nullptr);
}

class CountingSubclass : public CSubclass {
public:
    int pings = 0;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kPing) {
            ++pings;
            return 7;
        }
        return DefaultHandling(message, wParam, lParam);
    }
};

TEST(WindowTest, SubclassSeesTheControlsMessagesUntilItIsDestroyed) {
    RecordingWindow parent;
    ASSERT_NE(parent.Make(), nullptr);
    HWND label = CreateWindowExW(0, L"Static", L"便签", WS_CHILD, 0, 0, 50, 20, parent.Hwnd(), nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    CountingSubclass sub;
    ASSERT_TRUE(sub.Attach(label));
    EXPECT_FALSE(sub.Attach(label));  // one window per object
    EXPECT_EQ(CSubclass::FromHandle(label), &sub);
    EXPECT_EQ(SendMessageW(label, kPing, 0, 0), 7);
    wchar_t text[8] = {};
    GetWindowTextW(label, text, 8);  // the static's own procedure still answers
    EXPECT_STREQ(text, L"便签");

    DestroyWindow(label);
    EXPECT_EQ(sub.Hwnd(), nullptr);
    EXPECT_EQ(sub.pings, 1);
}

// ---- dialogs ----------------------------------------------------------------------------

class RecordingDialog : public CDialog {
public:
    using CDialog::CDialog;
    bool initialised = false;
    std::vector<int> commands;

protected:
    BOOL OnInitDialog() override {
        initialised = true;
        return TRUE;
    }
    bool OnCommand(int id, int code, HWND control) override {
        commands.push_back(id);
        return CDialog::OnCommand(id, code, control);
    }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kEnd) {
            EndDialog(static_cast<INT_PTR>(wParam));
            return TRUE;
        }
        return CDialog::HandleMessage(message, wParam, lParam);
    }
};

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST(DialogTest, MonthGridTemplateLoadsWithItsControls) {
    RecordingWindow host;
    ASSERT_NE(host.Make(), nullptr);
    RecordingDialog panel(IDD_MONTHGRID, host.Hwnd());
    HWND hwnd = panel.CreateModeless();
    ASSERT_NE(hwnd, nullptr) << Gbk(LastErrorText());
    EXPECT_TRUE(panel.initialised);
    EXPECT_EQ(CDialog::FromHandle(hwnd), &panel);
    EXPECT_EQ(GetParent(hwnd), host.Hwnd());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);

    struct Control {
        int id;
        const wchar_t* className;
    };
    const Control controls[] = {
        {IDC_GRID_YEAR, L"ComboBox"},      {IDC_GRID_MONTH, L"ComboBox"},
        {IDC_GRID_PREVYEAR, L"Button"},    {IDC_GRID_PREVMONTH, L"Button"},
        {IDC_GRID_TODAY, L"Button"},       {IDC_GRID_NEXTMONTH, L"Button"},
        {IDC_GRID_NEXTYEAR, L"Button"},    {IDC_GRID_TODAYLINE, L"Static"},
    };
    for (const Control& c : controls) {
        HWND item = panel.Item(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(_wcsicmp(ClassOf(item).c_str(), c.className), 0) << c.id;
    }
    EXPECT_EQ(GetWindowLongPtrW(panel.Item(IDC_GRID_TODAY), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(GetWindowLongPtrW(panel.Item(IDC_GRID_YEAR), GWL_STYLE) & 3, CBS_DROPDOWNLIST);

    DestroyWindow(hwnd);
    EXPECT_EQ(panel.Hwnd(), nullptr);
}

TEST(DialogTest, MainTemplateKeepsItsChineseFontAndPlaceholder) {
    RecordingDialog main(IDD_MAIN);
    HWND hwnd = main.CreateModeless();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd));  // the main window starts hidden
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_NE(main.Item(IDC_MAIN_PLACEHOLDER), nullptr);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW look = {};
    GetObjectW(font, sizeof look, &look);
    EXPECT_STREQ(look.lfFaceName, L"宋体");
}

TEST(DialogTest, EnterAndEscapeLeaveAModelessDialogOpenAndTheCloseBoxClosesIt) {
    RecordingDialog dialog(IDD_MAIN);
    HWND hwnd = dialog.CreateModeless();
    ASSERT_NE(hwnd, nullptr);
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG msg = {hwnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageW(hwnd, &msg));
        EXPECT_TRUE(IsWindow(hwnd)) << key;
    }
    EXPECT_EQ(dialog.commands, (std::vector<int>{IDOK, IDCANCEL}));

    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dialog.Hwnd(), nullptr);
}

// Keys posted before the modal loop runs: if Enter or Escape ended it, the result would be IDOK
// or IDCANCEL instead of the one the final message asks for.
class KeyedModal : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;

protected:
    BOOL OnInitDialog() override {
        PostMessageW(Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(Hwnd(), kEnd, 42, 0);
        return RecordingDialog::OnInitDialog();
    }
};

TEST(DialogTest, EnterAndEscapeDoNotEndAModalDialog) {
    KeyedModal dialog(IDD_MAIN);
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.commands, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(dialog.Hwnd(), nullptr);
}

// A modal loop running (the main window's, as always in the program) while the user types in a
// modeless window: Tab must move on in that window, not reach its edit box.
class TabInModeless : public RecordingDialog {
public:
    TabInModeless(HWND edit) : RecordingDialog(IDD_MAIN), edit_(edit) {}
    HWND focusAtEnd = nullptr;

protected:
    BOOL OnInitDialog() override {
        PostMessageW(Hwnd(), kTabNow, 0, 0);
        return RecordingDialog::OnInitDialog();
    }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kTabNow) {
            SetFocus(edit_);
            PostMessageW(edit_, WM_KEYDOWN, VK_TAB, 0);
            PostMessageW(edit_, WM_KEYUP, VK_TAB, 0);
            PostMessageW(Hwnd(), kEnd, 7, 0);
            return TRUE;
        }
        if (message == kEnd) focusAtEnd = GetFocus();
        return RecordingDialog::HandleMessage(message, wParam, lParam);
    }

private:
    static constexpr UINT kTabNow = WM_APP + 3;
    HWND edit_;
};

TEST(DialogTest, TabMovesOnInAModelessDialogWhileAModalLoopRuns) {
    RecordingDialog note(IDD_NOTE_TITLE);
    HWND tool = note.CreateModeless();
    ASSERT_NE(tool, nullptr);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    HWND edit = note.Item(IDC_NOTETITLE_TEXT);
    TabInModeless modal(edit);
    EXPECT_EQ(modal.DoModal(), 7);
    EXPECT_EQ(modal.focusAtEnd, note.Item(IDC_NOTETITLE_OK));
}

TEST(DialogTest, MissingTemplateFails) {
    RecordingDialog dialog(9999);
    EXPECT_EQ(dialog.CreateModeless(), nullptr);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.initialised);
}

// ---- icon button and link label ---------------------------------------------------------

COLORREF PixelAfterDraw(const CIconButton& button, int width, int height, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect = {0, 0, width, height};
    button.Draw(dc, rect);
    const COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixel;
}

TEST(ControlsTest, IconButtonStateFollowsTheMouseAndPicksItsColour) {
    RecordingWindow parent;
    ASSERT_NE(parent.Make(), nullptr);
    CIconButton button;
    HWND hwnd = button.Create(parent.Hwnd(), IDC_GRID_TODAY, RECT{0, 0, 40, 20}, IDI_NAV_TODAY, L"今天");
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(CSubclass::FromHandle(hwnd), &button);
    const COLORREF normal = RGB(160, 200, 255), hover = RGB(255, 255, 0), pressed = RGB(0, 128, 0);
    button.SetBackColours(normal, hover, pressed);
    button.SetFrameColour(CLR_NONE);

    struct Step {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool hovered;
        COLORREF back;
    };
    const Step steps[] = {
        {"enter", WM_MOUSEMOVE, 0, true, hover},
        {"press", BM_SETSTATE, TRUE, true, pressed},
        {"release", BM_SETSTATE, FALSE, true, hover},
        {"leave", WM_MOUSELEAVE, 0, false, normal},
        {"enter again", WM_MOUSEMOVE, 0, true, hover},
    };
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(PixelAfterDraw(button, 40, 20, 39, 0), normal);
    for (const Step& s : steps) {
        SendMessageW(hwnd, s.message, s.wParam, MAKELPARAM(5, 5));
        EXPECT_EQ(button.IsHovered(), s.hovered) << s.name;
        EXPECT_EQ(PixelAfterDraw(button, 40, 20, 39, 0), s.back) << s.name;
    }
    // A hover frame shows only while hovered.
    button.SetFrameColour(RGB(0, 0, 255));
    EXPECT_EQ(PixelAfterDraw(button, 40, 20, 0, 0), RGB(0, 0, 255));
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(PixelAfterDraw(button, 40, 20, 0, 0), normal);
}

TEST(ControlsTest, TransparentIconButtonShowsTheParentsBackground) {
    RecordingWindow parent;
    ASSERT_NE(parent.Make(), nullptr);
    CIconButton button;
    HWND hwnd = button.Create(parent.Hwnd(), IDC_MAIN_CLOSE, RECT{10, 5, 29, 22}, IDI_BUTTON_CLOSE);
    ASSERT_NE(hwnd, nullptr);
    button.SetBackColours(CLR_NONE, CLR_NONE, CLR_NONE);

    HDC screen = GetDC(nullptr);
    HDC back = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ old = SelectObject(back, bitmap);
    RECT all = {0, 0, 40, 30};
    HBRUSH brush = CreateSolidBrush(RGB(64, 114, 186));
    FillRect(back, &all, brush);
    DeleteObject(brush);
    button.SetBackground(back, 10, 5);
    SelectObject(back, old);
    DeleteObject(bitmap);
    DeleteDC(back);
    ReleaseDC(nullptr, screen);

    EXPECT_EQ(PixelAfterDraw(button, 19, 17, 0, 0), RGB(64, 114, 186));
    button.DropBackground();
    EXPECT_EQ(PixelAfterDraw(button, 19, 17, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST(ControlsTest, LinkLabelClickTellsTheParentOnce) {
    RecordingWindow parent;
    ASSERT_NE(parent.Make(), nullptr);
    CLinkLabel link;
    HWND hwnd = link.Create(parent.Hwnd(), 1234, RECT{0, 0, 80, 20}, L"Rilo日历主页");
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCLIENT);
    EXPECT_TRUE(SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));

    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(link.IsHovered());
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(1234, static_cast<int>(STN_CLICKED)));

    // Released outside the label, or without a press on it: no click.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.commands.size(), 1u);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(link.IsHovered());
}

// ---- text edge --------------------------------------------------------------------------

TEST(WideTextTest, ConvertsTheProgramsGbkTextsAndKeepsErrorNumbers) {
    // Narrow literals are GBK; wide ones are UTF-16 written by the compiler.
    EXPECT_EQ(Wide("确定退出[Rilo日历]?"), L"确定退出[Rilo日历]?");
    EXPECT_EQ(Gbk(L"确定退出[Rilo日历]?"), "确定退出[Rilo日历]?");
    EXPECT_EQ(Wide(""), L"");
    EXPECT_EQ(Gbk(Wide("\xB0\xA1")), "\xB0\xA1");  // 啊, the first GBK ideograph

    const std::wstring known = ErrorText(ERROR_FILE_NOT_FOUND);
    const size_t number = known.find(L" (错误代码 2)");
    ASSERT_NE(number, std::wstring::npos) << Gbk(known);
    EXPECT_GT(number, 0u);  // the system's own text comes first, without its line break
    EXPECT_EQ(known.find_first_of(L"\r\n"), std::wstring::npos);
    EXPECT_EQ(ErrorText(0x2FFFFFFF), L"错误代码 805306367");
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_NE(LastErrorText().find(L"错误代码 5"), std::wstring::npos);
}

}  // namespace
}  // namespace rilo
