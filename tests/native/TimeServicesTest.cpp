// The speaking clock's words, the time clients against small servers started here on
// 127.0.0.1, the clock setter they feed, and the time-zone table of the time and date dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Socket.h"
#include "base/TextCodec.h"
#include "timeservices/BackgroundSync.h"
#include "timeservices/ClockCommand.h"
#include "timeservices/NetworkTime.h"
#include "timeservices/SpeechWords.h"
#include "timeservices/TimeZones.h"

namespace rilo {
namespace {

// ---- speech --------------------------------------------------------------------------------

std::string Joined(const SpeechSequence& s) {
    std::string out;
    for (const std::string& word : s) {
        out += (out.empty() ? "" : " ") + word.substr(0, word.size() - 4);  // without ".wav"
    }
    return out;
}

TEST(SpeechWordsTest, SequencesOfBothForms) {
    BuildSpeechWords();
    struct Row {
        int hour, minute;
        const char* h24;
        const char* h12;
    } rows[] = {
        {8, 0, "chime nowtime 8 point", "chime nowtime morning 8 point"},
        {13, 5, "chime nowtime 10 3 point 0 5 minute", "chime nowtime afternoon 1 point 0 5 minute"},
        {23, 30, "chime nowtime 20 3 point 30 minute", "chime nowtime night 10 1 point 30 minute"},
        {14, 20, "chime nowtime 10 4 point 20 minute", "chime nowtime afternoon two point 20 minute"},
        {2, 7, "chime nowtime two point 0 7 minute", "chime nowtime night two point 0 7 minute"},
        {12, 45, "chime nowtime 10 2 point 40 5 minute", "chime nowtime noon 10 2 point 40 5 minute"},
        {0, 15, "chime nowtime 0 point 10 5 minute", "chime nowtime night 10 2 point 10 5 minute"},
        {0, 0, "chime nowtime 0 point", "chime nowtime night 10 2 point"},
        {13, 0, "chime nowtime 10 3 point", "chime nowtime afternoon 1 point"},
        {12, 0, "chime nowtime 10 2 point", "chime nowtime noon 10 2 point"},
        {22, 10, "chime nowtime 20 2 point 10 minute", "chime nowtime evening 10 point 10 minute"},
        {4, 1, "chime nowtime 4 point 0 1 minute", "chime nowtime weehour 4 point 0 1 minute"},
        {11, 59, "chime nowtime 10 1 point 50 9 minute", "chime nowtime forenoon 10 1 point 50 9 minute"},
        {18, 32, "chime nowtime 10 8 point 30 2 minute", "chime nowtime afternoon 6 point 30 2 minute"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Joined(SpeechSequenceFor(r.hour, r.minute, false)), r.h24) << r.hour << ":" << r.minute;
        EXPECT_EQ(Joined(SpeechSequenceFor(r.hour, r.minute, true)), r.h12) << r.hour << ":" << r.minute;
    }
}

TEST(SpeechWordsTest, TableNamesTheTwentySevenFiles) {
    BuildSpeechWords();
    const std::vector<std::string> files = AllSpeechWordFiles();
    ASSERT_EQ(files.size(), 27u);
    EXPECT_EQ(files[0], "0.wav");
    EXPECT_EQ(files[14], "50.wav");
    SpeechSequence s;
    AppendNumberWords(&s, 0, false);
    EXPECT_TRUE(s.empty());
}

// Every word the program names is delivered beside it in wav/, as 16-bit mono PCM of under
// 1.5 seconds with some sound in it.
TEST(SpeechWordsTest, EveryWordOfTheTableIsDelivered) {
    BuildSpeechWords();
    for (const std::string& name : AllSpeechWordFiles()) {
        std::ifstream in(std::string(RILO_DELIVERED_DIR "/wav/") + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u) << name;
        ASSERT_EQ(bytes.substr(0, 4) + bytes.substr(8, 4), "RIFFWAVE") << name;
        auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                                                   static_cast<unsigned char>(bytes[at + 1]) << 8); };
        auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
        unsigned channels = 0, rate = 0, bits = 0, format = 0, data = 0;
        for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((u32(at + 4) + 1) & ~1u)) {
            const std::string id = bytes.substr(at, 4);
            if (id == "fmt ") {
                format = u16(at + 8);
                channels = u16(at + 10);
                rate = u32(at + 12);
                bits = u16(at + 22);
            } else if (id == "data") {
                data = u32(at + 4);
            }
        }
        EXPECT_EQ(format, 1u) << name << ": PCM";
        EXPECT_EQ(channels, 1u) << name;
        EXPECT_EQ(bits, 16u) << name;
        ASSERT_GT(rate, 0u) << name;
        EXPECT_GT(data, 0u) << name;
        EXPECT_LT(data / 2.0 / rate, 1.5) << name;
    }
}

// ---- time values ----------------------------------------------------------------------------

