// The program's own sync rhythm and words, and the separate store a sync worker works on.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "reminders/ReminderRules.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "sync/EventMapping.h"
#include "sync/SyncSchedule.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

TEST(CalendarSyncScheduleTest, EveryFifteenMinutesAndHourlyAfterRepeatedFailures) {
    CalendarSyncSchedule s(1000);
    EXPECT_FALSE(s.Due(1000 + kSyncFirstDelaySeconds - 1));
    EXPECT_TRUE(s.Due(1000 + kSyncFirstDelaySeconds));
    // ok, then failures in a row: 15 min, 15 min, then an hour while they go on; one success ends it.
    const struct {
        bool ok;
        int delay;
    } steps[] = {{true, 900}, {false, 900}, {false, 900}, {false, 3600}, {false, 3600}, {true, 900}, {false, 900}};
    TimeValue now = 5000;
    for (const auto& step : steps) {
        s.Ended(step.ok, now);
        EXPECT_EQ(s.next() - now, step.delay) << "after " << s.failuresInARow() << " failures";
        EXPECT_FALSE(s.Due(s.next() - 1));
        now = s.next();
    }
}

TEST(CalendarSyncScheduleTest, FailuresAreToldInWords) {
    const struct {
        DavFailure failure;
        HttpFailure transport;
        const char* words;
    } cases[] = {
        {DavFailure::kAuth, HttpFailure::kNone, "用户名或密码错误"},
        {DavFailure::kProxyAuth, HttpFailure::kNone, "代理服务器要求登录"},
        {DavFailure::kRefused, HttpFailure::kNone, "服务器拒绝了请求"},
        {DavFailure::kTransport, HttpFailure::kNetwork, "无法连接到服务器 (没有网络)"},
        {DavFailure::kTransport, HttpFailure::kCertificate, "服务器的证书不受信任"},
        {DavFailure::kTransport, HttpFailure::kTimeout, "服务器没有及时回答"},
        {DavFailure::kTransport, HttpFailure::kBadAnswer, "服务器的回答不完整"},
        {DavFailure::kBadAnswer, HttpFailure::kNone, "服务器的回答无法读取"},
        {DavFailure::kNone, HttpFailure::kNone, "本机的数据文件无法写入"},
    };
    for (const auto& c : cases) {
        SyncOutcome o;
        o.failure = c.failure;
        o.transportFailure = c.transport;
        EXPECT_EQ(SyncResultLine(o), std::string("同步失败: ") + c.words);
    }
    SyncOutcome ok;
    ok.ok = true;
    ok.counts = {1, 2, 3, 4};
    EXPECT_EQ(SyncResultLine(ok), "同步成功: 发送 1, 接收 2, 删除 3, 冲突 4");
    // What the database keeps reads the same after a restart.
    EXPECT_EQ(StoredSyncResultLine("ok: " + SyncSummary(ok.counts)), SyncResultLine(ok));
    // The festivals' counts on a line of their own when they went up, after a restart too.
    ok.festivalsUploaded = true;
    ok.festivals = {5, 6};
    EXPECT_EQ(SyncResultLine(ok), "同步成功: 发送 1, 接收 2, 删除 3, 冲突 4\r\n节日: 上传 5, 删除 6");
    EXPECT_EQ(StoredSyncResultLine("ok: " + SyncSummary(ok.counts) + "; " + FestivalSummary(ok.festivals)),
              SyncResultLine(ok));
    EXPECT_EQ(StoredSyncResultLine("failed: the server refused REPORT (500)"), "同步失败: the server refused REPORT (500)");
    EXPECT_EQ(StoredSyncResultLine("running"), "同步没有完成");
}

TEST(CalendarSyncScheduleTest, AnAccountNeedsAnHttpAddressAndAUserToSyncByItself) {
    const struct {
        const char* url;
        const char* user;
        bool enabled;
        bool refused;
    } cases[] = {
        {"", "", false, false},  // no account at all
        {"https://dav.example.org/", "alice", true, false},
        {"http://127.0.0.1:5232", "", false, false},
        {"http://127.0.0.1:5232", "", true, true},
        {"", "alice", true, true},
        {"ftp://example.org/", "alice", false, true},
        {"webcal://example.org/x.ics", "alice", false, true},
        {"https://", "alice", false, true},
        {"dav.example.org", "alice", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!ValidateSyncAccount(c.url, c.user, c.enabled).empty(), c.refused) << c.url << " " << c.user;
    }
}

TEST(CalendarImportSummaryTest, CountsThenEachRefusalByItsSubject) {
    // An event refused for its start is still named by its subject.
    std::vector<EventReading> events;
    std::string error;
    ASSERT_TRUE(ReadCalendar(u8"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
                             u8"DTSTAMP:20260101T000000Z\r\nSUMMARY:没有开始\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                             0, &events, &error));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].refusal.empty());
    EXPECT_EQ(events[0].record.subject, "没有开始");

    ImportOutcome o;
    o.imported = 2;
    o.skipped = 1;
    EXPECT_EQ(ImportSummaryText(o), "导入了 2 个提醒, 跳过 1 个 (本机已有相同 UID 的提醒), 拒绝 0 个");
    for (int i = 0; i < 12; ++i) o.refused.push_back(u8"事件 (u" + std::to_string(i) + "): why");
    const std::string text = ImportSummaryText(o, 10);
    EXPECT_NE(text.find("\r\n事件 (u9): why"), std::string::npos);
    EXPECT_EQ(text.find("(u10)"), std::string::npos);
    EXPECT_NE(text.find("\r\n... 另有 2 个被拒绝"), std::string::npos) << text;
}

class Counter : public RecordsListener {
public:
    void OnRecordsChanged(RecordKind) override { ++told; }
    int told = 0;
};

TEST(SyncWorkerStoreTest, AWorkerThreadHasItsOwnConnectionSummariesAndListeners) {
    test::MainDatabaseFixture db;
    ReminderRecord mine = NewReminderDefaults(1800000000);
    mine.subject = "窗口线程的";
    ASSERT_EQ(AddReminder(mine), 1);
    Counter windows;
    AddRecordsListener(&windows);
    std::size_t workerSawAtStart = 99, workerSawAfter = 0;
    bool workerOpened = false;
    std::thread worker([&] {
        Database own;
        ThreadDatabaseScope useDatabase(own);
        ThreadRemindersScope useReminders;
        ThreadRecordsListenersScope useListeners;
        workerSawAtStart = Reminders().Count();
        workerOpened = own.Open(db.path()) && LoadReminders() == 1;
        ReminderRecord copy = NewReminderDefaults(1800000000);
        copy.subject = "工作线程的" + std::string(kConflictCopySuffix);
        AddReminder(copy);
        workerSawAfter = Reminders().Count();
        FreeReminders();
        own.Close();
    });
    worker.join();
    RemoveRecordsListener(&windows);
    EXPECT_EQ(workerSawAtStart, 0u);
    EXPECT_TRUE(workerOpened);
    EXPECT_EQ(workerSawAfter, 2u);
    // The windows' summaries and connection are as they were; no window was told from the worker.
    EXPECT_EQ(windows.told, 0);
    EXPECT_EQ(Reminders().Count(), 1u);
    EXPECT_TRUE(MainDatabase().IsOpen());
    // The row is in the file: the windows see it once they load again, and it reads as a copy.
    LoadReminders();
    EXPECT_EQ(Reminders().Count(), 2u);
    const auto copies = ConflictCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].second, "工作线程的" + std::string(kConflictCopySuffix));
}

}  // namespace
}  // namespace rilo
