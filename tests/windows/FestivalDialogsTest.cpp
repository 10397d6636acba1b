// The festival list and editor as the user meets them: opened through the main window's
// commands, driven from inside their modal loops (the editor inside the list's), with the
// database rows, the list's rows, the month grid, the today line and the desktop calendar
// checked afterwards.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "festivals/CalendarExport.h"
#include "festivals/FestivalForms.h"
#include "festivals/FestivalListDialog_win.h"
#include "festivals/Festivals.h"
#include "monthview/MonthModel.h"
#include "resources/resource.h"
#include "shell/ClockHook_win.h"
#include "shell/MainDialog_win.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/ControlHelpers_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;

const std::wstring kListTitle = Wide("自定义节日");
const std::wstring kEditorTitle = Wide("节日编辑");

// 2012-01-22 is 腊月廿九, the last day of a 29-day twelfth lunar month, and the fourth Sunday
// of January: one festival of each type can fall on it.
constexpr int kYear = 2012, kMonth = 1, kDay = 22;

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, IDC_FESTLIST_LIST); }
int Rows(HWND dialog) { return static_cast<int>(SendMessageW(ListOf(dialog), LVM_GETITEMCOUNT, 0, 0)); }

std::string Cell(HWND dialog, int row, int column) {
    wchar_t text[128] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(ListOf(dialog), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return Gbk(text);
}

// Column 1 to 6 of a row, joined by "|".
std::string RowText(HWND dialog, int row) {
    std::string text;
    for (int c = 1; c <= 6; ++c) text += (c > 1 ? "|" : "") + Cell(dialog, row, c);
    return text;
}

// -1 clears the selection.
void SelectRow(HWND dialog, int row) {
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(ListOf(dialog), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

int SelectedRow(HWND dialog) {
    return static_cast<int>(SendMessageW(ListOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void DoubleClickRow(HWND dialog, int row) {
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = ListOf(dialog);
    activate.hdr.idFrom = IDC_FESTLIST_LIST;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    SendMessageW(dialog, WM_NOTIFY, IDC_FESTLIST_LIST, reinterpret_cast<LPARAM>(&activate));
}

// Runs `steps` in the editor that `open` opens; false when no editor came.
bool InEditor(const std::function<void()>& open, const std::function<void(HWND)>& steps) {
    ModalDriver editor(kEditorTitle, steps);
    open();
    return editor.Ran();
}
bool InEditor(HWND list, int command, const std::function<void(HWND)>& steps) {
    return InEditor([&] { SendMessageW(list, WM_COMMAND, command, 0); }, steps);
}

struct Typed {
    const char* name;
    const char* year;
    int month;
    int dayIndex;
    int weekNumberIndex;
    int weekdayIndex;
    int priorityIndex;
};

void Type(HWND editor, const Typed& t) {
    SetDlgItemTextW(editor, IDC_FESTEDIT_NAME, Wide(t.name).c_str());
    SetDlgItemTextW(editor, IDC_FESTEDIT_BEGINYEAR, Wide(t.year).c_str());
    SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_MONTH), t.month - 1);
    SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_DAY), t.dayIndex);
    SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_WEEKNUMBER), t.weekNumberIndex);
    SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_WEEKDAY), t.weekdayIndex);
    SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_ORDER), t.priorityIndex);
}

std::string ItemText(HWND dialog, int id) { return Gbk(WindowText(GetDlgItem(dialog, id))); }
std::string Chosen(HWND editor, int id) { return SelectedListText(GetDlgItem(editor, id)); }

struct StoredRow {
    std::string name;
    int type, enabled, beginYear, month, day, weekNumber, weekday, order;
    long long colour;
};