TEST(NetworkTimeTest, UtcBreakdownAcrossErasAndLeapDays) {
    struct Row {
        TimeValue t;
        int y, mo, d, h, mi, s, dow;
    } rows[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4},
        {-1, 1969, 12, 31, 23, 59, 59, 3},
        {951782400, 2000, 2, 29, 0, 0, 0, 2},
        {1648245072, 2022, 3, 25, 21, 51, 12, 5},
        {2085978752, 2036, 2, 7, 6, 32, 32, 4},
        {4102444800, 2100, 1, 1, 0, 0, 0, 5},
    };
    for (const Row& r : rows) {
        const UtcTime u = UtcBreakdown(r.t, 250);
        EXPECT_EQ((std::vector<int>{u.year, u.month, u.day, u.hour, u.minute, u.second, u.dayOfWeek}),
                  (std::vector<int>{r.y, r.mo, r.d, r.h, r.mi, r.s, r.dow}))
            << r.t;
        EXPECT_EQ(u.millisecond, 250);
    }
}

TEST(NetworkTimeTest, ThirtyTwoBitSecondsSince1900InSixtyFourBits) {
    EXPECT_EQ(NetworkSecondsToTime(3857233872u), 1648245072);  // E5 E8 B7 D0
    EXPECT_EQ(NetworkSecondsToTime(0x80000000u), 2147483648LL - kSeconds1900To1970);
    // Below 2^31: the era after 2036-02-07 06:28:16, past the 32-bit time of 2038.
    EXPECT_EQ(NetworkSecondsToTime(0x7FFFFFFFu), 0x17FFFFFFFLL - kSeconds1900To1970);
    EXPECT_GT(NetworkSecondsToTime(0x7FFFFFFFu), 0x7FFFFFFFLL);
    const UtcTime built = UtcBreakdown(BuildTime());
    EXPECT_GE(built.year, 2024);
    EXPECT_EQ(built.hour + built.minute + built.second, 0);
}

// ---- servers on 127.0.0.1 -------------------------------------------------------------------

constexpr int kLimitMs = 400;  // the clients' time limit in these tests

// Time Protocol: accepts one connection and sends `pieces` with a pause between them, then
// closes, or with `hold` keeps the connection open silently until the client leaves.
class TimeProtocolServer {
public:
    TimeProtocolServer(std::vector<std::vector<std::uint8_t>> pieces, bool hold = false)
        : listener_(SocketKind::Stream) {
        EXPECT_TRUE(listener_.Bind(kLoopback, port_) && listener_.Listen());
        port_ = listener_.LocalPort();
        thread_ = std::thread([this, pieces, hold] {
            NetSocket peer = listener_.Accept(3000);
            if (!peer.Valid()) return;
            accepted_ = true;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                peer.Send(pieces[i].data(), pieces[i].size());
            }
            std::uint8_t sink[8];
            if (hold) peer.Receive(sink, sizeof(sink), 3000);  // ends when the client closes
        });
    }
    ~TimeProtocolServer() {
        if (!accepted_) {  // wake the accept, so the thread ends at once
            NetSocket poke(SocketKind::Stream);
            poke.Connect(kLoopback, port_, 500);
        }
        thread_.join();
    }
    std::uint16_t Port() const { return port_; }
    bool Accepted() const { return accepted_; }

private:
    NetSocket listener_;
    std::uint16_t port_ = 0;
    std::atomic<bool> accepted_{false};
    std::thread thread_;
};

// SNTP: answers one request with what `reply` makes of it; an empty answer sends nothing.
using SntpReplyMaker = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& request)>;

class SntpServer {
public:
    SntpServer(SntpReplyMaker reply, std::uint16_t port = 0) : socket_(SocketKind::Datagram) {
        bound_ = socket_.Bind(kLoopback, port);
        port_ = socket_.LocalPort();
        thread_ = std::thread([this, reply] {
            std::vector<std::uint8_t> request(128);
            Ipv4 from = 0;
            std::uint16_t fromPort = 0;
            const int n = socket_.ReceiveFrom(request.data(), request.size(), 3000, &from, &fromPort);
            if (n <= 0 || stop_) return;
            request.resize(static_cast<std::size_t>(n));
            asked_ = true;
            const std::vector<std::uint8_t> answer = reply(request);
            if (!answer.empty()) socket_.SendTo(answer.data(), answer.size(), from, fromPort);
        });
    }
    ~SntpServer() {
        stop_ = true;
        NetSocket poke(SocketKind::Datagram);
        const std::uint8_t byte = 0;
        poke.SendTo(&byte, 1, kLoopback, port_);
        thread_.join();
    }
    bool Bound() const { return bound_; }
    std::uint16_t Port() const { return port_; }
    bool Asked() const { return asked_; }

private:
    NetSocket socket_;
    bool bound_ = false;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false}, asked_{false};
    std::thread thread_;
};

std::vector<std::uint8_t> Bytes32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// A server's reply to `request`: version 4, server mode, the request's transmit stamp as the
// origin, receive time `seconds1900` and a quarter, transmit time `seconds1900` and a half.
std::vector<std::uint8_t> GoodReply(const std::vector<std::uint8_t>& request, std::uint32_t seconds1900 = 3857233872u) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = 0x24;  // leap 0, version 4, mode 4
    r[1] = 1;     // stratum
    for (int i = 0; i < 8; ++i) r[24 + i] = request.size() >= 48 ? request[40 + i] : 0;
    const std::vector<std::uint8_t> s = Bytes32(seconds1900);
    std::copy(s.begin(), s.end(), r.begin() + 32);
    r[36] = 0x40;
    std::copy(s.begin(), s.end(), r.begin() + 40);
    r[44] = 0x80;
    return r;
}

