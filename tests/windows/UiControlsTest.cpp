// The generic controls of the dialogs, driven by messages under a hidden host window that
// passes its notifications on as a dialog does: report list, tab pages, date-time picker,
// combo and list helpers, text label and brush cache.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/support/DibCanvas_win.h"
#include "ui/BrushCache_win.h"
#include "ui/DateTimePicker_win.h"
#include "ui/Dialog_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/ReportList_win.h"
#include "ui/TabPages_win.h"
#include "ui/TextLabel_win.h"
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

RECT RectIn(HWND window, HWND parent) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool HasStyle(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
}

// ---- report list ------------------------------------------------------------------------

ReportRow Row(std::vector<std::wstring> cells, LPARAM data, COLORREF text = CLR_DEFAULT, int image = -1) {
    ReportRow row;
    row.cells = std::move(cells);
    row.data = data;
    row.text = text;
    row.image = image;
    return row;
}

// What one row of the list holds, read back through the class.
struct Seen {
    std::wstring first, second;
    LPARAM data;
    COLORREF text;
    bool operator==(const Seen& o) const {
        return first == o.first && second == o.second && data == o.data && text == o.text;
    }
};

std::vector<Seen> Rows(const CReportList& list) {
    std::vector<Seen> rows;
    for (int i = 0; i < list.Count(); ++i) {
        rows.push_back({list.CellText(i, 0), list.CellText(i, 1), list.RowData(i), list.RowTextColour(i)});
    }
    return rows;
}

TEST_F(UiControls, ReportRowsKeepTheirCellsDataAndColoursThroughInsertUpdateAndDelete) {
    CReportList list;
    ASSERT_NE(list.Create(Host(), IDC_FESTLIST_LIST, RECT{0, 0, 300, 150}), nullptr);
    EXPECT_EQ(list.AddColumn(L"节日名称", 120), 0);
    EXPECT_EQ(list.AddColumn(L"开始", 60, ColumnAlign::Centre), 1);
    EXPECT_EQ(list.ColumnCount(), 2);

    ReportRow gbk;
    gbk.Add(std::string("中秋节"));  // a record's GBK text
    gbk.Add(std::string("农历 08 月 15 日"));
    gbk.data = 30;
    gbk.text = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 190, 0);
    EXPECT_EQ(list.AddRow(Row({L"元旦", L"2000"}, 10, red)), 0);
    EXPECT_EQ(list.AddRow(Row({L"春节"}, 20, green)), 1);
    EXPECT_EQ(list.AddRow(gbk), 2);
    // Newest first, as the festival list fills itself: the colours move with their rows.
    EXPECT_EQ(list.InsertRow(0, Row({L"清明", L"1990"}, 40)), 0);
    EXPECT_EQ(Rows(list), (std::vector<Seen>{{L"清明", L"1990", 40, CLR_DEFAULT},
                                             {L"元旦", L"2000", 10, red},
                                             {L"春节", L"", 20, green},
                                             {L"中秋节", L"农历 08 月 15 日", 30, RGB(0, 0, 255)}}));
    EXPECT_EQ(list.CellGbk(3, 0), "中秋节");
    EXPECT_EQ(list.FindData(30), 3);

    ASSERT_TRUE(list.Select(2));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.RowData(list.Selected()), 20);
    // Deleting a row above the selection: the selected record keeps the selection.
    ASSERT_TRUE(list.DeleteRow(0));
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.RowData(1), 20);
    EXPECT_EQ(list.FindData(40), -1);

    // An update replaces every cell, the data and the colour; a shorter row empties the rest.
    ASSERT_TRUE(list.UpdateRow(0, Row({L"新年"}, 11, green)));
    ASSERT_TRUE(list.SetCell(2, 1, std::string("阳历 10 月 01 日")));
    EXPECT_EQ(Rows(list), (std::vector<Seen>{{L"新年", L"", 11, green},
                                             {L"春节", L"", 20, green},
                                             {L"中秋节", L"阳历 10 月 01 日", 30, RGB(0, 0, 255)}}));
    ASSERT_TRUE(list.DeleteRow(1));
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.FindData(30), 1);

    // Rows that do not exist are refused, not made.
    for (int missing : {-2, 2, 99}) {
        EXPECT_FALSE(list.UpdateRow(missing, Row({L"x"}, 0))) << missing;
        EXPECT_FALSE(list.DeleteRow(missing)) << missing;
        EXPECT_FALSE(list.Select(missing)) << missing;
    }
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindData(11), -1);
    EXPECT_EQ(list.AddRow(Row({L"重阳"}, 9)), 0);
    EXPECT_EQ(list.RowTextColour(0), CLR_DEFAULT);
}

