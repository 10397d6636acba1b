#include "timeservices/NetworkTime.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

namespace rilo {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
TimeValue DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const TimeValue era = (y >= 0 ? y : y - 399) / 400;
    const TimeValue yoe = y - era * 400;
    const TimeValue doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const TimeValue doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TimeValue FloorDiv(TimeValue a, TimeValue b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

UtcTime UtcBreakdown(TimeValue seconds, int millisecond) {
    const TimeValue days = FloorDiv(seconds, 86400);
    const TimeValue rest = seconds - days * 86400;
    const TimeValue z = days + 719468;
    const TimeValue era = FloorDiv(z, 146097);
    const TimeValue doe = z - era * 146097;
    const TimeValue yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const TimeValue doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const TimeValue mp = (5 * doy + 2) / 153;
    UtcTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.millisecond = millisecond;
    t.dayOfWeek = static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
    return t;
}

TimeValue NetworkSecondsToTime(std::uint32_t seconds1900) {
    TimeValue s = static_cast<TimeValue>(seconds1900);
    if (seconds1900 < 0x80000000u) s += 0x100000000LL;
    return s - kSeconds1900To1970;
}

TimeValue BuildTime() {
    static const TimeValue built = [] {
        const char* date = __DATE__;  // "Mar 25 2022"
        static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const char* found = std::strstr(kMonths, std::string(date, 3).c_str());
        const int month = found ? static_cast<int>(found - kMonths) / 3 + 1 : 1;
        const int day = std::atoi(date + 4);
        const int year = std::atoi(date + 7);
        // __DATE__ is the build machine's local date, up to 14 hours ahead of UTC: a day
        // earlier is the latest UTC moment that is surely past, whatever the builder's zone.
        return (DaysFromCivil(year, month, day) - 1) * 86400;
    }();
    return built;
}

namespace {

using Steady = std::chrono::steady_clock;

int RemainingMs(Steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint64_t Read64(const std::uint8_t* p) { return static_cast<std::uint64_t>(Read32(p)) << 32 | Read32(p + 4); }

bool Believable(std::uint32_t seconds1900, TimeValue notBefore, TimeValue* time) {
    // Zero is what a server without a clock sends; it is no time of the later era.
    if (seconds1900 == 0) return false;
    *time = NetworkSecondsToTime(seconds1900);
    return *time >= notBefore;
}

}  // namespace

FetchResult FetchTimeProtocol(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time) {
    NetSocket socket(SocketKind::Stream);
    if (!socket.Connect(address, port, options.timeoutMs)) return FetchResult::NoConnection;
    std::uint8_t reply[4] = {};
    std::size_t got = 0;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(options.timeoutMs);
    while (got < sizeof(reply)) {
        const int n = socket.Receive(reply + got, sizeof(reply) - got, RemainingMs(deadline));
        if (n <= 0) return FetchResult::NoReply;
        got += static_cast<std::size_t>(n);
    }
    TimeValue seconds = 0;
    if (!Believable(Read32(reply), options.notBefore, &seconds)) return FetchResult::BadReply;
    *time = NetworkTime{seconds, 0};
    return FetchResult::Received;
}

std::vector<std::uint8_t> SntpRequest(std::uint64_t stamp) {
    std::vector<std::uint8_t> packet(48, 0);
    packet[0] = 0x23;  // no leap warning, version 4, client
    for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    return packet;
}

bool ReadSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t stamp, TimeValue notBefore,
                   NetworkTime* time) {
    if (size < 48) return false;
    const int leap = data[0] >> 6, version = (data[0] >> 3) & 7, mode = data[0] & 7;
    const int stratum = data[1];
    if (mode != 4 || version < 1 || version > 4 || leap == 3) return false;
    if (stratum < 1 || stratum > 15) return false;  // 0 is a "kiss of death": go elsewhere
    if (Read64(data + 24) != stamp) return false;   // not the answer to our request
    TimeValue seconds = 0;
    if (!Believable(Read32(data + 40), notBefore, &seconds)) return false;
    const std::uint64_t fraction = Read32(data + 44);
    *time = NetworkTime{seconds, static_cast<int>(fraction * 1000 >> 32)};
    return true;
}

FetchResult FetchSntp(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time) {
    NetSocket socket(SocketKind::Datagram);
    if (!socket.Connect(address, port, options.timeoutMs)) return FetchResult::NoConnection;
    std::random_device random;
    const std::uint64_t stamp = static_cast<std::uint64_t>(random()) << 32 | random();
    const std::vector<std::uint8_t> request = SntpRequest(stamp);
    if (!socket.Send(request.data(), request.size())) return FetchResult::NoConnection;
    std::uint8_t reply[128];
    const int n = socket.Receive(reply, sizeof(reply), options.timeoutMs);
    if (n <= 0) return FetchResult::NoReply;
    return ReadSntpReply(reply, static_cast<std::size_t>(n), stamp, options.notBefore, time) ? FetchResult::Received
                                                                                              : FetchResult::BadReply;
}

namespace {

// "host" or "host:port"; a port that is no number 1 ... 65535 leaves the text a host name.
void SplitServer(const std::string& server, std::string* host, std::uint16_t* port) {
    *host = server;
    *port = 0;
    const auto colon = server.rfind(':');
    if (colon == std::string::npos || colon + 1 == server.size() || server.size() - colon > 6) return;
    unsigned long value = 0;
    for (std::size_t i = colon + 1; i < server.size(); ++i) {
        if (server[i] < '0' || server[i] > '9') return;
        value = value * 10 + static_cast<unsigned long>(server[i] - '0');
    }
    if (value == 0 || value > 65535) return;
    *host = server.substr(0, colon);
    *port = static_cast<std::uint16_t>(value);
}

}  // namespace

int SyncTimeFromServer(const std::string& server, ClockSetter& setter, const TimeClientOptions& options,
                       SyncReport* report) {
    SyncReport local;
    SyncReport& r = report ? *report : local;
    r = SyncReport{};
    r.host = server;
    std::string host;
    std::uint16_t port = 0;
    SplitServer(server, &host, &port);
    Ipv4 address = 0;
    if (!ResolveIpv4(host, &address)) {
        r.outcome = SyncOutcome::NotResolved;
        return 0;
    }
    FetchResult got = FetchSntp(address, port ? port : options.sntpPort, options, &r.time);
    if (got != FetchResult::Received) {
        const FetchResult fallback = FetchTimeProtocol(address, port ? port : options.timePort, options, &r.time);
        if (fallback == FetchResult::Received || got != FetchResult::BadReply) got = fallback;
    }
    if (got != FetchResult::Received) {
        r.outcome = got == FetchResult::BadReply ? SyncOutcome::BadTime : SyncOutcome::NoReply;
        return 0;
    }
    std::uint32_t error = 0;
    if (!setter.SetUtcClock(UtcBreakdown(r.time.seconds, r.time.millisecond), &error)) {
        r.outcome = SyncOutcome::ClockRefused;
        r.clockError = error;
        return 0;
    }
    r.outcome = SyncOutcome::Synced;
    return 1;
}

int SyncTimeFromAnyServer(const std::vector<std::string>& servers, ClockSetter& setter,
                          const TimeClientOptions& options, SyncReport* report) {
    SyncReport local;
    SyncReport& r = report ? *report : local;
    r = SyncReport{};
    for (const std::string& server : servers) {
        if (SyncTimeFromServer(server, setter, options, &r)) return 1;
        if (r.outcome == SyncOutcome::ClockRefused) return 0;
    }
    return 0;
}

std::vector<std::string> BuiltInTimeServers() {
    // The national standards institute's servers answer both SNTP and the Time Protocol.
    return {"time.nist.gov",       "time-a-g.nist.gov",   "time-b-g.nist.gov", "time-c-g.nist.gov",
            "time-d-g.nist.gov",   "time-a-wwv.nist.gov", "time-b-wwv.nist.gov", "time-c-wwv.nist.gov",
            "time-a-b.nist.gov",   "time-b-b.nist.gov"};
}

namespace {
std::vector<std::string> g_servers = BuiltInTimeServers();
}  // namespace

void BuildTimeServers(const std::string& configured) {
    std::vector<std::string> named;
    std::string word;
    for (const char c : configured + ",") {
        if (c == ',' || c == ';' || c == ' ' || c == '\t') {
            if (!word.empty()) named.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    g_servers = named.empty() ? BuiltInTimeServers() : named;
}

const std::vector<std::string>& TimeServers() { return g_servers; }

}  // namespace rilo
