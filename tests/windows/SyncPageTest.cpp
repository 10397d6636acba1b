// The calendar sync as the user meets it: the account sealed in the profile, the settings
// dialog's "同步" page driven from inside its modal loop, the sync on its worker with the
// result in words, and the month grid showing what came in. The live case runs against a real
// server that tests/sync/sync_page_wine.py starts on loopback; the rest need none.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "base/TextCodec.h"
#include "festivals/Festivals.h"
#include "monthview/MonthModel.h"
#include "monthview/MonthPanel_win.h"
#include "reminders/ReminderRules.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "resources/resource.h"
#include "shell/MainDialog_win.h"
#include "store/Database.h"
#include "sync/BackgroundSync_win.h"
#include "sync/SyncAccount_win.h"
#include "sync/SyncService_win.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

using test::Click;
using test::ModalDriver;


// UTF-8, whatever the code page the C library would read it in.
std::string Env(const wchar_t* name) {
    wchar_t value[2048] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 2048);
    if (n == 0 || n >= 2048) return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    std::string out(bytes > 1 ? bytes - 1 : 0, '\0');
    if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, value, -1, &out[0], bytes, nullptr, nullptr);
    return out;
}

std::wstring ProfileText(const std::wstring& profile) {
    std::ifstream in(std::filesystem::path(profile), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Wide(bytes);
}

// The "同步" page of an open settings dialog, after its tab was chosen as a click does.
HWND ChooseSyncPage(HWND dialog) {
    HWND tabs = GetDlgItem(dialog, IDC_SETTINGS_TABS);
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR header{tabs, static_cast<UINT_PTR>(IDC_SETTINGS_TABS), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, IDC_SETTINGS_TABS, reinterpret_cast<LPARAM>(&header));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, IDC_SYNC_URL)) return child;
    }
    return nullptr;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

// Lets the worker finish while the dialog's loop would run: messages pumped until the sync
// ends or `seconds` pass.
bool WaitForSyncEnd(int seconds) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < deadline) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!CSyncService::Instance().Status().running) return true;
        Sleep(10);
    }
    return false;
}

// What the screen shows of `window`, as a BMP file.
void SaveShot(HWND window, const std::string& path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    const DWORD rowBytes = (static_cast<DWORD>(w) * 3 + 3) & ~3u, size = rowBytes * h;
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::ofstream out(std::filesystem::path(WideFromUtf8(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), size);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

class SyncPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile_ = WideFromUtf8(db_.dir().File("RiloCalendar.ini"));
        ASSERT_TRUE(CSyncService::Instance().Start(profile_, db_.path()));
    }
    void TearDown() override {
        main_.reset();
        CSyncService::Instance().Stop();
    }
    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        main_->FinishStart();
        main_->ShowMainWindow();
        prompts_.asked.clear();
        return hwnd;
    }
    // Opens "系统配置" from the main window and runs `steps` on its "同步" page.
    void OnSyncPage(HWND main, std::function<void(HWND dialog, HWND page)> steps) {
        ModalDriver driver(Wide("系统配置"), [&](HWND dialog) {
            HWND page = ChooseSyncPage(dialog);
            EXPECT_NE(page, nullptr);
            if (page) {
                EXPECT_TRUE(IsWindowVisible(page));
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SETTINGS_PLAYTIME)));
                steps(dialog, page);
            }
            Click(dialog, IDC_SETTINGS_CLOSE);
        }, 10000);
        SendMessageW(main, WM_COMMAND, ID_TRAY_SETTINGS, 0);
        EXPECT_TRUE(driver.Ran());
    }
    // Types the account, presses "立即同步" and waits for the result line.
    static std::wstring SyncFromPage(HWND page, const std::string& url, const std::string& user,
                                     const std::string& password) {
        SetDlgItemTextW(page, IDC_SYNC_URL, WideFromUtf8(url).c_str());
        SetDlgItemTextW(page, IDC_SYNC_USER, WideFromUtf8(user).c_str());
        SetDlgItemTextW(page, IDC_SYNC_PASSWORD, WideFromUtf8(password).c_str());
        Click(page, IDC_SYNC_NOW);
        EXPECT_TRUE(WaitForSyncEnd(60));
        return ItemText(page, IDC_SYNC_RESULT);
    }

    test::MainDatabaseFixture db_;
    test::ScopedPrompts prompts_;
    std::wstring profile_;
    std::unique_ptr<CMainDialog> main_;
};

