#include "sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "sqlite_schema.h"
#include "world_ranking.h"

namespace kavra::server {

using sqlite::Connection;
using sqlite::Transaction;

namespace {

constexpr int kServingReaders = 8;
constexpr int kCommandReaders = 1;

// Pages of 4 KB in the write-ahead log: a checkpoint after every kCheckpointFrames new ones, and
// the log started afresh once it holds kRestartFrames (about 25 MB, so that what the writes add
// during a restart keeps it well under 64 MB); journal_size_limit then cuts the file back.
constexpr int kCheckpointFrames = 1000;
constexpr int kRestartFrames = 6000;
constexpr const char* kLogLimit = "PRAGMA journal_size_limit = 16777216";

// How a folder that cannot be written is read: beside the -shm file of an earlier run when that
// works, or else as an immutable file.
Connection::Access ReadOnlyAccess(const std::filesystem::path& file) {
    try {
        Connection probe(file, Connection::Access::ReadOnly);
        probe.Exec("SELECT COUNT(*) FROM sqlite_master");
        return Connection::Access::ReadOnly;
    } catch (const StoreError&) {
        return Connection::Access::Immutable;
    }
}

#define KAVRA_WORLD_COLUMNS "score, nick, country, city, r07, r08, r09, r10"

WorldRow ReadWorldRow(const sqlite::Statement& s, std::int32_t place) {
    WorldRow r;
    r.place = place;
    r.score = s.Int(0);
    r.nick = s.Text(1);
    r.country = s.Text(2);
    r.city = s.Text(3);
    r.r07 = s.Text(4);
    r.r08 = s.Text(5);
    r.r09 = s.Text(6);
    r.r10 = s.Text(7);
    return r;
}

std::int64_t CountAbove(Connection& connection, std::int32_t gid, std::int32_t score) {
    static const std::string sql = ranking::CountAboveSql('?');
    auto count = connection.Prepare(sql.c_str());
    count.Bind(gid);
    for (const auto& siblings : ranking::SiblingsAbove(score)) count.Bind(siblings.first).Bind(siblings.last);
    return count.Step() ? count.Int64(0) : 0;
}

std::int32_t ClampPlace(std::int64_t place) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(place, std::numeric_limits<std::int32_t>::max()));
}

Statistics ReadStatisticsRow(const sqlite::Statement& s) {
    Statistics st;
    st.stat1 = s.Int64(0);
    st.stat2 = s.Int64(1);
    st.stat3 = s.Int64(2);
    st.stat4 = s.Text(3);
    for (int i = 0; i < 12; ++i) st.statX[static_cast<std::size_t>(i)] = s.Int64(4 + i);
    return st;
}

#define KAVRA_STATISTICS_COLUMNS "stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12"

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, Use use) {
    auto writer = std::make_unique<Connection>(file, Connection::Access::ReadWrite);
    Connection::Access readAccess = Connection::Access::ReadOnly;
    if (sqlite3_db_readonly(writer->handle(), "main") == 1) {
        writer.reset();
        readAccess = ReadOnlyAccess(file);
    } else {
        writer->Exec("PRAGMA journal_mode = WAL");
        writer->Exec("PRAGMA synchronous = NORMAL");
        writer->Exec(kLogLimit);
        sqlite::PrepareSchema(*writer);
        // Seats belong to the connections of a running table server; none survive a restart. An
        // operator's command beside a running server must leave them alone, and so must a server
        // sharing the tables with others: its table server frees the seats of its own tables.
        if (use == Use::Serving) {
            Transaction transaction(*writer, Transaction::Kind::Write);
            writer->Exec("DELETE FROM tour_seat; DELETE FROM tour_playing;");
            transaction.Commit();
        }
        checkpointer_ = std::make_unique<Connection>(file, Connection::Access::ReadWrite);
        // It never waits for a reader of another process: the next round tries again. A first read
        // opens the log for it.
        sqlite3_busy_timeout(checkpointer_->handle(), 0);
        checkpointer_->Exec("SELECT COUNT(*) FROM sqlite_master");
        sqlite3_wal_hook(writer->handle(), &SqliteStore::OnCommit, this);
        writer_ = std::move(writer);
    }
    readers_ =
        std::make_unique<sqlite::ReaderPool>(file, readAccess, use == Use::Command ? kCommandReaders : kServingReaders);
    if (!writer_) sqlite::CheckSchema(*readers_->Acquire());
    if (checkpointer_) maintenance_ = std::thread([this] { Maintain(); });
}

