#pragma once
// A web server on 127.0.0.1 that misbehaves in one way for every connection: it accepts and never
// answers, answers slower than any limit, answers garbage, or closes early. Its own thread serves
// each connection; everything closes when it goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavra::test {

class MisbehavingServer {
public:
    enum class Way : std::uint8_t {
        kSilent,       // reads the request, sends nothing, keeps the connection open
        kTrickle,      // a 200 answer whose body comes one byte every half second
        kGarbageBody,  // a 200 answer whose body is bytes of no reply's form
        kNotHttp,      // bytes that are no HTTP at all, then the close
        kCloseEarly,   // half of the status line, then the close
    };

    explicit MisbehavingServer(Way way) : way_(way) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        accepting_ = std::thread([this] {
            for (;;) {
                pollfd wait{listener_, POLLIN, 0};
                if (closing_) return;
                if (::poll(&wait, 1, 50) <= 0) continue;
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) continue;
                const std::lock_guard lock(mutex_);
                clients_.emplace_back([this, client] { Serve(client); });
            }
        });
    }
    ~MisbehavingServer() {
        closing_ = true;
        accepting_.join();
        for (std::thread& client : clients_) client.join();
        ::close(listener_);
    }
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Waits up to `ms` for the test to end; false once it has.
    bool Pause(int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (closing_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !closing_;
    }
    void Send(int client, const std::string& bytes) { ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void Serve(int client) {
        // The request head (a body, if any, is never read: no answer depends on it).
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && !closing_) {
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        switch (way_) {
            case Way::kSilent:
                while (Pause(100)) {}
                break;
            case Way::kTrickle:
                Send(client, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n");
                while (Pause(500)) Send(client, "$");
                break;
            case Way::kGarbageBody: {
                static constexpr char kStart[] = "\x00\xff$~#*&\x7f\x01";
                std::string body(kStart, sizeof kStart - 1);
                for (int i = 0; i < 300; ++i) body += static_cast<char>((i * 37 + 11) % 256);
                Send(client, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body);
                break;
            }
            case Way::kNotHttp: {
                static constexpr char kBytes[] = "\x16\x03\x01\x00\xa5garbage\r\n\r\n\x00\xfe";
                Send(client, std::string(kBytes, sizeof kBytes - 1));
            } break;
            case Way::kCloseEarly:
                Send(client, "HTTP/1.1 2");
                break;
        }
        ::close(client);
    }

    Way way_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> closing_{false};
    std::thread accepting_;
    std::mutex mutex_;
    std::vector<std::thread> clients_;
};

}  // namespace kavra::test
