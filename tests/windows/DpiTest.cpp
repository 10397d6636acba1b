// The windows at other display scales: sizes, fonts, hit-testing and WM_DPICHANGED, at the DPI
// of the test's Wine prefix (96 in the suite; tests/e2e/run_dpi.sh runs these at 144 and 192)
// and at every DPI a WM_DPICHANGED of the test gives.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "festivals/FestivalEditDialog_win.h"
#include "hook/test/StandInProcess.h"
#include "monthview/AlmanacDialog_win.h"
#include "monthview/MonthModel.h"
#include "notes/NoteDialogs_win.h"
#include "reminders/AlarmWindow_win.h"
#include "reminders/ReminderEditor_win.h"
#include "resources/resource.h"
#include "shell/ClockHook_win.h"
#include "shell/MainDialog_win.h"
#include "shell/TaskbarLunarWindow_win.h"
#include "store/Settings.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"
#include "ui/SkinBitmap_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

constexpr UINT kDpis[] = {96, 144, 192};

LONG FontHeight(HFONT font) {
    LOGFONTW look{};
    return font && GetObjectW(font, sizeof look, &look) ? look.lfHeight : 0;
}

SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST(DpiHelper, ScalesValuesRectanglesRegionsFontsIconsAndDrawing) {
    for (UINT dpi : kDpis) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(Scale(538, dpi), static_cast<int>(538 * dpi / 96));
        EXPECT_EQ(Unscale(Scale(437, dpi), dpi), 437);
        const RECT r = ScaleRect(RECT{6, 27, 532, 429}, dpi);
        EXPECT_EQ(r.right - r.left, Scale(526, dpi));
        const POINT back = UnscalePoint(POINT{Scale(100, dpi), Scale(50, dpi)}, dpi);
        EXPECT_EQ(back.x, 100);
        EXPECT_EQ(back.y, 50);

        // A 10 x 10 square with its corner pixel cut: the cut and the square scale together.
        RegionHandle square(CreateRectRgn(0, 0, 10, 10));
        RegionHandle corner(CreateRectRgn(0, 0, 1, 1));
        CombineRgn(square.get(), square.get(), corner.get(), RGN_DIFF);
        RegionHandle scaled(ScaleRegion(square.get(), dpi));
        ASSERT_TRUE(scaled);
        RECT box{};
        GetRgnBox(scaled.get(), &box);
        EXPECT_EQ(box.right, Scale(10, dpi));
        EXPECT_EQ(box.bottom, Scale(10, dpi));
        EXPECT_FALSE(PtInRegion(scaled.get(), 0, 0));
        EXPECT_FALSE(PtInRegion(scaled.get(), Scale(1, dpi) - 1, Scale(1, dpi) - 1));
        EXPECT_TRUE(PtInRegion(scaled.get(), Scale(1, dpi), 0));
        EXPECT_TRUE(PtInRegion(scaled.get(), Scale(10, dpi) - 1, Scale(10, dpi) - 1));

        EXPECT_EQ(FontHeight(FontForDpi(9, Wide("宋体").c_str(), dpi).get()), -MulDiv(9, dpi, 72));
        EXPECT_EQ(FontHeight(PixelFontForDpi(15, L"Arial", dpi).get()), Scale(15, dpi));

        IconHandle icon = IconForDpi(IDR_MAINFRAME, 16, dpi);
        ASSERT_TRUE(icon);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.get(), &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, Scale(16, dpi));
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        // 96-DPI units drawn through the scaled context cover the scaled pixels.
        test::DibCanvas canvas(60, 60);
        {
            ScaledDrawing scaling(canvas.dc(), dpi);
            if (dpi != 96) {
                EXPECT_EQ(FontDpiOf(canvas.dc()), 96u);  // at 96 nothing is scaled
            }
            FillSolid(canvas.dc(), RECT{2, 2, 12, 12}, RGB(255, 255, 255));
        }
        EXPECT_EQ(FontDpiOf(canvas.dc()), ScreenDpi());
        const int side = Scale(12, dpi) - Scale(2, dpi);
        EXPECT_NEAR(canvas.Count(RGB(255, 255, 255), 0, 0, 60, 60), side * side, 2 * side);
    }
}

