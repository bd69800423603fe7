#include "http_server.h"

#include <sys/resource.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "address_share.h"
#include "connection_limits.h"
#include "fair_queue.h"
#include "http_connection.h"
#include "http_routes.h"
#include "picture_store.h"
#include "services.h"
#include "web_front/web_front.h"

namespace kavra::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Requests that read or write the database run on as many threads as the store has readers, so a
// few that wait for a lock leave the rest their way. Their queue holds a few seconds of work at
// most; a client whose request would wait longer is told to try later at once.
constexpr FairQueueLimits kStoreWork{.threads = 8, .waiting = 512, .runningPerLane = 2,
                                     .maxWait = std::chrono::milliseconds(5000)};
// Password hashes, each a tenth of a second and 64 MB: two at a time (owners.cpp), and a queue of
// what two threads hash in about a second and a half on a quiet machine.
constexpr FairQueueLimits kHashWork{.threads = 2, .waiting = 32, .runningPerLane = 1,
                                    .maxWait = std::chrono::milliseconds(5000)};
// Open files kept back from connections: the database, the table server, files being served.
constexpr std::uint64_t kReservedFiles = 256;
// When every place is taken, how many of the addresses holding the most are looked at for a
// connection to close, and how far past the total the newcomers may go while the closed ones go.
constexpr std::size_t kEvictionCandidates = 64;
constexpr std::size_t kEvictionMargin = 64;
// After a failed accept (no file left, say) the next waits this long rather than spinning.
constexpr std::chrono::milliseconds kAcceptRetry{50};

// The most connections the process's open-file limit leaves room for.
std::size_t ConnectionRoom() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    const std::uint64_t files = limit.rlim_cur;
    return static_cast<std::size_t>(files > 2 * kReservedFiles ? files - kReservedFiles : files / 2);
}

std::string ClientAddress(const ClientSocket& socket) {
    boost::system::error_code ec;
    auto address = socket.remote_endpoint(ec).address();
    if (ec) return {};
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

// Runs a loop until it is stopped or runs out of work; a handler's exception (memory exhausted,
// say) ends that handler's connection, not the thread.
void Run(net::io_context& loop) {
    for (;;) {
        try {
            loop.run();
            return;
        } catch (const std::exception&) {}
    }
}

}  // namespace

class HttpServer::Impl {
public:
    Impl(ServiceStore& store, std::filesystem::path dataDir) : store_(store), dataDir_(std::move(dataDir)) {}

    ~Impl() {
        Stop();
        Wait();
    }

    int Start(const std::string& host, int port, const std::string& publicUrl, const std::string& ftpUrl) {
        const unsigned threads =
            context_.limits.threads > 0 ? context_.limits.threads : std::max(1u, std::thread::hardware_concurrency());
        // One event loop per thread, each connection on one of them: no locking between threads on
        // the way of a request.
        for (unsigned i = 0; i < threads; ++i) loops_.push_back(std::make_unique<net::io_context>(1));
        acceptor_.emplace(*loops_.front());
        retry_.emplace(*loops_.front());
        const int bound = Bind(host, port);
        if (bound == 0) return 0;

        limits_.emplace(std::min(context_.limits.maxConnections, ConnectionRoom()),
                        context_.limits.connectionsPerAddress);
        services_ =
            std::make_unique<Services>(store_, publicUrl.empty() ? DefaultBaseUrl(host, bound) : publicUrl, ftpUrl);
        services_->SetTableServer(tableAddress_, tableBasePort_);
        services_->SetWorldPaused(worldPaused_);
        if (writeRate_) services_->SetWriteRate(*writeRate_);
        services_->SetPointsPage(pointsPage_);
        web_front::Settings front;
        front.tablesOn = tableBasePort_ > 0;
        RemoveLeftoverPictureFiles(dataDir_ / "pictures");
        routes_ = std::make_unique<HttpRoutes>(*services_, store_, std::move(front), dataDir_ / "pictures",
                                               downloadDir_, musicDir_);
        routes_->SetMetrics(metricsReaders_.value_or(*TrustedProxies::Parse("127.0.0.0/8, ::1")),
                            [this] { return static_cast<std::int64_t>(limits_->open()); });
        storeWork_.emplace(kStoreWork);
        hashWork_.emplace(kHashWork);
        context_.routes = routes_.get();
        context_.storeWork = &*storeWork_;
        context_.hashWork = &*hashWork_;
        context_.connections = &connections_;

        for (auto& loop : loops_) guards_.emplace_back(loop->get_executor());
        Accept();
        for (auto& loop : loops_) threads_.emplace_back([&loop = *loop] { Run(loop); });
        {
            const std::lock_guard lock(stateMutex_);
            started_ = true;
        }
        return bound;
    }

