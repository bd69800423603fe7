#pragma once
// HTTP by hand over a loopback socket, so that a test can send what no HTTP library would
// (oversized or malformed requests, a header that never ends) and from any address of 127.0.0.0/8,
// which all reach a server listening on 127.0.0.1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace kavra::server::test_support {

struct RawReply {
    int status = 0;
    std::string head;  // status line and header fields
    std::string body;
};

class RawConnection {
public:
    RawConnection() = default;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_), pending_(std::move(other.pending_)) {
        other.fd_ = -1;
    }
    ~RawConnection() { Close(); }

    // Connects to 127.0.0.1:`port` from `source`; false when that fails within `timeoutMs`.
    bool Connect(int port, const char* source = "127.0.0.1", int timeoutMs = 2000) {
        Close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) return Fail();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            if (errno != EINPROGRESS || !WaitFor(POLLOUT, timeoutMs)) return Fail();
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return Fail();
        }
        int yes = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        return true;
    }

    // Sends all of `bytes`; false when the server closed or stopped reading for `timeoutMs`.
    bool Send(std::string_view bytes, int timeoutMs = 2000) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(POLLOUT, timeoutMs)) continue;
            return false;
        }
        return true;
    }

    // One reply: the header and a body of its Content-Length (none for a reply to HEAD). Nothing
    // when none comes whole within `timeoutMs`.
    std::optional<RawReply> ReadReply(int timeoutMs = 2000, bool toHead = false) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::size_t headEnd = std::string::npos;
        while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(deadline)) return std::nullopt;
        RawReply reply;
        reply.head = pending_.substr(0, headEnd + 2);
        if (reply.head.size() < 12 || reply.head.compare(0, 5, "HTTP/") != 0) return std::nullopt;
        reply.status = std::atoi(reply.head.c_str() + 9);
        std::size_t length = 0;
        if (const auto field = Header(reply.head, "content-length"); field && !toHead)
            length = std::strtoul(field->c_str(), nullptr, 10);
        const std::size_t bodyStart = headEnd + 4;
        while (pending_.size() < bodyStart + length)
            if (!ReadMore(deadline)) return std::nullopt;
        reply.body = pending_.substr(bodyStart, length);
        pending_.erase(0, bodyStart + length);
        return reply;
    }

    // True when the server ends the connection (end of stream or reset) within `timeoutMs`;
    // whatever it sends first is dropped.
    bool ClosedWithin(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // A time already up still looks once at what has arrived.
            if (left.count() < 0 || !WaitFor(POLLIN, static_cast<int>(left.count()))) return false;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return true;
        }
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        pending_.clear();
    }
    bool open() const { return fd_ >= 0; }

    // The value of header field `name` (lower case) in `head`.
    static std::optional<std::string> Header(const std::string& head, std::string_view name) {
        std::size_t at = head.find("\r\n");
        while (at != std::string::npos && at + 2 < head.size()) {
            const std::size_t end = head.find("\r\n", at + 2);
            const std::string line = head.substr(at + 2, end - at - 2);
            const auto colon = line.find(':');
            if (colon != std::string::npos && colon == name.size()) {
                bool same = true;
                for (std::size_t i = 0; i < colon; ++i)
                    same = same && std::tolower(static_cast<unsigned char>(line[i])) == name[i];
                if (same) return line.substr(line.find_first_not_of(' ', colon + 1));
            }
            at = end;
        }
        return std::nullopt;
    }

private:
    bool Fail() {
        Close();
        return false;
    }

    bool WaitFor(short events, int timeoutMs) {
        pollfd p{fd_, events, 0};
        for (;;) {
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            return ready > 0;
        }
    }

    bool ReadMore(std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !WaitFor(POLLIN, static_cast<int>(left.count()))) return false;
            char buffer[16384];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got > 0) {
                pending_.append(buffer, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        }
    }

    int fd_ = -1;
    std::string pending_;
};

// The value of header field `name` (lower case) of a reply; empty when it has none.
inline std::string HeaderOf(const RawReply& reply, std::string_view name) {
    return RawConnection::Header(reply.head, name).value_or("");
}

// A POST of a form body to `path`, as the game sends it.
inline std::string PostRequest(std::string_view path, std::string_view body) {
    std::string request = "POST ";
    request.append(path).append(" HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: RuzaviDidarod\r\n");
    request.append("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ");
    request.append(std::to_string(body.size())).append("\r\n\r\n").append(body);
    return request;
}

inline std::string GetRequest(std::string_view target, std::string_view extraHeaders = {}) {
    std::string request = "GET ";
    request.append(target).append(" HTTP/1.1\r\nHost: 127.0.0.1\r\n").append(extraHeaders).append("\r\n");
    return request;
}

}  // namespace kavra::server::test_support