// GoodReply with another transmit second, the receive time left as it was.
std::vector<std::uint8_t> TransmitAt(const std::vector<std::uint8_t>& request, std::uint32_t seconds1900) {
    std::vector<std::uint8_t> r = GoodReply(request);
    const std::vector<std::uint8_t> s = Bytes32(seconds1900);
    std::copy(s.begin(), s.end(), r.begin() + 40);
    return r;
}

TimeClientOptions Options() {
    TimeClientOptions o;
    o.timeoutMs = kLimitMs;
    o.notBefore = 0;
    o.confirmWith.clear();
    return o;
}

long long MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(TimeProtocolClientTest, RepliesAndFailures) {
    const TimeValue good = 1648245072;  // 2022-03-25 21:51:12 UTC
    struct Row {
        const char* name;
        std::vector<std::vector<std::uint8_t>> pieces;
        bool hold;
        TimeValue notBefore;
        FetchResult expected;
        TimeValue seconds;
    } rows[] = {
        {"good reply", {{0xE5, 0xE8, 0xB7, 0xD0}}, false, 0, FetchResult::Received, good},
        {"four bytes in two pieces", {{0xE5, 0xE8}, {0xB7, 0xD0}}, false, 0, FetchResult::Received, good},
        {"two bytes then close", {{0xE5, 0xE8}}, false, 0, FetchResult::NoReply, 0},
        {"silence", {}, true, 0, FetchResult::NoReply, 0},
        {"zero", {{0, 0, 0, 0}}, false, 0, FetchResult::BadReply, 0},
        {"after 2036", {{0, 0, 1, 0}}, false, 0, FetchResult::Received, 2085978752},
        // Read as times of 2036 and 2104: the reader takes the first (two servers must agree
        // before it is believed) and refuses the second, past the calendar's last year.
        {"one", {{0, 0, 0, 1}}, false, 0, FetchResult::Received, 2085978497},
        {"all ones", {{0xFF, 0xFF, 0xFF, 0xFF}}, false, 0, FetchResult::Received, 2085978495},
        {"2104", {{0x7F, 0xFF, 0xFF, 0xFF}}, false, 0, FetchResult::BadReply, 0},
        {"before the build", {{0xE5, 0xE8, 0xB7, 0xD0}}, false, BuildTime(), FetchResult::BadReply, 0},
    };
    for (const Row& r : rows) {
        TimeProtocolServer server(r.pieces, r.hold);
        TimeClientOptions options = Options();
        options.notBefore = r.notBefore;
        NetworkTime time;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(FetchTimeProtocol(kLoopback, server.Port(), options, &time), r.expected) << r.name;
        EXPECT_LT(MsSince(start), kLimitMs + 1000) << r.name;
        if (r.expected == FetchResult::Received) {
            EXPECT_EQ(time.seconds, r.seconds) << r.name;
        }
    }
}

TEST(TimeProtocolClientTest, NoServerListeningFailsAtOnce) {
    std::uint16_t port = 0;
    {
        NetSocket probe(SocketKind::Stream);
        ASSERT_TRUE(probe.Bind(kLoopback, 0));
        port = probe.LocalPort();
    }
    NetworkTime time;
    EXPECT_EQ(FetchTimeProtocol(kLoopback, port, Options(), &time), FetchResult::NoConnection);
}

TEST(SntpClientTest, RepliesTheChecksRefuse) {
    struct Row {
        const char* name;
        SntpReplyMaker reply;
        FetchResult expected;
    } rows[] = {
        {"good reply", [](const std::vector<std::uint8_t>& q) { return GoodReply(q); }, FetchResult::Received},
        {"client mode", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[0] = 0x23; return r; },
         FetchResult::BadReply},
        {"kiss of death", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[1] = 0; return r; },
         FetchResult::Unsynchronised},
        {"unsynchronised", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[0] |= 0xC0; return r; },
         FetchResult::Unsynchronised},
        {"stratum 16", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[1] = 16; return r; },
         FetchResult::Unsynchronised},
        {"transmit seconds 1", [](const std::vector<std::uint8_t>& q) { return TransmitAt(q, 1); },
         FetchResult::BadReply},
        {"transmit all ones", [](const std::vector<std::uint8_t>& q) { return TransmitAt(q, 0xFFFFFFFFu); },
         FetchResult::BadReply},
        {"transmit 2104, received then too",
         [](const std::vector<std::uint8_t>& q) { return GoodReply(q, 0x7FFFFFFFu); }, FetchResult::BadReply},
        {"transmit before receive",
         [](const std::vector<std::uint8_t>& q) { return TransmitAt(q, 3857233871u); }, FetchResult::BadReply},
        {"no receive time",
         [](const std::vector<std::uint8_t>& q) {
             auto r = GoodReply(q);
             std::fill(r.begin() + 32, r.begin() + 40, 0);
             return r;
         },
         FetchResult::BadReply},
        // Extension fields after the 48 bytes: the reply is read from its head on every system.
        {"200 bytes", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r.resize(200, 0xEE); return r; },
         FetchResult::Received},
        {"another request's origin",
         [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[31] ^= 1; return r; },
         FetchResult::BadReply},
        {"short", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r.pop_back(); return r; },
         FetchResult::BadReply},
        {"zero time", [](const std::vector<std::uint8_t>& q) { return GoodReply(q, 0); }, FetchResult::BadReply},
        {"silence", [](const std::vector<std::uint8_t>&) { return std::vector<std::uint8_t>(); },
         FetchResult::NoReply},
    };
    for (const Row& r : rows) {
        std::vector<std::uint8_t> seen;
        NetworkTime time;
        {
            SntpServer server([&](const std::vector<std::uint8_t>& q) {
                seen = q;
                return r.reply(q);
            });
            ASSERT_TRUE(server.Bound());
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(FetchSntp(kLoopback, server.Port(), Options(), &time), r.expected) << r.name;
            EXPECT_LT(MsSince(start), kLimitMs + 1000) << r.name;
        }  // the server's thread has ended: `seen` is ours to read
        ASSERT_EQ(seen.size(), 48u) << r.name;
        EXPECT_EQ(seen[0], 0x23) << r.name << ": version 4, client mode";
        if (r.expected == FetchResult::Received) {
            EXPECT_EQ(time.seconds, 1648245072);
            EXPECT_EQ(time.millisecond, 500);
        }
    }
}

