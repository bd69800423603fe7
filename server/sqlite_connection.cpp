/*
 * Wraps the SQLite C API for the store. Connection opens a file in one of three access modes and
 * caches one prepared statement per SQL literal. Prepare lends that statement out as a Statement
 * that binds parameters in order, steps and reads columns, and on destruction resets it and clears
 * the cache's in-use flag. Transaction begins on a Connection and rolls back in its destructor
 * unless Commit ran. ReaderPool owns a fixed set of connections lent through Lease, and Drained
 * stops new leases until all of them are back.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

#include "store.h"

namespace kavra::server::sqlite {

namespace {

// Reads map the file instead of copying pages into every connection's own cache.
constexpr const char* kMapSize = "PRAGMA mmap_size = 1073741824";

// A null handle only comes from an open that could not allocate one, so there is no SQLite message
// to read.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// A file name as a URI path: the characters that URIs give a meaning are escaped.
std::string UriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        // Only these three are escaped, each as %XX in upper-case hex, so for example '#' (0x23)
        // becomes "%23"; every other byte passes unchanged.
        if (c == '%' || c == '?' || c == '#') {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace

Statement::Statement(sqlite3* db, sqlite3_stmt* statement, bool* inUse, bool owned)
    : db_(db), statement_(statement), inUse_(inUse), owned_(owned) {}

// The moved-from object keeps owned_ but loses its statement and flag, so its destructor returns
// at once and never resets or finalizes the statement twice.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      statement_(other.statement_),
      inUse_(other.inUse_),
      owned_(other.owned_),
      next_(other.next_),
      constraintFailed_(other.constraintFailed_) {
    other.statement_ = nullptr;
    other.inUse_ = nullptr;
}

// A cached statement is reset and unbound rather than finalized, so the next Prepare of the same
// literal gets it clean and the read snapshot is released; an owned one exists for this use only.
Statement::~Statement() {
    if (!statement_) return;
    if (owned_) {
        sqlite3_finalize(statement_);
        return;
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (inUse_) *inUse_ = false;
}

Statement& Statement::Bind(std::int64_t value) {
    // next_ starts at 1 and rises by one per Bind, so calls must follow ?1, ?2, … in order; a
    // parameter used twice in the SQL, like ?1, is bound once.
    sqlite3_bind_int64(statement_, next_++, value);
    return *this;
}

Statement& Statement::Bind(double value) {
    sqlite3_bind_double(statement_, next_++, value);
    return *this;
}

Statement& Statement::Bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `value` may be destroyed right after Bind.
    sqlite3_bind_text(statement_, next_++, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Masking the low byte maps any extended result code onto its primary code, so every
    // constraint kind is caught here.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        constraintFailed_ = true;
        return false;
    }
    // Only reached once the busy timeout set by Connection has run out.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        throw StoreBusy(std::string("database busy: ") + sqlite3_errmsg(db_));
    Fail(db_, "database error");
}

bool Statement::Run() {
    // Cleared first so that a failure from an earlier run of this statement is not reported again.
    constraintFailed_ = false;
    while (Step()) {}
    return !constraintFailed_;
}

std::int64_t Statement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::int32_t Statement::Int(int column) const {
    return static_cast<std::int32_t>(sqlite3_column_int64(statement_, column));
}

double Statement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // A NULL column gives a null pointer and reads as an empty string; the length comes from
    // column_bytes, read after column_text, so embedded zero bytes are kept.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

Connection::Connection(const std::filesystem::path& file, Access access) {
    // NOMUTEX leaves SQLite without its own locking, so one connection must never be used by two
    // threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    switch (access) {
        case Access::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case Access::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Access::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = "file:" + UriPath(name) + "?immutable=1";
            break;
    }
    // The open can leave a handle even when it fails, so it is closed before throwing; closing a
    // null handle does nothing.
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, static_cast<int>(kLockWait.count()));
    // The destructor does not run when a constructor throws, so the handle is closed here before
    // rethrowing.
    try {
        Exec(kMapSize);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Connection::~Connection() {
    // Every cached statement is finalized first, since sqlite3_close refuses to close a handle
    // that still has statements.
    for (auto& [key, cached] : statements_) sqlite3_finalize(cached.statement);
    sqlite3_close(db_);
}

// The key is the pointer, not the text: equal SQL at two addresses is prepared twice, and a
// pointer must stay valid while the connection lives.
Statement Connection::Prepare(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            Fail(db_, "cannot prepare statement");
        found = statements_.emplace(sql, Cached{statement, false}).first;
    }
    Cached& cached = found->second;
    // The cached statement is still lent out, for example to an outer loop still stepping it.
    if (cached.inUse) {
        // The same text in use twice at once (a nested call): a statement of its own for this use.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(db_, "cannot prepare statement");
        return Statement(db_, statement, nullptr, true);
    }
    cached.inUse = true;
    return Statement(db_, cached.statement, &cached.inUse, false);
}

void Connection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("database error: " + message);
    }
}

std::int64_t Connection::Changes() const { return sqlite3_changes64(db_); }

std::int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
    // BEGIN IMMEDIATE takes the write lock at once and waits up to the busy timeout for it; the
    // transaction statements go through the same per-literal cache.
    connection_.Prepare(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN").Run();
}

Transaction::~Transaction() {
    // A failed statement may have ended the transaction already; then there is nothing to undo.
    if (!open_ || sqlite3_get_autocommit(connection_.handle())) return;
    try {
        connection_.Prepare("ROLLBACK").Run();
    } catch (const StoreError&) {
        // The fallback ignores its own result: a destructor has no way to report it.
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit() {
    connection_.Prepare("COMMIT").Run();
    // Set only after COMMIT succeeds, so a throwing COMMIT leaves the destructor to roll back.
    open_ = false;
}

ReaderPool::ReaderPool(const std::filesystem::path& file, Connection::Access access, int size)
    : size_(static_cast<std::size_t>(size)) {
    // All connections open up front; any that fails throws StoreError out of the constructor.
    for (int i = 0; i < size; ++i) idle_.push_back(std::make_unique<Connection>(file, access));
}

ReaderPool::Drained::Drained(ReaderPool& pool) : pool_(pool) {
    std::unique_lock lock(pool_.mutex_);
    // Waits first for any other Drained to end, so only one holds the pool at a time; then marks
    // the pool so Acquire stops lending.
    pool_.returned_.wait(lock, [this] { return !pool_.drained_; });
    pool_.drained_ = true;
    // Holds until all size_ connections are back in idle_.
    pool_.returned_.wait(lock, [this] { return pool_.idle_.size() == pool_.size_; });
}

ReaderPool::Drained::~Drained() {
    {
        std::lock_guard lock(pool_.mutex_);
        pool_.drained_ = false;
    }
    // notify_all wakes both the Acquire calls and any other Drained waiting on the same condition.
    pool_.returned_.notify_all();
}

ReaderPool::Lease::Lease(ReaderPool& pool, std::unique_ptr<Connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ReaderPool::Lease::~Lease() {
    // A Lease that was moved from holds no connection, so nothing is returned twice.
    if (connection_) pool_->Return(std::move(connection_));
}

ReaderPool::Lease ReaderPool::Acquire() {
    std::unique_lock lock(mutex_);
    // The predicate also blocks while a Drained is alive; after kLockWait without a free
    // connection the call throws instead of waiting on.
    if (!returned_.wait_for(lock, kLockWait, [this] { return !drained_ && !idle_.empty(); }))
        throw StoreBusy("every database reader is busy");
    // Connections are taken from the back, so the most recently returned one is lent first.
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

void ReaderPool::Return(std::unique_ptr<Connection> connection) {
    // One waiting reader needs only notify_one, but that might wake an Acquire still blocked by
    // the drain and miss the Drained waiter.
    bool draining = false;
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        draining = drained_;
    }
    // A Drain waits for the last read among the readers waiting for a connection.
    if (draining) returned_.notify_all();
    else returned_.notify_one();
}

}  // namespace kavra::server::sqlite
