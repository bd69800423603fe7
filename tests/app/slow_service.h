// A web service on loopback that answers late: every request is passed on to our services server
// at `target`, and the answers to the requests `holds` picks (by their body) are held back for
// `delay` before they go out. It notes when each request came and how it ended: answered, or given
// up by the client, whose connection closed while the answer was held.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavra::testing {

// Each accepted connection is served on its own thread kept in clients_, and the destructor joins
// them all, so the object must outlive every request it serves; copying is deleted because every
// thread captures this.
class SlowService {
public:
    using Clock = std::chrono::steady_clock;
    // One record per request whose head arrived; ended, answered and over are set only after its
    // connection is closed, so over false means the request is still being held or forwarded.
    struct Exchange {
        std::string path;
        Clock::time_point arrived, ended;
        bool held = false;
        bool answered = false;
        bool over = false;
    };

    using Holds = std::function<bool(const std::string& body)>;

    // The address is zeroed, so sin_port is 0 and the kernel picks a free loopback port, which
    // getsockname then reads back into port_.
    SlowService(std::string target, std::chrono::milliseconds delay, Holds holds)
        : target_(std::move(target)), delay_(delay), holds_(std::move(holds)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The loop ends only when accept fails, which the destructor brings about by shutting down
        // and closing the listener.
        accepting_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                const std::lock_guard lock(mutex_);
                clients_.emplace_back([this, client] { Serve(client); });
            }
        });
    }
    // closing_ is set first so held requests leave their wait within one 50 ms slice and are not
    // forwarded; accepting_ is joined before clients_ so no thread is added while they are joined.
    ~SlowService() {
        closing_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        accepting_.join();
        for (std::thread& client : clients_) client.join();
    }
    SlowService(const SlowService&) = delete;
    SlowService& operator=(const SlowService&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<Exchange> Exchanges() const {
        const std::lock_guard lock(mutex_);
        return exchanges_;
    }

private:
    // A connection that closes before its head is complete is closed without any record.
    void Serve(int client) {
        std::string request;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(client);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(n));
            headEnd = request.find("\r\n\r\n");
        }
        std::size_t bodyLength = 0;
        // Only this exact header spelling inside the head is read; 16 is the length of
        // "Content-Length: ".
        if (const auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
            bodyLength = std::stoul(request.substr(at + 16));
        // If the client stops sending early, the request goes on with a shorter body.
        while (request.size() < headEnd + 4 + bodyLength) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "POST /seat HTTP/1.1", method is "POST", pathStart is 5 and path is "/seat".
        const std::string method = request.substr(0, request.find(' '));
        const std::size_t pathStart = method.size() + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        const std::string body = request.substr(headEnd + 4, bodyLength);

        std::size_t index = 0;
        const bool hold = holds_(body);
        {
            const std::lock_guard lock(mutex_);
            exchanges_.push_back({path, Clock::now(), {}, hold, false, false});
            index = exchanges_.size() - 1;
        }
        bool clientGone = false;
        // A request that is not held gets a deadline of now, so the wait loop below is skipped.
        const auto until = Clock::now() + (hold ? delay_ : std::chrono::milliseconds(0));
        // Waiting in slices of at most 50 ms lets closing_ be noticed; readable input with recv
        // returning 0 means the client closed. With a 120 ms delay the polls last 50, 50 and 20
        // ms.
        while (!clientGone && !closing_ && Clock::now() < until) {
            pollfd watch{client, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (::poll(&watch, 1, static_cast<int>(std::min<long long>(left, 50))) > 0) {
                clientGone = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) == 0;
            }
        }
        bool answered = false;
        if (!clientGone && !closing_) {
            // Anything but GET is forwarded as a form POST; when the service gives no reply, the
            // client gets 502 with an empty body.
            httplib::Client service(target_);
            const auto reply =
                method == "GET" ? service.Get(path) : service.Post(path, body, "application/x-www-form-urlencoded");
            const int status = reply ? reply->status : 502;
            const std::string content = reply ? reply->body : std::string();
            const std::string answer =
                "HTTP/1.1 " + std::to_string(status) +
                " Answer\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(content.size()) +
                "\r\nConnection: close\r\n\r\n" + content;
            // MSG_NOSIGNAL turns a send to a closed client into an error instead of SIGPIPE.
            answered = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) > 0;
        }
        ::close(client);
        // ended is taken after forwarding and closing, so it includes the time the service took.
        const std::lock_guard lock(mutex_);
        exchanges_[index].ended = Clock::now();
        exchanges_[index].answered = answered;
        exchanges_[index].over = true;
    }

    std::string target_;
    std::chrono::milliseconds delay_;
    Holds holds_;
    int listener_ = -1;
    int port_ = 0;
    // Read by serving threads without the mutex, hence atomic.
    std::atomic<bool> closing_{false};
    std::thread accepting_;
    // Guards clients_ and exchanges_; mutable so that the const Exchanges can lock it.
    mutable std::mutex mutex_;
    std::vector<std::thread> clients_;
    // Entries are only appended, so the index each Serve keeps stays valid.
    std::vector<Exchange> exchanges_;
};

}  // namespace kavra::testing