// ---- synchronisation ------------------------------------------------------------------------

// 2022-03-25 21:51:12.500 UTC, the time GoodReply's servers send.
constexpr std::int64_t kServerMs = 1648245072500LL;

class RecordingClock : public ClockSetter {
public:
    bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) override {
        set.push_back(utc);
        *error = refuse;
        return refuse == 0;
    }
    // Our clock stands still, a little behind the servers' time.
    std::int64_t UtcNowMs() override { return nowMs; }
    std::vector<UtcTime> set;
    std::uint32_t refuse = 0;  // the system's error number to answer with
    std::int64_t nowMs = kServerMs - 2000;
};

int MsOfDay(const UtcTime& u) { return ((u.hour * 60 + u.minute) * 60 + u.second) * 1000 + u.millisecond; }

// A TCP and a UDP server on one port number, as "127.0.0.1:port" names them.
struct BothServers {
    BothServers(std::vector<std::vector<std::uint8_t>> timeReply, SntpReplyMaker sntp)
        : tcp(std::move(timeReply)), udp(std::move(sntp), tcp.Port()) {}
    std::string Name() const { return "127.0.0.1:" + std::to_string(tcp.Port()); }
    TimeProtocolServer tcp;
    SntpServer udp;
};

const SntpReplyMaker kSilent = [](const std::vector<std::uint8_t>&) { return std::vector<std::uint8_t>(); };

TEST(TimeSyncTest, SntpFirstThenTheTimeProtocol) {
    {
        BothServers server({{0, 0, 1, 0}}, [](const std::vector<std::uint8_t>& q) { return GoodReply(q); });
        ASSERT_TRUE(server.udp.Bound());
        RecordingClock clock;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromServer(server.Name(), clock, Options(), &report), 1);
        EXPECT_EQ(report.outcome, SyncOutcome::Synced);
        ASSERT_EQ(clock.set.size(), 1u);
        const UtcTime& u = clock.set[0];
        EXPECT_EQ((std::vector<int>{u.year, u.month, u.day, u.hour, u.minute, u.second, u.dayOfWeek}),
                  (std::vector<int>{2022, 3, 25, 21, 51, 12, 5}));
        EXPECT_NEAR(u.millisecond, 500, 100) << "the server's half second, and half the round trip";
        EXPECT_NEAR(static_cast<double>(report.offsetMs), 2000, 100);
        EXPECT_FALSE(server.tcp.Accepted()) << "SNTP answered: the Time Protocol is not asked";
    }
    // The Time Protocol alone is believed only when another server agrees.
    struct Row {
        const char* name;
        std::vector<std::uint8_t> witness;  // the confirming server's four bytes; none: no witness
        int expected;
        SyncOutcome outcome;
    } rows[] = {
        {"no witness", {}, 0, SyncOutcome::Unconfirmed},
        {"a witness a second later", {0xE5, 0xE8, 0xB7, 0xD1}, 1, SyncOutcome::Synced},
        {"a witness of 2036", {0xFF, 0xFF, 0xFF, 0xFF}, 0, SyncOutcome::Unconfirmed},
    };
    for (const Row& r : rows) {
        BothServers server({{0xE5, 0xE8, 0xB7, 0xD0}}, kSilent);
        BothServers witness({r.witness}, kSilent);
        ASSERT_TRUE(server.udp.Bound() && witness.udp.Bound());
        TimeClientOptions options = Options();
        if (!r.witness.empty()) options.confirmWith = {server.Name(), witness.Name()};
        RecordingClock clock;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromServer(server.Name(), clock, options, &report), r.expected) << r.name;
        EXPECT_EQ(report.outcome, r.outcome) << r.name;
        EXPECT_EQ(report.host, server.Name()) << r.name;
        EXPECT_TRUE(server.udp.Asked()) << r.name;
        ASSERT_EQ(clock.set.size(), static_cast<std::size_t>(r.expected)) << r.name;
        if (r.expected) {
            EXPECT_EQ(MsOfDay(clock.set[0]) / 1000, 21 * 3600 + 51 * 60 + 12) << r.name;
        }
    }
}

