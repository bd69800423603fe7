/*
 * Lends PostgreSQL sessions from a bounded pool. Acquire hands out a Lease whose destructor gives
 * the session back through Return. Lost records when the database dropped its connections, so that
 * Acquire and Return discard every older session. Connect makes new sessions, waiting for a
 * restarting database within ReconnectLimits and then failing at once until awayUntil_ passes.
 */
#include "postgres_pool.h"

#include <thread>
#include <unordered_map>

#include "metrics.h"
#include "server_log.h"

namespace kavra::server::postgres {

std::string WithConnectTimeout(std::string url) {
    if (url.find("connect_timeout=") != std::string::npos) return url;
    url.append(url.find('?') == std::string::npos ? "?" : "&").append("connect_timeout=5");
    return url;
}

bool IsTimeout(const pqxx::sql_error& error) {
    // lock_not_available (lock_timeout) and query_canceled (statement_timeout).
    return error.sqlstate() == "55P03" || error.sqlstate() == "57014";
}

Session::Session(const std::string& url) : connection_(url) {
    // Both timeouts are set once per connection, in milliseconds, before any statement runs on it.
    pqxx::nontransaction setting(connection_);
    setting.exec("SET lock_timeout = " + std::to_string(kLockWait.count()) +
                 "; SET statement_timeout = " + std::to_string(kStatementWait.count()));
}

const std::string& Session::NameOf(const char* sql) {
    static std::mutex mutex;
    static std::unordered_map<const char*, std::string> names;
    std::lock_guard lock(mutex);
    auto found = names.find(sql);
    // Names are process-wide and numbered in order of first use (kavra_1, kavra_2 and so on), so
    // one SQL text gets the same name on every connection. The mutex guards the map, which all
    // threads share.
    if (found == names.end()) found = names.emplace(sql, "kavra_" + std::to_string(names.size() + 1)).first;
    return found->second;
}

void Session::Prepare(const char* sql) {
    if (prepared_.contains(sql)) return;
    connection_.prepare(NameOf(sql), sql);
    prepared_.insert(sql);
}

Pool::Pool(std::string url, int size, ReconnectLimits limits)
    : url_(WithConnectTimeout(std::move(url))), limits_(limits), size_(size) {
    try {
        // One session is made at once, so an unreachable database fails the constructor rather
        // than the first call.
        idle_.push_back(std::make_unique<Session>(url_));
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("cannot reach the database: ") + e.what());
    }
}

Pool::Lease::Lease(Pool& pool, std::unique_ptr<Session> session) : pool_(&pool), session_(std::move(session)) {}

Pool::Lease::~Lease() {
    if (pool_) pool_->Return(std::move(session_));
}

Pool::Lease Pool::Acquire() {
    std::unique_lock lock(mutex_);
    if (!returned_.wait_for(lock, kLockWait, [this] { return !idle_.empty() || lent_ < size_; }))
        throw StoreBusy("every database connection is busy");
    // The slot is counted before connecting. Idle sessions made before the last loss are destroyed
    // here instead of lent.
    ++lent_;
    while (!idle_.empty()) {
        auto session = std::move(idle_.back());
        idle_.pop_back();
        if (session->made >= lostBefore_) return Lease(*this, std::move(session));
    }
    lock.unlock();
    try {
        return Lease(*this, Connect());
    } catch (const StoreError&) {
        // A failed connect gives the slot back and wakes a waiter.
        Return(nullptr);
        throw;
    }
}

std::unique_ptr<Session> Pool::Connect() {
    const auto start = Clock::now();
    bool probing = false;
    {
        const std::lock_guard lock(mutex_);
        if (start < awayUntil_) throw StoreError("the database is away");
        probing = awayUntil_ != Clock::time_point{};
    }
    for (;;) {
        try {
            auto session = std::make_unique<Session>(url_);
            const std::lock_guard lock(mutex_);
            if (probing) log::Event("database-back");
            if (toReplace_ > 0) {
                --toReplace_;
                ProcessMetrics().storeReconnects.fetch_add(1);
            }
            awayUntil_ = {};
            return session;
        } catch (const pqxx::failure& e) {
            const auto now = Clock::now();
            // A database that has stayed away is only asked, not waited for.
            if (probing || now - start + limits_.every > limits_.wait) {
                const std::lock_guard lock(mutex_);
                awayUntil_ = now + limits_.probe;
                log::Limited("database-away", std::chrono::seconds(10), {{"error", e.what()}});
                throw StoreError(std::string("cannot reach the database: ") + e.what());
            }
            std::this_thread::sleep_for(limits_.every);
        }
    }
}

bool Pool::IsLost(const pqxx::failure& e, Session& session) {
    return dynamic_cast<const pqxx::broken_connection*>(&e) != nullptr || !session.connection().is_open();
}

void Pool::Lost(Session& session) {
    session.broken = true;
    const auto now = Clock::now();
    std::vector<std::unique_ptr<Session>> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (session.made < lostBefore_) return;  // already told by another call
        lostBefore_ = now;
        dropped.swap(idle_);
        // Each dropped idle session, plus the lost one, is counted as to be replaced, for the
        // reconnect metric.
        toReplace_ += static_cast<int>(dropped.size()) + 1;
    }
    log::Limited("database-connection-lost", std::chrono::seconds(10), {{"dropped", dropped.size() + 1}});
}

void Pool::Retried() { ProcessMetrics().storeRetries.fetch_add(1); }

void Pool::Return(std::unique_ptr<Session> session) {
    {
        std::lock_guard lock(mutex_);
        --lent_;
        // Only an open, unbroken session made after the last loss goes back to idle. Any other is
        // destroyed when its pointer leaves scope, and its slot still comes free.
        if (session && !session->broken && session->made >= lostBefore_ && session->connection().is_open())
            idle_.push_back(std::move(session));
    }
    returned_.notify_one();
}

}  // namespace kavra::server::postgres
