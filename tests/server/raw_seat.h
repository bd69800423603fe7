#pragma once
// One seat's copy at a tournament table, reduced to a loopback socket with a receive time-out.
#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace kavra::server::test_support {

// How long a read waits for what the server is expected to send. A read returns as soon as the
// bytes or the close arrive; the bound only ends a test that would otherwise hang, and is wide
// enough for a sanitizer build on a loaded machine, where the server's timers and store writes
// before a deal can take well over a second.
inline constexpr int kReadLimitSeconds = 15;

class RawSeat {
public:
    explicit RawSeat(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval tv{kReadLimitSeconds, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawSeat() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool connected() const { return connected_; }
    void Send(const std::string& bytes) const {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // For a sender the server may have closed: false when the bytes could not go.
    bool TrySend(const std::string& bytes) const {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // The next frame: a deal by its length (210 bytes), anything else 50 bytes; empty on time-out or
    // close.
    std::string Next() {
        const auto fill = [&](std::size_t n) {
            while (buffer_.size() < n) {
                char chunk[512];
                const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
                lastRecv_ = got;
                lastErrno_ = errno;
                if (got <= 0) return false;
                buffer_.append(chunk, static_cast<std::size_t>(got));
                received_.append(chunk, static_cast<std::size_t>(got));
            }
            return true;
        };
        if (!fill(1)) return {};
        const std::size_t length = buffer_[0] == 'b' ? 210 : 50;
        if (!fill(length)) return {};
        std::string frame = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return frame;
    }
    // The next frame if one starts to arrive within `waitMs`: nothing when none came, an empty frame
    // when the connection closed.
    std::optional<std::string> Poll(int waitMs) {
        if (buffer_.empty()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0) return std::nullopt;
        }
        return Next();
    }
    // True when the server closed the connection (and sent nothing more). A close that left bytes
    // of ours unread reaches us as a reset.
    bool ClosedByServer() {
        char c;
        if (!buffer_.empty()) return false;
        const ssize_t got = ::recv(fd_, &c, 1, 0);
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }
    // Reads and drops frames until the server closes the connection; false when it stays open.
    bool ClosedAfterAnyFrames() {
        while (!Next().empty()) {}
        return buffer_.empty() && (lastRecv_ == 0 || (lastRecv_ < 0 && lastErrno_ == ECONNRESET));
    }

    // Every byte received so far, as it came.
    const std::string& received() const { return received_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string buffer_;
    std::string received_;
    ssize_t lastRecv_ = 1;
    int lastErrno_ = 0;
};

}  // namespace kavra::server::test_support