TEST(TimeSyncTest, ATimeIsBelievedOnlyWhenVouchedForOrConfirmed) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes good = {0xE5, 0xE8, 0xB7, 0xD0}, one = {0, 0, 0, 1}, allOnes = {0xFF, 0xFF, 0xFF, 0xFF},
                late = {0x7F, 0xFF, 0xFF, 0xFF};
    struct Row {
        const char* name;
        std::vector<Bytes> replies;  // one Time Protocol server each, SNTP silent
        int expected;
        SyncOutcome outcome;
    } rows[] = {
        {"one server's 0x00000001", {one}, 0, SyncOutcome::Unconfirmed},
        {"one server's 0xFFFFFFFF", {allOnes}, 0, SyncOutcome::Unconfirmed},
        {"one server's 0x7FFFFFFF", {late}, 0, SyncOutcome::BadTime},
        {"one good server alone", {good}, 0, SyncOutcome::Unconfirmed},
        {"two that disagree", {allOnes, good}, 0, SyncOutcome::Unconfirmed},
        {"a bad one, then two that agree", {one, good, good}, 1, SyncOutcome::Synced},
    };
    for (const Row& r : rows) {
        std::vector<std::unique_ptr<BothServers>> servers;
        std::vector<std::string> names;
        for (const Bytes& reply : r.replies) {
            servers.push_back(std::make_unique<BothServers>(std::vector<Bytes>{reply}, kSilent));
            names.push_back(servers.back()->Name());
        }
        RecordingClock clock;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromAnyServer(names, clock, Options(), &report), r.expected) << r.name;
        EXPECT_EQ(report.outcome, r.outcome) << r.name;
        EXPECT_EQ(clock.set.size(), static_cast<std::size_t>(r.expected)) << r.name;
        if (r.expected) {
            EXPECT_EQ(report.host, names.back()) << r.name;
        }
    }
}

TEST(TimeSyncTest, AnSntpAnswerAloneMustPassEveryCheckAndComeQuickly) {
    struct Row {
        const char* name;
        SntpReplyMaker reply;
        int delayMs;
        int expected;
        bool timeProtocolAsked;
    } rows[] = {
        {"quick", [](const std::vector<std::uint8_t>& q) { return GoodReply(q); }, 0, 1, false},
        {"slow", [](const std::vector<std::uint8_t>& q) { return GoodReply(q); }, 150, 0, false},
        // Told it has no good time, the server is not asked again over TCP.
        {"kiss of death", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[1] = 0; return r; }, 0,
         0, false},
        {"leap 3", [](const std::vector<std::uint8_t>& q) { auto r = GoodReply(q); r[0] |= 0xC0; return r; }, 0, 0,
         false},
        {"absurd transmit", [](const std::vector<std::uint8_t>& q) { return TransmitAt(q, 1); }, 0, 0, true},
    };
    for (const Row& r : rows) {
        const int delay = r.delayMs;
        const SntpReplyMaker reply = r.reply;
        BothServers server({{0xE5, 0xE8, 0xB7, 0xD0}}, [delay, reply](const std::vector<std::uint8_t>& q) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            return reply(q);
        });
        ASSERT_TRUE(server.udp.Bound());
        TimeClientOptions options = Options();
        options.maxRoundTripMs = 100;
        RecordingClock clock;
        EXPECT_EQ(SyncTimeFromAnyServer({server.Name()}, clock, options), r.expected) << r.name;
        EXPECT_EQ(clock.set.size(), static_cast<std::size_t>(r.expected)) << r.name;
        EXPECT_EQ(server.tcp.Accepted(), r.timeProtocolAsked) << r.name;
    }
}

TEST(TimeSyncTest, BeyondTheStepLimitTheOffsetIsOnlyMeasured) {
    struct Row {
        const char* name;
        std::int64_t behindMs;  // how far our clock is behind the server's time
        int expected;
        SyncOutcome outcome;
    } rows[] = {
        {"five seconds", 5000, 1, SyncOutcome::Synced},
        {"an hour", 3600000, 0, SyncOutcome::TooFar},
        {"an hour ahead", -3600000, 0, SyncOutcome::TooFar},
        {"just within", 899000, 1, SyncOutcome::Synced},
    };
    for (const Row& r : rows) {
        BothServers server({}, [](const std::vector<std::uint8_t>& q) { return GoodReply(q); });
        ASSERT_TRUE(server.udp.Bound());
        TimeClientOptions options = Options();
        options.maxStepSeconds = kBackgroundStepLimitSeconds;
        RecordingClock clock;
        clock.nowMs = kServerMs - r.behindMs;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromAnyServer({server.Name()}, clock, options, &report), r.expected) << r.name;
        EXPECT_EQ(report.outcome, r.outcome) << r.name;
        EXPECT_NEAR(static_cast<double>(report.offsetMs), static_cast<double>(r.behindMs), 100) << r.name;
        EXPECT_NEAR(static_cast<double>(report.time.seconds), 1648245072, 1) << r.name << ": the server's time";
        EXPECT_EQ(clock.set.size(), static_cast<std::size_t>(r.expected)) << r.name;
    }
}

bool SlowLookup(const std::string& host, Ipv4* address) {
    std::this_thread::sleep_for(std::chrono::milliseconds(host == "slow.test" ? 3000 : 0));
    *address = kLoopback;
    return true;
}

