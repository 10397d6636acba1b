// Setting the computer's clock from a time server: SNTP (RFC 4330, UDP 123) first, since most
// servers today serve only that, then the Time Protocol (RFC 868, TCP 37). Every wait is bounded
// and every reply is checked before the clock is touched.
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

struct TimeClientOptions {
    std::uint16_t sntpPort = 123;  // UDP
    std::uint16_t timePort = 37;   // TCP
    int timeoutMs = 5000;          // for the connection and for the reply, each
    TimeValue notBefore = BuildTime();
};

struct NetworkTime {
    TimeValue seconds = 0;  // since 1970, UTC
    int millisecond = 0;
};

enum class FetchResult { Received, NoConnection, NoReply, BadReply };

// Connects, reads the four bytes (in as many pieces as they come) and checks the value.
FetchResult FetchTimeProtocol(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time);
// One request; the reply must be a server's (mode 4) with a stratum of 1 ... 15, a clock that
// is synchronised (leap indicator not 3), our own request's stamp as its origin, and a time
// after `notBefore`.
FetchResult FetchSntp(Ipv4 address, std::uint16_t port, const TimeClientOptions& options, NetworkTime* time);

// The request's 48 bytes, carrying `stamp` as its transmit time.
std::vector<std::uint8_t> SntpRequest(std::uint64_t stamp);
// The time of a reply to the request that carried `stamp`, false when a check refuses it.
bool ReadSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t stamp, TimeValue notBefore,
                   NetworkTime* time);

// Sets the system clock; the program's one goes through the system actions.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // False with the system's error number when the clock was not set.
    virtual bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) = 0;
};

enum class SyncOutcome {
    Synced,
    NotResolved,   // the host name gave no address: nothing was connected to
    NoReply,       // no connection, a short reply or silence within the time limits
    BadTime,       // a reply that the checks refused
    ClockRefused,  // the time came, but the system would not set the clock (`clockError`)
};

struct SyncReport {
    SyncOutcome outcome = SyncOutcome::NoReply;
    std::string host;
    std::uint32_t clockError = 0;
    NetworkTime time;
};

// `server` is a host name or dotted address, optionally with ":port", which then serves both
// protocols (UDP and TCP). 1 once the clock was set from its reply, else 0.
int SyncTimeFromServer(const std::string& server, ClockSetter& setter, const TimeClientOptions& options,
                       SyncReport* report = nullptr);
// Each server in order until one sets the clock; stops early when the system refuses to set it,
// since every other server would meet the same refusal.
int SyncTimeFromAnyServer(const std::vector<std::string>& servers, ClockSetter& setter,
                          const TimeClientOptions& options, SyncReport* report = nullptr);

// The built-in servers, in the order they are tried and listed.
std::vector<std::string> BuiltInTimeServers();
// The list the program uses: the built-in one, unless `configured` names servers (separated by
// commas, semicolons or spaces), which then replace it. Built once at start.
void BuildTimeServers(const std::string& configured);
const std::vector<std::string>& TimeServers();

}  // namespace rilo
