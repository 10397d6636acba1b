// Windows Sockets; every wait goes through select with the caller's limit. The library is
// started once for the process on first use (the count WSAStartup keeps makes this safe beside
// the application's own start), so the clients work in any executable.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "base/Socket.h"

namespace rilo {

namespace {

bool SocketsStarted() {
    static const bool started = [] {
        WSADATA wsa{};
        return WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    }();
    return started;
}

SOCKET Sock(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

sockaddr_in Endpoint(Ipv4 address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

timeval Limit(int timeoutMs) { return timeval{timeoutMs / 1000, (timeoutMs % 1000) * 1000}; }

}  // namespace

bool LookUpIpv4(const std::string& host, Ipv4* address) {
    if (host.empty() || !SocketsStarted()) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    *address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

NetSocket::NetSocket(SocketKind kind) {
    if (!SocketsStarted()) return;
    const SOCKET s = socket(AF_INET, kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM, 0);
    handle_ = s == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(s);
}

NetSocket::~NetSocket() { Close(); }

NetSocket::NetSocket(NetSocket&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

NetSocket& NetSocket::operator=(NetSocket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

bool NetSocket::Valid() const { return handle_ != -1; }

void NetSocket::Close() {
    if (Valid()) closesocket(Sock(handle_));
    handle_ = -1;
}

bool NetSocket::Connect(Ipv4 address, std::uint16_t port, int timeoutMs) {
    if (!Valid()) return false;
    const sockaddr_in to = Endpoint(address, port);
    u_long nonBlocking = 1;
    ioctlsocket(Sock(handle_), FIONBIO, &nonBlocking);
    bool ok = connect(Sock(handle_), reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0;
    if (!ok && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(Sock(handle_), &writable);
        FD_SET(Sock(handle_), &failed);
        timeval limit = Limit(timeoutMs);
        ok = select(0, nullptr, &writable, &failed, &limit) > 0 && FD_ISSET(Sock(handle_), &writable) &&
             !FD_ISSET(Sock(handle_), &failed);
    }
    nonBlocking = 0;
    ioctlsocket(Sock(handle_), FIONBIO, &nonBlocking);
    return ok;
}

bool NetSocket::Send(const void* data, std::size_t size) {
    return Valid() && send(Sock(handle_), static_cast<const char*>(data), static_cast<int>(size), 0) ==
                          static_cast<int>(size);
}

bool NetSocket::WaitReadable(int timeoutMs) const {
    if (!Valid()) return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(Sock(handle_), &readable);
    timeval limit = Limit(timeoutMs);
    return select(0, &readable, nullptr, nullptr, &limit) > 0;
}

int NetSocket::Receive(void* buffer, std::size_t size, int timeoutMs) {
    if (!WaitReadable(timeoutMs)) return -1;
    const int n = recv(Sock(handle_), static_cast<char*>(buffer), static_cast<int>(size), 0);
    // A datagram longer than the buffer fills it and is cut, as on POSIX; Windows says so.
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE) return static_cast<int>(size);
    return n == SOCKET_ERROR ? -1 : n;
}

bool NetSocket::Bind(Ipv4 address, std::uint16_t port) {
    const sockaddr_in at = Endpoint(address, port);
    return Valid() && bind(Sock(handle_), reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0;
}

bool NetSocket::Listen() { return Valid() && listen(Sock(handle_), 4) == 0; }

std::uint16_t NetSocket::LocalPort() const {
    sockaddr_in at{};
    int size = sizeof(at);
    if (!Valid() || getsockname(Sock(handle_), reinterpret_cast<sockaddr*>(&at), &size) != 0) return 0;
    return ntohs(at.sin_port);
}

NetSocket NetSocket::Accept(int timeoutMs) {
    if (!WaitReadable(timeoutMs)) return NetSocket();
    const SOCKET s = accept(Sock(handle_), nullptr, nullptr);
    return s == INVALID_SOCKET ? NetSocket() : NetSocket(static_cast<std::intptr_t>(s));
}

int NetSocket::ReceiveFrom(void* buffer, std::size_t size, int timeoutMs, Ipv4* address, std::uint16_t* port) {
    if (!WaitReadable(timeoutMs)) return -1;
    sockaddr_in from{};
    int fromSize = sizeof(from);
    const int n = recvfrom(Sock(handle_), static_cast<char*>(buffer), static_cast<int>(size), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n == SOCKET_ERROR) return -1;
    if (address) *address = ntohl(from.sin_addr.s_addr);
    if (port) *port = ntohs(from.sin_port);
    return n;
}

bool NetSocket::SendTo(const void* data, std::size_t size, Ipv4 address, std::uint16_t port) {
    const sockaddr_in to = Endpoint(address, port);
    return Valid() && sendto(Sock(handle_), static_cast<const char*>(data), static_cast<int>(size), 0,
                             reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == static_cast<int>(size);
}

}  // namespace rilo
