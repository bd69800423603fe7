#include "postgres_pool.h"

#include <unordered_map>

namespace kavra::server::postgres {

bool IsTimeout(const pqxx::sql_error& error) {
    // lock_not_available (lock_timeout) and query_canceled (statement_timeout).
    return error.sqlstate() == "55P03" || error.sqlstate() == "57014";
}

Session::Session(const std::string& url) : connection_(url) {
    pqxx::nontransaction setting(connection_);
    setting.exec("SET lock_timeout = " + std::to_string(kLockWait.count()) +
                 "; SET statement_timeout = " + std::to_string(kStatementWait.count()));
}

const std::string& Session::NameOf(const char* sql) {
    static std::mutex mutex;
    static std::unordered_map<const char*, std::string> names;
    std::lock_guard lock(mutex);
    auto found = names.find(sql);
    if (found == names.end()) found = names.emplace(sql, "kavra_" + std::to_string(names.size() + 1)).first;
    return found->second;
}

void Session::Prepare(const char* sql) {
    if (prepared_.contains(sql)) return;
    connection_.prepare(NameOf(sql), sql);
    prepared_.insert(sql);
}

Pool::Pool(std::string url, int size) : url_(std::move(url)), size_(size) {
    try {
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
    ++lent_;
    if (!idle_.empty()) {
        auto session = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(session));
    }
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<Session>(url_));
    } catch (const pqxx::failure& e) {
        Return(nullptr);
        throw StoreError(std::string("cannot reach the database: ") + e.what());
    }
}

void Pool::Return(std::unique_ptr<Session> session) {
    {
        std::lock_guard lock(mutex_);
        --lent_;
        if (session && !session->broken && session->connection().is_open()) idle_.push_back(std::move(session));
    }
    returned_.notify_one();
}

}  // namespace kavra::server::postgres