TEST(TimeSyncTest, ANameLookUpWaitsNoLongerThanTheTimeLimit) {
    SetHostLookup(&SlowLookup);
    RecordingClock clock;
    SyncReport report;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SyncTimeFromServer("slow.test", clock, Options(), &report), 0);
    EXPECT_EQ(report.outcome, SyncOutcome::NotResolved);
    EXPECT_LT(MsSince(start), kLimitMs + 1000);
    Ipv4 address = 0;
    EXPECT_TRUE(ResolveIpv4("quick.test", &address, kLimitMs));
    EXPECT_EQ(address, kLoopback);
    SetHostLookup(nullptr);
    EXPECT_TRUE(ResolveIpv4("127.0.0.1", &address, kLimitMs));
    EXPECT_FALSE(ResolveIpv4("", &address, kLimitMs));
}

TEST(TimeSyncTest, RefusedClockIsAFailureAndEndsTheRound) {
    BothServers first({}, [](const std::vector<std::uint8_t>& q) { return GoodReply(q); });
    BothServers second({}, [](const std::vector<std::uint8_t>& q) { return GoodReply(q); });
    ASSERT_TRUE(first.udp.Bound() && second.udp.Bound());
    RecordingClock clock;
    clock.refuse = 1314;  // the privilege is missing
    SyncReport report;
    EXPECT_EQ(SyncTimeFromAnyServer({first.Name(), second.Name()}, clock, Options(), &report), 0);
    EXPECT_EQ(report.outcome, SyncOutcome::ClockRefused);
    EXPECT_EQ(report.clockError, 1314u);
    EXPECT_EQ(report.host, first.Name());
    EXPECT_FALSE(second.udp.Asked());
}

TEST(TimeSyncTest, FailedServersAreSkippedAndAllFailedLeavesTheClock) {
    std::uint16_t closed = 0;
    {
        NetSocket probe(SocketKind::Stream);
        ASSERT_TRUE(probe.Bind(kLoopback, 0));
        closed = probe.LocalPort();
    }
    const std::string nobody = "127.0.0.1:" + std::to_string(closed);
    {
        BothServers shortReply({{0xE5, 0xE8}}, kSilent);
        RecordingClock clock;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromAnyServer({"", nobody, shortReply.Name()}, clock, Options(), &report), 0);
        EXPECT_EQ(report.outcome, SyncOutcome::NoReply);
        EXPECT_TRUE(shortReply.tcp.Accepted()) << "every server is tried";
        EXPECT_TRUE(clock.set.empty());
        EXPECT_EQ(SyncTimeFromServer("", clock, Options(), &report), 0);
        EXPECT_EQ(report.outcome, SyncOutcome::NotResolved);
    }
    {
        BothServers zero({{0, 0, 0, 0}}, kSilent);
        BothServers good({{0xE5, 0xE8, 0xB7, 0xD0}}, kSilent);
        BothServers agreeing({{0xE5, 0xE8, 0xB7, 0xD0}}, kSilent);
        RecordingClock clock;
        SyncReport report;
        EXPECT_EQ(SyncTimeFromAnyServer({nobody, zero.Name(), good.Name(), agreeing.Name()}, clock, Options(), &report),
                  1);
        EXPECT_EQ(report.host, agreeing.Name());
        EXPECT_EQ(clock.set.size(), 1u);
    }
}

TEST(TimeSyncTest, ConfiguredServersReplaceTheBuiltInList) {
    const std::vector<std::string> builtIn = BuiltInTimeServers();
    EXPECT_EQ(builtIn.size(), 10u);
    EXPECT_EQ(BuildTimeServers("127.0.0.1:4037, ntp.example.org;"), "");
    EXPECT_EQ(TimeServers(), (std::vector<std::string>{"127.0.0.1:4037", "ntp.example.org"}));
    EXPECT_EQ(BuildTimeServers("  "), "");
    EXPECT_EQ(TimeServers(), builtIn);
    for (const std::string& name : builtIn) EXPECT_TRUE(IsTimeServerName(name)) << name;
}

TEST(TimeSyncTest, MalformedServerEntriesAreRefusedWithAMessage) {
    struct Row {
        const char* entry;
        bool accepted;
    } rows[] = {
        {"time.example.org", true}, {"10.0.0.1:123", true}, {"a-b.example.", true}, {"host:65535", true},
        {"host:0", false},          {"host:65536", false},  {"host:", false},       {":123", false},
        {"host:1x", false},         {"a..b", false},        {"-a.org", false},      {"a-.org", false},
        {"under_score", false},     {"[::1]:123", false},   {"时间.cn", false},     {"a:b:123", false},
        {".", false},
    };
    for (const Row& r : rows) EXPECT_EQ(IsTimeServerName(r.entry), r.accepted) << r.entry;
    EXPECT_FALSE(IsTimeServerName(std::string(64, 'a') + ".org")) << "a label of 64";
    EXPECT_FALSE(IsTimeServerName(std::string(254, 'a'))) << "a name of 254";

    const std::string longEntry(300, 'x');
    const std::string message = BuildTimeServers("good.example:123 host:99999, " + longEntry + ";a..b");
    EXPECT_EQ(TimeServers(), (std::vector<std::string>{"good.example:123"}));
    EXPECT_NE(message.find("host:99999"), std::string::npos) << message;
    EXPECT_NE(message.find("a..b"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string(64, 'x') + "..."), std::string::npos) << "a long entry is shown cut";
    EXPECT_EQ(message.find(std::string(65, 'x')), std::string::npos);
    EXPECT_EQ(message.rfind("配置文件中的时间服务器写法不正确", 0), 0u) << message;
    // Nothing usable: the built-in list, and the user is told.
    EXPECT_NE(BuildTimeServers("nonsense:port"), "");
    EXPECT_EQ(TimeServers(), BuiltInTimeServers());
}

