#include "fault_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

namespace kavra::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLongestPoll = std::chrono::milliseconds(20);

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

struct Chunk {
    Clock::time_point due;
    std::string bytes;
};

// One way through a connection: what was read from `from` waits in `queue` until it is due.
struct Flow {
    int from = -1;
    int to = -1;
    FaultProxy::Plan plan;
    std::size_t passed = 0;
    std::deque<Chunk> queue;
    std::string joined;
    Clock::time_point joinedDue;
    Clock::time_point lastDue;
    bool garbageSent = false;
    bool cutAfterQueue = false;  // close the pair once the queue is written
    bool ended = false;          // `from` closed
    bool broken = false;         // `to` is gone: what still comes this way is dropped
};

struct Pair {
    int client = -1;
    int server = -1;
    bool connected = false;  // the connection to the server is made
    bool stalled = false;
    bool closed = false;
    Flow toServer;
    Flow toClient;
};

}  // namespace

struct FaultProxy::Impl {
    int listenFd = -1;
    int serverPort = 0;
    Plan toServer;
    Plan toClient;
    std::vector<std::unique_ptr<Pair>> pairs;
};

FaultProxy::FaultProxy(int serverPort, Plan toServer, Plan toClient, const std::string& listenAddress, int listenPort)
    : impl_(std::make_unique<Impl>()) {
    impl_->serverPort = serverPort;
    impl_->toServer = std::move(toServer);
    impl_->toClient = std::move(toClient);
    const bool v6 = listenAddress.find(':') != std::string::npos;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bool bound = false;
    if (v6) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<std::uint16_t>(listenPort));
        bound = ::inet_pton(AF_INET6, listenAddress.c_str(), &a.sin6_addr) == 1 &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(listenPort));
        bound = ::inet_pton(AF_INET, listenAddress.c_str(), &a.sin_addr) == 1 &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    if (!bound || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    sockaddr_storage bound_address{};
    socklen_t length = sizeof bound_address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound_address), &length);
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&bound_address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&bound_address)->sin_port);
    NonBlocking(fd);
    impl_->listenFd = fd;
    thread_ = std::thread([this] { Run(); });
}

FaultProxy::~FaultProxy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (auto& pair : impl_->pairs) {
        if (pair->client >= 0) ::close(pair->client);
        if (pair->server >= 0) ::close(pair->server);
    }
    if (impl_->listenFd >= 0) ::close(impl_->listenFd);
}

