// Every dialog by keyboard alone, read from the templates the program is built with: each
// control a user works is reached by Tab (a radio group through its first button), in reading
// order; and the lists' pop-up menus come from the menu key and Shift+F10 as from a right click.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "festivals/FestivalEditDialog_win.h"
#include "festivals/FestivalListDialog_win.h"
#include "lookup/CityTimeDialog_win.h"
#include "resources/resource.h"
#include "store/Database.h"
#include "tests/support/KeyboardInput_win.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

INT_PTR CALLBACK InertDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// A control the user works, as opposed to a label, a frame or a picture.
bool Worked(HWND control) {
    const std::wstring kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == L"Button") return (style & BS_TYPEMASK) != BS_GROUPBOX;
    // A framed static that tells its clicks is a control (the festival editor's colour).
    if (kind == L"Static") {
        const LONG edges = GetWindowLongW(control, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
        return (style & SS_NOTIFY) && ((style & WS_BORDER) || edges);
    }
    return kind == L"Edit" || kind == L"ComboBox" || kind == L"ListBox" || kind == L"SysListView32" ||
           kind == L"SysTabControl32" || kind == L"SysDateTimePick32" || kind == L"RichEdit20W";
}

bool IsRadio(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return ClassOf(control) == L"Button" && (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON);
}

struct Stop {
    int id;
    RECT rect;  // dialog client coordinates
};

// The dialog's controls in Tab order (the template's), a radio group standing once at its first
// button; adds to `unreached` every worked control Tab never reaches.
std::vector<Stop> TabStops(HWND dialog, std::vector<int>* unreached) {
    std::vector<Stop> stops;
    bool groupReached = false;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const bool radio = IsRadio(c);
        const bool opensGroup = (style & WS_GROUP) || !radio;
        if (radio && !opensGroup) {
            if (!groupReached) unreached->push_back(GetDlgCtrlID(c));
            continue;
        }
        groupReached = false;
        if (!Worked(c)) continue;
        if (!(style & WS_TABSTOP)) {
            unreached->push_back(GetDlgCtrlID(c));
            continue;
        }
        groupReached = radio;
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        // A tab control is worked at its strip of tabs, which TCS_BOTTOM puts at its bottom edge.
        if (ClassOf(c) == L"SysTabControl32" && (style & TCS_BOTTOM)) r.top = r.bottom - 1;
        stops.push_back({GetDlgCtrlID(c), r});
    }
    return stops;
}

TEST(DialogKeyboard, EveryControlIsReachedByTabInReadingOrder) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&init);
    LoadLibraryW(L"riched20.dll");
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 700, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    // The note window is left out: its body, where one types, comes first on purpose.
    const struct {
        int id;
        const char* name;
        bool child;  // a page or panel inside another window
    } dialogs[] = {
        {IDD_MONTHGRID, "month grid", true},
        {IDD_SETTINGS, "settings", false},
        {IDD_ABOUT, "about", false},
        {IDD_FESTIVAL_LIST, "festival list", false},
        {IDD_FESTIVAL_EDIT, "festival editor", false},
        {IDD_ALARM, "alarm", false},
        {IDD_REMINDER_LIST, "reminder list", false},
        {IDD_REMINDER_EDIT, "reminder editor", false},
        {IDD_REMINDER_PAGE_BODY, "reminder text page", true},
        {IDD_REMINDER_PAGE_DATE, "reminder date page", true},
        {IDD_REMINDER_PAGE_EXTRA, "reminder extra page", true},
        {IDD_TIMEDATE, "time and date", false},
        {IDD_NOTE_COLORS, "note colours", false},
        {IDD_NOTE_TITLE, "note title", false},
        {IDD_CITYTIME, "city time", false},
        {IDD_CITY_ADD, "city add", false},
        {IDD_HISTORY, "history", false},
        {IDD_SYNC_PAGE, "sync page", true},
    };
    // Within this many pixels of each other two tops stand on one row.
    constexpr int kRow = 8;
    for (const auto& d : dialogs) {
        HWND dialog = CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(d.id), d.child ? host : nullptr,
                                         InertDialog, 0);
        ASSERT_NE(dialog, nullptr) << d.name;
        std::vector<int> unreached;
        const std::vector<Stop> stops = TabStops(dialog, &unreached);
        EXPECT_FALSE(stops.empty()) << d.name;
        for (int id : unreached) ADD_FAILURE() << d.name << ": Tab never reaches control " << id;
        // An access key leads to one control only.
        std::wstring keys;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t text[128] = L"";
            GetWindowTextW(c, text, 128);
            const wchar_t* amp = wcschr(text, L'&');
            if (!amp || !amp[1] || amp[1] == L'&') continue;
            const wchar_t key = static_cast<wchar_t>(towupper(amp[1]));
            EXPECT_EQ(keys.find(key), std::wstring::npos) << d.name << ": two controls answer one access key";
            keys += key;
        }
        for (size_t i = 1; i < stops.size(); ++i) {
            const RECT& a = stops[i - 1].rect;
            const RECT& b = stops[i].rect;
            const bool sameRow = std::abs(b.top - a.top) <= kRow;
            const bool after = sameRow ? b.left >= a.left : b.top > a.top;
            EXPECT_TRUE(after) << d.name << ": Tab goes from control " << stops[i - 1].id << " (" << a.left << ", "
                               << a.top << ") back to " << stops[i].id << " (" << b.left << ", " << b.top << ")";
        }
        DestroyWindow(dialog);
    }
    DestroyWindow(host);
}

