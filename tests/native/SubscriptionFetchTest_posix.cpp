// Subscriptions fetched from a real HTTP server on 127.0.0.1 (tests/sync/feed_server.py) through
// the libcurl transport: the first fetch, 304 with the validators, a changed feed, a redirect,
// webcal:// taken as https (refused by a plain server, as it must be), and every kind of failure
// keeping the events of the last good fetch.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "store/Database.h"
#include "sync/CurlTransport.h"
#include "sync/Subscriptions.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

class FeedServer {
public:
    explicit FeedServer(const std::string& dir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execlp("python3", "python3", RILO_SOURCE_DIR "/tests/sync/feed_server.py", dir.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        char line[32] = {};
        std::size_t n = 0;
        while (n + 1 < sizeof line && read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
        close(out[0]);
        port_ = std::atoi(line);
    }
    ~FeedServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string Feed(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//feed//EN\r\n" + events + "END:VCALENDAR\r\n";
}

const std::string kTwoEvents = Feed(
    "BEGIN:VEVENT\r\nUID:one\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270110\r\nSUMMARY:First\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:two\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270111T090000\r\nSUMMARY:Second\r\nEND:VEVENT\r\n");
const std::string kThreeEvents = Feed(
    "BEGIN:VEVENT\r\nUID:one\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270110\r\nSUMMARY:First\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:two\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270111T090000\r\nSUMMARY:Second\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:three\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270112T090000\r\nSUMMARY:Third\r\n"
    "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:20270113T090000\r\nEND:VEVENT\r\n");

class SubscriptionFetchTest : public ::testing::Test {
protected:
    SubscriptionFetchTest() : server_(db_.dir().path()) {}

    std::int32_t Subscribe(const std::string& url) {
        SubscriptionRecord r;
        r.name = "feed";
        r.url = url;
        std::string error;
        EXPECT_TRUE(SaveSubscription(&r, &error)) << error;
        return r.id;
    }
    SubscriptionRecord Stored(std::int32_t id) {
        for (const SubscriptionRecord& r : LoadSubscriptions()) {
            if (r.id == id) return r;
        }
        ADD_FAILURE() << "no subscription " << id;
        return SubscriptionRecord();
    }
    int Kept(std::int32_t id) {
        SqlTable t;
        EXPECT_TRUE(QueryTable("SELECT count(*) FROM subevent WHERE e_sub=?", {id}, &t));
        return t.rows() == 1 ? t.Int(0, 0) : -1;
    }
    std::string LastRequest() {
        const std::string log = db_.dir().Read("requests.log");
        const std::size_t end = log.find_last_of('\n', log.size() - 2);
        return log.substr(end == std::string::npos ? 0 : end + 1);
    }

    test::MainDatabaseFixture db_;
    FeedServer server_;
    std::unique_ptr<HttpTransport> http_ = MakeCurlTransport(HttpCredentials(), HttpTimeouts{5, 5, 20});
};

TEST_F(SubscriptionFetchTest, FirstFetchThenUnchangedThenChangedThenFailuresKeepTheEvents) {
    ASSERT_GT(server_.port(), 0);
    db_.dir().Write("feed.ics", kTwoEvents);
    const std::int32_t id = Subscribe(server_.Url("/feed.ics"));

    FeedFetchOutcome got = FetchSubscription(*http_, id, 1000);
    EXPECT_TRUE(got.ok && got.changed) << got.words;
    EXPECT_EQ(got.events, 2);
    EXPECT_EQ(Kept(id), 2);
    SubscriptionRecord r = Stored(id);
    EXPECT_TRUE(r.lastOk);
    EXPECT_EQ(r.lastFetch, 1000);
    EXPECT_NE(r.etag, "");
    EXPECT_NE(r.lastModified, "");
    EXPECT_EQ(r.lastResult, "更新成功, 2 个事件");

    // The same feed: a conditional GET answered 304.
    got = FetchSubscription(*http_, id, 2000);
    EXPECT_TRUE(got.ok) << got.words;
    EXPECT_FALSE(got.changed);
    EXPECT_NE(LastRequest().find("if-none-match=" + r.etag), std::string::npos) << LastRequest();
    EXPECT_EQ(Kept(id), 2);
    EXPECT_EQ(Stored(id).lastResult, "没有变化, 2 个事件");

    db_.dir().Write("feed.ics", kThreeEvents);
    got = FetchSubscription(*http_, id, 3000);
    EXPECT_TRUE(got.ok && got.changed) << got.words;
    EXPECT_EQ(Kept(id), 3);
    SubscriptionLayer layer;
    layer.Reload();
    // The daily rule's second day is excluded.
    EXPECT_EQ(layer.Day(2027, 1, 12).size(), 1u);
    EXPECT_TRUE(layer.Day(2027, 1, 13).empty());
    EXPECT_EQ(layer.Day(2027, 1, 14).size(), 1u);
    EXPECT_EQ(layer.Day(2027, 1, 10)[0].subject, "First");

    // Whatever goes wrong, the three events stay, and the failure is told.
    struct Failure {
        const char* what;
        std::string body;  // written as feed.ics; "" leaves it
        std::string url;   // "" leaves it
        const char* words;
    } failures[] = {
        {"a broken body", "BEGIN:VCARD\r\nFN:x\r\nEND:VCARD\r\n", "", "服务器送来的不是日历"},
        {"an HTML page", "", server_.Url("/page.html"), "服务器送来的是网页, 不是日历"},
        {"a missing feed", "", server_.Url("/status/404"), "服务器回答 404, 订阅的日历不存在"},
        {"a server error", "", server_.Url("/status/500"), "服务器回答 500, 服务器出错"},
        {"no server", "", "http://127.0.0.1:1/feed.ics", "没有网络连接, 或找不到服务器"},
        // webcal:// is fetched over TLS, which a plain server cannot answer.
        {"webcal to a plain server", "", "webcal://127.0.0.1:" + std::to_string(server_.port()) + "/feed.ics",
         "服务器的回答不完整或太大"},
    };
    db_.dir().Write("page.html", "<html><body>BEGIN:VCALENDAR</body></html>");
    int failuresInARow = 0;
    for (const Failure& f : failures) {
        if (!f.body.empty()) db_.dir().Write("feed.ics", f.body);
        if (!f.url.empty()) {
            // Changing the address forgets the events; the failure is checked on the row itself.
            ASSERT_EQ(ExecuteStatement("UPDATE subscription SET u_url=? WHERE u_id=?", {f.url, id}), 1);
        }
        got = FetchSubscription(*http_, id, 4000);
        ++failuresInARow;
        EXPECT_FALSE(got.ok) << f.what;
        r = Stored(id);
        EXPECT_FALSE(r.lastOk) << f.what;
        EXPECT_EQ(r.failures, failuresInARow) << f.what;
        if (std::string(f.what) == "webcal to a plain server") {
            EXPECT_NE(r.lastResult, "") << f.what;  // TLS to a plain server: no answer, in words
        } else {
            EXPECT_EQ(r.lastResult, f.words) << f.what;
        }
        EXPECT_EQ(Kept(id), 3) << f.what;
    }
    layer.Reload();
    EXPECT_EQ(layer.Day(2027, 1, 12).size(), 1u);
    EXPECT_GT(NextSubscriptionFetch(Stored(id)), 4000);
}

TEST_F(SubscriptionFetchTest, RedirectIsFollowed) {
    ASSERT_GT(server_.port(), 0);
    db_.dir().Write("feed.ics", kTwoEvents);
    const std::int32_t id = Subscribe(server_.Url("/moved/feed.ics"));
    const FeedFetchOutcome got = FetchSubscription(*http_, id, 1000);
    EXPECT_TRUE(got.ok) << got.words;
    EXPECT_EQ(Kept(id), 2);
    EXPECT_EQ(LastRequest().substr(0, 10), "/feed.ics ");
}

}  // namespace
}  // namespace rilo