TEST_F(SyncPageTest, ThePasswordIsSealedForThisUserAndNeverKeptInClear) {
    StoredAccount account;
    account.enabled = true;
    account.url = L"http://127.0.0.1:9/";
    account.user = L"alice";
    account.password = L"s3cret-口令";
    std::wstring error;
    ASSERT_TRUE(SaveAccount(profile_, account, &error)) << Gbk(error);
    const std::wstring text = ProfileText(profile_);
    EXPECT_EQ(text.find(L"s3cret"), std::wstring::npos) << Gbk(text);
    EXPECT_NE(text.find(L"SyncPassword="), std::wstring::npos);
    const StoredAccount back = LoadAccount(profile_);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.url, account.url);
    EXPECT_EQ(back.password, account.password);
    // A sealed entry that was changed, or is not ours, unseals to nothing.
    WritePrivateProfileStringW(L"RiloCalendar", L"SyncPassword", L"0a0b0c", profile_.c_str());
    EXPECT_TRUE(LoadAccount(profile_).password.empty());
}

TEST_F(SyncPageTest, NoServerThereIsToldInWordsAndNothingChanges) {
    ReminderRecord r = NewReminderDefaults(Now());
    r.subject = "不会离开本机";
    ASSERT_EQ(AddReminder(r), 1);
    HWND main = MakeMain();
    std::wstring result;
    OnSyncPage(main, [&](HWND, HWND page) { result = SyncFromPage(page, "http://127.0.0.1:9/", "alice", "x"); });
    EXPECT_NE(result.find(Wide("同步失败: 无法连接到服务器 (没有网络)")), std::wstring::npos) << Gbk(result);
    EXPECT_EQ(CSyncService::Instance().Schedule().failuresInARow(), 1);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT r_href FROM reminder WHERE r_id=?", {r.id}, &t));
    EXPECT_TRUE(t.IsNull(0, 0));
    // The account typed there was stored, its password sealed.
    EXPECT_EQ(LoadAccount(profile_).password, L"x");
}

TEST_F(SyncPageTest, ARefusedAddressIsNotStored) {
    HWND main = MakeMain();
    OnSyncPage(main, [&](HWND dialog, HWND page) {
        SetDlgItemTextW(page, IDC_SYNC_URL, L"ftp://example.org/");
        Click(dialog, IDC_SETTINGS_APPLY);
    });
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_TRUE(LoadAccount(profile_).url.empty());
}

TEST_F(SyncPageTest, ACalendarFileBecomesRemindersFromTheReminderList) {
    // Calendar files are UTF-8.
    const std::string ics =
        u8"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
        "BEGIN:VEVENT\r\nUID:file-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20350102T083000\r\n"
        u8"RRULE:FREQ=WEEKLY;BYDAY=TU\r\nSUMMARY:每周二开会\r\nEND:VEVENT\r\n"
        u8"BEGIN:VEVENT\r\nUID:file-2\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:没有开始\r\nEND:VEVENT\r\n"
        u8"END:VCALENDAR\r\n";
    db_.dir().Write("in.ics", ics);
    db_.dir().Write("bad.ics", "not a calendar");
    prompts_.files = {WideFromUtf8(db_.dir().File("in.ics")), WideFromUtf8(db_.dir().File("in.ics")),
                      WideFromUtf8(db_.dir().File("bad.ics"))};
    HWND main = MakeMain();
    int rowsAfter = -1;
    ModalDriver driver(Wide("计划提醒设置"), [&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_REMLIST_IMPORT)));
        Click(dialog, IDC_REMLIST_ALL);
        for (int i = 0; i < 3; ++i) Click(dialog, IDC_REMLIST_IMPORT);
        rowsAfter = static_cast<int>(SendDlgItemMessageW(dialog, IDC_REMLIST_LIST, LVM_GETITEMCOUNT, 0, 0));
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    }, 10000);
    SendMessageW(main, WM_COMMAND, ID_TRAY_REMINDERS, 0);
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(prompts_.asked.size(), 3u);
    EXPECT_EQ(prompts_.asked[0].title, "导入日历文件");
    EXPECT_EQ(prompts_.asked[0].text,
              "导入了 1 个提醒, 跳过 0 个 (本机已有相同 UID 的提醒), 拒绝 1 个\r\n没有开始 (file-2): the event has no start (DTSTART)");
    // The same file again: the event is there already.
    EXPECT_EQ(prompts_.asked[1].text.find("导入了 0 个提醒, 跳过 1 个"), 0u) << prompts_.asked[1].text;
    EXPECT_EQ(prompts_.asked[2].text.find("日历文件没有导入: "), 0u) << prompts_.asked[2].text;
    EXPECT_EQ(rowsAfter, 1);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT r_freq,r_week FROM reminder WHERE r_uid='file-1'", {}, &t));
    ASSERT_EQ(t.rows(), 1);
    EXPECT_EQ(t.Text(0, 0) + " " + t.Text(0, 1), "3 0010000");
}

