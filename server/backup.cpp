/*
 * Backs up and restores the services' SQLite database with SQLite's online backup API, so a
 * running server may keep writing during the copy. BackUpDatabase copies into a temporary file
 * only its owner can read, checks it, flushes it to disk and renames it over the target.
 * RestoreDatabase checks the backup first and then copies it straight into the database. Both
 * return an empty string on success and a message otherwise.
 */
#include "backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kavra::server {
namespace {

constexpr int kPagesPerStep = 256;  // a server writing beside the copy waits at most one step
// How long, in milliseconds, a statement waits for another connection's lock before it fails with
// busy.
constexpr int kBusyWaitMs = 5000;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database Open(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    // A failed open may still hand back a handle. That handle must be closed, and its message is
    // used when there is one.
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = file.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    return Database(db);
}

// "ok" from PRAGMA integrity_check, and the tables of a services database.
std::string Check(sqlite3* db, const std::filesystem::path& file) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text ? text : "";
    }
    sqlite3_finalize(statement);
    if (result != "ok") return file.string() + " is damaged or not a database";
    // A services database must have exactly one table named account; no other table is looked at.
    int tables = 0;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'account'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        tables = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return tables == 1 ? "" : file.string() + " holds no services data";
}

// Every page of `from` into `to`, in steps, waiting while the other side holds a lock.
std::string Copy(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_errmsg(to);
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        // Busy or locked steps are tried again after 20 ms instead of ending the copy. Only
        // SQLITE_DONE counts as success, and any other code stops the loop.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? "" : std::string(sqlite3_errstr(rc));
}

bool SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

std::string BackUpDatabase(const std::filesystem::path& database, const std::filesystem::path& target) {
    std::string error;
    if (!std::filesystem::exists(database)) return database.string() + " does not exist";
    const Database from = Open(database, SQLITE_OPEN_READONLY, error);
    if (!from) return error;
    const std::filesystem::path temporary = target.string() + ".part";
    // Removing a .part left by an earlier attempt lets the exclusive create below succeed.
    std::filesystem::remove(temporary);
    // The copy holds every password hash: its owner's only, whatever the umask. SQLite keeps the
    // mode of the file it finds (and gives its journal the same).
    const int made = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0) return temporary.string() + ": " + std::strerror(errno);
    ::close(made);
    {
        const Database to = Open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!to) return error;
        if (error = Copy(from.get(), to.get()); !error.empty()) {
            std::filesystem::remove(temporary);
            return "the copy failed: " + error;
        }
        if (error = Check(to.get(), temporary); !error.empty()) {
            std::filesystem::remove(temporary);
            return error;
        }
    }
    std::error_code failed;
    if (!SyncPath(temporary, O_RDONLY)) failed = std::error_code(errno, std::generic_category());
    // The rename replaces the target in one step, so a reader sees either the old backup or the
    // complete new one.
    if (!failed) std::filesystem::rename(temporary, target, failed);
    if (failed) {
        std::filesystem::remove(temporary);
        return target.string() + ": " + failed.message();
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Syncing the folder makes the rename itself durable. Its result is ignored because the new
    // backup is already in place.
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return "";
}

std::string RestoreDatabase(const std::filesystem::path& backup, const std::filesystem::path& database) {
    std::string error;
    if (!std::filesystem::exists(backup)) return backup.string() + " does not exist";
    const Database from = Open(backup, SQLITE_OPEN_READONLY, error);
    if (!from) return error;
    // The backup is checked before the live database is opened, so a damaged or foreign file never
    // overwrites it.
    if (error = Check(from.get(), backup); !error.empty()) return error;
    const Database to = Open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to) return error;
    // A restore writes straight into the database with no temporary file.
    if (error = Copy(from.get(), to.get()); !error.empty()) return "the restore failed: " + error;
    return "";
}

}  // namespace kavra::server