// Shown in its parent. The pages a dialog holds (child dialogs, as a tab control's) are
// looked into whether shown or not.
bool Shown(HWND child) { return (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0; }

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

// Every text control of a dialog whose text needs more room than the control has, measured
// with the control's own font: a static wraps in its width, a button's line keeps to one line
// beside its box or inside its edges.
std::vector<std::wstring> CutTexts(HWND dialog) {
    std::vector<std::wstring> cut;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpW(name, L"#32770") == 0) {
            const std::vector<std::wstring> inPage = CutTexts(child);
            cut.insert(cut.end(), inPage.begin(), inPage.end());
            continue;
        }
        if (!Shown(child)) continue;
        const std::wstring text = [&] {
            std::wstring t(static_cast<size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
            t.resize(static_cast<size_t>(GetWindowTextW(child, &t[0], static_cast<int>(t.size()))));
            return t;
        }();
        if (text.empty()) continue;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        RECT client{};
        GetClientRect(child, &client);
        UINT format = DT_CALCRECT;
        int room = client.right;
        if (lstrcmpiW(name, L"Static") == 0) {
            const LONG type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) continue;
            if (type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
        } else if (lstrcmpiW(name, L"Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_OWNERDRAW || type == BS_GROUPBOX) continue;
            format |= DT_SINGLELINE;
            // A push-like check box or radio button draws as a push button.
            const bool box = (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                              type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) &&
                             !(style & BS_PUSHLIKE);
            // The box and its gap as the button draws them, or the push button's edges.
            room -= box ? MulDiv(13, static_cast<int>(WindowDpi(child)), 96) + 2 : 2 * GetSystemMetrics(SM_CXEDGE);
        } else {
            continue;
        }
        WindowDC dc(child);
        SelectGuard font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT needed{0, 0, room, client.bottom};
        // An ampersand marks the mnemonic and takes no room, unless the static says otherwise.
        const bool plain = lstrcmpiW(name, L"Static") == 0 && (style & SS_NOPREFIX);
        DrawTextW(dc.get(), text.c_str(), -1, &needed, format | (plain ? DT_NOPREFIX : 0));
        if (needed.right > room || needed.bottom > client.bottom) cut.push_back(text);
    }
    return cut;
}

// Shown controls of one parent (and of each page, among themselves) that cover each other;
// group boxes, tab controls and pages hold others by design.
std::vector<std::string> OverlappingControls(HWND dialog) {
    std::vector<std::string> found;
    std::vector<std::pair<HWND, RECT>> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring name = ClassOf(child);
        if (name == L"#32770") {
            const std::vector<std::string> inPage = OverlappingControls(child);
            found.insert(found.end(), inPage.begin(), inPage.end());
            continue;
        }
        if (!Shown(child)) continue;
        const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
        if (name == L"SysTabControl32" || (name == L"Button" && type == BS_GROUPBOX)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        controls.emplace_back(child, r);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT both{};
            if (!IntersectRect(&both, &controls[i].second, &controls[j].second)) continue;
            found.push_back(std::to_string(GetDlgCtrlID(controls[i].first)) + " and " +
                            std::to_string(GetDlgCtrlID(controls[j].first)));
        }
    }
    return found;
}

// What is wrong with a dialog at this DPI: texts cut, controls over each other, a window that
// fits the screen's work area reaching out of it, or one larger than it with its caption out.
std::vector<std::string> DialogFaults(HWND dialog) {
    std::vector<std::string> faults;
    for (const std::wstring& text : CutTexts(dialog)) faults.push_back("cut: " + Gbk(text));
    for (const std::string& pair : OverlappingControls(dialog)) faults.push_back("controls over each other: " + pair);
    RECT window{}, work{};
    GetWindowRect(dialog, &window);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT inside{};
    IntersectRect(&inside, &window, &work);
    const bool fits = window.right - window.left <= work.right - work.left &&
                      window.bottom - window.top <= work.bottom - work.top;
    if (fits ? !EqualRect(&inside, &window) : (window.left < work.left || window.top < work.top)) {
        faults.push_back("out of the work area: " + std::to_string(window.right - window.left) + "x" +
                         std::to_string(window.bottom - window.top) + " at " + std::to_string(window.left) + "," +
                         std::to_string(window.top));
    }
    return faults;
}

