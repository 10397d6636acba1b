// Blocking IPv4 sockets whose every wait is bounded: the time clients and the small servers
// their tests start. The platform's socket library stays behind this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rilo {

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001).
using Ipv4 = std::uint32_t;
constexpr Ipv4 kLoopback = 0x7F000001;

// The system's look-up: the first IPv4 address of a host name or dotted address, false when it
// does not resolve. It may block for as long as the system's resolver likes.
bool LookUpIpv4(const std::string& host, Ipv4* address);
using HostLookup = bool (*)(const std::string& host, Ipv4* address);
// The look-up ResolveIpv4 uses; nullptr restores the system's. Tests put a slow one in.
void SetHostLookup(HostLookup lookup);

// The look-up within the time limit; false when it does not resolve in time. One that outlasts
// the limit finishes on a thread of its own, which owns everything it uses, and is forgotten.
bool ResolveIpv4(const std::string& host, Ipv4* address, int timeoutMs);

enum class SocketKind { Stream, Datagram };

class NetSocket {
public:
    NetSocket() = default;
    explicit NetSocket(SocketKind kind);  // Valid() tells whether the system gave one
    ~NetSocket();
    NetSocket(NetSocket&& other) noexcept;
    NetSocket& operator=(NetSocket&& other) noexcept;
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    bool Valid() const;
    void Close();

    // Stream: connects within the time limit. Datagram: fixes the peer, so that only its
    // replies are received.
    bool Connect(Ipv4 address, std::uint16_t port, int timeoutMs);
    bool Send(const void* data, std::size_t size);
    // Bytes received (> 0), 0 when the peer closed the stream, -1 on error or time-out. A
    // datagram longer than `size` gives its first `size` bytes, on every system.
    int Receive(void* buffer, std::size_t size, int timeoutMs);

    // Servers: bound to the address and port (0: any free port), listening when a stream.
    bool Bind(Ipv4 address, std::uint16_t port);
    bool Listen();
    std::uint16_t LocalPort() const;
    // A connection within the time limit; an invalid socket otherwise.
    NetSocket Accept(int timeoutMs);
    // A datagram and its sender within the time limit; -1 on error or time-out.
    int ReceiveFrom(void* buffer, std::size_t size, int timeoutMs, Ipv4* address, std::uint16_t* port);
    bool SendTo(const void* data, std::size_t size, Ipv4 address, std::uint16_t port);

private:
    explicit NetSocket(std::intptr_t handle) : handle_(handle) {}
    bool WaitReadable(int timeoutMs) const;

    std::intptr_t handle_ = -1;
};

}  // namespace rilo
