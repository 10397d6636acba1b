// Setting the computer's clock from time servers: SNTP (RFC 4330, UDP 123) first, since most
// servers today serve only that, then the Time Protocol (RFC 868, TCP 37). Every wait is bounded
// (the name look-up too), every reply is checked, and a time is believed only when one SNTP
// server vouches for it with a full, quick answer or two servers agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Socket.h"

namespace rilo {

// The UTC breakdown the system clock is set from; dayOfWeek 0 = Sunday.
struct UtcTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0, dayOfWeek = 0;
};
UtcTime UtcBreakdown(TimeValue seconds, int millisecond = 0);

// Seconds from 1900-01-01 to 1970-01-01 (25567 days).
constexpr TimeValue kSeconds1900To1970 = 2208988800LL;
// A 32-bit count of seconds since 1900 as seconds since 1970, in 64 bits. The count wraps on
// 2036-02-07 06:28:16 UTC; a value below 2^31 belongs to the era after that.
TimeValue NetworkSecondsToTime(std::uint32_t seconds1900);

// 00:00 UTC of the day this program was built: no server's time before it is believed.
TimeValue BuildTime();
// 2101-01-01 00:00 UTC: the calendar shows no later year, so no server's time from then on is
// believed (0x7FFFFFFF, read in the era after 2036, is 2104).
constexpr TimeValue kLatestBelievableTime = 4133980800LL;

// Two servers' times agree when their offsets from our clock are this close.
constexpr int kAgreementMs = 1000;
// The background synchronisation never moves the clock further than this on its own.
constexpr TimeValue kBackgroundStepLimitSeconds = 15 * 60;

const std::vector<std::string>& TimeServers();

struct TimeClientOptions {
    std::uint16_t sntpPort = 123;  // UDP
    std::uint16_t timePort = 37;   // TCP
    int timeoutMs = 5000;          // for the name look-up, the connection and the reply, each
    TimeValue notBefore = BuildTime();
    TimeValue notAfter = kLatestBelievableTime;
    // An SNTP answer alone is believed only when it came back this quickly.
    int maxRoundTripMs = 1000;
    // 0: the clock is set whatever the offset; otherwise a larger offset is only measured.
    TimeValue maxStepSeconds = 0;
    // Servers asked to confirm a chosen server's time that no SNTP answer vouches for (the
    // program's list when the options were made); at most kConfirmingServers of them are asked.
    std::vector<std::string> confirmWith = TimeServers();
};
constexpr int kConfirmingServers = 3;

struct NetworkTime {
    TimeValue seconds = 0;  // since 1970, UTC
    int millisecond = 0;
};

enum class FetchResult {
    Received,
    NoConnection,
    NoReply,
    BadReply,
    Unsynchronised,  // an SNTP server said it has no good time (leap 3, stratum 0 or 16)
};

// The four bytes of a Time Protocol reply; BadReply for zero or a time outside the options'
// window.
FetchResult ReadTimeProtocolReply(const std::uint8_t* data, const TimeClientOptions& options, NetworkTime* time);
// Connects, reads the four bytes (in as many pieces as they come) and checks the value.
FetchResult FetchTimeProtocol(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time);

// The request's 48 bytes, carrying `stamp` as its transmit time.
std::vector<std::uint8_t> SntpRequest(std::uint64_t stamp);
// The time of a reply to the request that carried `stamp`, from its first 48 bytes (a longer
// datagram carries extensions we do not read). Refused (BadReply) unless it is a server's
// (mode 4) of version 1 ... 4, answers our request (origin), has non-zero receive and transmit
// times with the transmit within a second after the receive, and lies within the window;
// Unsynchronised for leap indicator 3 or stratum 0 (kiss of death) or above 15.
FetchResult ReadSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t stamp,
                          const TimeClientOptions& options, NetworkTime* time);
// One request and its reply; `roundTripMs` (when given) is the wait for the reply.
FetchResult FetchSntp(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time,
                      int* roundTripMs = nullptr);

// The system clock: read and set; the program's one goes through the system actions.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // False with the system's error number when the clock was not set.
    virtual bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) = 0;
    // Milliseconds since 1970 UTC by the clock being set.
    virtual std::int64_t UtcNowMs();
};

enum class SyncOutcome {
    Synced,
    NotResolved,   // the host name gave no address in time: nothing was connected to
    NoReply,       // no connection, a short reply or silence within the time limits
    BadTime,       // a reply that the checks refused, or a server that says it is unsynchronised
    Unconfirmed,   // a time came, but no SNTP answer vouched for it and no second server agreed
    TooFar,        // a believed time further from the clock than the step limit: measured only
    ClockRefused,  // the time came, but the system would not set the clock (`clockError`)
};

struct SyncReport {
    SyncOutcome outcome = SyncOutcome::NoReply;
    std::string host;  // the server whose time was taken, or the last one asked
    std::uint32_t clockError = 0;
    NetworkTime time;
    std::int64_t offsetMs = 0;  // the believed time minus our clock, when one was believed
};

// `server` is a host name or dotted address, optionally with ":port", which then serves both
// protocols (UDP and TCP). Its time is taken when its SNTP answer vouches for it, or when one of
// `options.confirmWith` agrees. 1 once the clock was set from it, else 0.
int SyncTimeFromServer(const std::string& server, ClockSetter& setter, const TimeClientOptions& options,
                       SyncReport* report = nullptr);
// Each server in order until a time is believed, then sets the clock (within
// `options.maxStepSeconds`, when that is set); stops early when the system refuses to set it,
// since every other server would meet the same refusal.
int SyncTimeFromAnyServer(const std::vector<std::string>& servers, ClockSetter& setter,
                          const TimeClientOptions& options, SyncReport* report = nullptr);

// The built-in servers, in the order they are tried and listed.
std::vector<std::string> BuiltInTimeServers();
// True for "host" or "host:port": a host name (letters, digits, '-' and '.' in labels of at
// most 63, 253 in all) or a dotted address, and a port of 1 ... 65535.
bool IsTimeServerName(const std::string& entry);
// The entries of a configured list (separated by commas, semicolons or white space); malformed
// ones go to `refused` (when given) instead.
std::vector<std::string> ParseTimeServers(const std::string& configured, std::vector<std::string>* refused = nullptr);
// What the user is told of refused entries (GBK); "" when there are none.
std::string RefusedTimeServersMessage(const std::vector<std::string>& refused);
// The list the program uses: the built-in one, unless `configured` names well-formed servers,
// which then replace it. Built once at start; returns RefusedTimeServersMessage of the rest.
std::string BuildTimeServers(const std::string& configured);

}  // namespace rilo