// A conflict copy opens in the reminder editor from the page, by the button or a double click;
// the list shows what the editor left: kept after a close, gone once renamed.
TEST_F(SyncPageTest, AConflictCopyOpensInTheEditorAndTheListFollows) {
    ReminderRecord plain = NewReminderDefaults(Now());
    plain.subject = "开会";
    ASSERT_EQ(AddReminder(plain), 1);
    ReminderRecord copy = plain;
    copy.subject = std::string("开会") + kConflictCopySuffix;
    ASSERT_EQ(AddReminder(copy), 1);
    HWND main = MakeMain();
    struct Seen {
        int before = -1, afterClose = -1, afterRename = -1;
        std::wstring editorSubject;
        bool buttonEnabledAfter = true;
    } seen;
    const std::string shots = Env(L"RILO_SYNC_SHOTS");
    OnSyncPage(main, [&](HWND dialog, HWND page) {
        HWND list = GetDlgItem(page, IDC_SYNC_CONFLICTS);
        seen.before = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        if (!shots.empty()) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            SaveShot(dialog, shots + "/sync_conflicts.bmp");
        }
        // A double click opens it; closed without saving, it stays listed.
        ModalDriver closing(Wide("提醒信息"), [&](HWND editor) {
            seen.editorSubject = ItemText(editor, IDC_REMEDIT_SUBJECT);
            Click(editor, IDC_REMEDIT_CLOSE);
        });
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SYNC_CONFLICTS, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        EXPECT_TRUE(closing.Ran());
        seen.afterClose = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        // The button opens it; saved under another name, it is no copy any more.
        ModalDriver renaming(Wide("提醒信息"), [&](HWND editor) {
            SetDlgItemTextW(editor, IDC_REMEDIT_SUBJECT, Wide("开会 (手机上改过)").c_str());
            Click(editor, IDC_REMEDIT_SAVE);
        });
        Click(page, IDC_SYNC_OPENCOPY);
        EXPECT_TRUE(renaming.Ran());
        seen.afterRename = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        seen.buttonEnabledAfter = IsWindowEnabled(GetDlgItem(page, IDC_SYNC_OPENCOPY)) != FALSE;
    });
    EXPECT_EQ(seen.before, 1);
    EXPECT_EQ(Gbk(seen.editorSubject), copy.subject);
    EXPECT_EQ(seen.afterClose, 1);
    EXPECT_EQ(seen.afterRename, 0);
    EXPECT_FALSE(seen.buttonEnabledAfter);
    ReminderRecord stored;
    ASSERT_TRUE(LoadReminder(copy.id, &stored));
    EXPECT_EQ(stored.subject, "开会 (手机上改过)");
    ASSERT_TRUE(LoadReminder(plain.id, &stored));
    EXPECT_EQ(stored.subject, "开会");
}