// ---- the background run ---------------------------------------------------------------------

// A clock setter the run owns, telling the test through shared counters.
class SharedClock : public ClockSetter {
public:
    explicit SharedClock(std::shared_ptr<std::atomic<int>> sets) : sets_(std::move(sets)) {}
    bool SetUtcClock(const UtcTime&, std::uint32_t* error) override {
        ++*sets_;
        *error = 0;
        return true;
    }
    std::int64_t UtcNowMs() override { return kServerMs - 3000; }

private:
    std::shared_ptr<std::atomic<int>> sets_;
};

TEST(BackgroundTimeSyncTest, TheRunOwnsItsServerListAndSetsTheClockOnce) {
    // The first server holds the run while the list it came from is replaced and freed.
    TimeProtocolServer holding({}, true);
    BothServers good({}, [](const std::vector<std::uint8_t>& q) { return GoodReply(q); });
    ASSERT_TRUE(good.udp.Bound());
    auto sets = std::make_shared<std::atomic<int>>(0);
    BackgroundTimeSync sync;
    {
        BuildTimeServers("127.0.0.1:" + std::to_string(holding.Port()) + " " + good.Name());
        ASSERT_TRUE(sync.Start(TimeServers(), std::make_unique<SharedClock>(sets), Options()));
        EXPECT_FALSE(sync.Start(TimeServers(), std::make_unique<SharedClock>(sets), Options())) << "one at a time";
        for (int i = 0; i < 300 && !holding.Accepted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(holding.Accepted());
        BuildTimeServers("127.0.0.1:1 127.0.0.1:2 127.0.0.1:3");
    }
    ASSERT_TRUE(sync.Wait(5000));
    EXPECT_FALSE(sync.Running());
    EXPECT_EQ(*sets, 1);
    SyncReport report;
    ASSERT_TRUE(sync.LastReport(&report));
    EXPECT_EQ(report.outcome, SyncOutcome::Synced);
    EXPECT_EQ(report.host, good.Name());
    BuildTimeServers("");
}

TEST(BackgroundTimeSyncTest, AnAbandonedRunSetsNoClock) {
    // The answer comes after the quit abandoned the run.
    BothServers late({}, [](const std::vector<std::uint8_t>& q) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return GoodReply(q);
    });
    ASSERT_TRUE(late.udp.Bound());
    auto sets = std::make_shared<std::atomic<int>>(0);
    {
        BackgroundTimeSync sync;
        ASSERT_TRUE(sync.Start({late.Name()}, std::make_unique<SharedClock>(sets), Options()));
        sync.Abandon();
        EXPECT_TRUE(sync.Running());
        ASSERT_TRUE(sync.Wait(5000));
        EXPECT_TRUE(late.udp.Asked());
    }
    EXPECT_EQ(*sets, 0);
}

// ---- time zones -----------------------------------------------------------------------------

std::vector<std::uint8_t> Tzi(std::int32_t bias, std::int32_t daylightBias, std::uint16_t stdMonth,
                              std::uint16_t dltMonth) {
    std::vector<std::uint8_t> v(44, 0);
    auto put32 = [&](std::size_t at, std::int32_t x) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i));
    };
    put32(0, bias);
    put32(8, daylightBias);
    v[14] = static_cast<std::uint8_t>(stdMonth);  // standard date: month, then day 1 ... 5, hour
    v[18] = 5;
    v[20] = 3;
    v[30] = static_cast<std::uint8_t>(dltMonth);
    v[34] = 2;
    v[36] = 2;
    return v;
}

TEST(TimeZonesTest, ReadsTheZonesOwnDatesFromExactlyFortyFourBytes) {
    TimeZoneEntry zone;
    const std::vector<std::uint8_t> pacific = Tzi(480, -60, 11, 3);
    ASSERT_TRUE(ReadTzi(pacific.data(), pacific.size(), &zone));
    EXPECT_EQ(zone.bias, 480);
    EXPECT_EQ(zone.standardBias, 0);
    EXPECT_EQ(zone.daylightBias, -60);
    EXPECT_EQ(zone.standardDate.month, 11);
    EXPECT_EQ(zone.standardDate.day, 5);
    EXPECT_EQ(zone.standardDate.hour, 3);
    EXPECT_EQ(zone.daylightDate.month, 3);
    EXPECT_EQ(zone.daylightDate.day, 2);
    const std::vector<std::uint8_t> china = Tzi(-480, -60, 0, 0);
    ASSERT_TRUE(ReadTzi(china.data(), china.size(), &zone));
    EXPECT_EQ(zone.bias, -480);
    EXPECT_EQ(zone.daylightDate.month, 0) << "no daylight-saving dates carried over from the previous zone";
    std::vector<std::uint8_t> longer = china;
    longer.push_back(0);
    EXPECT_FALSE(ReadTzi(china.data(), 43, &zone));
    EXPECT_FALSE(ReadTzi(longer.data(), longer.size(), &zone));
}

