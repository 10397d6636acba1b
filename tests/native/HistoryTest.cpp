#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lookup/History.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

// A history file like the delivered one, with a few events.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database w;
        ASSERT_TRUE(w.Open(path_));
        ASSERT_EQ(w.Execute("CREATE TABLE histoday (id integer PRIMARY KEY, year integer, month "
                            "integer, day integer, title text, content text)"),
                  1);
        ASSERT_EQ(w.Execute("INSERT INTO histoday (id, year, month, day, title, content) VALUES "
                            "(1, 1949, 10, 1, '中华人民共和国成立', '开国大典'), "
                            "(2, 1911, 10, 10, '武昌起义', '辛亥革命'), "
                            "(3, 618, 10, 1, '唐朝', NULL), "
                            "(4, 2008, 2, 29, 'It''s 100% 闰日', 'a''b%'), "
                            "(5, 1990, 10, 1, NULL, ''), "
                            "(6, -551, 10, 1, '公元前的事', '')"),
                  1);
    }

    test::TempDir dir_;
    std::string path_ = dir_.File(kHistoryFileName);
};

TEST_F(HistoryTest, EventsOfADayByYearAndTheirContent) {
    HistoryDatabase history;
    ASSERT_TRUE(history.Open(path_));
    EXPECT_EQ(history.CountAll(), 6);

    std::vector<HistoryEvent> events;
    ASSERT_TRUE(history.EventsOfDay(10, 1, &events));
    std::vector<std::string> texts;
    for (const HistoryEvent& e : events) texts.push_back(HistoryEventText(e));
    EXPECT_EQ(texts, (std::vector<std::string>{"[前551] 公元前的事", "[0618] 唐朝", "[1949] 中华人民共和国成立", "[1990] "}));
    EXPECT_EQ(HistoryCountText(history.CountAll(), static_cast<int>(events.size())), "总共[6] 当天[4]");

    std::string content = "stale";
    EXPECT_TRUE(history.EventContent(events[2].id, &content));
    EXPECT_EQ(content, "开国大典");
    EXPECT_EQ(events[1].year, 618);
    EXPECT_TRUE(history.EventContent(3, &content));  // NULL content reads as empty
    EXPECT_EQ(content, "");
    EXPECT_TRUE(history.EventContent(4, &content));
    EXPECT_EQ(content, "a'b%");
    content = "stale";
    EXPECT_FALSE(history.EventContent(99, &content));
    EXPECT_EQ(content, "");

    ASSERT_TRUE(history.EventsOfDay(2, 29, &events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(HistoryEventText(events[0]), "[2008] It's 100% 闰日");
    ASSERT_TRUE(history.EventsOfDay(4, 31, &events));
    EXPECT_TRUE(events.empty());
}

TEST_F(HistoryTest, TheFileIsOnlyRead) {
    const auto before = std::filesystem::last_write_time(std::filesystem::u8path(path_));
    const auto size = std::filesystem::file_size(std::filesystem::u8path(path_));
    {
        HistoryDatabase history;
        ASSERT_TRUE(history.Open(path_));
        std::vector<HistoryEvent> events;
        ASSERT_TRUE(history.EventsOfDay(10, 10, &events));
        EXPECT_EQ(events.size(), 1u);
    }
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::u8path(path_)), before);
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::u8path(path_)), size);
}

TEST(History, MissingOrUnusableFilesFailClearly) {
    test::TempDir dir;
    dir.Write("text.dll", "this is not a database, just some text that is long enough to look like one");
    {
        Database w;
        ASSERT_TRUE(w.Open(dir.File("other.dll")));
        ASSERT_EQ(w.Execute("CREATE TABLE events (id)"), 1);
    }
    for (const char* name : {"missing.dll", "text.dll", "other.dll"}) {
        HistoryDatabase history;
        EXPECT_FALSE(history.Open(dir.File(name))) << name;
        EXPECT_FALSE(history.IsOpen()) << name;
        // Nothing open: every query fails and counts read 0.
        EXPECT_EQ(history.CountAll(), 0);
        std::vector<HistoryEvent> events(1);
        EXPECT_FALSE(history.EventsOfDay(10, 1, &events));
        EXPECT_TRUE(events.empty());
        std::string content = "stale";
        EXPECT_FALSE(history.EventContent(1, &content));
        EXPECT_EQ(content, "");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir.File("missing.dll"))));
    EXPECT_EQ(dir.Read("text.dll").substr(0, 7), "this is");
    EXPECT_STREQ(kHistoryMissingMessage, "历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者");
}

TEST(History, AFileFromOutsideKeepsItsTextsInBounds) {
    test::TempDir dir;
    const std::string path = dir.File(kHistoryFileName);
    {
        Database w;
        ASSERT_TRUE(w.Open(path));
        // No declared types: any value of any type stays as it was written.
        ASSERT_EQ(w.Execute("CREATE TABLE histoday (id, year, month, day, title, content)"), 1);
        ASSERT_EQ(w.Execute("INSERT INTO histoday VALUES (1, 'abc', 10, 1, CAST(X'CAB700B7' AS BLOB), ?), "
                            "(2, 1.5e300, 10, 1, ?, X'00'), (3, -99999999999, 10, 1, 'x', 'y')",
                            {std::string(100000, 'c'), std::string(300, '\xB0') }),
                  1);
    }
    HistoryDatabase history;
    ASSERT_TRUE(history.Open(path));
    std::vector<HistoryEvent> events;
    ASSERT_TRUE(history.EventsOfDay(10, 1, &events));
    ASSERT_EQ(events.size(), 3u);
    for (const HistoryEvent& e : events) {
        EXPECT_LE(e.title.size(), kHistoryTitleBytes) << e.id;
        HistoryEventText(e);
        std::string content;
        EXPECT_TRUE(history.EventContent(e.id, &content)) << e.id;
        EXPECT_LE(content.size(), kHistoryContentBytes) << e.id;
    }
    std::string content;
    ASSERT_TRUE(history.EventContent(1, &content));
    EXPECT_EQ(content.size(), kHistoryContentBytes) << "cut, not dropped";
    ASSERT_TRUE(history.EventContent(2, &content));
    EXPECT_EQ(content, "");
    for (const HistoryEvent& e : events) {
        if (e.id == 1) {
            EXPECT_EQ(e.title, "\xCA\xB7") << "a text ends at its first zero byte";
            EXPECT_EQ(e.year, 0) << "a year that is no number";
        } else if (e.id == 2) {
            EXPECT_EQ(e.title.size(), 254u) << "300 lead bytes 0xB0 cut to whole characters";
        }
    }
}

TEST(History, DeliveredFileOpens) {
    HistoryDatabase history;
    ASSERT_TRUE(history.Open(RILO_DELIVERED_DIR "/histoday.dll"));
    std::vector<HistoryEvent> events;
    EXPECT_TRUE(history.EventsOfDay(1, 1, &events));
    EXPECT_GE(history.CountAll(), 0);
}

TEST(History, DayListOffersEveryDayOfAnyYear) {
    const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(HistoryDaysInMonth(m), days[m - 1]) << m;
    EXPECT_EQ(HistoryDaysInMonth(0), 0);
    EXPECT_EQ(HistoryDaysInMonth(13), 0);
}

}  // namespace
}  // namespace rilo