SqliteStore::~SqliteStore() {
    if (maintenance_.joinable()) {
        {
            std::lock_guard lock(maintenanceMutex_);
            stopping_ = true;
        }
        maintenanceWanted_.notify_one();
        maintenance_.join();
    }
}

int SqliteStore::OnCommit(void* store, sqlite3*, const char*, int frames) {
    auto& self = *static_cast<SqliteStore*>(store);
    self.logFrames_.store(frames);
    if (frames >= kCheckpointFrames) {
        std::lock_guard lock(self.maintenanceMutex_);
        self.maintenanceWanted_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::Maintain() {
    int tried = 0;  // the log's length at the last checkpoint
    std::unique_lock lock(maintenanceMutex_);
    while (true) {
        maintenanceWanted_.wait(lock, [&] {
            const int frames = logFrames_.load();
            if (frames < tried) tried = 0;  // the log started afresh
            return stopping_ || frames - tried >= kCheckpointFrames || frames >= kRestartFrames;
        });
        if (stopping_) return;
        lock.unlock();
        int log = 0, done = 0;
        sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        tried = log;
        const bool restarted = log >= kRestartFrames && RestartLog();
        if (restarted) tried = 0, logFrames_.store(0);
        lock.lock();
        // A log that could not start afresh (a reader of another process holds it) waits a moment
        // before the next try.
        if (log >= kRestartFrames && !restarted)
            maintenanceWanted_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
}

bool SqliteStore::RestartLog() {
    // Reads that started long ago may still hold old places in the log, and the reads after them
    // reuse those places, so the copy cannot pass them. Once the reads under way are over, every
    // new read takes the log's end, and the copy can reach it while reads go on.
    const auto copy = [this](int& log, int& done) {
        { const sqlite::ReaderPool::Drained drained(*readers_); }
        return sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done) ==
               SQLITE_OK;
    };
    int log = 0, done = 0;
    // Most of it is copied while writes go on; the rest with the writes of this process held.
    if (!copy(log, done)) return false;
    std::unique_lock<std::timed_mutex> writing;
    {
        // Writes that follow each other closely would take the writer back every time it is let go
        // (a mutex does not queue its waiters), and the log would grow without end: holding the
        // gate keeps new writes out until this has the writer.
        const std::lock_guard gate(writeGate_);
        writing = std::unique_lock(writeMutex_);
    }
    for (int attempt = 0; attempt < 10; ++attempt)
        if (!copy(log, done) || done >= log) break;
    if (done < log) return false;
    // The log is all in the database now, so reads that start from here do not use it; once the
    // reads under way are over, nothing holds it and the next write starts it afresh.
    const sqlite::ReaderPool::Drained drained(*readers_);
    return sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
           SQLITE_OK;
}

SqliteStore::Writing::Writing(SqliteStore& store) : connection_(store.writer_.get()) {
    const auto until = std::chrono::steady_clock::now() + sqlite::kLockWait;
    // Through the gate first: a restart of the log that waits for the writer goes before us.
    if (!std::unique_lock(store.writeGate_, until).owns_lock()) throw StoreBusy("the database writer is busy");
    lock_ = std::unique_lock(store.writeMutex_, until);
    if (!lock_.owns_lock()) throw StoreBusy("the database writer is busy");
    if (!connection_) throw StoreError("the database is read-only");
}

std::int32_t SqliteStore::PlaceOf(Connection& connection, std::int32_t gid, std::int32_t score, std::int64_t tie) {
    return ClampPlace(CountAbove(connection, gid, score) + tie + 1);
}

std::int32_t SqliteStore::AddWorldRow(Connection& writer, std::int32_t gid, const WorldRow& row) {
    // The tie is the count of equal scores before this one; the trigger then counts it.
    auto insert = writer.Prepare(
        "INSERT INTO world_result(gid, score, tie, nick, country, city, r07, r08, r09, r10) "
        "VALUES(?1, ?2, COALESCE((SELECT n FROM world_rank_count WHERE gid = ?1 AND level = 0 AND prefix = ?3), 0), "
        "?4, ?5, ?6, ?7, ?8, ?9, ?10) RETURNING tie");
    insert.Bind(gid)
        .Bind(row.score)
        .Bind(ranking::Prefix(row.score, 0))
        .Bind(row.nick)
        .Bind(row.country)
        .Bind(row.city)
        .Bind(row.r07)
        .Bind(row.r08)
        .Bind(row.r09)
        .Bind(row.r10);
    if (!insert.Step()) throw StoreError("world result not written");
    const std::int64_t tie = insert.Int64(0);
    insert.Run();
    return PlaceOf(writer, gid, row.score, tie);
}

std::int32_t SqliteStore::AddWorldResult(std::int32_t gid, const WorldRow& row) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    const std::int32_t place = AddWorldRow(*writer, gid, row);
    transaction.Commit();
    return place;
}

std::vector<WorldRow> SqliteStore::WorldTopTen(std::int32_t gid) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT " KAVRA_WORLD_COLUMNS
                             " FROM world_result WHERE gid = ?1 ORDER BY score DESC, tie LIMIT 10");
    s.Bind(gid);
    std::vector<WorldRow> rows;
    while (s.Step()) rows.push_back(ReadWorldRow(s, static_cast<std::int32_t>(rows.size()) + 1));
    return rows;
}

