// Calendar subscriptions without a network: which addresses are taken, a feed's events expanded
// for the days shown (rules with exceptions, all-day spans, time zones, changed instances), the
// layer the grid draws, and the tables an older database gains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "store/Database.h"
#include "sync/Subscriptions.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

std::string Calendar(const std::string& inside) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//feed//EN\r\n" + inside + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

const char kBerlin[] =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

std::vector<FeedEvent> Feed(const std::string& body) {
    std::vector<FeedEvent> events;
    std::string error;
    EXPECT_TRUE(ReadFeed(body, &events, &error)) << error;
    return events;
}

// The starts (local "MM-DD HH:MM") of an event's occurrences in January 2027.
std::vector<std::string> January(const std::string& body) {
    const std::vector<FeedEvent> events = Feed(body);
    std::vector<std::string> starts;
    if (events.size() != 1) {
        ADD_FAILURE() << events.size() << " events";
        return starts;
    }
    FeedEventSeries series(events[0].calendar);
    for (const LayerOccurrence& o : series.Between(LocalTime(2027, 1, 1), LocalTime(2027, 2, 1))) {
        std::tm tm{};
        ToLocalTime(o.start, &tm);
        char text[32];
        std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d%s", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      o.allDay ? " all-day" : "");
        starts.push_back(text);
    }
    return starts;
}