std::vector<StoredRow> StoredRows() {
    SqlTable t;
    std::vector<StoredRow> rows;
    if (!QueryTable("SELECT f_name, f_type, f_enable, f_beginyear, f_month, f_day, f_weekno, f_week, f_order, "
                    "f_color FROM festivals ORDER BY f_id",
                    {}, &t)) {
        return rows;
    }
    for (int r = 0; r < t.rows(); ++r) {
        rows.push_back({t.Text(r, 0), t.Int(r, 1), t.Int(r, 2), t.Int(r, 3), t.Int(r, 4), t.Int(r, 5),
                        t.Int(r, 6), t.Int(r, 7), t.Int(r, 8), t.Int64(r, 9)});
    }
    return rows;
}

std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const StoredRow& r : StoredRows()) names.push_back(r.name);
    return names;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

class FestivalDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings();
        FreeFestivals();
        SetCurrentClock(&clock_);
        SetSystemActions(&actions_);
        SetClockHook(&hook_);
    }
    void TearDown() override {
        main_.reset();
        SetClockHook(nullptr);
        SetSystemActions(nullptr);
        SetCurrentClock(nullptr);
        FreeFestivals();
        Settings() = saved_;
    }

    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        main_->FinishStart();  // what the loop would do first
        main_->ShowMainWindow();  // a hidden grid has nothing to redraw
        prompts_.asked.clear();   // the start says the test's folder has no clock skins
        return hwnd;
    }
    // Runs `steps` in the festival list that `command` of the main window opens.
    void InList(int command, const std::function<void(HWND)>& steps) {
        ModalDriver list(kListTitle, steps);
        SendMessageW(main_->Hwnd(), WM_COMMAND, command, 0);
        ASSERT_TRUE(list.Ran());
        EXPECT_TRUE(main_->NoDialogOpen());
    }

    std::int32_t Seed(const char* name, int type, int month, int day, int order = kOrderMedium) {
        FestivalRecord r = NewFestivalRecord(type);
        r.name = name;
        r.month = static_cast<std::uint8_t>(month);
        r.day = static_cast<std::uint8_t>(day);
        r.order = static_cast<std::uint8_t>(order);
        r.beginYear = 1900;
        std::int32_t id = 0;
        std::string error;
        EXPECT_TRUE(StoreNewFestival(r, &id, &error)) << error;
        return id;
    }

    // The grid's day-information text of a day of the shown month.
    std::string GridDayText(int day) {
        CMonthPanel* panel = main_->MonthPanel();
        const MonthGeometry g = panel->Geometry();
        for (int index = 0; index < kGridCells; ++index) {
            if (CellDay(kYear, kMonth, index) != day) continue;
            const GridRect cell = g.Cell(index / 7, index % 7);
            return panel->TooltipTextAt(cell.left + 5, cell.top + 5);
        }
        return "<no cell>";
    }
    std::string TodayLine() { return Gbk(main_->MonthPanel()->TodayLineText()); }
    std::string DeskText() {
        std::string text;
        for (const LayoutItem& item : main_->DeskCalendar()->CurrentLayout().items) text += item.text + "\n";
        return text;
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    test::RecordingSystemActions actions_;
    NoClockHook hook_;
    ManualClock clock_{LocalTime(kYear, kMonth, kDay, 12, 0)};
    std::unique_ptr<CMainDialog> main_;

private:
    SettingsRecord saved_;
};