namespace {

void ClosePair(Pair& pair) {
    if (pair.closed) return;
    pair.closed = true;
    ::close(pair.client);
    ::close(pair.server);
    pair.client = pair.server = -1;
}

// Takes the bytes of one read into the flow by its plan; true when the fault of the plan struck.
bool Take(Flow& flow, Pair& pair, std::string bytes, Clock::time_point now) {
    const FaultProxy::Plan& plan = flow.plan;
    const bool pastThreshold = flow.passed >= plan.afterBytes;
    flow.passed += bytes.size();
    const auto push = [&](std::string b, Clock::time_point due) {
        // Never before what is already waiting: the order of the bytes stays.
        due = std::max(due, flow.lastDue);
        flow.lastDue = due;
        flow.queue.push_back({due, std::move(b)});
    };
    switch (plan.fault) {
        case FaultProxy::Fault::kSplit: {
            Clock::time_point due = now;
            for (char byte : bytes) {
                push(std::string(1, byte), due);
                due += std::chrono::milliseconds(plan.gapMs);
            }
            return false;
        }
        case FaultProxy::Fault::kJoin:
            if (flow.joined.empty()) flow.joinedDue = now + std::chrono::milliseconds(plan.gapMs);
            flow.joined += bytes;
            return false;
        case FaultProxy::Fault::kDelay:
            push(std::move(bytes), now + std::chrono::milliseconds(plan.gapMs));
            return false;
        case FaultProxy::Fault::kCut:
            if (pastThreshold && bytes.size() >= 2) {
                push(bytes.substr(0, bytes.size() / 2), now);
                flow.cutAfterQueue = true;
                return true;
            }
            push(std::move(bytes), now);
            return false;
        case FaultProxy::Fault::kStall:
            if (pastThreshold) {
                pair.stalled = true;
                return true;
            }
            push(std::move(bytes), now);
            return false;
        case FaultProxy::Fault::kGarbage:
            if (pastThreshold && !flow.garbageSent) {
                flow.garbageSent = true;
                if (plan.gapMs > 0) {
                    push(plan.garbage, now);
                    push(std::move(bytes), now + std::chrono::milliseconds(plan.gapMs));
                } else {
                    push(plan.garbage + bytes, now);
                }
                return true;
            }
            push(std::move(bytes), now);
            return false;
        case FaultProxy::Fault::kDamage:
            if (pastThreshold && !flow.garbageSent) {
                flow.garbageSent = true;
                bytes[bytes.size() / 2] = plan.garbage.empty() ? '~' : plan.garbage.front();
                push(std::move(bytes), now);
                return true;
            }
            push(std::move(bytes), now);
            return false;
        case FaultProxy::Fault::kNone:
            push(std::move(bytes), now);
            return false;
    }
    return false;
}

// Writes what is due; false when the other side is gone.
bool Drain(Flow& flow, Clock::time_point now) {
    if (!flow.joined.empty() && now >= flow.joinedDue) {
        flow.queue.push_back({now, std::move(flow.joined)});
        flow.joined.clear();
    }
    while (!flow.queue.empty() && flow.queue.front().due <= now) {
        std::string& bytes = flow.queue.front().bytes;
        const ssize_t n = ::send(flow.to, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        bytes.erase(0, static_cast<std::size_t>(n));
        if (!bytes.empty()) return true;
        flow.queue.pop_front();
        // A single byte per write: the next one waits for the next turn of the loop.
        if (flow.plan.fault == FaultProxy::Fault::kSplit) break;
    }
    return true;
}

bool Idle(const Flow& flow) { return flow.queue.empty() && flow.joined.empty(); }

Clock::time_point NextDue(const Flow& flow, Clock::time_point fallback) {
    Clock::time_point next = fallback;
    if (!flow.queue.empty()) next = std::min(next, flow.queue.front().due);
    if (!flow.joined.empty()) next = std::min(next, flow.joinedDue);
    return next;
}

}  // namespace

void FaultProxy::Run() {
    Impl& impl = *impl_;
    while (!stop_) {
        const Clock::time_point now = Clock::now();
        // Accept new connections and connect each to the server.
        for (;;) {
            const int client = ::accept(impl.listenFd, nullptr, nullptr);
            if (client < 0) break;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            NonBlocking(client);
            NonBlocking(server);
            NoDelay(client);
            NoDelay(server);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<std::uint16_t>(impl.serverPort));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
            auto pair = std::make_unique<Pair>();
            pair->client = client;
            pair->server = server;
            pair->toServer.from = pair->toClient.to = client;
            pair->toServer.to = pair->toClient.from = server;
            pair->toServer.plan = impl.toServer;
            pair->toClient.plan = impl.toClient;
            impl.pairs.push_back(std::move(pair));
            ++connections_;
        }

        // Write what is due, and close a pair that is done.
        for (auto& pointer : impl.pairs) {
            Pair& pair = *pointer;
            if (pair.closed || pair.stalled || !pair.connected) continue;
            bool alive = true;
            for (Flow* flow : {&pair.toServer, &pair.toClient}) {
                // One side gone ends only its own way: the bytes already on the way to the other
                // side still arrive, as on a real network (a server that closes right after its
                // last message while a request is still coming must not lose that message).
                if (!flow->broken && !Drain(*flow, now)) flow->broken = true;
                if (flow->broken) {
                    flow->queue.clear();
                    flow->joined.clear();
                }
                if (flow->cutAfterQueue && Idle(*flow)) alive = false;
                if (flow->ended && Idle(*flow)) alive = false;
            }
            if (pair.toServer.broken && pair.toClient.broken) alive = false;
            if (!alive) ClosePair(pair);
        }

        // Wait for bytes, a connection made, or the next due time.
        std::vector<pollfd> fds{{impl.listenFd, POLLIN, 0}};
        std::vector<std::pair<Pair*, Flow*>> owners{{nullptr, nullptr}};
        Clock::time_point wake = now + kLongestPoll;
        for (auto& pointer : impl.pairs) {
            Pair& pair = *pointer;
            if (pair.closed) continue;
            if (!pair.connected) {
                fds.push_back({pair.server, POLLOUT, 0});
                owners.emplace_back(&pair, nullptr);
                continue;
            }
            for (Flow* flow : {&pair.toServer, &pair.toClient}) {
                if (!flow->ended) {
                    fds.push_back({flow->from, POLLIN, 0});
                    owners.emplace_back(&pair, flow);
                }
                if (!pair.stalled) wake = NextDue(*flow, wake);
            }
        }
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
        ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(waitMs, 0, 20)));

        const Clock::time_point after = Clock::now();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            auto [pair, flow] = owners[i];
            if (pair->closed || fds[i].revents == 0) continue;
            if (!flow) {
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(pair->server, SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) {
                    ClosePair(*pair);
                } else {
                    pair->connected = true;
                }
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(flow->from, buffer, sizeof buffer, 0);
            if (n > 0) {
                // A stalled pair reads and drops, and closes nothing.
                if (!pair->stalled && Take(*flow, *pair, std::string(buffer, static_cast<std::size_t>(n)), after))
                    faulted_ = true;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                flow->ended = true;
            }
        }
    }
}

}  // namespace kavra::test
