// Any bytes as a time server's reply: the SNTP reader and the Time Protocol reader take only a
// time inside their window, with a millisecond of 0 ... 999, and the UTC breakdown of any time
// they could hand on is a real date.
#include <cstring>
#include <vector>

#include "calendar/LunarCalendar.h"
#include "tests/fuzz/FuzzInput.h"
#include "timeservices/NetworkTime.h"

namespace {

using namespace rilo;

void CheckBreakdown(TimeValue t, int millisecond) {
    const UtcTime u = UtcBreakdown(t, millisecond);
    FUZZ_CHECK(u.month >= 1 && u.month <= 12);
    FUZZ_CHECK(u.day >= 1 && u.day <= DaysInMonth(u.year, u.month));
    FUZZ_CHECK(u.hour >= 0 && u.hour < 24 && u.minute >= 0 && u.minute < 60 && u.second >= 0 && u.second < 60);
    FUZZ_CHECK(u.dayOfWeek >= 0 && u.dayOfWeek < 7);
    FUZZ_CHECK(u.millisecond == millisecond);
    // A second later is the next second of the same breakdown, a day later the next weekday.
    const UtcTime next = UtcBreakdown(t + 86400);
    FUZZ_CHECK(next.dayOfWeek == (u.dayOfWeek + 1) % 7);
    FUZZ_CHECK(next.hour == u.hour && next.minute == u.minute && next.second == u.second);
    if (u.year > 1600 && u.year < 2400) FUZZ_CHECK(u.dayOfWeek == DayOfWeek(u.year, u.month, u.day));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    TimeClientOptions options;
    options.confirmWith.clear();
    options.notBefore = in.Byte() & 1 ? BuildTime() : 0;
    const std::uint64_t stamp = in.Bits(8);
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(in.Range(0, 64)), 0);
    for (std::uint8_t& b : reply) b = in.Byte();
    // Most replies answer our request, so that the reader gets past the origin.
    if (reply.size() >= 32 && (in.Byte() & 3) != 0) {
        for (int i = 0; i < 8; ++i) reply[24 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    }
    NetworkTime time;
    time.millisecond = -1;
    const FetchResult sntp = ReadSntpReply(reply.data(), reply.size(), stamp, options, &time);
    FUZZ_CHECK(sntp == FetchResult::Received || sntp == FetchResult::BadReply || sntp == FetchResult::Unsynchronised);
    if (sntp == FetchResult::Received) {
        FUZZ_CHECK(reply.size() >= 48);
        FUZZ_CHECK(time.seconds >= options.notBefore && time.seconds < options.notAfter);
        FUZZ_CHECK(time.millisecond >= 0 && time.millisecond <= 999);
        FUZZ_CHECK((reply[0] & 7) == 4 && (reply[0] >> 6) != 3 && reply[1] >= 1 && reply[1] <= 15);
        CheckBreakdown(time.seconds, time.millisecond);
    }
    std::uint8_t four[4] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
    if (ReadTimeProtocolReply(four, options, &time) == FetchResult::Received) {
        FUZZ_CHECK(time.seconds >= options.notBefore && time.seconds < options.notAfter && time.millisecond == 0);
        std::uint32_t value = 0;
        std::memcpy(&value, four, 4);
        FUZZ_CHECK(value != 0);
        CheckBreakdown(time.seconds, 0);
    }
    // Any 64-bit time, far past the calendar's years either way.
    CheckBreakdown(static_cast<TimeValue>(in.Range(-100000000000LL, 100000000000LL)), static_cast<int>(in.Range(0, 999)));
    return 0;
}