TEST_F(FestivalDialogsTest, OneFestivalOfEachTypeIsAddedListedStoredAndShownAtOnce) {
    MakeMain();
    const char* const names[] = {"测试阳历", "测试除夕", "测试星期"};
    for (const char* name : names) {
        EXPECT_FALSE(Contains(TodayLine(), name));
        EXPECT_FALSE(Contains(DeskText(), name));
    }
    HWND grid = main_->MonthPanel()->Hwnd();
    prompts_.colours = {RGB(200, 0, 100)};
    InList(ID_MENU_FESTIVALS, [&](HWND list) {
        // The columns share the list's width; the hidden first one holds the image and the id.
        CFestivalListDialog* dialog = dynamic_cast<CFestivalListDialog*>(CDialog::FromHandle(list));
        ASSERT_NE(dialog, nullptr);
        const int w = dialog->List().AvailableWidth();
        const double shares[] = {0, 0.2, 0.11, 0.08, 0.39, 0.11, 0.09};
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(SendMessageW(ListOf(list), LVM_GETCOLUMNWIDTH, c, 0), static_cast<int>(shares[c] * w)) << c;
        }
        int iconW = 0, iconH = 0;
        ImageList_GetIconSize(dialog->List().Images(), &iconW, &iconH);
        EXPECT_EQ(iconW, 18);
        EXPECT_EQ(dialog->ChosenType(), kFestivalGregorian);
        EXPECT_EQ(Rows(list), 0);

        // A Gregorian festival; the colour chooser answers.
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_ADD, [](HWND editor) {
            EXPECT_TRUE(test::IsChecked(editor, IDC_FESTEDIT_SHOWN)) << "a new festival starts shown";
            EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_BEGINYEAR), "0");
            EXPECT_EQ(Chosen(editor, IDC_FESTEDIT_ORDER), "中");
            EXPECT_EQ(ListItemCount(GetDlgItem(editor, IDC_FESTEDIT_DAY)), 31);
            EXPECT_EQ(ListItemText(GetDlgItem(editor, IDC_FESTEDIT_DAY), 30), "31日");
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(editor, IDC_FESTEDIT_DAY)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(editor, IDC_FESTEDIT_WEEKNUMBER)));
            Type(editor, {"测试阳历", "2000", kMonth, kDay - 1, 0, 0, 0});
            SendMessageW(GetDlgItem(editor, IDC_FESTEDIT_COLOR), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            SendMessageW(GetDlgItem(editor, IDC_FESTEDIT_COLOR), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
            Click(editor, IDOK);
        }));
        ASSERT_EQ(Rows(list), 1);
        EXPECT_EQ(RowText(list, 0), "测试阳历|2000|阳历|阳历 01 月 22 日|高|有效");
        EXPECT_EQ(dialog->List().RowTextColour(0), RGB(200, 0, 100));
        EXPECT_EQ(dialog->List().RowImage(0), kFestivalGregorian);

        // A lunar one on the month's last day, left blue and medium.
        Click(list, IDC_FESTLIST_LUNAR);
        EXPECT_EQ(dialog->ChosenType(), kFestivalLunar);
        EXPECT_EQ(Rows(list), 0) << "only the chosen type is listed";
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_ADD, [](HWND editor) {
            HWND days = GetDlgItem(editor, IDC_FESTEDIT_DAY);
            EXPECT_EQ(ListItemCount(days), 31);
            EXPECT_EQ(ListItemText(days, 29), "30日");
            EXPECT_EQ(ListItemText(days, 30), "最后一天");
            Type(editor, {"测试除夕", "0", 12, 30, 0, 0, 1});
            Click(editor, IDOK);
        }));
        ASSERT_EQ(Rows(list), 1);
        EXPECT_EQ(RowText(list, 0), "测试除夕|0000|农历|农历 12 月 最后一天|中|有效");
        EXPECT_EQ(dialog->List().RowImage(0), kFestivalLunar);

        // The fourth Sunday of January, low, hidden at first and then shown.
        Click(list, IDC_FESTLIST_WEEKDAY);
        ValidateRect(grid, nullptr);  // drawn: only the next stored festival can make it draw again
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_ADD, [](HWND editor) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(editor, IDC_FESTEDIT_DAY)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(editor, IDC_FESTEDIT_WEEKNUMBER)));
            EXPECT_EQ(ListItemText(GetDlgItem(editor, IDC_FESTEDIT_WEEKNUMBER), 5), "倒数第2个");
            EXPECT_EQ(ListItemText(GetDlgItem(editor, IDC_FESTEDIT_WEEKDAY), 0), "星期日");
            Type(editor, {"测试星期", "1990", kMonth, 0, 3, 0, 2});
            Click(editor, IDOK);
        }));
        ASSERT_EQ(Rows(list), 1);
        EXPECT_EQ(RowText(list, 0), "测试星期|1990|星期|每年 01 月 第 4 个星期日|低|有效");
        SendMessageW(list, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(prompts_.colourChoosers, 1);

    const std::vector<StoredRow> rows = StoredRows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int type, enabled, beginYear, month, day, weekNumber, weekday, order;
        long long colour;
    } expected[] = {
        {0, 1, 2000, 1, 22, 1, 0, 1, RGB(200, 0, 100)},
        {1, 1, 0, 12, 0, 1, 0, 3, RGB(0, 0, 255)},
        {2, 1, 1990, 1, 1, 4, 0, 5, RGB(0, 0, 255)},
    };
    for (int i = 0; i < 3; ++i) {
        const StoredRow& r = rows[static_cast<size_t>(i)];
        EXPECT_EQ(r.name, names[i]);
        EXPECT_EQ(std::vector<long long>({r.type, r.enabled, r.beginYear, r.month, r.day, r.weekNumber, r.weekday,
                                          r.order, r.colour}),
                  std::vector<long long>({expected[i].type, expected[i].enabled, expected[i].beginYear,
                                          expected[i].month, expected[i].day, expected[i].weekNumber,
                                          expected[i].weekday, expected[i].order, expected[i].colour}))
            << names[i];
    }

    // On their day, and only there, at once everywhere days are shown.
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(grid, &dirty, FALSE)) << "the grid redraws";
    for (const char* name : names) {
        EXPECT_TRUE(Contains(GridDayText(kDay), name)) << name;
        EXPECT_FALSE(Contains(GridDayText(kDay - 1), name)) << name;
        EXPECT_FALSE(Contains(GridDayText(kDay + 7), name)) << name;
        EXPECT_TRUE(Contains(TodayLine(), name)) << name;
        EXPECT_TRUE(Contains(DeskText(), name)) << name;
    }
}

