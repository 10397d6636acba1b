// Calendar subscriptions as the user meets them: the settings dialog's "订阅" page driven from
// inside its modal loop, the feed fetched on its worker, and the month grid and its tooltip
// showing the layer, then not once it is off. The live case runs against the feed server that
// tests/sync/subscription_page_wine.py starts on loopback; the other needs none.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/TextCodec.h"
#include "monthview/MonthModel.h"
#include "monthview/MonthPanel_win.h"
#include "resources/resource.h"
#include "shell/MainDialog_win.h"
#include "store/Database.h"
#include "sync/BackgroundSync_win.h"
#include "sync/SubscriptionService_win.h"
#include "sync/Subscriptions.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Dpi_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;
using test::PumpUntil;

constexpr COLORREF kLayerColour = RGB(255, 0, 128);

std::string EnvUtf8(const wchar_t* name) {
    wchar_t value[2048] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 2048);
    return n > 0 && n < 2048 ? Utf8(value) : std::string();
}

std::wstring Text(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

// What the screen shows of `window`.
void Screenshot(HWND window, const std::string& path) {
    RECT r{};
    GetWindowRect(window, &r);
    test::DibCanvas canvas(r.right - r.left, r.bottom - r.top);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(canvas.SaveBmp(WideFromUtf8(path))) << path;
}

class SubscriptionPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CSubscriptionService::Instance().Start(db_.path())); }
    void TearDown() override {
        main_.reset();
        CSubscriptionService::Instance().Stop();
        EXPECT_TRUE(StopSyncJobs(20000));
    }
    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        main_->FinishStart();
        main_->ShowMainWindow();
        prompts_.asked.clear();
        return hwnd;
    }
    // Opens "系统配置" from the main window and runs `steps` on its "订阅" page, chosen as a
    // click on the third tab does.
    void OnPage(HWND main, const std::function<void(HWND dialog, HWND page)>& steps) {
        ModalDriver driver(Wide("系统配置"), [&](HWND dialog) {
            HWND tabs = GetDlgItem(dialog, IDC_SETTINGS_TABS);
            EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
            SendMessageW(tabs, TCM_SETCURSEL, 2, 0);
            NMHDR header{tabs, static_cast<UINT_PTR>(IDC_SETTINGS_TABS), static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(dialog, WM_NOTIFY, IDC_SETTINGS_TABS, reinterpret_cast<LPARAM>(&header));
            HWND page = nullptr;
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgItem(child, IDC_SUBS_LIST)) page = child;
            }
            EXPECT_TRUE(page && IsWindowVisible(page));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SETTINGS_PLAYTIME)));
            if (page) steps(dialog, page);
            Click(dialog, IDC_SETTINGS_CLOSE);
        }, 10000);
        SendMessageW(main, WM_COMMAND, ID_TRAY_SETTINGS, 0);
        EXPECT_TRUE(driver.Ran());
    }
    static void Fill(HWND page, const std::string& name, const std::string& url) {
        SetDlgItemTextW(page, IDC_SUBS_NAME, Wide(name).c_str());
        SetDlgItemTextW(page, IDC_SUBS_URL, WideFromUtf8(url).c_str());
    }
    static bool FetchEnds() {
        return PumpUntil([] { return !CSubscriptionService::Instance().Busy(); }, 60000);
    }
    // The day's cell of the grid as drawn now: pixels of the layer's colour, and the tooltip.
    int LayerPixels(int day, std::string* tip) {
        CMonthPanel* panel = main_->MonthPanel();
        RECT client{};
        GetClientRect(panel->Hwnd(), &client);
        test::DibCanvas canvas(client.right, client.bottom, RGB(255, 255, 255));
        panel->Draw(canvas.dc());
        const MonthViewState& view = panel->State();
        const int index = CellOfDay(view.year(), view.month(), day);
        const GridRect cell = panel->Geometry().Cell(index / 7, index % 7);
        const RECT at = ScaleRect(RECT{cell.left, cell.top, cell.right, cell.bottom}, WindowDpi(panel->Hwnd()));
        *tip = panel->TooltipTextAt((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        return canvas.Count(kLayerColour, at.left, at.top, at.right, at.bottom);
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    std::unique_ptr<CMainDialog> main_;
};

TEST_F(SubscriptionPageTest, ABadAddressIsRefusedAFailureIsToldAndRemovingAsksFirst) {
    HWND main = MakeMain();
    std::wstring failed;
    OnPage(main, [&](HWND, HWND page) {
        Fill(page, "坏的", "file:///c:/windows/win.ini");
        Click(page, IDC_SUBS_ADD);
        Fill(page, "没有服务器", "http://127.0.0.1:9/feed.ics");
        Click(page, IDC_SUBS_ADD);
        EXPECT_TRUE(FetchEnds());
        failed = Text(page, IDC_SUBS_RESULT);
        prompts_.answer = IDNO;
        Click(page, IDC_SUBS_REMOVE);
        EXPECT_EQ(SendDlgItemMessageW(page, IDC_SUBS_LIST, LVM_GETITEMCOUNT, 0, 0), 1);
        prompts_.answer = IDYES;
        Click(page, IDC_SUBS_REMOVE);
        EXPECT_EQ(SendDlgItemMessageW(page, IDC_SUBS_LIST, LVM_GETITEMCOUNT, 0, 0), 0);
    });
    ASSERT_EQ(prompts_.asked.size(), 3u);
    EXPECT_EQ(prompts_.asked[0].text, "只能订阅 webcal://、https:// 或 http:// 的网址");
    EXPECT_EQ(prompts_.asked[1].title, "操作提示");
    EXPECT_NE(prompts_.asked[1].text.find("没有服务器"), std::string::npos);
    EXPECT_NE(failed.find(Wide("没有网络连接, 或找不到服务器")), std::wstring::npos) << Gbk(failed);
    EXPECT_TRUE(LoadSubscriptions().empty());
}

// Against the script's feed server: added on the page with its colour, fetched at once, shown in
// the grid and the tooltip; off, gone from both with its events kept.
TEST_F(SubscriptionPageTest, LiveFeedIsShownInTheGridUntilTurnedOff) {
    const std::string url = EnvUtf8(L"RILO_FEED_URL");
    if (url.empty()) GTEST_SKIP() << "no server: tests/sync/subscription_page_wine.py runs this";
    const int day = std::atoi(EnvUtf8(L"RILO_FEED_DAY").c_str());
    const std::string subject = Utf8ToGbk(EnvUtf8(L"RILO_FEED_SUBJECT"));
    const std::string shots = EnvUtf8(L"RILO_FEED_SHOTS");
    ASSERT_GT(day, 0);
    HWND main = MakeMain();
    std::string tip;
    ASSERT_EQ(LayerPixels(day, &tip), 0);

    prompts_.colours = {kLayerColour};
    std::wstring result;
    OnPage(main, [&](HWND dialog, HWND page) {
        Fill(page, "节假日", url);
        Click(page, IDC_SUBS_COLOUR);
        Click(page, IDC_SUBS_ADD);
        EXPECT_TRUE(FetchEnds());
        result = Text(page, IDC_SUBS_RESULT);
        UpdateWindow(dialog);
        if (!shots.empty()) Screenshot(dialog, shots + "/subscription_page.bmp");
    });
    EXPECT_EQ(prompts_.colourChoosers, 1);
    EXPECT_NE(result.find(Wide("更新成功, 2 个事件")), std::wstring::npos) << Gbk(result);
    EXPECT_GT(LayerPixels(day, &tip), 20);
    EXPECT_NE(tip.find(subject), std::string::npos) << GbkToUtf8(tip);
    EXPECT_NE(tip.find("(节假日)"), std::string::npos) << GbkToUtf8(tip);
    EXPECT_NE(tip.find("#FF0080"), std::string::npos) << GbkToUtf8(tip);
    if (!shots.empty()) {
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Screenshot(main, shots + "/subscription_grid.bmp");
    }

    // Off on the page: the box of its row.
    OnPage(main, [&](HWND, HWND page) {
        ListView_SetCheckState(GetDlgItem(page, IDC_SUBS_LIST), 0, FALSE);
    });
    EXPECT_EQ(LayerPixels(day, &tip), 0);
    EXPECT_EQ(tip.find(subject), std::string::npos) << GbkToUtf8(tip);
    ASSERT_EQ(LoadSubscriptions().size(), 1u);
    EXPECT_FALSE(LoadSubscriptions()[0].enabled);
    EXPECT_EQ(LoadSubscriptions()[0].events, 2);
}

}  // namespace
}  // namespace rilo