TEST(TimeZonesTest, SortedWestFirstStableAndTheCurrentOneFound) {
    auto zone = [](std::int32_t bias, const char* key, const char* standard) {
        TimeZoneEntry z;
        z.bias = bias;
        z.keyName = key;
        z.standardName = standard;
        return z;
    };
    std::vector<TimeZoneEntry> zones = {zone(-480, "China Standard Time", "China Standard Time"),
                                        zone(0, "GMT Standard Time", "GMT Standard Time"),
                                        zone(-480, "Singapore Standard Time", "Malay Peninsula Standard Time"),
                                        zone(720, "Dateline Standard Time", "Dateline Standard Time"),
                                        zone(-480, "Taipei Standard Time", "Taipei Standard Time")};
    SortTimeZones(&zones);
    std::vector<std::string> keys;
    for (const TimeZoneEntry& z : zones) keys.push_back(z.keyName);
    EXPECT_EQ(keys, (std::vector<std::string>{"Dateline Standard Time", "GMT Standard Time", "China Standard Time",
                                              "Singapore Standard Time", "Taipei Standard Time"}));
    struct Row {
        const char* name;
        std::int32_t bias;
        const char* standard;
        const char* key;
        int expected;
    } rows[] = {
        {"by key", -480, "whatever", "Singapore Standard Time", 3},
        {"by bias and name", -480, "China Standard Time", "", 2},
        {"empty name: the last of the bias", -480, "", "", 4},
        {"no match selects nothing", -480, "Nowhere Time", "", -1},
        {"unknown key falls back to the name", 0, "GMT Standard Time", "Gone Time", 1},
    };
    for (const Row& r : rows) EXPECT_EQ(FindCurrentZone(zones, r.bias, r.standard, r.key), r.expected) << r.name;
}

TEST(TimeZonesTest, TextsAreCutToTheirFieldsWithoutHalfACharacter) {
    const std::string han = "时";  // GBK: literals are compiled to it
    ASSERT_EQ(han.size(), 2u);
    std::string display;  // double-byte characters only: both limits fall inside one
    for (int i = 0; i < 150; ++i) display += han;
    TimeZoneEntry zone;
    SetZoneTexts(&zone, display, display.substr(0, 120), "Daylight");
    EXPECT_EQ(zone.displayName.size(), 198u);
    EXPECT_EQ(zone.standardName.size(), 98u);
    EXPECT_EQ(zone.daylightName, "Daylight");
    EXPECT_EQ(GbkToUtf8(zone.displayName).find("\xEF\xBF\xBD"), std::string::npos) << "no broken character";
}

TEST(SetTimeCommandTest, OnlyTheSwitchWithOneOffsetWithinACenturyIsRead) {
    const std::int64_t century = kLargestClockShiftMs;
    const struct {
        std::string line;
        bool asks;  // the copy is the elevated one, sound or not
        bool read;
        std::int64_t offset;
    } cases[] = {
        {SetTimeCommandLine(1234), true, true, 1234},
        {SetTimeCommandLine(-3600000), true, true, -3600000},
        {"  /settime   +42  ", true, true, 42},
        {SetTimeCommandLine(century), true, true, century},
        {SetTimeCommandLine(-century), true, true, -century},
        {SetTimeCommandLine(century + 1), true, false, 0},
        {"/settime 99999999999999999999999", true, false, 0},  // would overflow 64 bits
        {"/settime", true, false, 0},
        {"/settime -", true, false, 0},
        {"/settime 12 34", true, false, 0},
        {"/settime 12;calc", true, false, 0},
        {"/settime 0x10", true, false, 0},
        {"/settime 1e3", true, false, 0},
        {"/settimex 5", false, false, 0},
        {"/SETTIME 5", false, false, 0},
        {"", false, false, 0},
        {"/other /settime 5", false, false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t offset = 0;
        EXPECT_EQ(IsSetTimeCommandLine(c.line), c.asks) << c.line;
        EXPECT_EQ(ParseSetTimeCommandLine(c.line, &offset), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(offset, c.offset) << c.line;
        }
    }
}

TEST(SetTimeCommandTest, AnOffsetLeftAloneIsToldAtMostOnceADay) {
    const TimeValue day = kClockOffsetTellInterval, now = 1800000000;
    const struct {
        SyncOutcome outcome;
        std::int64_t offsetMs;
        TimeValue lastTold;
        bool told;
    } cases[] = {
        {SyncOutcome::TooFar, 3600000, 0, true},
        {SyncOutcome::ClockRefused, -6000, 0, true},
        {SyncOutcome::ClockRefused, 5000, 0, false},  // ordinary drift
        {SyncOutcome::ClockRefused, -5000, 0, false},
        {SyncOutcome::Synced, 600000, 0, false},      // set: nothing left to tell
        {SyncOutcome::NoReply, 0, 0, false},
        {SyncOutcome::TooFar, 3600000, now - day + 1, false},
        {SyncOutcome::TooFar, 3600000, now - day, true},
        {SyncOutcome::TooFar, 3600000, now + day, true},  // told "later": the clock was put back
    };
    for (const auto& c : cases) {
        SyncReport report;
        report.outcome = c.outcome;
        report.offsetMs = c.offsetMs;
        EXPECT_EQ(ShouldTellClockOffset(report, now, c.lastTold), c.told)
            << static_cast<int>(c.outcome) << " " << c.offsetMs << " " << c.lastTold;
    }
    SyncReport slow;
    slow.offsetMs = 61400;
    EXPECT_EQ(ClockOffsetBalloonText(slow), "电脑时钟比时间服务器慢61秒, 请在[时间日期设置]中同步时间");
}

}  // namespace
}  // namespace rilo
