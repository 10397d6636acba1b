// The month grid panel drawn into a memory bitmap and checked pixel by pixel.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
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
#include "tests/support/TestFiles.h"
#include "ui/Fonts_win.h"
#include "ui/Gdi_win.h"
#include "ui/SkinBitmap_win.h"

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
    FontHandle font = PointFont(15, L"Arial Black", DEFAULT_CHARSET);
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
    EXPECT_TRUE(Panel().TooltipTextAt(10, 60).empty());   // empty cell
    EXPECT_TRUE(Panel().TooltipTextAt(200, 30).empty());  // header
    EXPECT_TRUE(Panel().TooltipTextAt(200, 380).empty()); // today line
    EXPECT_NE(Panel().TodayLineText().find(L"2008\u5e7403\u670810\u65e5"), std::wstring::npos);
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

    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kTodayCell.left + 5, kTodayCell.top + 5));
    EXPECT_FALSE(tip.Visible());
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

}  // namespace
}  // namespace rilo
