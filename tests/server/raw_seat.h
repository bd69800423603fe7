#pragma once
// One seat's copy at a tournament table, reduced to a loopback socket with a receive time-out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace kavra::server::test_support {

class RawSeat {
public:
    explicit RawSeat(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval tv{2, 0};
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
    // The next frame: a deal by its length (210 bytes), anything else 50 bytes; empty on time-out or
    // close.
    std::string Next() {
        const auto fill = [&](std::size_t n) {
            while (buffer_.size() < n) {
                char chunk[512];
                const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
                if (got <= 0) return false;
                buffer_.append(chunk, static_cast<std::size_t>(got));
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
    // True when the server closed the connection (and sent nothing more).
    bool ClosedByServer() {
        char c;
        return buffer_.empty() && ::recv(fd_, &c, 1, 0) == 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string buffer_;
};

}  // namespace kavra::server::test_support
