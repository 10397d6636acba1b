// The month grid panel drawn into a memory bitmap and checked pixel by pixel, and driven by wheel,
// keys and a screen reader.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "festivals/Festivals.h"
#include "festivals/Holidays.h"
#include "monthview/MonthPanel_win.h"
#include "reminders/Reminders.h"
#include "resources/resource.h"
#include "store/Settings.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/KeyboardInput_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Dpi_win.h"
#include "ui/Fonts_win.h"
#include "ui/Gdi_win.h"
#include "ui/SkinBitmap_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {
namespace {

constexpr int kW = 526;
constexpr int kH = 402;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kSelectGreen = RGB(0, 190, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A black canvas; counts pixels of a colour inside a grid rectangle.
class Canvas : public test::DibCanvas {
public:
    Canvas(int width, int height) : DibCanvas(width, height) {}
    using DibCanvas::Count;
    int Count(const GridRect& r, COLORREF colour) const { return Count(colour, r.left, r.top, r.right, r.bottom); }
};

// Pixels of `colour` that the day number font gives `text` in the area, drawn as the panel draws
// it on a white cell: the day numbers' ink, whichever face stands in for the font on this system.
int NumberInk(const wchar_t* text, const GridRect& area, COLORREF colour) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    test::DibCanvas canvas(w, h, kWhite);
    FontHandle font = DayNumberFont(15, ScreenDpi());
    SelectGuard selected(canvas.dc(), font.get());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), colour);
    RECT r{0, 0, w, h};
    DrawTextW(canvas.dc(), text, -1, &r, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    return canvas.Count(colour, 0, 0, w, h);
}

