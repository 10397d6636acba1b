// The city time and history dialogs as the user meets them: real modal dialogs driven from
// inside their loops, with the city table and the history file checked around them.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "lookup/CityTime.h"
#include "lookup/CityTimeDialog_win.h"
#include "lookup/HistoryDialog_win.h"
#include "lookup/ZoneRules_win.h"
#include "resources/resource.h"
#include "store/Database.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/ListHelpers_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;

std::wstring Text(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

void SetText(HWND dialog, int id, const std::string& gbk) { SetWindowTextW(GetDlgItem(dialog, id), Wide(gbk).c_str()); }

int Stored(const std::string& sql) {
    SqlTable t;
    return QueryTable(sql, {}, &t) && t.rows() == 1 ? t.Int(0, 0) : -1;
}

std::vector<std::string> Cities(CReportList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.CellGbk(i, 0));
    return names;
}

// The zone's present time as Windows itself converts it with the registry's rule.
std::string WindowsZoneText(const std::wstring& key) {
    struct {
        LONG bias, standardBias, daylightBias;
        SYSTEMTIME standardDate, daylightDate;
    } tzi{};
    DWORD size = sizeof tzi;
    const std::wstring path = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\" + key;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), L"TZI", RRF_RT_REG_BINARY, nullptr, &tzi, &size) !=
        ERROR_SUCCESS) {
        return "";
    }
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = tzi.bias;
    zone.StandardBias = tzi.standardBias;
    zone.DaylightBias = tzi.daylightBias;
    zone.StandardDate = tzi.standardDate;
    zone.DaylightDate = tzi.daylightDate;
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute);
    return text;
}

class CityTimeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ExecuteStatement("INSERT INTO citytime (c_cityzone, c_cityname, c_countryname, c_zonekey) VALUES "
                                   "(8, '北京', '中国', NULL), (-5, '纽约', '美国', 'Eastern Standard Time'), "
                                   "(5.75, '加德满都', '尼泊尔', NULL), (9, '东京', '日本', 'No Such Zone')"),
                  1);
    }
    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
};