TEST_F(UiControls, ReportListTakesOverATemplateListAndOwnsItsIcons) {
    HWND icons = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_ICON, 0, 0, 200, 100, Host(), nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(icons, nullptr);
    CReportList list;
    ASSERT_TRUE(list.AttachList(icons));
    EXPECT_EQ(GetWindowLongPtrW(icons, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    // The images are lent to the control, which must not destroy them itself as well.
    EXPECT_TRUE(HasStyle(icons, LVS_SHAREIMAGELISTS));
    EXPECT_TRUE(SendMessageW(icons, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    RECT client;
    GetClientRect(icons, &client);
    EXPECT_EQ(list.AvailableWidth(), client.right - GetSystemMetrics(SM_CXVSCROLL));

    std::vector<int> categories;
    for (int id = IDI_CATEGORY_FIRST; id <= IDI_CATEGORY_LAST; ++id) categories.push_back(id);
    ASSERT_TRUE(list.SetImages(categories));
    HIMAGELIST images = list.Images();
    EXPECT_EQ(ImageList_GetImageCount(images), 7);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(icons, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
    // A missing icon would shift every later category onto the wrong picture.
    EXPECT_FALSE(list.SetImages({IDI_CATEGORY_FIRST, 9999}));
    EXPECT_EQ(list.Images(), images);

    list.AddColumn(L"主题", 150);
    EXPECT_EQ(list.AddRow(Row({L"会议"}, 1, CLR_DEFAULT, IDI_CATEGORY_MEETING - IDI_CATEGORY_FIRST)), 0);
    EXPECT_EQ(list.AddRow(Row({L"无图"}, 2)), 1);
    EXPECT_EQ(list.RowImage(0), 3);
    EXPECT_EQ(list.RowImage(1), -1);

    DestroyWindow(icons);
    EXPECT_EQ(list.Hwnd(), nullptr);
    EXPECT_EQ(list.Images(), nullptr);  // went with the control

    // An object that goes first takes its images back from the control that stays.
    HWND stays = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD, 0, 0, 200, 100, Host(), nullptr, nullptr, nullptr);
    {
        CReportList shortLived;
        ASSERT_TRUE(shortLived.AttachList(stays));
        ASSERT_TRUE(shortLived.SetImages({IDI_CATEGORY_FIRST}));
    }
    EXPECT_EQ(SendMessageW(stays, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
}

TEST_F(UiControls, ReportListAnswersOnlyItsOwnCustomDraw) {
    CReportList list, other;
    ASSERT_NE(list.Create(Host(), 1, RECT{0, 0, 200, 100}), nullptr);
    ASSERT_NE(other.Create(Host(), 2, RECT{0, 100, 200, 200}), nullptr);
    list.AddColumn(L"主题", 150);
    list.AddRow(Row({L"红"}, 1, RGB(255, 0, 0)));

    struct Case {
        const char* name;
        HWND from;
        UINT code;
        DWORD stage;
        bool answered;
        LRESULT result;
        COLORREF text;
    };
    const COLORREF untouched = RGB(1, 2, 3);
    const Case cases[] = {
        {"prepaint asks for rows", list.Hwnd(), NM_CUSTOMDRAW, CDDS_PREPAINT, true, CDRF_NOTIFYITEMDRAW, untouched},
        {"row gets its colour", list.Hwnd(), NM_CUSTOMDRAW, CDDS_ITEMPREPAINT, true, CDRF_NEWFONT, RGB(255, 0, 0)},
        {"postpaint left alone", list.Hwnd(), NM_CUSTOMDRAW, CDDS_POSTPAINT, true, CDRF_DODEFAULT, untouched},
        {"another list's drawing", other.Hwnd(), NM_CUSTOMDRAW, CDDS_ITEMPREPAINT, false, 0, untouched},
        {"a click is the dialog's", list.Hwnd(), NM_DBLCLK, CDDS_ITEMPREPAINT, false, 0, untouched},
    };
    for (const Case& c : cases) {
        NMLVCUSTOMDRAW draw = {};
        draw.nmcd.hdr = {c.from, static_cast<UINT_PTR>(GetDlgCtrlID(c.from)), c.code};
        draw.nmcd.dwDrawStage = c.stage;
        draw.nmcd.dwItemSpec = 0;
        draw.clrText = untouched;
        LRESULT result = 0;
        EXPECT_EQ(list.HandleNotify(&draw.nmcd.hdr, &result), c.answered) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(draw.clrText, c.text) << c.name;
    }
}

TEST_F(UiControls, ReportRowColoursReachThePixelsAndTheSelectedRowShowsTheHighlight) {
    CReportList list;
    HWND hwnd = list.Create(Host(), IDC_FESTLIST_LIST, RECT{0, 0, 300, 160});
    ASSERT_NE(hwnd, nullptr);
    Forward(list);
    list.AddColumn(L"名称", 120);
    list.AddColumn(L"日期", 150);
    const COLORREF yellow = RGB(255, 255, 0), cyan = RGB(0, 255, 255), red = RGB(255, 0, 0);
    ReportRow coloured = Row({L"国庆节", L"阳历 10 月 01 日"}, 1, red);
    coloured.back = yellow;
    ReportRow selected = coloured;
    selected.back = cyan;
    list.AddRow(coloured);
    list.AddRow(Row({L"普通", L"默认颜色"}, 2));
    list.AddRow(selected);
    list.Select(2);

    DibCanvas canvas(300, 160);
    host_.notifications.clear();
    PrintClient(hwnd, canvas);
    ASSERT_NE(std::count(host_.notifications.begin(), host_.notifications.end(), NM_CUSTOMDRAW), 0)
        << "the list sent no custom draw to its parent";

    auto area = [&](int row, int column) {
        RECT cell = {};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(hwnd, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        return cell;
    };
    auto count = [&](COLORREF colour, int row, int column) {
        const RECT r = area(row, column);
        return canvas.Count(colour, r.left, r.top, r.right, r.bottom);
    };
    for (int column : {0, 1}) {
        const RECT r = area(0, column);
        const int pixels = (r.right - r.left) * (r.bottom - r.top);
        ASSERT_GT(pixels, 0) << column;
        EXPECT_GT(count(yellow, 0, column), pixels / 2) << "back colour, column " << column;
        EXPECT_GT(count(red, 0, column), 0) << "text colour, column " << column;
        EXPECT_EQ(count(yellow, 1, column), 0) << "a default row stays plain, column " << column;
        EXPECT_EQ(count(red, 1, column), 0) << column;
        // The selected row is drawn by the system, not in its own colours.
        EXPECT_EQ(count(cyan, 2, column), 0) << "selected row, column " << column;
    }
    const COLORREF highlight = GetSysColor(GetFocus() == hwnd ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const RECT r = area(2, 0);
    EXPECT_GT(count(highlight, 2, 0), (r.right - r.left) * (r.bottom - r.top) / 3);
}

// ---- tab pages ----------------------------------------------------------------------------

class PageDialog : public CDialog {
public:
    explicit PageDialog(UINT templateId = IDD_MONTHGRID) : CDialog(templateId) {}
};

bool Shown(CDialog& page) {
    return HasStyle(page.Hwnd(), WS_VISIBLE);
}

// Position of a child in its parent's Z order, 0 at the top.
int ZPlace(HWND child) {
    int place = 0;
    for (HWND w = GetWindow(GetParent(child), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT), ++place) {
        if (w == child) return place;
    }
    return -1;
}

TEST_F(UiControls, TabPagesShowOnePageInsideTheDisplayAreaAndFollowTheTabsClicks) {
    PageDialog basic, dates, extras;  // outlive the tab pages
    CTabPages tabs;
    HWND tab = tabs.Create(Host(), 1037, RECT{10, 10, 400, 300});
    ASSERT_NE(tab, nullptr);
    Forward(tabs);
    EXPECT_EQ(tabs.AddPage(basic, L"基本资料"), 0);
    EXPECT_EQ(tabs.AddPage(dates, L"提醒日期"), 1);
    EXPECT_EQ(tabs.AddPage(extras, L"附加设置"), 2);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(tabs.Current(), 0);

    const RECT tabRect = RectIn(tab, Host());
    const RECT area = tabs.DisplayArea();
    EXPECT_GT(area.top, tabRect.top + 10);  // below the row of tabs
    EXPECT_GE(area.left, tabRect.left);
    EXPECT_LE(area.right, tabRect.right);
    EXPECT_LE(area.bottom, tabRect.bottom);
    PageDialog* pages[] = {&basic, &dates, &extras};
    for (PageDialog* page : pages) {
        ASSERT_NE(page->Hwnd(), nullptr);
        EXPECT_EQ(GetParent(page->Hwnd()), Host());
        const RECT placed = RectIn(page->Hwnd(), Host());
        EXPECT_TRUE(EqualRect(&placed, &area));
        EXPECT_LT(ZPlace(page->Hwnd()), ZPlace(tab)) << "a page below the tab is painted over";
    }

    auto shown = [&] {
        std::vector<bool> state;
        for (PageDialog* page : pages) state.push_back(Shown(*page));
        return state;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    // A click on the third tab: the tab tells the parent, which tells the pages.
    RECT third = {};
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)));
    const LPARAM at = MAKELPARAM((third.left + third.right) / 2, (third.top + third.bottom) / 2);
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tab, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(tabs.Current(), 2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    EXPECT_TRUE(tabs.Select(1));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(tabs.Select(3));
    EXPECT_EQ(tabs.Current(), 1);

    // Moved and resized, the pages follow once laid out again.
    MoveWindow(tab, 20, 30, 300, 200, FALSE);
    tabs.Layout();
    const RECT moved = tabs.DisplayArea();
    EXPECT_FALSE(EqualRect(&moved, &area));
    for (PageDialog* page : pages) {
        const RECT placed = RectIn(page->Hwnd(), Host());
        EXPECT_TRUE(EqualRect(&placed, &moved));
    }
}

TEST_F(UiControls, TabPagesRefuseWhatCannotBeAPage) {
    CTabPages tabs;
    ASSERT_NE(tabs.Create(Host(), 1037, RECT{0, 0, 300, 200}), nullptr);
    PageDialog popup(IDD_MAIN), missing(9999), page;
    EXPECT_EQ(tabs.AddPage(popup, L"弹出"), -1);
    EXPECT_EQ(popup.Hwnd(), nullptr);  // not left behind as a window of its own
    EXPECT_EQ(tabs.AddPage(missing, L"缺少"), -1);
    EXPECT_EQ(tabs.AddPage(page, L"页"), 0);
    EXPECT_EQ(tabs.AddPage(page, L"同一页"), -1);
    EXPECT_EQ(tabs.Count(), 1);
    EXPECT_EQ(SendMessageW(tabs.Hwnd(), TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(tabs.Page(0), &page);
}

// ---- date-time picker ---------------------------------------------------------------------

std::wstring TextOf(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

TEST_F(UiControls, DatePickerTakesRealDatesOnlyAndKeepsTheTimeOfDay) {
    CDateTimePicker picker;
    ASSERT_NE(picker.Create(Host(), 1066, RECT{0, 0, 140, 24}, PickerKind::Date), nullptr);
    ASSERT_TRUE(picker.SetFormat(L"yyyy-MM-dd"));
    ASSERT_TRUE(picker.SetTime({21, 45, 30}));

    struct Case {
        const char* name;
        PickerDate date;
        bool taken;
    };
    const Case cases[] = {
        {"leap day", {2024, 2, 29}, true},
        {"no leap day in 2023", {2023, 2, 29}, false},
        {"century leap day", {2000, 2, 29}, true},
        {"no leap day in 1900", {1900, 2, 29}, false},
        {"31 April", {2024, 4, 31}, false},
        {"month 13", {2024, 13, 1}, false},
        {"day 0", {2024, 1, 0}, false},
        {"new year's eve", {2030, 12, 31}, true},
    };
    PickerDate expected = picker.Date();
    for (const Case& c : cases) {
        EXPECT_EQ(picker.SetDate(c.date), c.taken) << c.name;
        if (c.taken) expected = c.date;
        EXPECT_EQ(picker.Date(), expected) << c.name;
        EXPECT_EQ(picker.Time(), (PickerTime{21, 45, 30})) << c.name;
    }

    ASSERT_TRUE(picker.SetDate({2024, 2, 29}));
    EXPECT_EQ(TextOf(picker.Hwnd()), L"2024-02-29");
    const SYSTEMTIME value = picker.Value();
    EXPECT_EQ(value.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(value.wHour, 21);
}

TEST_F(UiControls, DatePickerRangeTakesBothEndsAndRefusesTheDaysBeyond) {
    CDateTimePicker picker;
    ASSERT_NE(picker.Create(Host(), 1067, RECT{0, 0, 140, 24}, PickerKind::Date), nullptr);
    EXPECT_FALSE(picker.HasRange());
    EXPECT_FALSE(picker.SetRange({2030, 1, 1}, {2020, 1, 1}));
    EXPECT_FALSE(picker.SetRange({2023, 2, 29}, {2030, 1, 1}));
    ASSERT_TRUE(picker.SetDate({2024, 6, 1}));
    ASSERT_TRUE(picker.SetRange({2000, 1, 1}, {2030, 12, 31}));
    EXPECT_TRUE(picker.HasRange());

    struct Case {
        const char* name;
        PickerDate date;
        PickerTime time;
        bool taken;
    };
    const Case cases[] = {
        {"first day, midnight", {2000, 1, 1}, {0, 0, 0}, true},
        {"day before the first", {1999, 12, 31}, {23, 59, 59}, false},
        {"last day, late evening", {2030, 12, 31}, {23, 59, 59}, true},
        {"day after the last", {2031, 1, 1}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(picker.SetDate({2024, 6, 1}));
        ASSERT_TRUE(picker.SetTime(c.time));
        EXPECT_EQ(picker.SetDate(c.date), c.taken) << c.name;
        EXPECT_EQ(picker.Date(), (c.taken ? c.date : PickerDate{2024, 6, 1})) << c.name;
        EXPECT_EQ(picker.Time(), c.time) << c.name;
    }

    picker.ClearRange();
    EXPECT_FALSE(picker.HasRange());
    EXPECT_TRUE(picker.SetDate({2031, 1, 1}));
}

TEST_F(UiControls, TimePickerRoundTripsTheTimeAndKeepsTheDate) {
    CDateTimePicker picker;
    ASSERT_NE(picker.Create(Host(), 1065, RECT{0, 0, 120, 24}, PickerKind::Time), nullptr);
    ASSERT_TRUE(picker.SetFormat(L"HH:mm:ss"));
    ASSERT_TRUE(picker.SetDate({2024, 2, 29}));

    struct Case {
        const char* name;
        PickerTime time;
        bool taken;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"morning", {7, 5, 9}, true, L"07:05:09"},
        {"last second of the day", {23, 59, 59}, true, L"23:59:59"},
        {"midnight", {0, 0, 0}, true, L"00:00:00"},
        {"hour 24", {24, 0, 0}, false, L"00:00:00"},
        {"minute 60", {12, 60, 0}, false, L"00:00:00"},
        {"negative second", {12, 0, -1}, false, L"00:00:00"},
    };
    PickerTime expected = picker.Time();
    for (const Case& c : cases) {
        EXPECT_EQ(picker.SetTime(c.time), c.taken) << c.name;
        if (c.taken) expected = c.time;
        EXPECT_EQ(picker.Time(), expected) << c.name;
        EXPECT_EQ(TextOf(picker.Hwnd()), c.shown) << c.name;
        EXPECT_EQ(picker.Date(), (PickerDate{2024, 2, 29})) << c.name;
    }

    // A picker of a template: attached, it answers the same way.
    HWND other = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | DTS_TIMEFORMAT, 0, 30, 120, 24, Host(),
                                 nullptr, nullptr, nullptr);
    CDateTimePicker attached;
    ASSERT_TRUE(attached.Attach(other));
    EXPECT_FALSE(attached.Attach(other));
    SYSTEMTIME value = {};
    value.wYear = 2008;
    value.wMonth = 8;
    value.wDay = 8;
    value.wHour = 20;
    value.wMinute = 8;
    ASSERT_TRUE(attached.SetValue(value));
    EXPECT_EQ(attached.Date(), (PickerDate{2008, 8, 8}));
    EXPECT_EQ(attached.Time(), (PickerTime{20, 8, 0}));
}

// ---- combo and list helpers ---------------------------------------------------------------

TEST_F(UiControls, ListHelpersRoundTripGbkTextsAndDataInCombosAndListBoxes) {
    struct Box {
        const char* name;
        const wchar_t* className;
        DWORD style;
    };
    const Box boxes[] = {
        {"drop-down list", L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL},
        {"sorted drop-down list", L"ComboBox", CBS_DROPDOWNLIST | CBS_SORT},
        {"drop-down", L"ComboBox", CBS_DROPDOWN},
        {"list box", L"ListBox", LBS_NOTIFY},
        {"sorted list box", L"ListBox", LBS_NOTIFY | LBS_SORT},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        HWND box = CreateWindowExW(0, b.className, L"", WS_CHILD | b.style, 0, 0, 150, 200, Host(), nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(box, nullptr);

        FillList(box, {"星期日", "倒数第1个", "12月"});
        EXPECT_EQ(ListItemCount(box), 3);
        std::vector<std::string> texts;
        for (int i = 0; i < 3; ++i) {
            texts.push_back(ListItemText(box, i));
            // Data is the position in the given list, wherever a sorted box put the text.
            const std::vector<std::string> given = {"星期日", "倒数第1个", "12月"};
            EXPECT_EQ(given[static_cast<size_t>(ListItemData(box, i))], texts.back());
        }
        EXPECT_EQ(SelectedListItem(box), -1);
        EXPECT_EQ(SelectedListText(box), "");
        EXPECT_EQ(SelectedListData(box), -1);

        // Refilled: nothing of the first fill stays.
        ClearList(box);
        EXPECT_EQ(ListItemCount(box), 0);
        EXPECT_GE(AddListItem(box, "低", 5), 0);
        EXPECT_GE(AddListItem(box, "高", 1), 0);
        EXPECT_GE(AddListItem(box, "中", 3), 0);
        EXPECT_EQ(ListItemCount(box), 3);

        EXPECT_TRUE(SelectListData(box, 5));
        EXPECT_EQ(SelectedListText(box), "低");
        EXPECT_TRUE(SelectListText(box, "中"));
        EXPECT_EQ(SelectedListData(box), 3);
        EXPECT_EQ(ListItemText(box, SelectedListItem(box)), "中");
        EXPECT_FALSE(SelectListData(box, 4));
        EXPECT_EQ(SelectedListItem(box), -1);
        EXPECT_TRUE(SelectListItem(box, 0));
        EXPECT_FALSE(SelectListText(box, "中等"));
        EXPECT_EQ(SelectedListItem(box), -1);
        EXPECT_FALSE(SelectListItem(box, 3));
        EXPECT_EQ(ListItemData(box, 3), -1);
        EXPECT_EQ(ListItemText(box, -1), "");
        DestroyWindow(box);
    }

    HWND label = CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 50, 20, Host(), nullptr, nullptr, nullptr);
    EXPECT_EQ(AddListItem(label, "高", 1), -1);
    EXPECT_EQ(ListItemCount(label), -1);
    EXPECT_FALSE(SelectListItem(label, 0));
}

// ---- text label -----------------------------------------------------------------------------

// Pixels of the text colour, and pixels of anything but the back colour (smoothed edges too).
struct Ink {
    int exact;
    int exactBelowFirstLine;
    int touched;
};

Ink InkOf(HWND label, COLORREF text, COLORREF back, int lineHeight) {
    RECT client;
    GetClientRect(label, &client);
    DibCanvas canvas(client.right, client.bottom);
    PrintClient(label, canvas);
    return {canvas.Count(text, 0, 0, client.right, client.bottom),
            canvas.Count(text, 0, lineHeight, client.right, client.bottom),
            client.right * client.bottom - canvas.Count(back, 0, 0, client.right, client.bottom)};
}

TEST_F(UiControls, TextLabelMakesItsFontFromTheStyle) {
    CTextLabel label;
    ASSERT_NE(label.Create(Host(), 1111, RECT{0, 0, 200, 80}, L"提醒"), nullptr);
    WindowDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);

    struct Case {
        const char* name;
        const wchar_t* face;
        int points;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {"default look", L"宋体", 9, false, false, false},
        {"bold", L"宋体", 12, true, false, false},
        {"italic and underlined", L"Arial", 20, false, true, true},
        {"all three", L"黑体", 35, true, true, true},
    };
    for (const Case& c : cases) {
        LabelStyle style;
        style.face = c.face;
        style.points = c.points;
        style.bold = c.bold;
        style.italic = c.italic;
        style.underline = c.underline;
        label.SetStyle(style);
        ASSERT_NE(label.Font(), nullptr) << c.name;
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label.Hwnd(), WM_GETFONT, 0, 0)), label.Font()) << c.name;
        LOGFONTW look = {};
        ASSERT_NE(GetObjectW(label.Font(), sizeof look, &look), 0) << c.name;
        EXPECT_STREQ(look.lfFaceName, c.face) << c.name;
        EXPECT_EQ(look.lfHeight, -MulDiv(c.points, dpi, 72)) << c.name;
        EXPECT_EQ(look.lfWeight, c.bold ? 700 : 400) << c.name;
        EXPECT_EQ(look.lfItalic != 0, c.italic) << c.name;
        EXPECT_EQ(look.lfUnderline != 0, c.underline) << c.name;
    }

    // A colour is no reason for a new font; a font field is, and the old font is freed.
    HFONT font = label.Font();
    LabelStyle style = label.Style();
    style.text = RGB(200, 0, 0);
    label.SetStyle(style);
    EXPECT_EQ(label.Font(), font);
    style.bold = false;
    label.SetStyle(style);
    EXPECT_NE(label.Font(), font);
    EXPECT_EQ(GetObjectType(font), 0u);
    font = label.Font();
    DestroyWindow(label.Hwnd());
    EXPECT_EQ(label.Hwnd(), nullptr);
    {
        CTextLabel shortLived;
        font = shortLived.Font();
        ASSERT_NE(font, nullptr);
    }
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(UiControls, TextLabelPaintsWrappedTextInItsColoursAndRepaintsOnChange) {
    CTextLabel label;
    HWND hwnd = label.Create(Host(), 1111, RECT{0, 0, 160, 90});
    ASSERT_NE(hwnd, nullptr);
    const COLORREF ink = RGB(0, 0, 160), paper = RGB(255, 255, 200);
    LabelStyle style;
    style.points = 12;
    style.text = ink;
    style.back = paper;
    label.SetStyle(style);
    // One run of Chinese without spaces, far wider than the label.
    label.SetText(std::string("今天下午三点在三楼会议室开会，请带上上周的报告和笔记本电脑"));

    TEXTMETRICW metrics = {};
    {
        WindowDC dc(hwnd);
        SelectGuard font(dc.get(), label.Font());
        GetTextMetricsW(dc.get(), &metrics);
    }
    const int line = metrics.tmHeight;
    ASSERT_GT(line, 0);

    DibCanvas canvas(160, 90);
    PrintClient(hwnd, canvas);
    EXPECT_EQ(canvas.At(159, 89), paper);
    EXPECT_EQ(canvas.At(0, 0), paper);
    const Ink wrapped = InkOf(hwnd, ink, paper, line);
    EXPECT_GT(wrapped.exact, 50);
    EXPECT_GT(wrapped.exactBelowFirstLine, 20) << "the text did not wrap onto a second line";

    // On one line, a heavier or larger font covers more: the label draws in its own font.
    label.SetText(L"开会");
    const int plain = InkOf(hwnd, ink, paper, line).touched;
    style.bold = true;
    label.SetStyle(style);
    EXPECT_GT(InkOf(hwnd, ink, paper, line).touched, plain * 11 / 10) << "bold";
    style.bold = false;
    style.points = 20;
    label.SetStyle(style);
    EXPECT_GT(InkOf(hwnd, ink, paper, line).touched, plain * 2) << "20 points";

    // Every change marks the label for painting, once it is on the screen.
    ShowWindow(Host(), SW_SHOWNOACTIVATE);
    UpdateWindow(Host());
    const std::vector<std::function<void()>> changes = {
        [&] { style.back = RGB(255, 255, 255); label.SetStyle(style); },
        [&] { style.italic = true; label.SetStyle(style); },
        [&] { label.SetText(L"新的提醒"); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        ValidateRect(hwnd, nullptr);
        changes[i]();
        EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE)) << "change " << i;
    }
    ShowWindow(Host(), SW_HIDE);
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