class MonthViewPanel : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        saved_ = Settings();
        Settings().s_gridline = 0;
        Settings().s_selectdatecolor = 0;
        Settings().s_showpicture = 0;
        Settings().s_backpicture.clear();
        FreeFestivals();
        FreeReminders();
        SetCurrentClock(&clock_);
        host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        panel_.reset();
        if (host_) DestroyWindow(host_);
        SetCurrentClock(nullptr);
        FreeFestivals();
        FreeReminders();
        Settings() = saved_;
    }

    CMonthPanel& Panel() {
        if (!panel_) {
            panel_ = std::make_unique<CMonthPanel>(host_, DirectoryW());
            const RECT rect{0, 0, kW, kH};
            EXPECT_NE(panel_->Create(rect), nullptr);
        }
        return *panel_;
    }
    const Canvas& Drawn() {
        canvas_ = std::make_unique<Canvas>(kW, kH);
        Panel().Draw(canvas_->dc());
        return *canvas_;
    }
    void Click(int x, int y) { SendMessageW(Panel().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Command(int id, int code = BN_CLICKED) {
        SendMessageW(Panel().Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Panel().Item(id)));
    }
    void ChooseFromList(int id, int index) {
        SendMessageW(Panel().Item(id), CB_SETCURSEL, index, 0);
        Command(id, CBN_SELCHANGE);
    }
    std::wstring ListText(int id) {
        HWND list = Panel().Item(id);
        wchar_t text[16] = L"";
        SendMessageW(list, CB_GETLBTEXT, SendMessageW(list, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void AddFestival(std::int32_t id, int month, int day, std::uint8_t order, const char* name) {
        auto f = std::make_unique<FestivalRecord>();
        f->id = id;
        f->type = kFestivalGregorian;
        f->beginYear = 1900;
        f->month = static_cast<std::uint8_t>(month);
        f->day = static_cast<std::uint8_t>(day);
        f->enabled = 1;
        f->order = order;
        f->colour = 255;
        f->name = name;
        Festivals().Insert(id, std::move(f));
    }
    static void AddReminderSummary(std::int32_t id, TimeValue alarm) {
        auto r = std::make_unique<ReminderSummary>();
        r->id = id;
        r->enabled = 1;
        r->alarmTime = alarm;
        r->endTime = LocalTime(2008, 12, 31);
        Reminders().Insert(id, std::move(r));
    }
    // Where bitmap resource `id` shows its non-magenta pixels at (x, y) of the canvas.
    static bool MarkDrawnAt(const Canvas& canvas, int id, int x, int y) {
        SkinBitmap mark;
        if (!LoadBitmapResource(mark, id)) return false;
        const SIZE size = BitmapSize(mark);
        MemoryDC dc = CreateMemoryDC(nullptr);
        SelectGuard selected(dc.get(), mark.get());
        int compared = 0;
        for (int my = 0; my < size.cy; ++my) {
            for (int mx = 0; mx < size.cx; ++mx) {
                const COLORREF pixel = GetPixel(dc.get(), mx, my);
                if (pixel == kMagenta) continue;
                if (canvas.At(x + mx, y + my) != pixel) return false;
                ++compared;
            }
        }
        return compared > 0;
    }

    std::wstring DirectoryW() const { return std::wstring(dir_.path().begin(), dir_.path().end()) + L"\\"; }

    test::TempDir dir_;
    ManualClock clock_{LocalTime(2008, 3, 10, 12, 0)};
    SettingsRecord saved_;
    HWND host_ = nullptr;
    std::unique_ptr<CMonthPanel> panel_;
    std::unique_ptr<Canvas> canvas_;
};

// March 2008 on a 526 x 402 panel: cells 74 x 51, the 1st in row 0 column 6, today the 10th at
// row 2 column 1.
const MonthGeometry kGeometry(kW, kH);
const GridRect kTodayCell = kGeometry.Cell(2, 1);
const GridRect kFirstCell = kGeometry.Cell(0, 6);  // Saturday the 1st
const GridRect kThirdCell = kGeometry.Cell(1, 1);  // Monday the 3rd

TEST_F(MonthViewPanel, FrameHeaderTodayAndWeekendNumbers) {
    const Canvas& c = Drawn();
    EXPECT_EQ(Panel().State().year(), 2008);
    EXPECT_EQ(Panel().State().month(), 3);
    EXPECT_EQ(c.At(0, 200), kGrey);
    EXPECT_EQ(c.At(kW - 1, 200), kGrey);
    EXPECT_EQ(c.At(200, 24), kGrey);
    EXPECT_EQ(c.At(200, 50), kGrey);
    EXPECT_EQ(c.At(200, kGeometry.gridBottom()), kGrey);
    EXPECT_EQ(c.At(5, 5), RGB(160, 200, 255));   // navigation bar (below the buttons' row)
    EXPECT_EQ(c.At(5, 40), RGB(230, 230, 230));  // weekday header

    EXPECT_EQ(c.At(kTodayCell.left + 1, kTodayCell.top + 1), kCyan);
    EXPECT_EQ(c.At(kTodayCell.right - 1, kTodayCell.bottom - 1), kCyan);
    EXPECT_EQ(c.At(kTodayCell.right, kTodayCell.top + 1), kWhite);  // the gap, no grid line

    const GridRect firstNumber = kGeometry.NumberArea(0, 6);
    const GridRect thirdNumber = kGeometry.NumberArea(1, 1);
    // The weekend's number in red, the others' in black, each with all the ink its glyph has.
    const int oneInk = NumberInk(L"1", firstNumber, kRed);
    const int threeInk = NumberInk(L"3", thirdNumber, RGB(0, 0, 0));
    EXPECT_GT(oneInk, 5);
    EXPECT_GT(threeInk, 5);
    EXPECT_EQ(c.Count(firstNumber, kRed), oneInk);
    EXPECT_EQ(c.Count(thirdNumber, kRed), 0);
    EXPECT_EQ(c.Count(thirdNumber, RGB(0, 0, 0)), threeInk);
    EXPECT_EQ(c.Count(kGeometry.Cell(0, 0), kWhite), 74 * 51);  // empty cells stay white
    EXPECT_EQ(SendMessageW(Panel().Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(c.dc()), 0), 1);
}

TEST_F(MonthViewPanel, GridLinesOnlyWithTheSetting) {
    EXPECT_EQ(Drawn().At(75, 120), kWhite);
    EXPECT_EQ(Drawn().At(30, 102), kWhite);
    Settings().s_gridline = 1;
    const Canvas& c = Drawn();
    for (int x : kGeometry.VerticalLines()) EXPECT_EQ(c.At(x, 120), kGrey) << "x " << x;
    for (int y : kGeometry.HorizontalLines()) EXPECT_EQ(c.At(30, y), kGrey) << "y " << y;
}

TEST_F(MonthViewPanel, SelectedCellGreenOnlyWithTheSettingAndNeverOverToday) {
    Click(kThirdCell.left + 10, kThirdCell.top + 10);
    EXPECT_EQ(Panel().State().selectedRow(), 1);
    EXPECT_EQ(Panel().State().selectedColumn(), 1);
    EXPECT_EQ(Drawn().At(kThirdCell.left + 1, kThirdCell.top + 1), kWhite);
    Settings().s_selectdatecolor = 1;
    EXPECT_EQ(Drawn().At(kThirdCell.left + 1, kThirdCell.top + 1), kSelectGreen);
    EXPECT_EQ(Panel().State().selectedDay(), 3);

    Click(kTodayCell.left + 10, kTodayCell.top + 10);
    const Canvas& c = Drawn();
    EXPECT_EQ(c.At(kTodayCell.left + 1, kTodayCell.top + 1), kCyan);
    EXPECT_EQ(c.At(kThirdCell.left + 1, kThirdCell.top + 1), kWhite);  // the old selection is gone
    // Clicks above the rows select nothing.
    Click(100, 40);
    EXPECT_EQ(Panel().State().selectedRow(), 2);
}

TEST_F(MonthViewPanel, MarksForMoreFestivalsAndReminders) {
    AddFestival(1, 3, 20, kOrderHigh, "测试节");  // with 春分: two items
    AddFestival(2, 3, 4, kOrderLow, "独一");        // one item only
    AddReminderSummary(1, LocalTime(2008, 3, 21, 9, 0));
    const Canvas& c = Drawn();
    const GridRect twentieth = kGeometry.Cell(3, 4);
    const GridRect twentyFirst = kGeometry.Cell(3, 5);
    const GridRect fourth = kGeometry.Cell(1, 2);
    EXPECT_TRUE(MarkDrawnAt(c, IDB_MARK_FESTIVALS, twentieth.left + 4, twentieth.top + 8));
    EXPECT_FALSE(MarkDrawnAt(c, IDB_MARK_FESTIVALS, fourth.left + 4, fourth.top + 8));
    EXPECT_FALSE(MarkDrawnAt(c, IDB_MARK_FESTIVALS, twentyFirst.left + 4, twentyFirst.top + 8));
    EXPECT_TRUE(MarkDrawnAt(c, IDB_MARK_REMINDER, twentyFirst.right - 9 - 4, twentyFirst.top + 8));
    EXPECT_FALSE(MarkDrawnAt(c, IDB_MARK_REMINDER, twentieth.right - 9 - 4, twentieth.top + 8));
    // The festival's word in its colour.
    EXPECT_GT(c.Count(kGeometry.WordArea(3, 4), kRed), 10);
    EXPECT_EQ(c.Count(kGeometry.WordArea(3, 5), kRed), 0);
}

// The 休 and 班 badges in an arrangement of the test's own: 12 March (with a reminder) off,
// Saturday the 15th worked. Everything outside a badge is drawn as without it.
TEST_F(MonthViewPanel, HolidayBadgesLeaveTheRestOfTheCellAlone) {
    AddReminderSummary(1, LocalTime(2008, 3, 12, 9, 0));
    const GridRect twelfth = kGeometry.Cell(2, 3);
    const GridRect fifteenth = kGeometry.Cell(2, 6);
    const GridRect thirteenth = kGeometry.Cell(2, 4);
    auto pixels = [](const Canvas& c, const GridRect& cell) {
        std::vector<COLORREF> out;
        const GridRect badge = HolidayBadgeArea(cell);
        for (int y = cell.top; y < cell.bottom; ++y) {
            for (int x = cell.left; x < cell.right; ++x) out.push_back(badge.Contains(x, y) ? 0 : c.At(x, y));
        }
        return out;
    };

    UseDeliveredHolidays();
    const Canvas& plain = Drawn();
    const std::vector<COLORREF> plainTwelfth = pixels(plain, twelfth);
    const std::vector<COLORREF> plainFifteenth = pixels(plain, fifteenth);
    // The badge covers nothing: its square is blank without it.
    EXPECT_EQ(plain.Count(HolidayBadgeArea(twelfth), kWhite), 13 * 13);
    EXPECT_EQ(plain.Count(HolidayBadgeArea(fifteenth), kWhite), 13 * 13);

    ASSERT_TRUE(ChooseHolidays(u8"version 2099 2098-11-01\n2008-03-12\t休\t试验\n2008-03-15\t班\t试验\n").usedFile);
    const Canvas& marked = Drawn();
    UseDeliveredHolidays();
    const int area = 13 * 13;
    const int red = marked.Count(HolidayBadgeArea(twelfth), kRed);
    const int grey = marked.Count(HolidayBadgeArea(fifteenth), kGrey);
    EXPECT_GT(red, area / 2);
    EXPECT_GT(grey, area / 2);
    // The white glyph inside each.
    EXPECT_GT(marked.Count(HolidayBadgeArea(twelfth), kWhite), 8);
    EXPECT_EQ(red + marked.Count(HolidayBadgeArea(twelfth), kWhite), area) << "a badge of one colour and white";
    EXPECT_EQ(marked.Count(HolidayBadgeArea(thirteenth), kRed) + marked.Count(HolidayBadgeArea(thirteenth), kGrey), 0);
    EXPECT_TRUE(pixels(marked, twelfth) == plainTwelfth) << "the number, the word or the reminder mark moved";
    EXPECT_TRUE(pixels(marked, fifteenth) == plainFifteenth);
    EXPECT_TRUE(MarkDrawnAt(marked, IDB_MARK_REMINDER, twelfth.right - 9 - 4, twelfth.top + 8));
}

TEST_F(MonthViewPanel, ListsAndButtonsKeepShowingTheViewedMonth) {
    Panel();
    EXPECT_EQ(ListText(IDC_GRID_YEAR), L"2008");
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"3");

    Command(IDC_GRID_NEXTYEAR);
    Command(IDC_GRID_PREVMONTH);
    EXPECT_EQ(ListText(IDC_GRID_YEAR), L"2009");
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"2");
    EXPECT_EQ(Drawn().At(kTodayCell.left + 1, kTodayCell.top + 1), kWhite);

    ChooseFromList(IDC_GRID_MONTH, 0);  // January
    ChooseFromList(IDC_GRID_YEAR, 0);   // 1900: shown as February
    EXPECT_EQ(Panel().State().year(), 1900);
    EXPECT_EQ(Panel().State().month(), 2);
    EXPECT_EQ(ListText(IDC_GRID_YEAR), L"1900");
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"2");
    Command(IDC_GRID_PREVMONTH);
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"2");

    Command(IDC_GRID_TODAY);
    EXPECT_EQ(ListText(IDC_GRID_YEAR), L"2008");
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"3");
    EXPECT_EQ(Panel().State().selectedDay(), 10);

    // The next day: the refresh moves today's colour.
    clock_.Set(LocalTime(2008, 4, 1, 0, 0, 5));
    Panel().RefreshToday();
    EXPECT_EQ(ListText(IDC_GRID_MONTH), L"4");
    EXPECT_EQ(Drawn().At(kGeometry.Cell(0, 2).left + 1, kGeometry.Cell(0, 2).top + 1), kCyan);
}