    void Stop() {
        {
            const std::lock_guard lock(stateMutex_);
            if (!started_ || stopRequested_) return;
            stopRequested_ = true;
        }
        context_.stopping = true;
        net::post(*loops_.front(), [this] {
            boost::system::error_code ignored;
            acceptor_->close(ignored);
            retry_->cancel();
        });
        connections_.StopAll();
        // Without work left, each loop ends; the replies in progress are such work.
        for (auto& guard : guards_) guard.reset();
        stateChanged_.notify_all();
    }

    void Wait() {
        {
            std::unique_lock lock(stateMutex_);
            if (!started_ || stopped_) return;
            stateChanged_.wait(lock, [this] { return stopRequested_; });
        }
        connections_.WaitUntilEmpty(std::chrono::steady_clock::now() + context_.limits.stopGrace);
        for (auto& loop : loops_) loop->stop();
        for (auto& thread : threads_)
            if (thread.joinable()) thread.join();
        // Requests not begun are dropped; one that runs finishes, its reply going nowhere.
        for (auto* queue : {&*storeWork_, &*hashWork_}) queue->Stop();
        for (auto* queue : {&*storeWork_, &*hashWork_}) queue->Join();
        const std::lock_guard lock(stateMutex_);
        stopped_ = true;
    }

    ServiceStore& store_;
    std::filesystem::path dataDir_;
    std::string tableAddress_ = "127.0.0.1";
    int tableBasePort_ = 0;
    bool worldPaused_ = false;
    std::optional<WriteRate> writeRate_;  // none: writes are not limited
    PointsPage pointsPage_;
    std::filesystem::path downloadDir_;
    std::filesystem::path musicDir_;
    std::optional<TrustedProxies> metricsReaders_;
    ConnectionContext context_;

private:
    // The port bound and listened on, or 0.
    int Bind(const std::string& host, int port) {
        boost::system::error_code ec;
        tcp::resolver resolver(*loops_.front());
        const auto endpoints =
            resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
        if (ec) return 0;
        for (const auto& entry : endpoints) {
            tcp::acceptor& acceptor = *acceptor_;
            acceptor.close(ec);
            acceptor.open(entry.endpoint().protocol(), ec);
            // SO_REUSEADDR only: a second server on the same port must fail to start, not share it.
            if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
            if (!ec) acceptor.bind(entry.endpoint(), ec);
            // The system's full backlog: many players connecting at once must not find it full,
            // since each refused attempt costs the client a second or more before it tries again.
            if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
            if (!ec) {
                const int bound = acceptor.local_endpoint(ec).port();
                if (!ec) return bound;
            }
        }
        return 0;
    }