TEST_F(FestivalDialogsTest, EditCancelAndDeleteFromTheTrayCommand) {
    const std::int32_t eve = Seed("除夕", kFestivalLunar, 12, 0, kOrderHigh);
    const std::int32_t other = Seed("腊八节", kFestivalLunar, 12, 8, 2);  // an order no entry stands for
    Seed("元旦", kFestivalGregorian, 1, 1);
    MakeMain();
    ASSERT_TRUE(Contains(TodayLine(), "除夕"));
    InList(ID_TRAY_FESTIVALS, [&](HWND list) {
        // Escape reaches a dialog as IDCANCEL: the list stays.
        SendMessageW(list, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(IsWindowVisible(list));
        Click(list, IDC_FESTLIST_LUNAR);
        ASSERT_EQ(Rows(list), 2);
        EXPECT_EQ(RowText(list, 0), "腊八节|1900|农历|农历 12 月 08 日|中|有效") << "newest first";
        EXPECT_EQ(RowText(list, 1), "除夕|1900|农历|农历 12 月 最后一天|高|有效");

        // Choosing the chosen type again does not refill: the selection stays.
        SelectRow(list, 1);
        Click(list, IDC_FESTLIST_LUNAR);
        EXPECT_EQ(SelectedRow(list), 1);

        // 修改选中节日 opens the stored fields; Enter and Escape keep the editor open.
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_MODIFY, [](HWND editor) {
            EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_NAME), "除夕");
            EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_BEGINYEAR), "1900");
            EXPECT_EQ(Chosen(editor, IDC_FESTEDIT_MONTH), "12月");
            EXPECT_EQ(Chosen(editor, IDC_FESTEDIT_DAY), "最后一天");
            EXPECT_EQ(Chosen(editor, IDC_FESTEDIT_ORDER), "高");
            SetDlgItemTextW(editor, IDC_FESTEDIT_NAME, Wide("大年夜").c_str());
            SendMessageW(editor, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(editor, IDOK)));
            SendMessageW(editor, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(editor, IDCANCEL)));
            EXPECT_TRUE(IsWindowVisible(editor));
            SelectListItem(GetDlgItem(editor, IDC_FESTEDIT_ORDER), 2);
            Click(editor, IDOK);
        }));
        EXPECT_EQ(RowText(list, 1), "大年夜|1900|农历|农历 12 月 最后一天|低|有效");
        EXPECT_EQ(SelectedRow(list), 1) << "the edited festival stays selected";

        // A double click edits too; 取消保存 keeps everything, and an order of 2 shows "中".
        EXPECT_TRUE(InEditor([&] { DoubleClickRow(list, 0); }, [](HWND editor) {
            EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_NAME), "腊八节");
            EXPECT_EQ(Chosen(editor, IDC_FESTEDIT_ORDER), "中");
            SetDlgItemTextW(editor, IDC_FESTEDIT_NAME, L"x");
            Click(editor, IDCANCEL);
        }));
        EXPECT_EQ(Cell(list, 0, 1), "腊八节");
        // Saved without a change, it keeps its order.
        EXPECT_TRUE(InEditor([&] { DoubleClickRow(list, 0); }, [](HWND editor) { Click(editor, IDOK); }));

        // Delete: nothing without a selection; "no" keeps the festival; "yes" removes it.
        SelectRow(list, -1);
        SendMessageW(list, WM_COMMAND, ID_FESTIVAL_DELETE, 0);
        EXPECT_TRUE(prompts_.asked.empty());
        SelectRow(list, 1);
        prompts_.answer = IDNO;
        SendMessageW(list, WM_COMMAND, ID_FESTIVAL_DELETE, 0);
        EXPECT_EQ(Rows(list), 2);
        prompts_.answer = IDYES;
        SendMessageW(list, WM_COMMAND, ID_FESTIVAL_DELETE, 0);
        ASSERT_EQ(Rows(list), 1);
        EXPECT_EQ(Cell(list, 0, 1), "腊八节");
        SendMessageW(list, WM_CLOSE, 0, 0);
    });
    ASSERT_EQ(prompts_.asked.size(), 2u);
    EXPECT_EQ(prompts_.asked[0].text, "你确定要删除该记录?");
    EXPECT_EQ(prompts_.asked[0].title, "操作提示");
    EXPECT_EQ(FindFestival(eve), nullptr);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"腊八节", "元旦"}));
    EXPECT_EQ(FindFestival(other)->order, 2);
    EXPECT_EQ(StoredRows()[0].order, 2);
    // The tray's command shows the change at once too.
    EXPECT_FALSE(Contains(TodayLine(), "除夕"));
    EXPECT_FALSE(Contains(TodayLine(), "大年夜"));
    EXPECT_FALSE(Contains(DeskText(), "大年夜"));
}