class DpiWindows : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        saved_ = Settings();
        SetSystemActions(&actions_);
        SetClockHook(&hook_);
    }
    void TearDown() override {
        main_.reset();
        SetClockHook(nullptr);
        SetSystemActions(nullptr);
        Settings() = saved_;
    }
    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        EXPECT_NE(hwnd, nullptr);
        main_->FinishStart();
        main_->ShowMainWindow();  // the month grid comes with the first show
        return hwnd;
    }
    // WM_DPICHANGED as the system sends it, with the window's size at that DPI suggested.
    static RECT SendDpiChange(HWND window, UINT dpi, SIZE size) {
        RECT r{}, suggested{};
        GetWindowRect(window, &r);
        suggested = {r.left, r.top, r.left + size.cx, r.top + size.cy};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        return suggested;
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    test::RecordingSystemActions actions_;
    NoClockHook hook_;
    std::unique_ptr<CMainDialog> main_;

private:
    SettingsRecord saved_;
};

TEST_F(DpiWindows, TheMainWindowGrowsByTheFactorAndTakesEveryNewDpiWithItsFonts) {
    HWND main = MakeMain();
    const UINT start = WindowDpi(main);
    EXPECT_EQ(main_->Dpi(), start);
    EXPECT_NEAR(WindowSize(main).cx, Scale(kMainWidth, start), 2);
    EXPECT_NEAR(WindowSize(main).cy, Scale(kMainHeight, start), 2);
    CMonthPanel* panel = main_->MonthPanel();
    ASSERT_NE(panel, nullptr);

    for (UINT dpi : {144u, 192u, 96u, start}) {
        SCOPED_TRACE(dpi);
        const RECT suggested = SendDpiChange(main, dpi, SIZE{Scale(kMainWidth, dpi), Scale(kMainHeight, dpi)});
        RECT now{};
        GetWindowRect(main, &now);
        EXPECT_TRUE(EqualRect(&now, &suggested));
        EXPECT_EQ(main_->Dpi(), dpi);
        EXPECT_EQ(panel->Dpi(), dpi);
        RECT grid{};
        GetClientRect(panel->Hwnd(), &grid);
        EXPECT_NEAR(grid.right, Scale(526, dpi), 2);
        EXPECT_NEAR(grid.bottom, Scale(402, dpi), 2);
        // The children's fonts are the new DPI's.
        EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(panel->Hwnd(), IDC_GRID_TODAYLINE),
                                                                  WM_GETFONT, 0, 0))),
                  -MulDiv(7, dpi, 72));
        if (dpi != start) {
            EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(
                          SendMessageW(GetDlgItem(panel->Hwnd(), IDC_GRID_YEAR), WM_GETFONT, 0, 0))),
                      -MulDiv(9, dpi, 72));
        }
        RECT close{};
        GetWindowRect(GetDlgItem(main, IDC_MAIN_CLOSE), &close);
        EXPECT_NEAR(close.right - close.left, Scale(19, dpi), 1);
        EXPECT_NEAR(close.right, now.right - Scale(5, dpi), 1);

        // A click at the scaled centre of a day selects that day.
        const MonthGeometry g = panel->Geometry();
        const MonthViewState& state = panel->State();
        for (int k = 0; k < kGridCells; k += 5) {
            const int day = CellDay(state.year(), state.month(), k);
            if (day == 0) continue;
            const RECT cell = ScaleRect(RECT{g.Cell(k / 7, k % 7).left, g.Cell(k / 7, k % 7).top,
                                             g.Cell(k / 7, k % 7).right, g.Cell(k / 7, k % 7).bottom},
                                        dpi);
            SendMessageW(panel->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
            EXPECT_EQ(state.selectedRow() * 7 + state.selectedColumn(), k) << "day " << day;
        }
    }
}

