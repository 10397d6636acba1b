// A large subscribed feed: 2,000 events, half of them weekly rules since 2020 with an EXDATE and
// a changed instance. What the windows pay: reading the layer after a fetch, and expanding a
// month when the grid turns to it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/Clock.h"
#include "store/Database.h"
#include "sync/Subscriptions.h"

namespace {

using namespace rilo;

std::string LargeFeed() {
    std::string body = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    char line[512];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(line, sizeof line,
                      "BEGIN:VEVENT\r\nUID:r%d\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:2020%02d%02dT%02d0000\r\n"
                      "DURATION:PT1H\r\nSUMMARY:Weekly %d\r\nRRULE:FREQ=WEEKLY\r\nEXDATE:20270105T090000\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:r%d\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:2020%02d%02dT%02d0000\r\n"
                      "DTSTART:2020%02d%02dT%02d3000\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:s%d\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:2027%02d%02d\r\n"
                      "SUMMARY:Single %d\r\nEND:VEVENT\r\n",
                      i, i % 12 + 1, i % 28 + 1, i % 14 + 7, i, i, i % 12 + 1, i % 28 + 1, i % 14 + 7, i % 12 + 1,
                      i % 28 + 1, i % 14 + 7, i, i % 12 + 1, i % 28 + 1, i);
        body += line;
    }
    return body + "END:VCALENDAR\r\n";
}

class SubscribedDatabase {
public:
    SubscribedDatabase() {
        dir_ = std::filesystem::temp_directory_path() / ("rilo-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dir_);
        OpenDatabase((dir_ / "RiloCalendar.dll").u8string());
        UpgradeSchema();
        SubscriptionRecord r;
        r.name = "bench";
        r.url = "https://example.com/feed.ics";
        std::string error;
        SaveSubscription(&r, &error);
        std::vector<FeedEvent> events;
        ReadFeed(LargeFeed(), &events, &error);
        ExecuteStatement("BEGIN");
        for (const FeedEvent& e : events) {
            ExecuteStatement("INSERT INTO subevent(e_sub,e_uid,e_ical) VALUES(?,?,?)", {r.id, e.uid, e.calendar});
        }
        ExecuteStatement("COMMIT");
        count_ = events.size();
    }
    ~SubscribedDatabase() {
        CloseDatabase();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::size_t count() const { return count_; }

private:
    std::filesystem::path dir_;
    std::size_t count_ = 0;
};

void BM_SubscriptionLayerReload(benchmark::State& state) {
    SubscribedDatabase db;
    SubscriptionLayer layer;
    for (auto _ : state) layer.Reload();
    state.counters["events"] = static_cast<double>(db.count());
}
BENCHMARK(BM_SubscriptionLayerReload)->Unit(benchmark::kMillisecond);

void BM_SubscriptionMonthExpansion(benchmark::State& state) {
    SubscribedDatabase db;
    SubscriptionLayer layer;
    layer.Reload();
    int month = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        // Another month each time, as the grid turns: nothing cached.
        month = month % 12 + 1;
        for (int d = 1; d <= 28; ++d) entries += layer.Day(2027, month, d).size();
    }
    benchmark::DoNotOptimize(entries);
}
BENCHMARK(BM_SubscriptionMonthExpansion)->Unit(benchmark::kMillisecond);

}  // namespace
