/*
 * Counts HTTP requests per service, by status and by time taken, in atomic counters that Request
 * adds to with relaxed order, and writes them out with process-wide counters and gauges as
 * Prometheus exposition text. LabelOfPath picks the service a request path counts under. Text
 * reads each counter without a lock, so the lines of one reply may come from slightly different
 * moments. ProcessMetrics gives the one instance the process shares.
 */
#include "metrics.h"

#include <cstdio>

namespace kavra::server {

namespace {

// NameOf indexes this by service number and ignores the label stored beside each name, so the
// entries must stay in the order of ServiceLabel's values.
constexpr std::array<std::pair<ServiceLabel, std::string_view>, static_cast<std::size_t>(ServiceLabel::Count)> kNames{{
    {ServiceLabel::Account, "account"},
    {ServiceLabel::World, "world"},
    {ServiceLabel::Statistics, "stat"},
    {ServiceLabel::Tournament, "tour"},
    {ServiceLabel::Picture, "pic"},
    {ServiceLabel::PictureUpload, "picture"},
    {ServiceLabel::Directory, "directory"},
    {ServiceLabel::News, "news"},
    {ServiceLabel::Echo, "echo"},
    {ServiceLabel::Front, "web"},
    {ServiceLabel::Files, "files"},
    {ServiceLabel::Health, "health"},
    {ServiceLabel::Metrics, "metrics"},
    {ServiceLabel::Other, "other"},
}};

std::string_view NameOf(std::size_t service) { return kNames[service].second; }

// One sample line, with braces only when there are labels: name "x", no labels and value 3 give "x
// 3".
void Line(std::string& text, std::string_view name, std::string_view labels, std::int64_t value) {
    text.append(name);
    if (!labels.empty()) text.append("{").append(labels).append("}");
    text.append(" ").append(std::to_string(value)).append("\n");
}

void Head(std::string& text, std::string_view name, std::string_view type, std::string_view help) {
    text.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

// %.9g keeps bucket bounds and sums short: 0.25 prints as "0.25", not "0.250000".
std::string Seconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", seconds);
    return buffer;
}

}  // namespace

ServiceLabel LabelOfPath(std::string_view path) {
    // The query is cut off first, so "/stat?nick=a" counts as Statistics.
    path = path.substr(0, path.find('?'));
    struct Route {
        std::string_view path;
        bool prefix;
        ServiceLabel label;
    };
    static constexpr Route kRoutes[] = {
        {"/account", false, ServiceLabel::Account},    {"/world", false, ServiceLabel::World},
        {"/stat", false, ServiceLabel::Statistics},    {"/tour", false, ServiceLabel::Tournament},
        {"/pic/", true, ServiceLabel::Picture},         {"/picture", false, ServiceLabel::PictureUpload},
        {"/directory", false, ServiceLabel::Directory}, {"/news/", false, ServiceLabel::News},
        {"/get_ip.php", false, ServiceLabel::Echo},     {"/web", true, ServiceLabel::Front},
        {"/", false, ServiceLabel::Front},              {"/downloads/", true, ServiceLabel::Files},
        {"/musik/", true, ServiceLabel::Files},         {"/health", false, ServiceLabel::Health},
        {"/metrics", false, ServiceLabel::Metrics},
    };
    // Routes are tried in order and the first match wins; a prefix route takes any path starting
    // with it, the others only their exact path, so "/pic/7" is Picture while "/news/x" is Other.
    for (const Route& r : kRoutes)
        if (r.prefix ? path.starts_with(r.path) : path == r.path) return r.label;
    return ServiceLabel::Other;
}

void Metrics::Request(ServiceLabel service, int status, std::chrono::nanoseconds took) {
    PerService& s = services_[static_cast<std::size_t>(service)];
    // The loop stops before the last slot, so any status not listed ends there, and Text names it
    // "other" because that slot of kStatuses holds 0.
    std::size_t slot = kStatuses.size() - 1;  // 0: any other
    for (std::size_t i = 0; i + 1 < kStatuses.size(); ++i)
        if (kStatuses[i] == status) slot = i;
    s.byStatus[slot].fetch_add(1, std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(took).count();
    // Starting past the last bound sends a request slower than every bound to the extra slot that
    // Text prints as le="+Inf", so latency holds one more entry than kBuckets.
    std::size_t bucket = kBuckets.size();
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) {
            bucket = i;
            break;
        }
    s.latency[bucket].fetch_add(1, std::memory_order_relaxed);
    // Summed in nanoseconds, kept whole; Text turns the total into seconds for the _sum line.
    s.nanoseconds.fetch_add(took.count(), std::memory_order_relaxed);
}

std::string Metrics::Text(std::int64_t openConnections) const {
    std::string text;
    text.reserve(16 * 1024);
    Head(text, "kavra_http_requests_total", "counter", "Requests answered, by service and status.");
    for (std::size_t s = 0; s < kServices; ++s)
        for (std::size_t i = 0; i < kStatuses.size(); ++i) {
            const std::int64_t n = services_[s].byStatus[i].load(std::memory_order_relaxed);
            // A service and status pair appears only once it has been counted.
            if (n == 0) continue;
            const std::string status = kStatuses[i] == 0 ? "other" : std::to_string(kStatuses[i]);
            Line(text, "kavra_http_requests_total",
                 "service=\"" + std::string(NameOf(s)) + "\",status=\"" + status + "\"", n);
        }
    Head(text, "kavra_http_request_duration_seconds", "histogram", "Time from a whole request to its reply.");
    for (std::size_t s = 0; s < kServices; ++s) {
        const PerService& p = services_[s];
        std::int64_t cumulative = 0;
        const std::string service = "service=\"" + std::string(NameOf(s)) + "\"";
        for (std::size_t b = 0; b <= kBuckets.size(); ++b) {
            cumulative += p.latency[b].load(std::memory_order_relaxed);
            const std::string le = b < kBuckets.size() ? Seconds(kBuckets[b]) : "+Inf";
            Line(text, "kavra_http_request_duration_seconds_bucket", service + ",le=\"" + le + "\"", cumulative);
        }
        text.append("kavra_http_request_duration_seconds_sum{" + service + "} " +
                    Seconds(static_cast<double>(p.nanoseconds.load(std::memory_order_relaxed)) / 1e9) + "\n");
        Line(text, "kavra_http_request_duration_seconds_count", service, cumulative);
    }
    const struct {
        const char* name;
        const char* type;
        const char* help;
        std::int64_t value;
    } plain[] = {
        {"kavra_http_open_connections", "gauge", "Client connections open now.", openConnections},
        {"kavra_login_failures_total", "counter", "Wrong passwords and unknown nicks.", loginFailures.load()},
        {"kavra_login_waits_total", "counter", "Log-in attempts refused unchecked while their address waits.",
         loginWaits.load()},
        {"kavra_write_refusals_total", "counter", "World results and chat lines refused over the write rate.",
         writeRefusals.load()},
        {"kavra_store_errors_total", "counter", "Database calls that failed.", storeErrors.load()},
        {"kavra_store_retries_total", "counter", "Database calls run again on a new connection.", storeRetries.load()},
        {"kavra_store_reconnects_total", "counter", "Database connections made anew after one was lost.",
         storeReconnects.load()},
        {"kavra_writes_queued", "gauge", "Game results and table frees waiting for the database.", writesQueued.load()},
        {"kavra_writes_retried_total", "counter", "Queued writes that a later try wrote.", writesRetried.load()},
        {"kavra_tables_playing", "gauge", "Tables of this process whose game runs.", tablesPlaying.load()},
        {"kavra_seats_held", "gauge", "Seats of this process's tables held by a connection or a computer player.",
         seatsHeld.load()},
        {"kavra_games_finished_total", "counter", "Games this process's tables ended and recorded.",
         gamesFinished.load()},
        {"kavra_draining", "gauge", "1 while a stop waits for the games in play to end.", draining.load()},
    };
    // Each plain value gets its own HELP and TYPE head and one line without labels.
    for (const auto& m : plain) {
        Head(text, m.name, m.type, m.help);
        Line(text, m.name, {}, m.value);
    }
    return text;
}

Metrics& ProcessMetrics() {
    // A function-local static is built on the first call, once, even when threads call at the same
    // time, and lives until the process exits.
    static Metrics metrics;
    return metrics;
}

}  // namespace kavra::server