TEST_F(MonthViewPanel, TooltipAndTodayLineTexts) {
    AddFestival(1, 3, 10, 1, "测试节");
    const std::string tip = Panel().TooltipTextAt(kTodayCell.left + 5, kTodayCell.top + 5);
    EXPECT_NE(tip.find("2008年03月10日"), std::string::npos);
    EXPECT_NE(tip.find("<font color=#FF0000>测试节</font>"), std::string::npos);  // mark-up, for the HTML tip
    EXPECT_NE(tip.find("黄历: 己酉日 冲兔 煞东<br><font color=green>宜 无</font><br>"
                       "<font color=red>忌 诸事不宜</font><br>"),
              std::string::npos);
    EXPECT_TRUE(Panel().TooltipTextAt(10, 60).empty());   // empty cell
    EXPECT_TRUE(Panel().TooltipTextAt(200, 30).empty());  // header
    EXPECT_TRUE(Panel().TooltipTextAt(200, 380).empty()); // today line
    EXPECT_NE(Panel().TodayLineText().find(L"2008\u5e7403\u670810\u65e5"), std::wstring::npos);
}

// A double click on a day opens its almanac through the main window's opener; elsewhere, or with
// no opener, nothing opens.
TEST_F(MonthViewPanel, ADoubleClickOnADayOpensItsAlmanac) {
    std::vector<std::vector<int>> opened;
    const LPARAM today = MAKELPARAM(kTodayCell.left + 5, kTodayCell.top + 5);
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, today);  // no opener yet
    Panel().SetAlmanacOpener([&](int y, int m, int d) { opened.push_back({y, m, d}); });
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, today);
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 60));  // the empty cell
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 30));  // the header
    Panel().OpenAlmanac(31);
    Panel().OpenAlmanac(32);  // no such day in March
    EXPECT_EQ(opened, (std::vector<std::vector<int>>{{2008, 3, 10}, {2008, 3, 31}}));
}

