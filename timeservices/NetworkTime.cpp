#include "timeservices/NetworkTime.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "base/TextCodec.h"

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

// Seconds since 1900 as a believable time: zero is what a server without a clock sends, and it
// is no time of the later era.
bool Believable(std::uint32_t seconds1900, const TimeClientOptions& options, TimeValue* time) {
    if (seconds1900 == 0) return false;
    *time = NetworkSecondsToTime(seconds1900);
    return *time >= options.notBefore && *time < options.notAfter;
}

constexpr std::size_t kSntpBytes = 48;
constexpr std::uint64_t kOneSecondStamp = 1ULL << 32;

}  // namespace

FetchResult ReadTimeProtocolReply(const std::uint8_t* data, const TimeClientOptions& options, NetworkTime* time) {
    TimeValue seconds = 0;
    if (!Believable(Read32(data), options, &seconds)) return FetchResult::BadReply;
    *time = NetworkTime{seconds, 0};
    return FetchResult::Received;
}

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
    return ReadTimeProtocolReply(reply, options, time);
}

std::vector<std::uint8_t> SntpRequest(std::uint64_t stamp) {
    std::vector<std::uint8_t> packet(kSntpBytes, 0);
    packet[0] = 0x23;  // no leap warning, version 4, client
    for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    return packet;
}

FetchResult ReadSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t stamp,
                          const TimeClientOptions& options, NetworkTime* time) {
    if (size < kSntpBytes) return FetchResult::BadReply;
    const int leap = data[0] >> 6, version = (data[0] >> 3) & 7, mode = data[0] & 7;
    const int stratum = data[1];
    if (mode != 4 || version < 1 || version > 4) return FetchResult::BadReply;
    // 0 is a "kiss of death" (go elsewhere), 16 and leap 3 a clock that is not synchronised.
    if (leap == 3 || stratum < 1 || stratum > 15) return FetchResult::Unsynchronised;
    if (Read64(data + 24) != stamp) return FetchResult::BadReply;  // not the answer to our request
    const std::uint64_t received = Read64(data + 32), transmitted = Read64(data + 40);
    // A server stamps our request when it comes and its answer as it goes, moments apart; a
    // transmit time on its own (the rest zero) is no server's answer.
    if (received == 0 || transmitted == 0 || transmitted - received > kOneSecondStamp) return FetchResult::BadReply;
    TimeValue seconds = 0;
    if (!Believable(Read32(data + 40), options, &seconds)) return FetchResult::BadReply;
    const std::uint64_t fraction = Read32(data + 44);
    *time = NetworkTime{seconds, static_cast<int>(fraction * 1000 >> 32)};
    return FetchResult::Received;
}

FetchResult FetchSntp(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time,
                      int* roundTripMs) {
    NetSocket socket(SocketKind::Datagram);
    if (!socket.Connect(address, port, options.timeoutMs)) return FetchResult::NoConnection;
    std::random_device random;
    const std::uint64_t stamp = static_cast<std::uint64_t>(random()) << 32 | random();
    const std::vector<std::uint8_t> request = SntpRequest(stamp);
    const Steady::time_point sent = Steady::now();
    if (!socket.Send(request.data(), request.size())) return FetchResult::NoConnection;
    // The first 48 bytes only: a longer reply is cut to them by every system alike.
    std::uint8_t reply[kSntpBytes];
    const int n = socket.Receive(reply, sizeof(reply), options.timeoutMs);
    if (n <= 0) return FetchResult::NoReply;
    if (roundTripMs) {
        *roundTripMs =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - sent).count());
    }
    return ReadSntpReply(reply, static_cast<std::size_t>(n), stamp, options, time);
}