TEST_F(FestivalDialogsTest, RefusalsKeepTheEditorOpenWithWhatWasTyped) {
    const struct {
        Typed typed;
        const char* message;
    } refusals[] = {
        {{"", "2000", 1, 0, 0, 0, 1}, "请填入节日名称。"},
        {{"测试", "二千", 1, 0, 0, 0, 1}, "请键入一个整数。"},
        {{"测试", "-1", 1, 0, 0, 0, 1}, "开始年份请键入 0 到 9999 之间的整数。"},
        {{"测试", "65535", 1, 0, 0, 0, 1}, "开始年份请键入 0 到 9999 之间的整数。"},
        {{"测试", "2000", 2, 29, 0, 0, 1}, "2月没有30日, 请另选节日日期。"},
        {{"测试", "2000", 4, 30, 0, 0, 1}, "4月没有31日, 请另选节日日期。"},
        {{"八个汉字的名字长", "2000", 1, 0, 0, 0, 1}, "请填入不多于14个的字符。"},
    };
    CFestivalListDialog dialog;
    ModalDriver driver(kListTitle, [&](HWND list) {
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_ADD, [&](HWND editor) {
            for (const auto& r : refusals) {
                Type(editor, r.typed);
                prompts_.asked.clear();
                Click(editor, IDOK);
                ASSERT_EQ(prompts_.asked.size(), 1u) << r.message;
                EXPECT_EQ(prompts_.asked[0].text, r.message);
                EXPECT_EQ(prompts_.asked[0].title, "错误提示");
                EXPECT_TRUE(IsWindowVisible(editor)) << r.message;
                EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_NAME), r.typed.name);
                EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_BEGINYEAR), r.typed.year);
            }
            // A character GBK has no code for would be stored as "?": refused as typed.
            Type(editor, {"测试", "2000", 1, 0, 0, 0, 1});
            const std::wstring cake = Wide("生日") + L"\U0001F382";
            SetDlgItemTextW(editor, IDC_FESTEDIT_NAME, cake.c_str());
            prompts_.asked.clear();
            Click(editor, IDOK);
            ASSERT_EQ(prompts_.asked.size(), 1u);
            EXPECT_EQ(prompts_.asked[0].text, "节日名称含有不能保存的字符, 请换用其他文字。");
            EXPECT_TRUE(IsWindowVisible(editor));
            wchar_t kept[16] = {};
            GetDlgItemTextW(editor, IDC_FESTEDIT_NAME, kept, 16);
            EXPECT_EQ(cake, kept);
            SendMessageW(editor, WM_CLOSE, 0, 0);  // the close box stores nothing
        }));
        EXPECT_EQ(Rows(list), 0);
        SendMessageW(list, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_EQ(Festivals().Count(), 0u);
}