// The today line is placed when the panel is made and whenever its size changes; a paint only draws.
TEST_F(MonthViewPanel, TheTodayLineFollowsThePanelsSizeWithoutAPaint) {
    HWND line = Panel().Item(IDC_GRID_TODAYLINE);
    ASSERT_NE(line, nullptr);
    for (const SIZE size : {SIZE{kW, kH}, SIZE{kW - 60, kH - 40}}) {
        SetWindowPos(Panel().Hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        const GridRect wanted = MonthGeometry(size.cx, size.cy).TodayLine();
        RECT placed{};
        GetWindowRect(line, &placed);
        MapWindowPoints(nullptr, Panel().Hwnd(), reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, wanted.left) << size.cx;
        EXPECT_EQ(placed.top, wanted.top) << size.cx;
        EXPECT_EQ(placed.right, wanted.right) << size.cx;
        EXPECT_EQ(placed.bottom, wanted.bottom) << size.cx;
    }
}

void PumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    }
}

// The panel's own mouse messages reach the tip, which asks the panel for the day under the pointer.
TEST_F(MonthViewPanel, TooltipShowsTheDayUnderThePointerOnly) {
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND panel = Panel().Hwnd();
    CHtmlTooltip& tip = Panel().Tooltip();
    ASSERT_NE(tip.Hwnd(), nullptr);
    EXPECT_EQ(GetWindow(tip.Hwnd(), GW_OWNER), GetAncestor(panel, GA_ROOT));  // a popup is owned by a top-level window

    SendMessageW(panel, WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));  // the empty cell before March 1st
    PumpFor(200);
    EXPECT_FALSE(tip.Visible());

    SendMessageW(panel, WM_MOUSEMOVE, 0, MAKELPARAM(kTodayCell.left + 5, kTodayCell.top + 5));
    PumpFor(200);
    ASSERT_TRUE(tip.Visible());
    RECT shown{};
    GetWindowRect(tip.Hwnd(), &shown);
    EXPECT_GT(shown.right - shown.left, 100);  // several lines of day text, not an empty box
    EXPECT_GT(shown.bottom - shown.top, 40);
    // With the almanac's three lines the tip still fits on the screen and stays narrow.
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    EXPECT_LE(shown.right - shown.left, 360);
    EXPECT_LE(shown.bottom - shown.top, screen.bottom - screen.top);

    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kTodayCell.left + 5, kTodayCell.top + 5));
    EXPECT_FALSE(tip.Visible());
    ShowWindow(host_, SW_HIDE);
}

// The right-click menu over a day begins with that day's almanac; over the header it does not.
// The menu is read while it is open (a timer of this thread runs inside its loop) and closed.
struct OpenMenu {
    std::wstring first;
    UINT firstId = 0;
};
OpenMenu g_openMenu;
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(L"#32768", nullptr);
    if (!window) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    wchar_t text[64] = L"";
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    g_openMenu = {text, GetMenuItemID(menu, 0)};
    EndMenu();
}

TEST_F(MonthViewPanel, ADaysRightClickMenuOpensItsAlmanac) {
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    std::vector<int> opened;
    Panel().SetAlmanacOpener([&](int, int, int d) { opened.push_back(d); });
    struct Case {
        int x, y;
        const wchar_t* first;
        UINT id;
    } const cases[] = {
        {kThirdCell.left + 5, kThirdCell.top + 5, L"\u67e5\u770b\u9ec4\u5386 (3\u67083\u65e5)", ID_MONTHVIEW_ALMANAC},
        {200, 60, nullptr, ID_MONTHVIEW_TOGGLEPICTURE},  // the empty cells of row 0 before the 1st
    };
    for (const Case& c : cases) {
        g_openMenu = {};
        SetTimer(nullptr, 0, 50, ReadOpenMenu);
        SendMessageW(Panel().Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(g_openMenu.firstId, c.id) << c.x << "," << c.y;
        if (c.first) {
            EXPECT_EQ(g_openMenu.first, c.first);
        }
    }
    // The menu's item opens the day it was opened over.
    SetTimer(nullptr, 0, 50, ReadOpenMenu);
    SendMessageW(Panel().Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kThirdCell.left + 5, kThirdCell.top + 5));
    SendMessageW(Panel().Hwnd(), WM_COMMAND, ID_MONTHVIEW_ALMANAC, 0);
    EXPECT_EQ(opened, std::vector<int>{3});
    ShowWindow(host_, SW_HIDE);
}

// A w x h 24-bit BMP of one colour.
std::string SolidBmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int row = (w * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + row * h;
    std::string f(size, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            f[54 + y * row + x * 3] = static_cast<char>(b);
            f[54 + y * row + x * 3 + 1] = static_cast<char>(g);
            f[54 + y * row + x * 3 + 2] = static_cast<char>(r);
        }
    }
    return f;
}

// Stands for the other windows that show settings.
struct StoredSettings : SettingsListener {
    StoredSettings() { AddSettingsListener(this); }
    ~StoredSettings() override { RemoveSettingsListener(this); }
    void OnSettingsChanged(const SettingsRecord&, const SettingsRecord& after) override { stored.push_back(after); }
    std::vector<SettingsRecord> stored;
};