TEST_F(DpiWindows, NoTextOfTheMonthGridIsCutThatFitsAt96) {
    MakeMain();
    CMonthPanel* panel = main_->MonthPanel();
    ASSERT_NE(panel, nullptr);
    Settings().s_gridline = 1;
    // Text, and whether it fits, per place in the order Draw puts them.
    auto cutAt = [&](UINT dpi) {
        SendDpiChange(main_->Hwnd(), dpi, SIZE{Scale(kMainWidth, dpi), Scale(kMainHeight, dpi)});
        RECT client{};
        GetClientRect(panel->Hwnd(), &client);
        std::vector<std::wstring> texts;
        std::set<size_t> cut;
        panel->SetTextProbe([&](const std::wstring& text, const RECT& box, const RECT& needed) {
            if (needed.right - needed.left > box.right - box.left || needed.bottom - needed.top > box.bottom - box.top) {
                cut.insert(texts.size());
            }
            texts.push_back(text);
        });
        test::DibCanvas canvas(client.right, client.bottom);
        panel->Draw(canvas.dc());
        panel->SetTextProbe(nullptr);
        return std::make_pair(texts, cut);
    };
    const auto base = cutAt(96);
    ASSERT_GT(base.first.size(), 28u);  // the weekdays and at least a month of numbers and words
    for (UINT dpi : {144u, 192u}) {
        SCOPED_TRACE(dpi);
        const auto at = cutAt(dpi);
        ASSERT_EQ(at.first, base.first);
        for (size_t i : at.second) {
            EXPECT_TRUE(base.second.count(i)) << "cut only when scaled: " << Gbk(at.first[i]);
        }
    }
}

TEST_F(DpiWindows, TheDesktopCalendarGrowsByTheFactorAndTakesANewDpi) {
    MakeMain();
    CDeskCalendarWnd* desk = main_->DeskCalendar();
    ASSERT_NE(desk, nullptr);
    const UINT start = desk->Dpi();
    EXPECT_EQ(start, WindowDpi(desk->Hwnd()));
    desk->RedrawDeskCalendar();
    const SIZE text = desk->TextSize();
    const SIZE at96{text.cx + 2 * kDeskMargin, text.cy + 2 * kDeskMargin};
    for (UINT dpi : {start, 144u, 192u, 96u}) {
        SCOPED_TRACE(dpi);
        SendDpiChange(desk->Hwnd(), dpi, ScaleSize(at96, dpi));
        EXPECT_EQ(desk->Dpi(), dpi);
        const SIZE size = WindowSize(desk->Hwnd());
        EXPECT_NEAR(size.cx, Scale(at96.cx, dpi), 2);
        EXPECT_NEAR(size.cy, Scale(at96.cy, dpi), 2);
    }
}