TEST_F(FestivalDialogsTest, AFailedWriteIsToldAndChangesNothing) {
    const std::int32_t id = Seed("元旦", kFestivalGregorian, 1, 1);
    // The same file through a connection that may only read, as a write-protected folder leaves
    // it (the tests run as an administrator, whom a read-only attribute does not stop).
    CloseDatabase();
    ASSERT_TRUE(MainDatabase().OpenReadOnly(db_.path()));
    CFestivalListDialog dialog;
    ModalDriver driver(kListTitle, [&](HWND list) {
        ASSERT_EQ(Rows(list), 1);
        SelectRow(list, 0);
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_MODIFY, [&](HWND editor) {
            SetDlgItemTextW(editor, IDC_FESTEDIT_NAME, Wide("新年").c_str());
            Click(editor, IDOK);
            ASSERT_EQ(prompts_.asked.size(), 1u);
            EXPECT_EQ(prompts_.asked[0].title, "错误提示");
            EXPECT_EQ(prompts_.asked[0].text.rfind("节日没有保存到数据文件: ", 0), 0u)
                << prompts_.asked[0].text;
            EXPECT_TRUE(IsWindowVisible(editor));
            EXPECT_EQ(ItemText(editor, IDC_FESTEDIT_NAME), "新年");
            Click(editor, IDCANCEL);
        }));
        EXPECT_TRUE(InEditor(list, ID_FESTIVAL_ADD, [&](HWND editor) {
            Type(editor, {"新节", "0", 3, 3, 0, 0, 1});
            Click(editor, IDOK);
            EXPECT_EQ(prompts_.asked.size(), 2u);
            EXPECT_TRUE(IsWindowVisible(editor));
            Click(editor, IDCANCEL);
        }));
        prompts_.answer = IDYES;
        SendMessageW(list, WM_COMMAND, ID_FESTIVAL_DELETE, 0);
        ASSERT_EQ(prompts_.asked.size(), 4u);  // the question, then what went wrong
        EXPECT_EQ(prompts_.asked[3].text.rfind("节日没有从数据文件删除: ", 0), 0u);
        EXPECT_EQ(Rows(list), 1);
        EXPECT_EQ(RowText(list, 0), "元旦|1900|阳历|阳历 01 月 01 日|中|有效");
        SendMessageW(list, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase(db_.path()));
    ASSERT_NE(FindFestival(id), nullptr);
    EXPECT_EQ(FindFestival(id)->name, "元旦");
    EXPECT_EQ(Festivals().Count(), 1u);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"元旦"});
}