TEST_F(MonthViewPanel, BackgroundPicture) {
    Panel();
    StoredSettings others;  // each command below stores once
    // No picture yet: the toggle leaves it off.
    Settings().s_showpicture = 1;
    Panel().TogglePicture();
    EXPECT_EQ(Settings().s_showpicture, 0);
    ASSERT_EQ(others.stored.size(), 1u);
    EXPECT_EQ(others.stored.back().s_showpicture, 0);

    // A built-in picture that is not there switches it off and clears the path.
    Settings().s_backpicture = "old";
    Panel().UseBuiltInPicture(ID_MONTHVIEW_PICTURE2);
    EXPECT_EQ(Settings().s_showpicture, 0);
    EXPECT_TRUE(Settings().s_backpicture.empty());
    EXPECT_TRUE(Panel().PicturePath().empty());

    CreateDirectoryW((DirectoryW() + L"skin").c_str(), nullptr);
    dir_.Write("skin\\bluesky.jpg", SolidBmp(8, 8, 0, 0, 255));  // decoded by content, not name
    Panel().UseBuiltInPicture(ID_MONTHVIEW_PICTURE2);
    EXPECT_EQ(Settings().s_showpicture, 1);
    EXPECT_NE(Settings().s_backpicture.find("skin\\bluesky.jpg"), std::string::npos);
    const Canvas& c = Drawn();
    EXPECT_EQ(c.At(200, 340), RGB(0, 0, 255));  // an empty cell shows the picture
    EXPECT_EQ(c.At(200, 50), kGrey);            // the header line lies over its first row
    EXPECT_EQ(c.At(200, 20), RGB(160, 200, 255));

    Panel().TogglePicture();
    EXPECT_EQ(Settings().s_showpicture, 0);
    EXPECT_EQ(Drawn().At(200, 340), kWhite);
    ASSERT_EQ(others.stored.size(), 4u);
    EXPECT_EQ(others.stored[2].s_showpicture, 1);
    EXPECT_EQ(others.stored[2].s_backpicture, Settings().s_backpicture);
}

constexpr UINT kCtrl = 0x10000;   // with Ctrl held
constexpr UINT kShift = 0x20000;  // with Shift held

// Records the messages a window was sent, by their number.
struct Recorder {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<Recorder*>(data);
        if (message == self->watched) self->seen.push_back({wParam, lParam});
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    Recorder(HWND window, UINT message) : hwnd(window), watched(message) {
        SetWindowSubclass(hwnd, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~Recorder() { RemoveWindowSubclass(hwnd, Proc, 1); }
    HWND hwnd;
    UINT watched;
    std::vector<std::pair<WPARAM, LPARAM>> seen;
};

// The month grid by wheel and keyboard, and as a screen reader reads it.
class MonthViewKeys : public MonthViewPanel {
protected:
    void Fresh() { panel_.reset(); }
    void Key(UINT key) {
        test::HeldKeys held((key & kCtrl) != 0, (key & kShift) != 0);
        SendMessageW(Panel().Hwnd(), WM_KEYDOWN, key & 0xFFFF, 1);
    }
    void Wheel(int delta, bool shift = false) {
        SendMessageW(Panel().Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(shift ? MK_SHIFT : 0, delta), MAKELPARAM(200, 200));
    }
    void Show(int year, int month) {
        ChooseFromList(IDC_GRID_YEAR, year - 1900);
        ChooseFromList(IDC_GRID_MONTH, month - 1);
    }
    // "2008-03-10" of the shown month and the keyboard's day; the lists must show the same month.
    std::string Shown() {
        const MonthViewState& s = Panel().State();
        char text[32];
        snprintf(text, sizeof text, "%04d-%02d-%02d", s.year(), s.month(), s.CurrentDay());
        if (ListText(IDC_GRID_YEAR) != std::to_wstring(s.year()) || ListText(IDC_GRID_MONTH) != std::to_wstring(s.month())) {
            return std::string(text) + " (the lists show another month)";
        }
        return text;
    }
};

TEST_F(MonthViewKeys, WheelTurnsTheMonthByWholeNotches) {
    const struct {
        const char* name;
        std::vector<int> deltas;
        bool shift;
        const char* shown;
    } rows[] = {
        {"a notch towards the user: the next month", {-120}, false, "2008-04-01"},
        {"a notch away: the month before", {120}, false, "2008-02-01"},
        {"30 and 90 of a fine wheel make one notch", {-30, -90}, false, "2008-04-01"},
        {"30 alone turns nothing", {-30}, false, "2008-03-10"},
        {"two notches at once", {-240}, false, "2008-05-01"},
        {"a part turned back is dropped", {-90, 60, -60}, false, "2008-03-10"},
        {"with Shift a year", {-120}, true, "2009-03-01"},
        {"with Shift a year back", {120}, true, "2007-03-01"},
    };
    for (const auto& row : rows) {
        Fresh();
        for (int delta : row.deltas) Wheel(delta, row.shift);
        EXPECT_EQ(Shown(), row.shown) << row.name;
    }
    Fresh();
    Show(1900, 3);
    Wheel(240);
    Wheel(120, true);
    EXPECT_EQ(Shown(), "1900-02-01") << "no wheel leaves February 1900";
    Show(2100, 11);
    Wheel(-360);
    Wheel(-120, true);
    EXPECT_EQ(Shown(), "2100-12-01") << "nor December 2100";
}

// Each row starts on the 1st of a month chosen in the lists (March 2008 shows today, the 10th).
TEST_F(MonthViewKeys, KeysMoveTheSelectedDayAndTurnThePage) {
    const struct {
        const char* name;
        int year, month;
        std::vector<UINT> keys;
        const char* shown;
    } rows[] = {
        {"right a day", 2008, 4, {VK_RIGHT}, "2008-04-02"},
        {"left from the 1st: the month before", 2008, 4, {VK_LEFT}, "2008-03-31"},
        {"up a week into the month before", 2008, 4, {VK_UP}, "2008-03-25"},
        {"down a week, twice", 2008, 4, {VK_DOWN, VK_DOWN}, "2008-04-15"},
        {"down a week into the next month", 2008, 5, {VK_LEFT, VK_DOWN}, "2008-05-07"},
        {"Page Down keeps the day, or the month's last", 2008, 2, {VK_LEFT, VK_NEXT}, "2008-02-29"},
        {"Page Up a month", 2008, 4, {VK_RIGHT, VK_PRIOR}, "2008-03-02"},
        {"Ctrl+Page Down a year from a leap day", 2008, 3, {VK_LEFT, kCtrl | VK_NEXT}, "2009-02-28"},
        {"Ctrl+Page Up a year", 2008, 4, {kCtrl | VK_PRIOR}, "2007-04-01"},
        {"the year turns", 2009, 1, {VK_LEFT}, "2008-12-31"},
        {"Home goes to today", 2011, 6, {VK_RIGHT, VK_HOME}, "2008-03-10"},
        {"keys nobody uses change nothing", 2008, 4, {VK_SHIFT, 'A', VK_F5}, "2008-04-01"},
        {"the first day holds", 1900, 2, {VK_LEFT, VK_UP, VK_PRIOR, kCtrl | VK_PRIOR}, "1900-02-01"},
        {"a year back from March 1900: February", 1900, 3, {VK_RIGHT, kCtrl | VK_PRIOR}, "1900-02-02"},
        {"the last day holds", 2100, 12,
         {kCtrl | VK_NEXT, VK_NEXT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, "2100-12-31"},
        {"a year on from November 2100: December", 2100, 11, {kCtrl | VK_NEXT}, "2100-12-01"},
    };
    for (const auto& row : rows) {
        Fresh();
        Show(row.year, row.month);
        for (UINT key : row.keys) Key(key);
        EXPECT_EQ(Shown(), row.shown) << row.name;
        const MonthViewState& s = Panel().State();
        const bool moved = row.keys[0] != VK_SHIFT;
        EXPECT_EQ(s.FocusShown(), moved) << row.name;
        if (moved) {
            const int cell = CellOfDay(s.year(), s.month(), s.CurrentDay());
            EXPECT_EQ(s.selectedRow() * 7 + s.selectedColumn(), cell) << row.name << ": the day's cell is selected";
        }
    }
}

// The frame on the selected day comes with a key and goes with a click; it is drawn, not only kept.
TEST_F(MonthViewKeys, FocusFrameOnlyAfterAKey) {
    // A row of the 11th's cell above its number, inside where the frame runs.
    const GridRect cell = MonthGeometry(kW, kH).Cell(2, 2);
    auto framed = [&]() {
        test::DibCanvas canvas(kW, kH);
        Panel().Draw(canvas.dc());
        int marked = 0;
        for (int x = cell.left + 4; x < cell.right - 4; ++x) marked += canvas.At(x, cell.top + 3) != kWhite;
        return marked;
    };
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.top + 10));
    EXPECT_EQ(framed(), 0) << "a click shows no frame";
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left - 30, cell.top + 10));
    Key(VK_RIGHT);
    ASSERT_EQ(Panel().State().CurrentDay(), 11);
    EXPECT_GT(framed(), (cell.right - cell.left) / 4) << "a key shows the frame";
    SendMessageW(Panel().Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.top + 10));
    EXPECT_EQ(framed(), 0) << "the next click takes it away";
}