TEST_F(DpiWindows, NoTextOfTheDialogsIsCutNorDoTheirControlsOverlap) {
    HWND main = MakeMain();
    auto command = [main](int id) { return [main, id] { SendMessageW(main, WM_COMMAND, id, 0); }; };
    auto festival = [main](int type) {
        return [main, type] { CFestivalEditDialog(type, nullptr, main).DoModal(); };
    };
    struct Case {
        const char* title;
        std::function<void()> open;  // returns once the dialog has ended
    };
    const Case cases[] = {
        {"系统配置", command(ID_TRAY_SETTINGS)},
        {"关于Rilo日历", command(ID_TRAY_ABOUT)},
        {"时间日期设置", command(ID_TRAY_TIMEDATE)},
        {"自定义节日", command(ID_TRAY_FESTIVALS)},
        {"国际城市时间查询", command(ID_TRAY_CITYTIME)},
        {"黄历", command(ID_TRAY_ALMANAC)},
        {"计划提醒设置", command(ID_TRAY_REMINDERS)},
        {"节日编辑", festival(kFestivalGregorian)},
        {"节日编辑", festival(kFestivalLunar)},
        {"节日编辑", festival(kFestivalWeekday)},
        {"提醒信息",
         [main] {
             ReminderRecord fresh = NewReminderDefaults(Now());
             EditReminderModal(main, &fresh);
         }},
        {"修改便签标题", [main] { CNoteTitleDialog("便签", main).DoModal(); }},
        {"便签操作", [main] { CNoteColorsDialog(RGB(0, 0, 0), RGB(255, 255, 200), main).DoModal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> faults;
        int listIcons = -1;
        test::ModalDriver driver(Wide(c.title), [&](HWND dialog) {
            faults = DialogFaults(dialog);
            // The festival list's type icons, 18 x 18 at 96 DPI, at the dialog's DPI.
            if (std::string(c.title) == "自定义节日") {
                for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    if (HIMAGELIST images = ListView_GetImageList(child, LVSIL_SMALL)) {
                        int cx = 0, cy = 0;
                        ImageList_GetIconSize(images, &cx, &cy);
                        EXPECT_EQ(cx, Scale(18, WindowDpi(dialog)));
                        listIcons = cx;
                    }
                }
                EXPECT_GT(listIcons, 0);
            }
            SendMessageW(dialog, WM_CLOSE, 0, 0);
        });
        c.open();
        ASSERT_TRUE(driver.Ran());
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }

    // The alarm window, modeless, with a body of two lines.
    ReminderRecord due = NewReminderDefaults(Now());
    due.subject = "交报告";
    due.playSound = 0;
    due.body = "下午三点前交给经理\r\n带上去年的报表";
    CAlarmWindow alarm(main, [] {});
    ASSERT_TRUE(alarm.Open(due, false));
    for (const std::string& fault : DialogFaults(alarm.Hwnd())) ADD_FAILURE() << "alarm window: " << fault;
}

// The 黄历 panel at its own DPI and at each one a WM_DPICHANGED gives: the factor larger, fonts
// of that DPI, no text cut (a day with long 宜 and 忌 lines).
TEST_F(DpiWindows, TheAlmanacPanelGrowsByTheFactorAndTakesANewDpiWithNoTextCut) {
    CAlmanacDialog dialog(2024, 2, 4);
    const AlmanacPanelSizes& s = kAlmanacSizes;
    const int width96 = 2 * s.margin + s.nameWidth + s.textWidth;
    test::ModalDriver driver(Wide("黄历"), [&](HWND hwnd) {
        const UINT start = WindowDpi(hwnd);
        EXPECT_EQ(dialog.Dpi(), start);
        const SIZE at96{Unscale(WindowSize(hwnd).cx, start), Unscale(WindowSize(hwnd).cy, start)};
        for (UINT dpi : {start, 144u, 192u, 96u, start}) {
            SCOPED_TRACE(dpi);
            SendDpiChange(hwnd, dpi, ScaleSize(at96, dpi));
            EXPECT_EQ(dialog.Dpi(), dpi);
            RECT client{};
            GetClientRect(hwnd, &client);
            EXPECT_NEAR(client.right, Scale(width96, dpi), 4);
            for (int id : {IDC_ALMANAC_LUNAR, IDC_ALMANAC_TEXT_FIRST, IDC_ALMANAC_CLOSE}) {
                EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(hwnd, id), WM_GETFONT, 0, 0))),
                          -MulDiv(9, dpi, 72)) << id;
            }
            EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(
                          SendMessageW(GetDlgItem(hwnd, IDC_ALMANAC_NUMBER), WM_GETFONT, 0, 0))),
                      -MulDiv(15, dpi, 72));
            RECT close{};
            GetWindowRect(GetDlgItem(hwnd, IDC_ALMANAC_CLOSE), &close);
            EXPECT_NEAR(close.right - close.left, Scale(s.buttonWidth, dpi), 1);
            for (const std::wstring& text : CutTexts(hwnd)) ADD_FAILURE() << "cut: " << Gbk(text);
        }
        EndDialog(hwnd, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
}

// The day's tray icon is the small icon's size at this DPI, and the lunar window docked in a
// taskbar of this DPI draws its lines in a font of that DPI and keeps them in view.
TEST_F(DpiWindows, TheDayIconAndTheDockedWindowAreMadeForTheDpi) {
    HWND main = MakeMain();
    ICONINFO info{};
    ASSERT_NE(main_->DayIcon(), nullptr);
    ASSERT_TRUE(GetIconInfo(main_->DayIcon(), &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(colour.bmWidth, SmallIconPixels(ScreenDpi()));

    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"30 noclock"));
    CTaskbarLunarWindow dock;
    dock.SetTexts("[农]十一月十一", "2026年12月19日 星期六");
    ASSERT_TRUE(dock.Dock(taskbar.Taskbar(), main));
    ASSERT_TRUE(standin::WaitFor([&] { return IsWindowVisible(dock.Hwnd()) != FALSE; }, 5000));
    const UINT dpi = WindowDpi(taskbar.Taskbar());
    EXPECT_EQ(dock.FontHeight(), -Scale(12, dpi));
    RECT window{}, bar{};
    GetWindowRect(dock.Hwnd(), &window);
    GetWindowRect(taskbar.Taskbar(), &bar);
    EXPECT_GE(window.left, bar.left);
    EXPECT_LE(window.bottom, bar.bottom);
    EXPECT_GT(window.right - window.left, Scale(12, dpi) * 5) << "the line's glyphs at that size";
    dock.Undock();
}

}  // namespace
}  // namespace rilo