    void Accept() {
        // Connections go round the loops, each staying on the one it was given.
        net::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
        acceptor_->async_accept(loop, [this](const boost::system::error_code& ec, ClientSocket socket) {
            if (ec == net::error::operation_aborted || !acceptor_->is_open()) return;
            if (ec) {
                retry_->expires_after(kAcceptRetry);
                retry_->async_wait([this](const boost::system::error_code& error) {
                    if (!error && acceptor_->is_open()) Accept();
                });
                return;
            }
            boost::system::error_code ignored;
            // Replies go out whole in one write; holding them back to coalesce only adds latency.
            socket.set_option(tcp::no_delay(true), ignored);
            std::string address = ClientAddress(socket);
            // A trusted proxy carries every player: its own share is not limited, the players it
            // forwards for are, request by request.
            auto ticket = Admit(AddressShare(address), context_.trustedProxies.Trusts(address));
            // Everything of a connection happens on its own loop's thread.
            const auto executor = socket.get_executor();
            if (ticket)
                net::post(executor, [this, socket = std::move(socket), address = std::move(address),
                                     ticket = std::move(ticket)]() mutable {
                    ServeConnection(std::move(socket), std::move(address), std::move(ticket), context_);
                });
            else net::post(executor, [socket = std::move(socket)]() mutable { TurnAway(std::move(socket)); });
            Accept();
        });
    }

    // A place for a connection from `share`. When every place is taken, one connection is closed to
    // make room (ConnectionSet::CloseOneFor): of the addresses that hold the most, an idle kept-alive
    // one first. Only when none may be closed is the newcomer turned away.
    ConnectionLimits::Ticket Admit(const std::string& share, bool shared) {
        auto ticket = limits_->Admit(share, shared);
        if (ticket || !limits_->full()) return ticket;
        if (!connections_.CloseOneFor(limits_->Fullest(kEvictionCandidates), limits_->held(share))) return ticket;
        return limits_->AdmitOver(share, kEvictionMargin, shared);
    }

    std::optional<ConnectionLimits> limits_;
    ConnectionSet connections_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<HttpRoutes> routes_;
    std::vector<std::unique_ptr<net::io_context>> loops_;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards_;
    // Destroyed before the loops, so that a request it still holds closes its socket while the
    // socket's loop exists.
    std::optional<FairQueue> storeWork_;
    std::optional<FairQueue> hashWork_;
    std::optional<tcp::acceptor> acceptor_;
    std::optional<net::steady_timer> retry_;
    std::size_t nextLoop_ = 0;
    std::vector<std::thread> threads_;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool started_ = false;
    bool stopRequested_ = false;
    bool stopped_ = false;
};

HttpServer::HttpServer(ServiceStore& store, std::filesystem::path dataDir)
    : impl_(std::make_unique<Impl>(store, std::move(dataDir))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Start(const std::string& host, int port, const std::string& publicUrl, const std::string& ftpUrl) {
    return impl_->Start(host, port, publicUrl, ftpUrl);
}

void HttpServer::SetTableServer(std::string address, int basePort) {
    impl_->tableAddress_ = std::move(address);
    impl_->tableBasePort_ = basePort;
}

void HttpServer::SetWorldPaused(bool paused) { impl_->worldPaused_ = paused; }
void HttpServer::SetWriteRate(const WriteRate& rate) { impl_->writeRate_ = rate; }

void HttpServer::SetPointsPage(PointsPage page) { impl_->pointsPage_ = std::move(page); }

void HttpServer::SetDownloadFolder(std::filesystem::path folder) { impl_->downloadDir_ = std::move(folder); }

void HttpServer::SetMusicFolder(std::filesystem::path folder) { impl_->musicDir_ = std::move(folder); }

void HttpServer::SetLimits(const HttpLimits& limits) { impl_->context_.limits = limits; }

void HttpServer::SetTrustedProxies(const TrustedProxies& proxies) { impl_->context_.trustedProxies = proxies; }

void HttpServer::SetMetricsReaders(const TrustedProxies& readers) { impl_->metricsReaders_ = readers; }

void HttpServer::SetAccessLog(bool on) { impl_->context_.accessLog = on; }

void HttpServer::Wait() { impl_->Wait(); }

void HttpServer::Stop() { impl_->Stop(); }

}  // namespace kavra::server