// Enter and Escape do nothing in the grid, as in the main window; the menu key and Shift+F10 open
// the right click's menu on the day.
TEST_F(MonthViewKeys, TheMenuKeysAndNothingForEnterOrEscape) {
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND panel = Panel().Hwnd();
    Key(VK_RIGHT);
    const POINT day = Panel().SelectedDayPoint();
    {
        Recorder clicks(panel, WM_LBUTTONDBLCLK);
        Recorder commands(host_, WM_COMMAND);
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        EXPECT_TRUE(clicks.seen.empty());
        EXPECT_TRUE(commands.seen.empty());
        EXPECT_TRUE(IsWindowVisible(host_));
    }
    // Each way in turn, the menu found up and closed from inside its loop.
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT held;
    } ways[] = {
        {"the menu key", WM_KEYUP, VK_APPS, 1, 0},
        {"Shift+F10", WM_SYSKEYDOWN, VK_F10, 1, kShift},
        {"the keyboard's context menu", WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel), -1, 0},
    };
    for (const auto& way : ways) {
        Recorder rights(panel, WM_RBUTTONDOWN);
        test::MenuWatch menus;
        {
            test::HeldKeys held(false, (way.held & kShift) != 0);
            SendMessageW(panel, way.message, way.wParam, way.lParam);
        }
        EXPECT_TRUE(menus.Seen()) << way.name;
        ASSERT_EQ(rights.seen.size(), 1u) << way.name;
        EXPECT_EQ(rights.seen[0].second, MAKELPARAM(day.x, day.y)) << way.name;
    }
    EXPECT_EQ(Shown(), "2008-03-11") << "none of them moved the day";
    ShowWindow(host_, SW_HIDE);
}

