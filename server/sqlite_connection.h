#pragma once
// SQLite connections for the store: prepared statements kept per connection and reset as soon as
// their call is done, transactions that roll back unless committed, and a pool of read-only
// connections so that reads never wait for the writer.
//
// A statement left on a result row keeps its connection's read snapshot open: that connection then
// misses other processes' writes, fails its next write with SQLITE_BUSY_SNAPSHOT, and pins the
// write-ahead log so that no checkpoint can reset it. Statement therefore resets on destruction.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <chrono>

struct sqlite3;
struct sqlite3_stmt;

namespace kavra::server::sqlite {

// The longest a call waits for the database: for its write lock (another process may hold it), for
// the writer or a reader of this process. Past it the call throws StoreBusy and changes nothing,
// and the client is told to try later, rather than every request queueing behind one lock.
inline constexpr std::chrono::milliseconds kLockWait{2000};

class Connection;

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& Bind(std::int64_t value);
    Statement& Bind(std::int32_t value) { return Bind(static_cast<std::int64_t>(value)); }
    Statement& Bind(double value);
    Statement& Bind(const std::string& value);
    // True while a row is available. A constraint failure ends the statement like SQLITE_DONE and
    // is reported by Run; any other error throws StoreError.
    bool Step();
    // Steps to the end; false on a constraint failure. A database still locked after kLockWait
    // throws StoreBusy.
    bool Run();

    std::int64_t Int64(int column) const;
    std::int32_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* statement, bool* inUse, bool owned);

    sqlite3* db_;
    sqlite3_stmt* statement_;
    bool* inUse_;  // the cache's flag; null for a statement made for one use
    bool owned_;
    int next_ = 1;
    bool constraintFailed_ = false;
};

class Connection {
public:
    enum class Access {
        ReadWrite,  // the writer: creates the file, runs in WAL mode
        ReadOnly,   // a reader beside a writer
        Immutable,  // a reader of a file on a read-only folder, which nothing can change
    };
    // Throws StoreError when the file cannot be opened.
    Connection(const std::filesystem::path& file, Access access);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The statement for `sql`, prepared on first use; keyed by the address of the literal, so each
    // call site prepares once.
    Statement Prepare(const char* sql);
    void Exec(const char* sql);
    std::int64_t Changes() const;
    std::int64_t LastInsertId() const;
    sqlite3* handle() const { return db_; }

private:
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, Cached> statements_;
};

// BEGIN IMMEDIATE for writes (the database's write lock at once, so a read inside the transaction
// cannot go stale), BEGIN for a consistent multi-statement read. Rolled back unless committed.
class Transaction {
public:
    enum class Kind { Read, Write };
    Transaction(Connection& connection, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& connection_;
    bool open_ = true;
};

// Read connections lent one request at a time; a caller waits only when every one is lent out, or
// for the moment a Drain lasts, and at most kLockWait (then StoreBusy).
class ReaderPool {
public:
    ReaderPool(const std::filesystem::path& file, Connection::Access access, int size);

    // While it lives, no read is in flight: it waits for the reads under way, and new ones wait
    // for its end.
    class Drained {
    public:
        explicit Drained(ReaderPool& pool);
        ~Drained();
        Drained(const Drained&) = delete;
        Drained& operator=(const Drained&) = delete;

    private:
        ReaderPool& pool_;
    };

    class Lease {
    public:
        Lease(ReaderPool& pool, std::unique_ptr<Connection> connection);
        Lease(Lease&&) = default;
        ~Lease();
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        ReaderPool* pool_;
        std::unique_ptr<Connection> connection_;
    };
    Lease Acquire();

private:
    void Return(std::unique_ptr<Connection> connection);

    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t size_;
    bool drained_ = false;
};

}  // namespace kavra::server::sqlite