std::int64_t ClockSetter::UtcNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// "host" or "host:port"; false when the port is no number 1 ... 65535.
bool SplitServer(const std::string& server, std::string* host, std::uint16_t* port) {
    *host = server;
    *port = 0;
    const auto colon = server.rfind(':');
    if (colon == std::string::npos) return true;
    if (colon + 1 == server.size() || server.size() - colon > 6) return false;
    unsigned long value = 0;
    for (std::size_t i = colon + 1; i < server.size(); ++i) {
        if (server[i] < '0' || server[i] > '9') return false;
        value = value * 10 + static_cast<unsigned long>(server[i] - '0');
    }
    if (value == 0 || value > 65535) return false;
    *host = server.substr(0, colon);
    *port = static_cast<std::uint16_t>(value);
    return true;
}

bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t label = 0;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        const char c = i < host.size() ? host[i] : '.';
        if (c == '.') {
            // No empty label, and none that starts or ends with a hyphen; a final dot is allowed.
            if (label == 0 && i != host.size()) return false;
            if (label > 0 && (host[i - label] == '-' || host[i - 1] == '-')) return false;
            label = 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
            if (++label > 63) return false;
        } else {
            return false;
        }
    }
    return true;
}

// One server's time as an offset from our clock, and whether that server alone is believed.
struct TimeSample {
    NetworkTime time;
    std::int64_t offsetMs = 0;
    bool vouched = false;  // a full SNTP answer within the round-trip limit
};

std::int64_t TotalMs(const NetworkTime& t) { return t.seconds * 1000 + t.millisecond; }

NetworkTime FromMs(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    return NetworkTime{seconds, static_cast<int>(ms - seconds * 1000)};
}

// Asks one server: SNTP, then the Time Protocol unless SNTP said the server has no good time.
// False with the report's outcome telling why when no time came.
bool AskServer(const std::string& server, ClockSetter& clock, const TimeClientOptions& options, TimeSample* sample,
               SyncReport& r) {
    r.host = server;
    std::string host;
    std::uint16_t port = 0;
    Ipv4 address = 0;
    if (!SplitServer(server, &host, &port) || !IsHostName(host) ||
        !ResolveIpv4(host, &address, options.timeoutMs)) {
        r.outcome = SyncOutcome::NotResolved;
        return false;
    }
    int roundTripMs = 0;
    FetchResult got = FetchSntp(address, port ? port : options.sntpPort, options, &sample->time, &roundTripMs);
    if (got == FetchResult::Received) {
        // The reply left the server half a round trip before it came.
        sample->offsetMs = TotalMs(sample->time) + roundTripMs / 2 - clock.UtcNowMs();
        sample->vouched = roundTripMs <= options.maxRoundTripMs;
        return true;
    }
    if (got != FetchResult::Unsynchronised) {
        const FetchResult fallback = FetchTimeProtocol(address, port ? port : options.timePort, options, &sample->time);
        if (fallback == FetchResult::Received) {
            // Whole seconds, cut: the true time lies up to a second later.
            sample->offsetMs = TotalMs(sample->time) + 500 - clock.UtcNowMs();
            sample->vouched = false;
            return true;
        }
        if (got != FetchResult::BadReply) got = fallback;
    }
    r.outcome = got == FetchResult::NoReply || got == FetchResult::NoConnection ? SyncOutcome::NoReply
                                                                                  : SyncOutcome::BadTime;
    return false;
}

bool Agree(const TimeSample& a, const TimeSample& b) {
    const std::int64_t apart = a.offsetMs - b.offsetMs;
    return apart <= kAgreementMs && apart >= -kAgreementMs;
}

