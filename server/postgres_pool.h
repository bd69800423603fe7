#pragma once
// Connections to a PostgreSQL database, lent one call at a time. Each keeps its prepared statements
// (prepared by the address of their text on first use, like the SQLite store's). Any database
// failure leaves as StoreError.
//
// A database that restarts takes every connection with it. The first call that finds its
// connection gone tells the pool, which then drops every connection made before (they went the
// same way) instead of letting each fail a request of its own, and the call runs once more on a
// new connection, which is safe: a read changes nothing, and a write whose connection went before
// its commit was rolled back by the database. A commit whose answer was lost is never run again
// (StoreCommitUnknown). A database that does not take a new connection at once (it is restarting)
// is waited for up to a bound; once it has stayed away that long, calls fail at once, trying it
// again at most twice a second, until it answers.
#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "store.h"

namespace kavra::server::postgres {

using Clock = std::chrono::steady_clock;

// Every wait of a call has a bound: for a lock another session holds (an operator's LOCK TABLE, a
// long transaction of another process), for the statement as a whole, and for a free connection.
// Past it the call throws StoreBusy and changes nothing, and the client is told to try later.
inline constexpr std::chrono::milliseconds kLockWait{2000};
inline constexpr std::chrono::milliseconds kStatementWait{5000};

// Whether the database cancelled a statement for one of those bounds.
bool IsTimeout(const pqxx::sql_error& error);

class Session {
public:
    explicit Session(const std::string& url);
    pqxx::connection& connection() { return connection_; }
    // Runs the statement `sql` ($1, $2, ... for the arguments), prepared on first use here.
    template <class Transaction, class... Args>
    pqxx::result Run(Transaction& transaction, const char* sql, Args&&... args) {
        Prepare(sql);
        return transaction.exec_prepared(NameOf(sql), std::forward<Args>(args)...);
    }
    bool broken = false;
    const Clock::time_point made = Clock::now();

private:
    void Prepare(const char* sql);
    static const std::string& NameOf(const char* sql);

    pqxx::connection connection_;
    std::unordered_set<const char*> prepared_;
};

// How long a call waits for a database that refuses new connections (restarting), and how often it
// asks meanwhile.
struct ReconnectLimits {
    std::chrono::milliseconds wait{2000};
    std::chrono::milliseconds every{50};
    // Once the database has stayed away for `wait`, a call asks it at most this often.
    std::chrono::milliseconds probe{500};
};

// `url` with a bound on the time to connect (libpq's connect_timeout, 5 s) unless it names one.
std::string WithConnectTimeout(std::string url);

class Pool {
public:
    // Throws StoreError when the database cannot be reached.
    Pool(std::string url, int size, ReconnectLimits limits = {});

    // A lent session; StoreBusy when none comes free within kLockWait.

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Session> session);
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), session_(std::move(other.session_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Session& operator*() const { return *session_; }
        Session* operator->() const { return session_.get(); }

    private:
        Pool* pool_;
        std::unique_ptr<Session> session_;
    };
    Lease Acquire();

    // Runs `work` with a lent session, again (up to a few times) when the database aborted it for a
    // conflict with another transaction (a serialization failure or a deadlock), and once more on a
    // new connection when its connection was lost before a commit; a wait past its bound becomes
    // StoreBusy, every other database failure StoreError.
    template <class Work>
    auto WithRetry(Work&& work) {
        bool reconnected = false;
        for (int attempt = 1;; ++attempt) {
            auto lease = Acquire();
            try {
                return work(*lease);
            } catch (const pqxx::in_doubt_error& e) {
                Lost(*lease);
                throw StoreCommitUnknown(std::string("database commit unknown: ") + e.what());
            } catch (const pqxx::transaction_rollback& e) {
                if (!lease->connection().is_open()) {
                    Lost(*lease);
                    throw StoreCommitUnknown(std::string("database statement unknown: ") + e.what());
                }
                if (attempt >= kAttempts) throw StoreError(std::string("database conflict: ") + e.what());
            } catch (const pqxx::failure& e) {
                if (const auto* sql = dynamic_cast<const pqxx::sql_error*>(&e); sql && IsTimeout(*sql))
                    throw StoreBusy(std::string("database busy: ") + e.what());
                // A statement the database refused leaves the connection open; a lost one does not.
                if (!IsLost(e, *lease)) throw StoreError(std::string("database error: ") + e.what());
                Lost(*lease);
                if (reconnected) throw StoreError(std::string("database connection lost: ") + e.what());
                reconnected = true;
                Retried();
            }
        }
    }

private:
    static constexpr int kAttempts = 5;
    static bool IsLost(const pqxx::failure& e, Session& session);
    // A session whose connection went: it is dropped, and with it every one made before.
    void Lost(Session& session);
    void Retried();
    void Return(std::unique_ptr<Session> session);
    // A new session, waiting for a database that is coming back (ReconnectLimits).
    std::unique_ptr<Session> Connect();

    std::string url_;
    ReconnectLimits limits_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Session>> idle_;
    int lent_ = 0;
    int size_;
    // Sessions made before this went with the database.
    Clock::time_point lostBefore_{};
    // Set while the database has stayed away longer than the wait: calls fail at once until then.
    Clock::time_point awayUntil_{};
    // Connections dropped with a lost database and not made anew yet.
    int toReplace_ = 0;
};

}  // namespace kavra::server::postgres
