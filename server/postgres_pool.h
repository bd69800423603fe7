#pragma once
// Connections to a PostgreSQL database, lent one call at a time. Each keeps its prepared statements
// (prepared by the address of their text on first use, like the SQLite store's); a connection that
// broke is dropped and a new one made for the next call. Any database failure leaves as StoreError.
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

private:
    void Prepare(const char* sql);
    static const std::string& NameOf(const char* sql);

    pqxx::connection connection_;
    std::unordered_set<const char*> prepared_;
};

class Pool {
public:
    // Throws StoreError when the database cannot be reached.
    Pool(std::string url, int size);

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
    // conflict with another transaction (a serialization failure or a deadlock); a wait past its
    // bound becomes StoreBusy, every other database failure StoreError, and a broken connection is
    // replaced.
    template <class Work>
    auto WithRetry(Work&& work) {
        for (int attempt = 1;; ++attempt) {
            auto lease = Acquire();
            try {
                return work(*lease);
            } catch (const pqxx::transaction_rollback& e) {
                if (attempt >= kAttempts) throw StoreError(std::string("database conflict: ") + e.what());
            } catch (const pqxx::sql_error& e) {
                if (IsTimeout(e)) throw StoreBusy(std::string("database busy: ") + e.what());
                throw StoreError(std::string("database error: ") + e.what());
            } catch (const pqxx::broken_connection& e) {
                lease->broken = true;
                throw StoreError(std::string("database connection lost: ") + e.what());
            } catch (const pqxx::in_doubt_error& e) {
                lease->broken = true;
                throw StoreError(std::string("database commit unknown: ") + e.what());
            } catch (const pqxx::failure& e) {
                throw StoreError(std::string("database error: ") + e.what());
            }
        }
    }

private:
    static constexpr int kAttempts = 5;
    void Return(std::unique_ptr<Session> session);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Session>> idle_;
    int lent_ = 0;
    int size_;
};

}  // namespace kavra::server::postgres
