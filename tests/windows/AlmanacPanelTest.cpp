// The almanac panel as the user meets it: a real modal dialog for a fixed day, its texts and
// colours read from its controls, the day steps with their two ends, and a layout in which no
// text is cut and the buttons stay put from day to day.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "monthview/AlmanacDialog_win.h"
#include "resources/resource.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/TestFiles.h"
#include "ui/ControlHelpers_win.h"
#include "ui/Fonts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;

std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }
std::wstring Row(HWND dialog, int row) { return ItemText(dialog, IDC_ALMANAC_TEXT_FIRST + row); }

RECT ClientRectOf(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The colours the dialog gives a static control, as its paint asks for them.
COLORREF TextColourOf(HWND dialog, int id) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

// Every text fits its control in the control's own font, the rows follow each other without
// overlapping, and everything lies inside the client area.
void ExpectWholeLayout(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    int previousBottom = 0;
    for (int row = 0; row < kAlmanacRows; ++row) {
        const int id = IDC_ALMANAC_TEXT_FIRST + row;
        const RECT r = ClientRectOf(dialog, id);
        HWND control = GetDlgItem(dialog, id);
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        const std::wstring text = WindowText(control);
        RECT need{0, 0, r.right - r.left, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_LE(need.bottom, r.bottom - r.top) << "row " << row << " is cut";
        EXPECT_LE(need.right, r.right - r.left) << "row " << row;
        EXPECT_GT(r.top, previousBottom) << "row " << row << " overlaps the one above";
        previousBottom = r.bottom;
    }
    for (int id : {IDC_ALMANAC_PREV, IDC_ALMANAC_TODAY, IDC_ALMANAC_NEXT, IDC_ALMANAC_CLOSE}) {
        const RECT r = ClientRectOf(dialog, id);
        EXPECT_GT(r.top, previousBottom) << id;
        EXPECT_LE(r.right, client.right) << id;
        EXPECT_LE(r.bottom, client.bottom) << id;
    }
}

TEST(AlmanacPanel, AFixedDayItsStepsAndToday) {
    ManualClock clock(LocalTime(2008, 5, 1, 9, 0));
    SetCurrentClock(&clock);
    CAlmanacDialog dialog(2024, 2, 4);  // 立春 at 16:27: the pillars as at noon are still 癸卯 and 乙丑
    ModalDriver driver(L"黄历", [&](HWND hwnd) {
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_NUMBER), L"4");
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_DATE), Wide("2024年2月4日 星期日"));
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_LUNAR), Wide("农历 癸卯[兔]年 十二月廿五"));
        const std::vector<std::pair<int, const char*>> rows = {
            {0, "癸卯年 乙丑月 戊戌日 壬子时 (年以立春、月以节交接之时为界)"},
            {1, "成日"},
            {2, "司命 黄道"},
            {4, "冲龙(壬辰) 煞北"},
            {5, "戊不受田田主不祥 戌不吃犬作怪上床"},
            {6, "喜神东南 福神东北 财神正北 阳贵神东北 阴贵神西南"},
            {9, "五九 第9天"},
            {11, "入学"},
            {12, "祈福 求嗣 上册受封 上表章 袭爵受封 会亲友 冠带 出行 上官赴任 临政亲民 "
                 "结婚姻 纳采问名 嫁娶 进人口 移徙 远回 安床 解除 剃头 整手足甲 "
                 "求医疗病 裁衣 筑堤防 修造动土 竖柱上梁 修仓库 鼓铸 经络 酝酿 开市 "
                 "立券 交易 纳财 开仓库 出货财 修置产室 开渠穿井 安碓硙 补垣塞穴 "
                 "修饰垣墙 平治道涂 破屋坏垣 伐木 栽种 牧养 纳畜 破土 安葬 启攒"},
            {13, "立春 2月4日 16:27"},
        };
        for (const auto& [row, text] : rows) EXPECT_EQ(Row(hwnd, row), Wide(text)) << "row " << row;
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_NAME_FIRST), Wide("干支"));
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_NAME_FIRST + 11), Wide("宜"));
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_NAME_FIRST + 13), Wide("交节"));
        // 宜 in green and 忌 in red, as the tooltip writes them; the Sunday's number red as in the grid.
        EXPECT_EQ(TextColourOf(hwnd, IDC_ALMANAC_TEXT_FIRST + 11), RGB(0, 128, 0));
        EXPECT_EQ(TextColourOf(hwnd, IDC_ALMANAC_TEXT_FIRST + 12), RGB(255, 0, 0));
        EXPECT_EQ(TextColourOf(hwnd, IDC_ALMANAC_TEXT_FIRST + 1), RGB(0, 0, 0));
        EXPECT_EQ(TextColourOf(hwnd, IDC_ALMANAC_NUMBER), RGB(255, 0, 0));
        ExpectWholeLayout(hwnd);
        const RECT next = ClientRectOf(hwnd, IDC_ALMANAC_NEXT);

        // The next day: the new 寅 month and 甲辰 year, no term; the buttons have not moved.
        Click(hwnd, IDC_ALMANAC_NEXT);
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_DATE), Wide("2024年2月5日 星期一"));
        EXPECT_EQ(Row(hwnd, 0).substr(0, 11), Wide("甲辰年 丙寅月 己亥日"));
        EXPECT_EQ(Row(hwnd, 13), Wide("无"));
        EXPECT_EQ(TextColourOf(hwnd, IDC_ALMANAC_NUMBER), RGB(0, 0, 0));
        EXPECT_EQ(ClientRectOf(hwnd, IDC_ALMANAC_NEXT).top, next.top);
        ExpectWholeLayout(hwnd);
        Click(hwnd, IDC_ALMANAC_PREV);
        Click(hwnd, IDC_ALMANAC_PREV);
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_DATE), Wide("2024年2月3日 星期六"));
        EXPECT_EQ(dialog.Day(), 3);
        // 今天 goes to the clock's day.
        Click(hwnd, IDC_ALMANAC_TODAY);
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_DATE), Wide("2008年5月1日 星期四"));
        EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_LUNAR), Wide("农历 戊子[鼠]年 三月廿六"));
        Click(hwnd, IDC_ALMANAC_CLOSE);
    });
    dialog.DoModal();
    SetCurrentClock(nullptr);
    EXPECT_TRUE(driver.Ran());
}