TEST(SubscriptionUrl, WebcalMeansHttpsAndUnsafeAddressesAreRefused) {
    struct Case {
        const char* typed;
        const char* fetched;  // nullptr: refused
    } cases[] = {
        {"webcal://example.com/cal.ics", "https://example.com/cal.ics"},
        {"WEBCALS://example.com:8443/a/b.ics?x=1", "https://example.com:8443/a/b.ics?x=1"},
        {"  https://example.com  ", "https://example.com/"},
        {"http://127.0.0.1:8080/feed#top", "http://127.0.0.1:8080/feed"},
        {"https://[::1]:9/feed", "https://[::1]:9/feed"},
        {"ftp://example.com/cal.ics", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"example.com/cal.ics", nullptr},
        {"https://user:secret@example.com/cal.ics", nullptr},  // a password kept in the clear
        {"https://exa mple.com/", nullptr},
        {"https://example.com/a\r\nHost: evil", nullptr},  // a header smuggled into the request
        {"https://example.com:99999/", nullptr},
        {"https:///cal.ics", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string url;
        const std::string refusal = SubscriptionFetchUrl(c.typed, &url);
        if (c.fetched) {
            EXPECT_EQ(refusal, "") << c.typed;
            EXPECT_EQ(url, c.fetched) << c.typed;
        } else {
            EXPECT_NE(refusal, "") << c.typed;
        }
    }
}

TEST(SubscriptionFeed, OccurrencesOfRulesExceptionsZonesAndAllDayEvents) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> starts;
    } cases[] = {
        {"weekly with EXDATE and COUNT",
         Calendar(Event("w", "DTSTART:20270104T090000\r\nDTEND:20270104T100000\r\nSUMMARY:Standup\r\n"
                             "RRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20270111T090000\r\n")),
         {"01-04 09:00", "01-18 09:00", "01-25 09:00"}},
        {"daily in a far zone, from a start long before",
         Calendar(std::string(kBerlin) +
                  Event("z", "DTSTART;TZID=Europe/Berlin:20200101T080000\r\nDURATION:PT1H\r\nSUMMARY:Z\r\n"
                             "RRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\n")),
         {"01-15 15:00"}},  // 08:00 in Berlin (winter, +1) is 15:00 in Shanghai (+8)
        {"a three-day all-day event and an RDATE",
         Calendar(Event("a", "DTSTART;VALUE=DATE:20270129\r\nDTEND;VALUE=DATE:20270201\r\nSUMMARY:Trip\r\n"
                             "RDATE;VALUE=DATE:20270110\r\n")),
         {"01-10 00:00 all-day", "01-29 00:00 all-day"}},
        {"a changed and a cancelled instance",
         Calendar(Event("c", "DTSTART:20270105T200000Z\r\nSUMMARY:Call\r\nRRULE:FREQ=WEEKLY;UNTIL=20270127T000000Z\r\n") +
                  Event("c", "RECURRENCE-ID:20270112T200000Z\r\nDTSTART:20270113T010000Z\r\nSUMMARY:Call moved\r\n") +
                  Event("c", "RECURRENCE-ID:20270119T200000Z\r\nDTSTART:20270119T200000Z\r\nSTATUS:CANCELLED\r\n"
                             "SUMMARY:Call\r\n")),
         {"01-06 04:00", "01-13 09:00", "01-27 04:00"}},
        {"an all-day yearly event with a date EXDATE",
         Calendar(Event("y", "DTSTART;VALUE=DATE:20200101\r\nSUMMARY:New year\r\nRRULE:FREQ=YEARLY\r\n"
                             "EXDATE;VALUE=DATE:20260101\r\n")),
         {"01-01 00:00 all-day"}},
        {"two rules around an EXDATE",  // a walk over one kind of property must not move another's
         Calendar(Event("t", "DTSTART:20270104T090000\r\nSUMMARY:T\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                             "EXDATE:20270111T090000\r\nRRULE:FREQ=DAILY;COUNT=2\r\n")),
         {"01-04 09:00", "01-05 09:00", "01-18 09:00"}},
        {"a cancelled event", Calendar(Event("x", "DTSTART:20270107T090000\r\nSTATUS:CANCELLED\r\nSUMMARY:X\r\n")), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(January(c.body), c.starts) << c.what;
}

TEST(SubscriptionFeed, PagesAndBrokenTextsAreNoFeed) {
    const char* bodies[] = {
        "<!DOCTYPE html><html><body>Sign in</body></html>",
        "<html><body><pre>BEGIN:VCALENDAR\nEND:VCALENDAR</pre></body></html>",
        "",
        "not a calendar",
    };
    for (const char* body : bodies) {
        std::vector<FeedEvent> events;
        std::string error;
        EXPECT_FALSE(ReadFeed(body, &events, &error)) << body;
        EXPECT_NE(error, "");
    }
}

class SubscriptionStoreTest : public ::testing::Test {
protected:
    test::MainDatabaseFixture db_;
};

TEST_F(SubscriptionStoreTest, OlderDatabaseGainsTheTablesAndKeepsItsRecords) {
    // A file of the release before subscriptions.
    ASSERT_EQ(ExecuteStatement("DROP TABLE subevent"), 1);
    ASSERT_EQ(ExecuteStatement("DROP TABLE subscription"), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals(f_id,f_name) VALUES(77,'老节日')"), 1);
    ASSERT_EQ(ExecuteStatement("UPDATE system SET s_gridline=0"), 1);
    EXPECT_TRUE(LoadSubscriptions().empty());

    ASSERT_EQ(UpgradeSchema(), 1);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT f_name FROM festivals WHERE f_id=77", {}, &t));
    ASSERT_EQ(t.rows(), 1);
    EXPECT_EQ(t.Text(0, 0), "老节日");
    ASSERT_TRUE(QueryTable("SELECT s_gridline FROM system", {}, &t));
    EXPECT_EQ(t.Text(0, 0), "0");

    SubscriptionRecord r;
    r.name = "假日";
    r.url = "webcal://example.com/h.ics";
    r.colour = 0x0000FF;
    std::string error;
    ASSERT_TRUE(SaveSubscription(&r, &error)) << error;
    ASSERT_EQ(ExecuteStatement("INSERT INTO subevent(e_sub,e_uid,e_ical) VALUES(?,?,?)",
                               {r.id, "u", Calendar(Event("u", "DTSTART;VALUE=DATE:20270110\r\nSUMMARY:Holiday\r\n"))}),
              1);
    ASSERT_EQ(UpgradeSchema(), 1);  // the next start changes nothing
    const std::vector<SubscriptionRecord> all = LoadSubscriptions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "假日");
    EXPECT_EQ(all[0].colour, 0x0000FFu);
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM subevent", {}, &t));
    EXPECT_EQ(t.Text(0, 0), "1");
}

TEST_F(SubscriptionStoreTest, LayerShowsEnabledFeedsOnTheirDaysAndANewAddressForgetsTheOld) {
    SubscriptionRecord red, blue;
    red.name = "红";
    red.url = "https://example.com/red.ics";
    red.colour = 0x0000FF;
    blue.name = "蓝";
    blue.url = "https://example.com/blue.ics";
    blue.colour = 0xFF0000;
    std::string error;
    ASSERT_TRUE(SaveSubscription(&red, &error)) << error;
    ASSERT_TRUE(SaveSubscription(&blue, &error)) << error;
    auto add = [](std::int32_t sub, const std::string& uid, const std::string& lines) {
        ASSERT_EQ(ExecuteStatement("INSERT INTO subevent(e_sub,e_uid,e_ical) VALUES(?,?,?)",
                                   {sub, uid, Calendar(Event(uid, GbkToUtf8(lines)))}),
                  1);
    };
    add(blue.id, "b1", "DTSTART:20270110T083000\r\nSUMMARY:蓝会\r\n");
    add(red.id, "r1", "DTSTART:20270110T070000\r\nSUMMARY:早\r\n");
    add(red.id, "r2", "DTSTART;VALUE=DATE:20270110\r\nDTEND;VALUE=DATE:20270112\r\nSUMMARY:全天\r\n");
    // An evening event into the night shows on both days.
    add(red.id, "r3", "DTSTART:20270114T230000\r\nDTEND:20270115T010000\r\nSUMMARY:夜\r\n");

    SubscriptionLayer layer;
    layer.Reload();
    const std::vector<LayerEntry> tenth = layer.Day(2027, 1, 10);
    ASSERT_EQ(tenth.size(), 3u);
    EXPECT_TRUE(tenth[0].allDay);
    EXPECT_EQ(tenth[0].subject, "全天");
    EXPECT_EQ(tenth[1].subject, "早");
    EXPECT_EQ(tenth[2].subject, "蓝会");
    EXPECT_EQ(tenth[2].subscriptionName, "蓝");
    EXPECT_EQ(layer.DayColours(2027, 1, 10), (std::vector<std::uint32_t>{0x0000FF, 0xFF0000}));
    EXPECT_EQ(layer.DayColours(2027, 1, 11), (std::vector<std::uint32_t>{0x0000FF}));
    EXPECT_TRUE(layer.Day(2027, 1, 12).empty());  // DTEND of a date is the day after the last
    EXPECT_EQ(layer.Day(2027, 1, 14).size(), 1u);
    EXPECT_EQ(layer.Day(2027, 1, 15).size(), 1u);
    EXPECT_TRUE(layer.Day(2027, 2, 10).empty());

    // Off: gone from the layer, the events kept.
    red.enabled = false;
    ASSERT_TRUE(SaveSubscription(&red, &error)) << error;
    layer.Reload();
    EXPECT_EQ(layer.DayColours(2027, 1, 10), (std::vector<std::uint32_t>{0xFF0000}));
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM subevent WHERE e_sub=?", {red.id}, &t));
    EXPECT_EQ(t.Text(0, 0), "3");

    // Another address is another feed.
    blue.url = "https://example.com/other.ics";
    ASSERT_TRUE(SaveSubscription(&blue, &error)) << error;
    layer.Reload();
    EXPECT_TRUE(layer.Day(2027, 1, 10).empty());
    ASSERT_TRUE(RemoveSubscription(red.id));
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM subevent", {}, &t));
    EXPECT_EQ(t.Text(0, 0), "0");
    EXPECT_EQ(LoadSubscriptions().size(), 1u);

    SubscriptionRecord bad = blue;
    bad.url = "file:///c:/secret";
    EXPECT_FALSE(SaveSubscription(&bad, &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(LoadSubscriptions()[0].url, "https://example.com/other.ics");
}

TEST(SubscriptionSchedule, ADayAfterSuccessAndBackingOffAfterFailures) {
    SubscriptionRecord r;
    EXPECT_EQ(NextSubscriptionFetch(r), 0);  // never fetched: at once
    r.lastFetch = 1000;
    EXPECT_EQ(NextSubscriptionFetch(r), 1000 + 86400);
    const TimeValue waits[] = {3600, 7200, 14400, 28800, 57600, 86400, 86400};
    for (int failures = 1; failures <= 7; ++failures) {
        r.failures = failures;
        EXPECT_EQ(NextSubscriptionFetch(r), 1000 + waits[failures - 1]) << failures;
    }
}

}  // namespace
}  // namespace rilo
