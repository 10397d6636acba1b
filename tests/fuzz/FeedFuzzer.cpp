// Any text as a subscribed feed: refused or read, and each event expanded for a month without a
// crash, in bounded time, every occurrence overlapping the month, in start order.

#include <string>
#include <vector>

#include "sync/Subscriptions.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::UseChinaTime();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rilo::FeedEvent> events;
    std::string error;
    if (!rilo::ReadFeed(text, &events, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const rilo::TimeValue from = rilo::LocalTime(2027, 1, 1), to = rilo::LocalTime(2027, 2, 1);
    for (const rilo::FeedEvent& e : events) {
        FUZZ_CHECK(!e.uid.empty());
        rilo::FeedEventSeries series(e.calendar);
        FUZZ_CHECK(series.valid());
        rilo::TimeValue previous = from - 400LL * 86400;
        for (const rilo::LayerOccurrence& o : series.Between(from, to)) {
            FUZZ_CHECK(o.end >= o.start);
            FUZZ_CHECK(o.start < to && (o.end > from || o.start >= from));
            FUZZ_CHECK(o.start >= previous);
            previous = o.start;
        }
    }
    return 0;
}