TEST_F(MonthViewKeys, TheDaysTipFollowsTheKeysAndGoesWithTheNextKeyOrMove) {
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND panel = Panel().Hwnd();
    CHtmlTooltip& tip = Panel().Tooltip();
    RECT hostRect{};
    GetWindowRect(host_, &hostRect);
    POINT pointer{};
    GetCursorPos(&pointer);  // put back at the end: the other tooltip test wants it off the grid
    SetCursorPos(hostRect.left + 20, hostRect.top + 300);
    Key(VK_RIGHT);
    ASSERT_TRUE(tip.Visible());
    POINT day = Panel().SelectedDayPoint();
    EXPECT_NE(Panel().TooltipTextAt(day.x, day.y).find("2008年03月11日"), std::string::npos);
    RECT shown{};
    GetWindowRect(tip.Hwnd(), &shown);
    POINT screen = day;
    ClientToScreen(panel, &screen);
    EXPECT_LT(std::abs(shown.left - screen.x), 40) << "by the day, not by the pointer";
    PumpFor(100);
    EXPECT_TRUE(tip.Visible()) << "the pointer did not move";

    Key(VK_DOWN);
    ASSERT_TRUE(tip.Visible());
    day = Panel().SelectedDayPoint();
    EXPECT_NE(Panel().TooltipTextAt(day.x, day.y).find("2008年03月18日"), std::string::npos);
    Key(VK_SHIFT);
    EXPECT_FALSE(tip.Visible()) << "the next key";

    Key(VK_LEFT);
    ASSERT_TRUE(tip.Visible());
    SetCursorPos(hostRect.left + 60, hostRect.top + 320);
    SendMessageW(panel, WM_MOUSEMOVE, 0, MAKELPARAM(60, 320));
    EXPECT_FALSE(tip.Visible()) << "the pointer moved";
    ShowWindow(host_, SW_HIDE);
    SetCursorPos(pointer.x, pointer.y);
}

// Tab reaches the grid after the bar's last list and goes on to the bar's first button; Shift+Tab
// from the grid goes back to the list.
TEST_F(MonthViewKeys, TabGoesThroughTheBarAndTheGrid) {
    ShowWindow(host_, SW_SHOWNORMAL);
    SetForegroundWindow(host_);
    HWND panel = Panel().Hwnd();
    HWND month = Panel().Item(IDC_GRID_MONTH);
    SetFocus(month);
    ASSERT_EQ(GetFocus(), month);
    SetFocus(GetNextDlgTabItem(host_, month, FALSE));
    EXPECT_EQ(GetFocus(), panel) << "Tab from the month list";
    EXPECT_EQ(GetNextDlgTabItem(host_, panel, FALSE), Panel().Item(IDC_GRID_PREVYEAR)) << "Tab from the grid";
    SetFocus(GetNextDlgTabItem(host_, panel, TRUE));
    EXPECT_EQ(GetFocus(), month) << "Shift+Tab from the grid";
    ShowWindow(host_, SW_HIDE);
}

// The wheel the system gives to the focus goes to our window under the pointer.
TEST_F(MonthViewKeys, WheelGoesToTheWindowUnderThePointer) {
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 700, 40, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    POINT overGrid{200, 200};
    ClientToScreen(Panel().Hwnd(), &overGrid);
    EXPECT_EQ(WheelTarget(other, overGrid), Panel().Hwnd());
    EXPECT_EQ(WheelTarget(Panel().Hwnd(), POINT{750, 90}), other);
    DestroyWindow(other);
    ShowWindow(host_, SW_HIDE);
}

class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string NameOf(IAccessible* object, long id) {
    BSTR name = nullptr;
    if (object->get_accName(Child(id), &name) != S_OK || !name) return "(no name)";
    const std::string text = Gbk(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    return text;
}

long Long(HRESULT hr, const VARIANT& v) { return hr == S_OK && v.vt == VT_I4 ? v.lVal : -1; }

struct WinEvent {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
std::vector<WinEvent>* g_events = nullptr;
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (g_events) g_events->push_back({event, hwnd, object, child});
}

TEST_F(MonthViewKeys, ScreenReadersFindEveryDayByName) {
    ComApartment com;
    AddFestival(1, 3, 20, 1, "测试节");
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND panel = Panel().Hwnd();
    IAccessible* grid = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(panel, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&grid)), S_OK);
    ASSERT_NE(grid, nullptr);

    long count = 0;
    ASSERT_EQ(grid->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 31) << "the days of March";
    EXPECT_EQ(NameOf(grid, CHILDID_SELF), "2008年3月");
    const struct {
        long day;
        const char* name;
    } days[] = {
        {1, "3月1日 星期六 农历正月廿四"},
        {10, "3月10日 星期一 农历二月初三 今天"},
        {20, "3月20日 星期四 农历二月十三 测试节 春分"},
        {31, "3月31日 星期一 农历二月廿四"},
    };
    for (const auto& d : days) EXPECT_EQ(NameOf(grid, d.day), d.name);
    EXPECT_EQ(NameOf(grid, 32), "(no name)");

    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(Long(grid->get_accRole(Child(5), &out), out), ROLE_SYSTEM_CELL);
    EXPECT_EQ(Long(grid->get_accRole(Child(CHILDID_SELF), &out), out), ROLE_SYSTEM_TABLE);
    auto state = [&](long day) {
        VARIANT v;
        VariantInit(&v);
        return Long(grid->get_accState(Child(day), &v), v);
    };
    EXPECT_TRUE(state(10) & STATE_SYSTEM_SELECTED) << "today is selected at the start";
    EXPECT_FALSE(state(11) & STATE_SYSTEM_SELECTED);

    // Where each day lies: the hit test of a day's middle finds it again.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(grid->accLocation(&left, &top, &width, &height, Child(20)), S_OK);
    EXPECT_EQ(Long(grid->accHitTest(left + width / 2, top + height / 2, &out), out), 20);

    std::vector<WinEvent> events;
    g_events = &events;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, OnWinEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    SetForegroundWindow(host_);
    SetFocus(panel);
    const bool focused = GetFocus() == panel;
    Key(VK_RIGHT);
    const GridRect twelfth = kGeometry.Cell(2, 3);
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(twelfth.left + 10, twelfth.top + 10));
    Key(VK_LEFT);
    PumpFor(200);
    UnhookWinEvent(hook);
    g_events = nullptr;

    EXPECT_TRUE(state(11) & STATE_SYSTEM_SELECTED);
    EXPECT_FALSE(state(10) & STATE_SYSTEM_SELECTED);
    auto seen = [&](DWORD event, long child) {
        for (const WinEvent& e : events) {
            if (e.event == event && e.hwnd == panel && e.object == OBJID_CLIENT && e.child == child) return true;
        }
        return false;
    };
    EXPECT_TRUE(seen(EVENT_OBJECT_SELECTION, 11));
    EXPECT_TRUE(seen(EVENT_OBJECT_SELECTION, 12)) << "a click moves the selection too";
    ASSERT_TRUE(focused);
    EXPECT_TRUE(seen(EVENT_OBJECT_FOCUS, 11));
    EXPECT_TRUE(state(11) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(state(12) & STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(Long(grid->get_accFocus(&out), out), 11);

    Key(kCtrl | VK_NEXT);
    Key(VK_PRIOR);  // February 2009: 28 days
    ASSERT_EQ(grid->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 28);
    EXPECT_EQ(NameOf(grid, 28), "2月28日 星期六 农历二月初四");

    // The navigation buttons are named for readers, though no text is drawn on them.
    IAccessible* button = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(Panel().Item(IDC_GRID_NEXTMONTH), OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&button)), S_OK);
    EXPECT_EQ(NameOf(button, CHILDID_SELF), "下一月");
    button->Release();

    panel_.reset();  // a reader that holds on finds the grid gone
    EXPECT_EQ(grid->get_accChildCount(&count), RPC_E_DISCONNECTED);
    grid->Release();
    ShowWindow(host_, SW_HIDE);
}