void ExpectMenusOn(HWND list, const std::string& name) {
    SetFocus(list);
    const struct {
        const char* way;
        UINT message;
        WPARAM key;
        bool shift;
    } ways[] = {{"the menu key", WM_KEYUP, VK_APPS, false}, {"Shift+F10", WM_SYSKEYDOWN, VK_F10, true}};
    for (const auto& way : ways) {
        test::MenuWatch menus;
        {
            test::HeldKeys held(false, way.shift);
            SendMessageW(list, way.message, way.key, 1);
        }
        EXPECT_TRUE(menus.WaitSeen(1000)) << name << ": " << way.way;
    }
}

// The menu key and Shift+F10 on the list `listId` of the modal `dialog` titled `title`, each
// answered by the dialog's pop-up menu.
void ExpectKeyboardMenus(CDialog& dialog, const wchar_t* title, int listId) {
    const std::string name = Gbk(title);
    test::ModalDriver driver(title, [&](HWND hwnd) {
        ExpectMenusOn(GetDlgItem(hwnd, listId), name);
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    EXPECT_TRUE(driver.Ran()) << name;
}

TEST(DialogKeyboard, ListMenusComeFromTheKeyboard) {
    test::MainDatabaseFixture db;
    ASSERT_EQ(ExecuteStatement("INSERT INTO citytime (c_cityzone, c_cityname, c_countryname, c_zonekey) VALUES "
                               "(8, '北京', '中国', NULL)"),
              1);
    CCityTimeDialog cities;
    ExpectKeyboardMenus(cities, L"国际城市时间查询", IDC_CITYTIME_LIST);
    CFestivalListDialog festivals;
    ExpectKeyboardMenus(festivals, L"自定义节日", IDC_FESTLIST_LIST);
}

// The festival editor's colour swatch, reached by Tab, chooses with the space bar as with a click.
TEST(DialogKeyboard, TheColourSwatchTakesTheSpaceBar) {
    test::ScopedPrompts prompts;
    prompts.colours.push_back(RGB(0, 128, 0));
    CFestivalEditDialog dialog(0, nullptr);
    test::ModalDriver driver(L"节日编辑", [&](HWND hwnd) {
        HWND swatch = GetDlgItem(hwnd, IDC_FESTEDIT_COLOR);
        SetFocus(GetDlgItem(hwnd, IDC_FESTEDIT_BEGINYEAR));
        SendMessageW(hwnd, WM_NEXTDLGCTL, 0, FALSE);  // Tab
        EXPECT_EQ(GetFocus(), swatch) << "Tab from the year goes to the colour";
        SendMessageW(swatch, WM_KEYDOWN, VK_SPACE, 1);
        EXPECT_EQ(prompts.colourChoosers, 1);
        EXPECT_EQ(dialog.ReadControls().colour, RGB(0, 128, 0));
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    EXPECT_TRUE(driver.Ran());
}

}  // namespace
}  // namespace rilo