// At the table's two ends the step that would leave it is disabled and changes nothing.
TEST(AlmanacPanel, StepsStopAtTheEnds) {
    struct Case {
        int year, month, day, button, disabled;
        const char* date;
    } const cases[] = {
        {1900, 1, 31, IDC_ALMANAC_PREV, IDC_ALMANAC_PREV, "1900年1月31日 星期三"},
        {2100, 12, 31, IDC_ALMANAC_NEXT, IDC_ALMANAC_NEXT, "2100年12月31日 星期五"},
        {1900, 1, 1, IDC_ALMANAC_PREV, IDC_ALMANAC_PREV, "1900年1月31日 星期三"},  // kept inside
    };
    for (const Case& c : cases) {
        CAlmanacDialog dialog(c.year, c.month, c.day);
        ModalDriver driver(L"黄历", [&](HWND hwnd) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, c.disabled))) << c.date;
            Click(hwnd, c.button);
            EXPECT_EQ(ItemText(hwnd, IDC_ALMANAC_DATE), Wide(c.date));
            EXPECT_NE(Row(hwnd, 0), L"");
            ExpectWholeLayout(hwnd);
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        dialog.DoModal();
        EXPECT_TRUE(driver.Ran()) << c.date;
    }
}

// The day number's face is one the system has, at a heavy weight, whichever fonts are installed:
// a name the system lacks would leave the look to the font mapper.
TEST(AlmanacPanel, TheDayNumberIsAHeavyFaceTheSystemHas) {
    CAlmanacDialog dialog(2024, 2, 4);
    std::wstring asked, drawn;
    LONG weight = 0;
    ModalDriver driver(L"黄历", [&](HWND hwnd) {
        HWND number = GetDlgItem(hwnd, IDC_ALMANAC_NUMBER);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(number, WM_GETFONT, 0, 0));
        LOGFONTW look{};
        GetObjectW(font, sizeof look, &look);
        asked = look.lfFaceName;
        HDC dc = GetDC(number);
        HGDIOBJ old = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(number, dc);
        drawn = face;
        weight = metrics.tmWeight;
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    ASSERT_TRUE(driver.Ran());
    if (!asked.empty()) {
        EXPECT_TRUE(FaceExists(asked.c_str())) << Gbk(asked);
        EXPECT_EQ(Gbk(drawn), Gbk(asked));
    }
    EXPECT_GE(weight, FW_BOLD) << Gbk(drawn);
}

}  // namespace
}  // namespace rilo