// Sets the clock by the believed offset, unless it is further than the options allow.
int Apply(const TimeSample& sample, ClockSetter& setter, const TimeClientOptions& options, SyncReport& r) {
    r.offsetMs = sample.offsetMs;
    r.time = FromMs(setter.UtcNowMs() + sample.offsetMs);
    const std::int64_t limitMs = options.maxStepSeconds * 1000;
    if (limitMs > 0 && (sample.offsetMs > limitMs || sample.offsetMs < -limitMs)) {
        r.outcome = SyncOutcome::TooFar;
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

}  // namespace

int SyncTimeFromServer(const std::string& server, ClockSetter& setter, const TimeClientOptions& options,
                       SyncReport* report) {
    SyncReport local;
    SyncReport& r = report ? *report : local;
    r = SyncReport{};
    TimeSample chosen;
    if (!AskServer(server, setter, options, &chosen, r)) return 0;
    if (!chosen.vouched) {
        // Only another server's agreement makes this time believable; theirs alone is not taken.
        int asked = 0;
        bool confirmed = false;
        for (const std::string& other : options.confirmWith) {
            if (other == server) continue;
            if (asked++ == kConfirmingServers) break;
            SyncReport ignored;
            TimeSample witness;
            if (AskServer(other, setter, options, &witness, ignored) && Agree(chosen, witness)) {
                confirmed = true;
                break;
            }
        }
        r.host = server;
        if (!confirmed) {
            r.outcome = SyncOutcome::Unconfirmed;
            r.time = chosen.time;
            return 0;
        }
    }
    return Apply(chosen, setter, options, r);
}

int SyncTimeFromAnyServer(const std::vector<std::string>& servers, ClockSetter& setter,
                          const TimeClientOptions& options, SyncReport* report) {
    SyncReport local;
    SyncReport& r = report ? *report : local;
    r = SyncReport{};
    std::vector<TimeSample> unconfirmed;  // one per server that answered
    std::string firstAnswered;
    for (const std::string& server : servers) {
        TimeSample sample;
        if (!AskServer(server, setter, options, &sample, r)) continue;
        bool believed = sample.vouched;
        for (const TimeSample& earlier : unconfirmed) believed = believed || Agree(earlier, sample);
        if (believed) return Apply(sample, setter, options, r);
        if (unconfirmed.empty()) firstAnswered = server;
        unconfirmed.push_back(sample);
    }
    if (!unconfirmed.empty()) {  // a time came, but nothing vouched for it
        r.outcome = SyncOutcome::Unconfirmed;
        r.host = firstAnswered;
        r.time = unconfirmed.front().time;
    }
    return 0;
}

std::vector<std::string> BuiltInTimeServers() {
    // The national standards institute's servers answer both SNTP and the Time Protocol.
    return {"time.nist.gov",       "time-a-g.nist.gov",   "time-b-g.nist.gov", "time-c-g.nist.gov",
            "time-d-g.nist.gov",   "time-a-wwv.nist.gov", "time-b-wwv.nist.gov", "time-c-wwv.nist.gov",
            "time-a-b.nist.gov",   "time-b-b.nist.gov"};
}

bool IsTimeServerName(const std::string& entry) {
    std::string host;
    std::uint16_t port = 0;
    return SplitServer(entry, &host, &port) && IsHostName(host);
}

std::vector<std::string> ParseTimeServers(const std::string& configured, std::vector<std::string>* refused) {
    std::vector<std::string> named;
    std::string word;
    for (const char c : configured + ",") {
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) {
                if (IsTimeServerName(word)) {
                    named.push_back(word);
                } else if (refused) {
                    refused->push_back(word);
                }
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return named;
}

std::string RefusedTimeServersMessage(const std::vector<std::string>& refused) {
    if (refused.empty()) return "";
    std::string text = "配置文件中的时间服务器写法不正确, 没有使用: ";
    for (std::size_t i = 0; i < refused.size(); ++i) {
        // A damaged entry may be long or hold any bytes: enough of it to find it by.
        std::string shown = TruncateGbk(refused[i], 64);
        if (shown.size() < refused[i].size()) shown += "...";
        text += (i ? ", " : "") + shown;
    }
    return text + "\n(应为 主机名 或 主机名:端口)";
}

namespace {
std::vector<std::string> g_servers = BuiltInTimeServers();
}  // namespace

std::string BuildTimeServers(const std::string& configured) {
    std::vector<std::string> refused;
    const std::vector<std::string> named = ParseTimeServers(configured, &refused);
    g_servers = named.empty() ? BuiltInTimeServers() : named;
    return RefusedTimeServersMessage(refused);
}

const std::vector<std::string>& TimeServers() { return g_servers; }

}  // namespace rilo
