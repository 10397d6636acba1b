// POSIX sockets; every wait goes through poll with the caller's limit.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Socket.h"

namespace rilo {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

sockaddr_in Endpoint(Ipv4 address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

}  // namespace

bool LookUpIpv4(const std::string& host, Ipv4* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    *address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

NetSocket::NetSocket(SocketKind kind)
    : handle_(socket(AF_INET, kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM, 0)) {}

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

bool NetSocket::Valid() const { return handle_ >= 0; }

void NetSocket::Close() {
    if (Valid()) close(Fd(handle_));
    handle_ = -1;
}

bool NetSocket::Connect(Ipv4 address, std::uint16_t port, int timeoutMs) {
    if (!Valid()) return false;
    const sockaddr_in to = Endpoint(address, port);
    const int flags = fcntl(Fd(handle_), F_GETFL, 0);
    fcntl(Fd(handle_), F_SETFL, flags | O_NONBLOCK);
    bool ok = connect(Fd(handle_), reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0;
    if (!ok && errno == EINPROGRESS && WaitFor(Fd(handle_), POLLOUT, timeoutMs)) {
        int error = 0;
        socklen_t size = sizeof(error);
        ok = getsockopt(Fd(handle_), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    fcntl(Fd(handle_), F_SETFL, flags);
    return ok;
}

bool NetSocket::Send(const void* data, std::size_t size) {
    return Valid() && send(Fd(handle_), data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

bool NetSocket::WaitReadable(int timeoutMs) const { return Valid() && WaitFor(Fd(handle_), POLLIN, timeoutMs); }

int NetSocket::Receive(void* buffer, std::size_t size, int timeoutMs) {
    if (!WaitReadable(timeoutMs)) return -1;
    const ssize_t n = recv(Fd(handle_), buffer, size, 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

bool NetSocket::Bind(Ipv4 address, std::uint16_t port) {
    const sockaddr_in at = Endpoint(address, port);
    return Valid() && bind(Fd(handle_), reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0;
}

bool NetSocket::Listen() { return Valid() && listen(Fd(handle_), 4) == 0; }

std::uint16_t NetSocket::LocalPort() const {
    sockaddr_in at{};
    socklen_t size = sizeof(at);
    if (!Valid() || getsockname(Fd(handle_), reinterpret_cast<sockaddr*>(&at), &size) != 0) return 0;
    return ntohs(at.sin_port);
}

NetSocket NetSocket::Accept(int timeoutMs) {
    if (!WaitReadable(timeoutMs)) return NetSocket();
    return NetSocket(static_cast<std::intptr_t>(accept(Fd(handle_), nullptr, nullptr)));
}

int NetSocket::ReceiveFrom(void* buffer, std::size_t size, int timeoutMs, Ipv4* address, std::uint16_t* port) {
    if (!WaitReadable(timeoutMs)) return -1;
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t n = recvfrom(Fd(handle_), buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) return -1;
    if (address) *address = ntohl(from.sin_addr.s_addr);
    if (port) *port = ntohs(from.sin_port);
    return static_cast<int>(n);
}

bool NetSocket::SendTo(const void* data, std::size_t size, Ipv4 address, std::uint16_t port) {
    const sockaddr_in to = Endpoint(address, port);
    return Valid() && sendto(Fd(handle_), data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
                          static_cast<ssize_t>(size);
}

}  // namespace rilo