// Clicks the export button of a festival list with the given answers of the save chooser.
void ExportFromList(test::ScopedPrompts& prompts, const std::vector<std::wstring>& answers) {
    prompts.saveFiles.assign(answers.begin(), answers.end());
    CFestivalListDialog dialog;
    ModalDriver driver(kListTitle, [&](HWND list) {
        for (std::size_t i = 0; i < std::max<std::size_t>(answers.size(), 1); ++i) Click(list, IDC_FESTLIST_EXPORT);
        SendMessageW(list, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
}

TEST_F(FestivalDialogsTest, TheExportButtonWritesTheNextTenYearsWhereTheChooserSays) {
    Seed("元旦", kFestivalGregorian, 1, 1);
    const std::string name = GbkToUtf8("我的日历.ics");  // a name beyond ASCII, as TempDir takes it
    const std::wstring path = std::filesystem::u8path(db_.dir().File(name)).wstring();
    db_.dir().Write(name, "an older export");
    ExportFromList(prompts_, {path});

    ASSERT_EQ(prompts_.saveChoosers.size(), 1u);
    EXPECT_EQ(prompts_.saveChoosers[0].start, L"RiloCalendar.ics");
    EXPECT_EQ(prompts_.saveChoosers[0].extension, L"ics");
    ASSERT_FALSE(prompts_.saveChoosers[0].filters.empty());
    EXPECT_EQ(prompts_.saveChoosers[0].filters[0].pattern, L"*.ics");
    EXPECT_TRUE(prompts_.asked.empty());
    // Today is 2012-01-22: the export runs through 2022-01-21.
    const std::string written = db_.dir().Read(name);
    EXPECT_EQ(written, ExportCalendar(DaysFromCivil(2012, 1, 22), DaysFromCivil(2022, 1, 21)));
    EXPECT_EQ(written.find("DTSTART;VALUE=DATE:20120101"), std::string::npos);
    EXPECT_NE(written.find("DTSTART;VALUE=DATE:20130101\r\nDTEND;VALUE=DATE:20130102\r\nSUMMARY:" + GbkToUtf8("元旦")),
              std::string::npos);
    EXPECT_NE(written.find("DTSTART;VALUE=DATE:20220101"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + L".new"));

    // A cancelled chooser writes nothing.
    ExportFromList(prompts_, {});
    EXPECT_EQ(prompts_.saveChoosers.size(), 2u);
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(db_.dir().Read(name), written);
}

TEST_F(FestivalDialogsTest, ARefusedExportIsToldAndLeavesNoFileBehind) {
    Seed("元旦", kFestivalGregorian, 1, 1);
    const std::filesystem::path dir = std::filesystem::u8path(db_.dir().path());
    // No such folder: the file cannot be made. A folder in the file's place: it cannot be replaced.
    const std::wstring missing = (dir / L"没有的目录" / L"RiloCalendar.ics").wstring();
    std::filesystem::create_directory(dir / L"busy.ics");
    const std::wstring busy = (dir / L"busy.ics").wstring();
    ExportFromList(prompts_, {missing, busy});

    ASSERT_EQ(prompts_.asked.size(), 2u);
    const char* const reasons[] = {"无法建立文件: ", "无法替换文件: "};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(prompts_.asked[i].title, "错误提示");
        EXPECT_EQ(prompts_.asked[i].text.rfind(std::string("日历没有导出: ") + reasons[i], 0), 0u) << prompts_.asked[i].text;
        // The system's reason follows.
        EXPECT_GT(prompts_.asked[i].text.size(), std::string("日历没有导出: ").size() + std::strlen(reasons[i]))
            << prompts_.asked[i].text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / L"没有的目录"));
    EXPECT_TRUE(std::filesystem::is_directory(busy));
    EXPECT_TRUE(std::filesystem::is_empty(busy));
    EXPECT_FALSE(std::filesystem::exists(busy + L".new"));
}

}  // namespace
}  // namespace rilo
