#pragma once
// What a host's monitoring reads at /metrics (Prometheus text format): requests by service and
// status with a latency histogram, log-in failures and waits, open connections, tables playing and
// seats held, store errors and retries, and writes waiting to be retried. One set per process;
// every counter is an atomic, so counting costs a request no lock.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavra::server {

// The services a request is counted under, by path.
enum class ServiceLabel {
    Account, World, Statistics, Tournament, Picture, PictureUpload, Directory, News, Echo, Front, Files, Health,
    Metrics, Other, Count
};
ServiceLabel LabelOfPath(std::string_view path);

class Metrics {
public:
    // A request answered: its service, status and time taken.
    void Request(ServiceLabel service, int status, std::chrono::nanoseconds took);

    std::atomic<std::int64_t> loginFailures{0};    // wrong passwords and unknown nicks
    std::atomic<std::int64_t> loginWaits{0};       // attempts refused unchecked, to wait
    std::atomic<std::int64_t> writeRefusals{0};    // world results and chat lines over the rate
    std::atomic<std::int64_t> storeErrors{0};      // calls to the database that failed
    std::atomic<std::int64_t> storeRetries{0};     // calls run again after a lost connection
    std::atomic<std::int64_t> storeReconnects{0};  // connections to the database made anew
    std::atomic<std::int64_t> writesQueued{0};     // results and table frees waiting to be retried
    std::atomic<std::int64_t> writesRetried{0};    // of those, written on a later try
    std::atomic<std::int64_t> tablesPlaying{0};
    std::atomic<std::int64_t> seatsHeld{0};        // connected seats of this process's tables
    std::atomic<std::int64_t> gamesFinished{0};    // games recorded by this process's tables
    std::atomic<std::int64_t> draining{0};         // 1 while a stop waits for games to end

    // The whole text; `openConnections` is the HTTP side's count at this moment.
    std::string Text(std::int64_t openConnections) const;

    // Latency buckets' upper bounds, in seconds.
    static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1,    2.5};

private:
    static constexpr std::size_t kServices = static_cast<std::size_t>(ServiceLabel::Count);
    // Statuses by class: 2xx, 3xx, 4xx, 5xx, and the ones our replies use most, exactly.
    static constexpr std::array<int, 14> kStatuses{200, 206, 301, 304, 400, 403, 404,
                                                   405, 413, 416, 429, 500, 503, 0};
    struct PerService {
        std::array<std::atomic<std::int64_t>, kStatuses.size()> byStatus{};
        std::array<std::atomic<std::int64_t>, kBuckets.size() + 1> latency{};  // the last: +Inf
        std::atomic<std::int64_t> nanoseconds{0};
    };
    std::array<PerService, kServices> services_{};
};

// The process's one set.
Metrics& ProcessMetrics();

}  // namespace kavra::server