TEST_F(CityTimeDialogTest, ListsFiltersAndShowsEachCitysTime) {
    CCityTimeDialog dialog;
    ModalDriver driver(L"国际城市时间查询", [&](HWND hwnd) {
        CReportList& list = dialog.List();
        EXPECT_EQ(Cities(list), (std::vector<std::string>{"北京", "纽约", "加德满都", "东京"}));
        EXPECT_EQ(list.ColumnCount(), 4);
        // Wait out a minute turning over between the dialog's reading and ours.
        for (int tries = 0; tries < 3; ++tries) {
            dialog.RefreshTimes();
            if (list.CellGbk(0, 2) == CityTimeText(-480)) break;
        }
        EXPECT_EQ(list.CellGbk(0, 2), CityTimeText(-480));
        EXPECT_EQ(list.CellGbk(2, 2), CityTimeText(-345));  // 5.75 kept as 5.75
        EXPECT_EQ(list.CellGbk(3, 2), CityTimeText(-540));  // an unknown zone keeps the offset
        // New York follows its zone's daylight-saving rule as Windows applies it.
        const std::string windows = WindowsZoneText(L"Eastern Standard Time");
        ASSERT_FALSE(windows.empty());
        if (list.CellGbk(1, 2) != windows) dialog.RefreshTimes();
        EXPECT_EQ(list.CellGbk(1, 2), windows);
        EXPECT_EQ(list.RowData(0), Stored("SELECT c_id FROM citytime WHERE c_cityname = '北京'"));

        // Both filters apply together; a failed query would keep the rows.
        SetText(hwnd, IDC_CITYTIME_COUNTRY, "国");
        Click(hwnd, IDC_CITYTIME_QUERY);
        EXPECT_EQ(Cities(list), (std::vector<std::string>{"北京", "纽约"}));
        SetText(hwnd, IDC_CITYTIME_CITY, "纽");
        Click(hwnd, IDC_CITYTIME_QUERY);
        EXPECT_EQ(Cities(list), std::vector<std::string>{"纽约"});
        EXPECT_FALSE(list.CellGbk(0, 2).empty());
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(CityTimeDialogTest, AddsRefusesAndDeletesCities) {
    CCityTimeDialog dialog;
    ModalDriver driver(L"国际城市时间查询", [&](HWND hwnd) {
        CReportList& list = dialog.List();
        // "增加" with refusals first: the add dialog stays open after each.
        {
            ModalDriver add(L"添加城市", [&](HWND a) {
                EXPECT_EQ(ItemText(a, IDC_CITYADD_OFFSET), L"0");
                const struct {
                    const char* city;
                    const char* country;
                    const char* offset;
                    const char* message;
                } refused[] = {
                    {"A", "基里巴斯", "14", "城市名或国家名错误"},
                    {"基里蒂马蒂", "基里巴斯", "14.5", "时区错误"},
                    {"基里蒂马蒂", "基里巴斯", "十四", "请输入一个数字"},
                };
                for (const auto& r : refused) {
                    SetText(a, IDC_CITYADD_CITY, r.city);
                    SetText(a, IDC_CITYADD_COUNTRY, r.country);
                    SetText(a, IDC_CITYADD_OFFSET, r.offset);
                    Click(a, IDC_CITYADD_ADD);
                    EXPECT_EQ(prompts_.Count(r.message), 1) << r.message;
                    EXPECT_TRUE(IsWindow(a));
                }
                SetText(a, IDC_CITYADD_OFFSET, "14");
                Click(a, IDC_CITYADD_ADD);
            });
            SendMessageW(hwnd, WM_COMMAND, ID_CITYTIME_ADD, 0);
            EXPECT_TRUE(add.Ran());
        }
        ASSERT_EQ(list.Count(), 5);
        EXPECT_EQ(list.CellGbk(4, 0), "基里蒂马蒂");
        EXPECT_EQ(list.CellGbk(4, 2), CityTimeText(-840));
        EXPECT_EQ(Stored("SELECT count(*) FROM citytime WHERE c_cityzone = 14 AND c_zonekey IS NULL"), 1);

        // "删除" without a selection does nothing; "否" keeps the row.
        list.Select(-1);
        SendMessageW(hwnd, WM_COMMAND, ID_CITYTIME_DELETE, 0);
        EXPECT_EQ(prompts_.Count("你确定要删除该记录?"), 0);
        list.Select(0);
        prompts_.answer = IDNO;
        SendMessageW(hwnd, WM_COMMAND, ID_CITYTIME_DELETE, 0);
        EXPECT_EQ(list.Count(), 5);
        prompts_.answer = IDYES;
        SendMessageW(hwnd, WM_COMMAND, ID_CITYTIME_DELETE, 0);
        EXPECT_EQ(Cities(list), (std::vector<std::string>{"纽约", "加德满都", "东京", "基里蒂马蒂"}));
        EXPECT_EQ(Stored("SELECT count(*) FROM citytime WHERE c_cityname = '北京'"), 0);

        // A delete the file refuses is told, and the row stays.
        ASSERT_EQ(ExecuteStatement("CREATE TRIGGER keep BEFORE DELETE ON citytime BEGIN "
                                   "SELECT RAISE(ABORT, 'kept'); END"),
                  1);
        list.Select(0);
        SendMessageW(hwnd, WM_COMMAND, ID_CITYTIME_DELETE, 0);
        EXPECT_EQ(prompts_.Count("城市没有从数据文件中删除"), 1);
        EXPECT_EQ(list.Count(), 4);
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    EXPECT_TRUE(driver.Ran());
}

// A history file like the delivered one, in a program directory of its own.
class HistoryDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program loads the rich edit classes at start.
        ASSERT_NE(LoadLibraryW(L"riched20.dll"), nullptr);
        std::tm now{};
        ASSERT_TRUE(ToLocalTime(Now(), &now));
        month_ = now.tm_mon + 1;
        day_ = now.tm_mday;
        Database w;
        ASSERT_TRUE(w.Open(program_.File("histoday.dll")));
        ASSERT_EQ(w.Execute("CREATE TABLE histoday (id integer PRIMARY KEY, year integer, month integer, "
                            "day integer, title text, content text)"),
                  1);
        ASSERT_EQ(w.Execute("INSERT INTO histoday (year, month, day, title, content) VALUES "
                            "(1990, ?, ?, '后来的事', '第二件。'), (-551, ?, ?, '很早的事', ?), "
                            "(1911, 4, 30, '四月末', '四月的最后一天。')",
                            {month_, day_, month_, day_, std::string("{\\rtf1 这不是格式 \\b 粗}")}),
                  1);
        directory_ = std::filesystem::u8path(program_.path()).wstring() + L"\\";
    }

    test::TempDir program_;
    std::wstring directory_;
    int month_ = 0, day_ = 0;
    test::ScopedPrompts prompts_;
};

TEST_F(HistoryDialogTest, OpensOnTodayAndShowsAnEventAsPlainText) {
    CHistoryDialog dialog(directory_);
    ModalDriver driver(L"历史上的今天", [&](HWND hwnd) {
        HWND list = GetDlgItem(hwnd, IDC_HISTORY_LIST);
        EXPECT_EQ(SelectedListItem(GetDlgItem(hwnd, IDC_HISTORY_MONTH)), month_ - 1);
        EXPECT_EQ(SelectedListItem(GetDlgItem(hwnd, IDC_HISTORY_DAY)), day_ - 1);
        ASSERT_EQ(ListItemCount(list), 2);
        EXPECT_EQ(ListItemText(list, 0), "[前551] 很早的事");
        EXPECT_EQ(ListItemText(list, 1), "[1990] 后来的事");
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_COUNT), Wide("总共[3] 当天[2]"));

        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_TITLE), Wide("[前551] 很早的事"));
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_CONTENT), Wide("{\\rtf1 这不是格式 \\b 粗}"));

        // The 31st, then April: no day is chosen and nothing is listed until one is.
        HWND days = GetDlgItem(hwnd, IDC_HISTORY_DAY), months = GetDlgItem(hwnd, IDC_HISTORY_MONTH);
        const auto choose = [&](HWND box, int id, int index) {
            SendMessageW(box, CB_SETCURSEL, index, 0);
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        };
        choose(months, IDC_HISTORY_MONTH, 0);
        choose(days, IDC_HISTORY_DAY, 30);
        choose(months, IDC_HISTORY_MONTH, 3);
        EXPECT_EQ(ListItemCount(days), 30);
        EXPECT_EQ(SelectedListItem(days), -1);
        EXPECT_EQ(ListItemCount(list), 0);
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_CONTENT), L"");
        choose(days, IDC_HISTORY_DAY, 29);
        EXPECT_EQ(ListItemCount(list), 1);
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_COUNT), Wide("总共[3] 当天[1]"));
        choose(months, IDC_HISTORY_MONTH, 1);
        EXPECT_EQ(ListItemCount(days), 29);

        // Never smaller than 600 x 400; larger sizes stretch the list and the text.
        SetWindowPos(hwnd, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        RECT r{};
        GetWindowRect(hwnd, &r);
        EXPECT_GE(r.right - r.left, kHistoryMinWidth);
        EXPECT_GE(r.bottom - r.top, kHistoryMinHeight);
        SetWindowPos(hwnd, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
        RECT client{}, content{};
        GetClientRect(hwnd, &client);
        GetWindowRect(GetDlgItem(hwnd, IDC_HISTORY_CONTENT), &content);
        EXPECT_EQ(content.right - content.left, client.right - 264);
        EXPECT_EQ(content.bottom - content.top, client.bottom - 36);
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(HistoryDialogTest, ReadsOnlyTheProgramsOwnFile) {
    // The current directory holds a good file; the program's directory holds none.
    test::TempDir elsewhere;
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(directory_.c_str());
    test::TempDir empty;
    CHistoryDialog dialog(std::filesystem::u8path(empty.path()).wstring() + L"\\");
    ModalDriver driver(L"历史上的今天", [&](HWND hwnd) {
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(ListItemCount(GetDlgItem(hwnd, IDC_HISTORY_LIST)), 0);
        EXPECT_EQ(ItemText(hwnd, IDC_HISTORY_COUNT), Wide("总共[0] 当天[0]"));
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(driver.Ran());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者");
    EXPECT_EQ(prompts_.asked[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    // Nothing was created where the program looked.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(empty.File("histoday.dll"))));
}

}  // namespace
}  // namespace rilo