std::vector<WorldRow> SqliteStore::WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) {
    auto reader = readers_->Acquire();
    Transaction snapshot(*reader, Transaction::Kind::Read);
    std::int32_t score = 0;
    std::int64_t tie = 0;
    {
        auto best = reader->Prepare(
            "SELECT score, tie FROM world_result WHERE gid = ?1 AND nick = ?2 AND city = ?3 "
            "ORDER BY score DESC, tie LIMIT 1");
        best.Bind(gid).Bind(nick).Bind(city);
        if (!best.Step()) return {};
        score = best.Int(0);
        tie = best.Int64(1);
    }
    // Five rows from two above the best one (fewer above it near the top), read from the index
    // outwards: the equal scores first, then the next scores.
    constexpr std::int32_t kRows = 5, kAbove = 2;
    const std::int32_t place = PlaceOf(*reader, gid, score, tie);
    const std::int32_t above = std::min(kAbove, place - 1);
    std::vector<WorldRow> upper;
    {
        auto equal = reader->Prepare("SELECT " KAVRA_WORLD_COLUMNS
                                     " FROM world_result WHERE gid = ?1 AND score = ?2 AND tie < ?3 "
                                     "ORDER BY tie DESC LIMIT ?4");
        equal.Bind(gid).Bind(score).Bind(tie).Bind(above);
        while (equal.Step()) upper.push_back(ReadWorldRow(equal, 0));
    }
    if (static_cast<std::int32_t>(upper.size()) < above) {
        auto higher = reader->Prepare("SELECT " KAVRA_WORLD_COLUMNS
                                      " FROM world_result WHERE gid = ?1 AND score > ?2 "
                                      "ORDER BY score, tie DESC LIMIT ?3");
        higher.Bind(gid).Bind(score).Bind(above - static_cast<std::int32_t>(upper.size()));
        while (higher.Step()) upper.push_back(ReadWorldRow(higher, 0));
    }
    std::vector<WorldRow> rows(upper.rbegin(), upper.rend());
    const std::int32_t first = place - static_cast<std::int32_t>(rows.size());
    const std::int32_t below = kRows - static_cast<std::int32_t>(rows.size());
    {
        auto equal = reader->Prepare("SELECT " KAVRA_WORLD_COLUMNS
                                     " FROM world_result WHERE gid = ?1 AND score = ?2 AND tie >= ?3 "
                                     "ORDER BY tie LIMIT ?4");
        equal.Bind(gid).Bind(score).Bind(tie).Bind(below);
        while (equal.Step()) rows.push_back(ReadWorldRow(equal, 0));
    }
    if (static_cast<std::int32_t>(rows.size()) < kRows) {
        auto lower = reader->Prepare("SELECT " KAVRA_WORLD_COLUMNS
                                     " FROM world_result WHERE gid = ?1 AND score < ?2 "
                                     "ORDER BY score DESC, tie LIMIT ?3");
        lower.Bind(gid).Bind(score).Bind(kRows - static_cast<std::int32_t>(rows.size()));
        while (lower.Step()) rows.push_back(ReadWorldRow(lower, 0));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].place = first + static_cast<std::int32_t>(i);
    return rows;
}