// At 144 DPI a key, the wheel, the focus frame, the key's tip, a double click and a screen
// reader's places all meet the grid where it is drawn: the scaled cells.
TEST_F(MonthViewKeys, AtAnotherDpiEveryWayMeetsTheScaledCells) {
    constexpr UINT dpi = 144;
    ComApartment com;
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND panel = Panel().Hwnd();
    Panel().SetDpi(dpi, RECT{0, 0, Scale(kW, dpi), Scale(kH, dpi)});
    ASSERT_EQ(Panel().Geometry().width(), kW);
    auto scaledCell = [&](int row, int column) {
        const GridRect g = kGeometry.Cell(row, column);
        return ScaleRect(RECT{g.left, g.top, g.right, g.bottom}, dpi);
    };
    const RECT eleventh = scaledCell(2, 2), twentieth = scaledCell(3, 4);
    auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

    Key(VK_RIGHT);
    ASSERT_EQ(Shown(), "2008-03-11");
    const POINT day = Panel().SelectedDayPoint();
    EXPECT_EQ(day.x, middle(eleventh).x);
    EXPECT_EQ(day.y, middle(eleventh).y);

    // The frame runs along the scaled cell's top, a few pixels in.
    {
        test::DibCanvas canvas(Scale(kW, dpi), Scale(kH, dpi));
        Panel().Draw(canvas.dc());
        int marked = 0;
        for (int x = eleventh.left + Scale(5, dpi); x < eleventh.right - Scale(5, dpi); ++x) {
            bool any = false;
            for (int y = eleventh.top + Scale(2, dpi); y <= eleventh.top + Scale(4, dpi); ++y) {
                any = any || canvas.At(x, y) != kWhite;
            }
            marked += any;
        }
        EXPECT_GT(marked, (eleventh.right - eleventh.left) / 4) << "the frame at the scaled cell";
    }

    CHtmlTooltip& tip = Panel().Tooltip();
    ASSERT_TRUE(tip.Visible());
    EXPECT_NE(Panel().TooltipTextAt(day.x, day.y).find("2008年03月11日"), std::string::npos);
    RECT shown{};
    GetWindowRect(tip.Hwnd(), &shown);
    POINT screen = day;
    ClientToScreen(panel, &screen);
    EXPECT_LT(std::abs(shown.left - screen.x), Scale(40, dpi)) << "the tip by the scaled day";
    tip.Hide();

    IAccessible* grid = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(panel, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&grid)), S_OK);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(grid->accLocation(&left, &top, &width, &height, Child(20)), S_OK);
    POINT corner{twentieth.left, twentieth.top};
    ClientToScreen(panel, &corner);
    EXPECT_EQ(left, corner.x);
    EXPECT_EQ(top, corner.y);
    EXPECT_EQ(width, twentieth.right - twentieth.left);
    EXPECT_EQ(height, twentieth.bottom - twentieth.top);
    POINT inside = middle(twentieth);
    ClientToScreen(panel, &inside);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(Long(grid->accHitTest(inside.x, inside.y, &out), out), 20);
    grid->Release();

    // The menu key's menu is the 11th's, with its almanac; a double click opens the day under it.
    std::vector<int> opened;
    Panel().SetAlmanacOpener([&](int, int, int d) { opened.push_back(d); });
    g_openMenu = {};
    SetTimer(nullptr, 0, 50, ReadOpenMenu);
    SendMessageW(panel, WM_KEYUP, VK_APPS, 1);
    EXPECT_EQ(g_openMenu.firstId, static_cast<UINT>(ID_MONTHVIEW_ALMANAC));
    SendMessageW(panel, WM_COMMAND, ID_MONTHVIEW_ALMANAC, 0);
    const POINT click = middle(twentieth);
    SendMessageW(panel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    // Enter, which the grid asks the dialog for now that it opens an almanac, opens the day's.
    MSG enter{panel, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    EXPECT_TRUE(SendMessageW(panel, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
    Key(VK_RETURN);
    EXPECT_EQ(opened, (std::vector<int>{11, 20, 11}));

    Wheel(-120);
    EXPECT_EQ(Shown().substr(0, 7), "2008-04") << "a wheel notch";
    ShowWindow(host_, SW_HIDE);
}

}  // namespace
}  // namespace rilo