// Against the server the script started: a wrong password said as such, then a sync that
// sends ours and takes the server's, which the grid then shows.
TEST_F(SyncPageTest, LiveServerSyncShowsTheServersReminderInTheGrid) {
    const std::string url = Env(L"RILO_SYNC_URL");
    if (url.empty()) GTEST_SKIP() << "no server: tests/sync/sync_page_wine.py runs this";
    const std::string user = Env(L"RILO_SYNC_USER"), password = Env(L"RILO_SYNC_PASSWORD");
    const std::string shots = Env(L"RILO_SYNC_SHOTS");
    int year = 0, month = 0, day = 0;
    ASSERT_EQ(std::sscanf(Env(L"RILO_SYNC_DAY").c_str(), "%d-%d-%d", &year, &month, &day), 3);
    const std::string serverSubject = Utf8ToGbk(Env(L"RILO_SYNC_SUBJECT"));

    ReminderRecord mine = NewReminderDefaults(Now());
    mine.subject = "本机做的提醒";
    ASSERT_EQ(AddReminder(mine), 1);
    // The festivals go up too (the script finds them on the server): a lunar one, twice a year
    // at times.
    ASSERT_EQ(LoadFestivals(), 1);
    auto festival = std::make_unique<FestivalRecord>();
    festival->type = kFestivalLunar;
    festival->month = 1;
    festival->day = 1;
    festival->enabled = 1;
    festival->name = "春节";
    ASSERT_NE(AddFestival(std::move(festival)), nullptr);
    const std::size_t festivals = FestivalUploadEvents(Now()).size();
    ASSERT_GT(festivals, 0u);
    HWND main = MakeMain();
    std::wstring refused, done;
    int conflicts = -1;
    OnSyncPage(main, [&](HWND dialog, HWND page) {
        refused = SyncFromPage(page, url, user, "wrong");
        SendDlgItemMessageW(page, IDC_SYNC_FESTIVALS, BM_SETCHECK, BST_CHECKED, 0);
        done = SyncFromPage(page, url, user, password);
        conflicts = static_cast<int>(SendDlgItemMessageW(page, IDC_SYNC_CONFLICTS, LB_GETCOUNT, 0, 0));
        if (!shots.empty()) SaveShot(dialog, shots + "/sync_page.bmp");
    });
    EXPECT_NE(refused.find(Wide("同步失败: 用户名或密码错误")), std::wstring::npos) << Gbk(refused);
    EXPECT_NE(done.find(Wide("同步成功: 发送 1, 接收 1, 删除 0, 冲突 0")), std::wstring::npos) << Gbk(done);
    // The festivals' calendar on a line of its own: each occurrence sent, none there to delete.
    EXPECT_NE(done.find(Wide("节日: 上传 " + std::to_string(festivals) + ", 删除 0")), std::wstring::npos) << Gbk(done);
    EXPECT_EQ(conflicts, 0);
    EXPECT_EQ(CSyncService::Instance().Schedule().failuresInARow(), 0);
    EXPECT_TRUE(LoadAccount(profile_).festivals);
    std::printf("FESTIVALS=%u\n", static_cast<unsigned>(festivals));

    // The reminder from the server is in the windows' summaries and on its day in the grid.
    EXPECT_TRUE(HasReminderOnDay(year, month, day));
    CMonthPanel* panel = main_->MonthPanel();
    ASSERT_NE(panel, nullptr);
    const MonthViewState& view = panel->State();
    ASSERT_EQ(view.year() * 100 + view.month(), year * 100 + month) << "the script chose a day of this month";
    const MonthGeometry geometry = panel->Geometry();
    std::string tip;
    for (int index = 0; index < 42; ++index) {
        if (CellDay(year, month, index) != day) continue;
        const GridRect cell = geometry.Cell(index / 7, index % 7);
        tip = panel->TooltipTextAt((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    EXPECT_NE(tip.find(serverSubject), std::string::npos) << GbkToUtf8(tip);
    if (!shots.empty()) {
        UpdateWindow(main);
        SaveShot(main, shots + "/sync_grid.bmp");
    }
    // Ours went up: it has its server name now.
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT r_href FROM reminder WHERE r_id=?", {mine.id}, &t));
    EXPECT_FALSE(t.IsNull(0, 0));
}

// The requests the slow server got, a line each.
std::string ServerLog(const std::wstring& log) {
    std::ifstream in(std::filesystem::path(log), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program's end during a sync, against the slow server tests/sync/sync_end_wine.py starts
// (its answer to the sync's REPORT takes 8 s; it logs each request to RILO_SLOW_MARK).
class SyncEndTest : public SyncPageTest {
protected:
    void SetUp() override {
        url_ = Env(L"RILO_SLOW_URL");
        log_ = WideFromUtf8(Env(L"RILO_SLOW_MARK"));
        if (url_.empty() || log_.empty()) GTEST_SKIP() << "no server: tests/sync/sync_end_wine.py runs this";
        SyncPageTest::SetUp();
    }
    // A reminder to send, and a sync begun that waits now for the slow answer.
    void SyncUntilTheSlowAnswer(const std::string& subject) {
        ReminderRecord r = NewReminderDefaults(Now());
        r.subject = subject;
        ASSERT_EQ(AddReminder(r), 1);
        StoredAccount account;
        account.enabled = true;
        account.url = WideFromUtf8(url_);
        account.user = L"alice";
        std::wstring error;
        ASSERT_TRUE(SaveAccount(profile_, account, &error)) << Gbk(error);
        std::string why;
        ASSERT_TRUE(CSyncService::Instance().SyncNow(&why)) << why;
        // Bounded generously for a loaded machine; a sync that ended on its own meanwhile says why.
        const DWORD deadline = GetTickCount() + 60000;
        while (ServerLog(log_).find("REPORT") == std::string::npos) {
            const SyncStatus& status = CSyncService::Instance().Status();
            ASSERT_LT(GetTickCount(), deadline) << "the sync never reached the slow answer; requests:\n"
                                                << ServerLog(log_) << "last result: " << status.lastLine << " "
                                                << status.lastError;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            ASSERT_TRUE(status.running) << "the sync ended before the slow answer: " << status.lastError << "\nrequests:\n"
                                        << ServerLog(log_);
            Sleep(20);
        }
    }
    std::string url_;
    std::wstring log_;
};

// The end waits its bound and then ends the process as the program does, with the worker still
// in its request; the script sees this process end without a crash and the file whole.
TEST_F(SyncEndTest, EndingWhileASyncWaitsEndsTheProcessAndKeepsTheFile) {
    ASSERT_NO_FATAL_FAILURE(SyncUntilTheSlowAnswer("同步中退出"));
    const DWORD start = GetTickCount();
    EXPECT_FALSE(CSyncService::Instance().Stop()) << "the answer takes 8 s";
    const DWORD spent = GetTickCount() - start;
    EXPECT_GE(spent + 50, CSyncService::kEndWaitMs);
    EXPECT_LT(spent, CSyncService::kEndWaitMs + 2000);
    std::printf("DB=%s\n", db_.path().c_str());
    std::fflush(stdout);
    if (HasFailure()) return;
    EndProcessWithWorkerRunning(0);
}

// A worker asked to stop sends no more: given the time, the end waits for the request in
// flight, after which the sync would send the reminder, and the sync stops there.
TEST_F(SyncEndTest, EndingWhileASyncWaitsStopsItAtItsNextRequest) {
    ASSERT_NO_FATAL_FAILURE(SyncUntilTheSlowAnswer("不再发送"));
    const DWORD start = GetTickCount();
    EXPECT_TRUE(CSyncService::Instance().Stop(20000)) << "the worker went on after its answer";
    EXPECT_LT(GetTickCount() - start, 12000u);
    const std::string log = ServerLog(log_);
    EXPECT_EQ(log.find("PUT"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n', log.rfind("REPORT")), log.size() - 1) << "a request after the one in flight:\n" << log;
    // Nothing runs any more: a sync may send again.
    ASSERT_TRUE(CSyncService::Instance().Start(profile_, db_.path()));
    StoredAccount account = LoadAccount(profile_);
    account.url = L"http://127.0.0.1:9/";
    std::wstring error;
    ASSERT_TRUE(SaveAccount(profile_, account, &error));
    std::string why;
    ASSERT_TRUE(CSyncService::Instance().SyncNow(&why)) << why;
    EXPECT_TRUE(WaitForSyncEnd(60));
    EXPECT_EQ(CSyncService::Instance().Status().lastError.find("the program is ending"), std::string::npos)
        << CSyncService::Instance().Status().lastError;
}

}  // namespace
}  // namespace rilo