void SqliteStore::Ping() {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT 1");
    s.Step();
}

std::int32_t SqliteStore::WorldCount(std::int32_t gid) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT n FROM world_rank_count WHERE gid = ?1 AND level = ?2 AND prefix = 0");
    s.Bind(gid).Bind(ranking::kTopLevel);
    return s.Step() ? ClampPlace(s.Int64(0)) : 0;
}

std::int32_t SqliteStore::AddChatLine(std::int32_t gid, const WorldRow& row) {
    Writing writer(*this);
    Transaction transaction(*writer, Transaction::Kind::Write);
    std::int64_t latest = 0;
    {
        auto last = writer->Prepare("SELECT COALESCE(MAX(score), 0) FROM world_result WHERE gid = ?1");
        last.Bind(gid);
        if (last.Step()) latest = last.Int64(0);
    }
    WorldRow line = row;
    line.score = static_cast<std::int32_t>(latest < std::numeric_limits<std::int32_t>::max() ? latest + 1 : latest);
    AddWorldRow(*writer, gid, line);
    transaction.Commit();
    return line.score;
}

std::int32_t SqliteStore::AddNews(const std::string& text, const std::string& date) {
    Writing writer(*this);
    writer->Prepare("INSERT INTO news(text, date) VALUES(?1, ?2)").Bind(text).Bind(date).Run();
    return static_cast<std::int32_t>(writer->LastInsertId());
}

std::vector<NewsItem> SqliteStore::LatestNews(std::int32_t limit) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT number, text, date FROM news ORDER BY number DESC LIMIT ?1");
    s.Bind(limit);
    std::vector<NewsItem> items;
    while (s.Step()) items.push_back({s.Int(0), s.Text(1), s.Text(2)});
    return items;
}

Statistics SqliteStore::ReadStatistics(std::int32_t gid) {
    auto reader = readers_->Acquire();
    auto s = reader->Prepare("SELECT " KAVRA_STATISTICS_COLUMNS " FROM statistics WHERE gid = ?1");
    s.Bind(gid);
    return s.Step() ? ReadStatisticsRow(s) : Statistics{};
}

Statistics SqliteStore::AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) {
    Writing writer(*this);
    auto s = writer->Prepare(
        "INSERT INTO statistics(gid, stat1, stat2) VALUES(?1, ?2, ?3) ON CONFLICT(gid) DO UPDATE SET "
        "stat1 = stat1 + ?2, stat2 = stat2 + ?3 RETURNING " KAVRA_STATISTICS_COLUMNS);
    s.Bind(gid).Bind(stat1).Bind(stat2);
    if (!s.Step()) throw StoreError("statistics not written");
    const Statistics st = ReadStatisticsRow(s);
    s.Run();
    return st;
}

Statistics SqliteStore::AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) {
    Writing writer(*this);
    auto s = writer->Prepare(
        "INSERT INTO statistics(gid, stat3, stat4) VALUES(?1, ?2, ?3) ON CONFLICT(gid) DO UPDATE SET "
        "stat3 = stat3 + ?2, stat4 = ?3 RETURNING " KAVRA_STATISTICS_COLUMNS);
    s.Bind(gid).Bind(stat3).Bind(nick);
    if (!s.Step()) throw StoreError("statistics not written");
    const Statistics st = ReadStatisticsRow(s);
    s.Run();
    return st;
}

Statistics SqliteStore::AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) {
    Writing writer(*this);
    auto s = writer->Prepare(
        "INSERT INTO statistics(gid, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13) ON CONFLICT(gid) DO UPDATE SET "
        "x1 = x1 + ?2, x2 = x2 + ?3, x3 = x3 + ?4, x4 = x4 + ?5, x5 = x5 + ?6, x6 = x6 + ?7, x7 = x7 + ?8, "
        "x8 = x8 + ?9, x9 = x9 + ?10, x10 = x10 + ?11, x11 = x11 + ?12, x12 = x12 + ?13 "
        "RETURNING " KAVRA_STATISTICS_COLUMNS);
    s.Bind(gid);
    for (const auto c : counters) s.Bind(c);
    if (!s.Step()) throw StoreError("statistics not written");
    const Statistics st = ReadStatisticsRow(s);
    s.Run();
    return st;
}

}  // namespace kavra::server
