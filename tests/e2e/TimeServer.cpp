// The end-to-end script's time server: SNTP on 127.0.0.1 at the given UDP port, answering with
// the present time moved by the given seconds. It ends after the given number of answers or
// after a minute, whichever comes first, so it never outlives its test.
//
//   time_server PORT OFFSET_SECONDS ANSWERS
//
// Exit codes: 0 done, 2 wrong arguments or the port is taken.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/Socket.h"
#include "timeservices/NetworkTime.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const long port = std::strtol(argv[1], nullptr, 10);
    const long offset = std::strtol(argv[2], nullptr, 10);
    int left = std::atoi(argv[3]);
    rilo::NetSocket socket(rilo::SocketKind::Datagram);
    if (port <= 0 || port > 65535 || !socket.Bind(rilo::kLoopback, static_cast<std::uint16_t>(port))) return 2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (left > 0 && std::chrono::steady_clock::now() < end) {
        std::uint8_t request[128];
        rilo::Ipv4 from = 0;
        std::uint16_t fromPort = 0;
        if (socket.ReceiveFrom(request, sizeof(request), 500, &from, &fromPort) < 48) continue;
        std::uint8_t reply[48] = {0x24, 2};  // version 4, server, stratum 2
        std::memcpy(reply + 24, request + 40, 8);
        const auto seconds = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::time(nullptr)) + offset +
                                                        rilo::kSeconds1900To1970);
        // Received and sent in the same second, as a server's stamps are.
        for (int i = 0; i < 4; ++i) {
            reply[32 + i] = reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        }
        socket.SendTo(reply, sizeof(reply), from, fromPort);
        --left;
    }
    return 0;
}
