#include "sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kavra::server {

class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Reset() { sqlite3_reset(stmt_); }
    // Starts a new use: the previous result and bindings are dropped.
    Statement& Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        next_ = 1;
        return *this;
    }
    Statement& Bind(std::int64_t v) {
        sqlite3_bind_int64(stmt_, next_++, v);
        return *this;
    }
    Statement& Bind(std::int32_t v) { return Bind(static_cast<std::int64_t>(v)); }
    Statement& Bind(double v) {
        sqlite3_bind_double(stmt_, next_++, v);
        return *this;
    }
    Statement& Bind(const std::string& v) {
        sqlite3_bind_text(stmt_, next_++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available; throws on an error other than a constraint failure.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
            constraintFailed_ = true;
            return false;
        }
        throw std::runtime_error(std::string("database error: ") + sqlite3_errmsg(db_));
    }
    bool Run() {
        constraintFailed_ = false;
        Step();
        return !constraintFailed_;
    }
    std::int64_t Int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::int32_t Int(int col) const { return static_cast<std::int32_t>(sqlite3_column_int64(stmt_, col)); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int next_ = 1;
    bool constraintFailed_ = false;
};

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS world_result(
  id INTEGER PRIMARY KEY, gid INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL,
  r09 TEXT NOT NULL, r10 TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS world_rank ON world_result(gid, score DESC, id);
CREATE INDEX IF NOT EXISTS world_player ON world_result(gid, nick, city, score DESC);
CREATE TABLE IF NOT EXISTS statistics(
  gid INTEGER PRIMARY KEY, stat1 INTEGER NOT NULL DEFAULT 0, stat2 INTEGER NOT NULL DEFAULT 0,
  stat3 INTEGER NOT NULL DEFAULT 0, stat4 TEXT NOT NULL DEFAULT '',
  x1 INTEGER NOT NULL DEFAULT 0, x2 INTEGER NOT NULL DEFAULT 0, x3 INTEGER NOT NULL DEFAULT 0,
  x4 INTEGER NOT NULL DEFAULT 0, x5 INTEGER NOT NULL DEFAULT 0, x6 INTEGER NOT NULL DEFAULT 0,
  x7 INTEGER NOT NULL DEFAULT 0, x8 INTEGER NOT NULL DEFAULT 0, x9 INTEGER NOT NULL DEFAULT 0,
  x10 INTEGER NOT NULL DEFAULT 0, x11 INTEGER NOT NULL DEFAULT 0, x12 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS account(
  nick TEXT PRIMARY KEY, pw_hash TEXT NOT NULL, city TEXT NOT NULL, country1 TEXT NOT NULL,
  country2 TEXT NOT NULL, sex TEXT NOT NULL, email TEXT NOT NULL, dater TEXT NOT NULL,
  r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL, r04 INTEGER NOT NULL,
  r05 INTEGER NOT NULL, r06 INTEGER NOT NULL,
  p1 TEXT NOT NULL DEFAULT '', p2 TEXT NOT NULL DEFAULT '', p3 TEXT NOT NULL DEFAULT '',
  p4 TEXT NOT NULL DEFAULT '', p5 TEXT NOT NULL DEFAULT '', p6 TEXT NOT NULL DEFAULT '',
  p7 TEXT NOT NULL DEFAULT '', p8 TEXT NOT NULL DEFAULT '', p9 TEXT NOT NULL DEFAULT '',
  p10 TEXT NOT NULL DEFAULT '', p11 TEXT NOT NULL DEFAULT '', p12 TEXT NOT NULL DEFAULT '',
  p13 TEXT NOT NULL DEFAULT '', p14 TEXT NOT NULL DEFAULT '',
  has_game INTEGER NOT NULL DEFAULT 0, kon INTEGER NOT NULL DEFAULT 0, best INTEGER NOT NULL DEFAULT 0,
  rating REAL NOT NULL DEFAULT 0, sessions INTEGER NOT NULL DEFAULT 0, konl INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0, g_r1 INTEGER NOT NULL DEFAULT 0, g_r2 TEXT NOT NULL DEFAULT '',
  cycle_open INTEGER NOT NULL DEFAULT 0, cycle_result INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS account_rating ON account(has_game, rating DESC);
CREATE TABLE IF NOT EXISTS tour_seat(
  tbl INTEGER NOT NULL, seat INTEGER NOT NULL, nick TEXT NOT NULL UNIQUE, country TEXT NOT NULL,
  city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL, secret TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(tbl, seat));
CREATE TABLE IF NOT EXISTS tour_playing(tbl INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS tour_table(tbl INTEGER PRIMARY KEY, address TEXT NOT NULL, port INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tour_record(
  nick TEXT PRIMARY KEY, score INTEGER NOT NULL, kon INTEGER NOT NULL, rating INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tour_score ON tour_record(score DESC);
CREATE INDEX IF NOT EXISTS tour_kon ON tour_record(kon DESC);
CREATE INDEX IF NOT EXISTS tour_rating ON tour_record(rating DESC);
CREATE TABLE IF NOT EXISTS news(
    number INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL, date TEXT NOT NULL);
)";

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, Use use) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec(kSchema);
        // Databases made before cycle results were tied to the account lack these columns.
        for (const char* column : {"cycle_open", "cycle_result"}) {
            bool present = false;
            {
                Statement columns(db_, "SELECT COUNT(*) FROM pragma_table_info('account') WHERE name = ?1");
                present = columns.Bind(std::string(column)).Step() && columns.Int(0) == 1;
            }
            if (!present)
                Exec((std::string("ALTER TABLE account ADD COLUMN ") + column + " INTEGER NOT NULL DEFAULT 0").c_str());
        }
        // Seats taken before the seat secrets have none.
        {
            Statement secret(db_, "SELECT COUNT(*) FROM pragma_table_info('tour_seat') WHERE name = 'secret'");
            if (!(secret.Step() && secret.Int(0) == 1))
                Exec("ALTER TABLE tour_seat ADD COLUMN secret TEXT NOT NULL DEFAULT ''");
        }
        // Seats belong to the connections of a running table server; none survive a restart. An
        // operator's command beside a running server must leave them alone.
        if (use == Use::Serving) Exec("DELETE FROM tour_seat; DELETE FROM tour_playing;");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database error: " + message);
    }
}

SqliteStore::Statement& SqliteStore::Prepare(const char* sql) {
    // Keyed by the address of the literal: each call site prepares its statement once.
    for (auto& [key, statement] : statements_)
        if (key == sql) {
            mutex_.Used(*statement);
            return statement->Use();
        }
    statements_.emplace_back(sql, std::make_unique<Statement>(db_, sql));
    mutex_.Used(*statements_.back().second);
    return statements_.back().second->Use();
}

void SqliteStore::CallLock::unlock() {
    for (Statement* statement : used_) statement->Reset();
    used_.clear();
    mutex_.unlock();
}

// One write transaction; rolled back unless committed, also when a statement throws.
class SqliteStore::Transaction {
public:
    explicit Transaction(SqliteStore& store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        store_.Exec("COMMIT");
        done_ = true;
    }

private:
    SqliteStore& store_;
    bool done_ = false;
};

std::vector<WorldRow> SqliteStore::WorldRows(std::int32_t gid, std::int32_t offset, std::int32_t limit) {
    auto& s = Prepare(
        "SELECT score, nick, country, city, r07, r08, r09, r10 FROM world_result WHERE gid = ?1 "
        "ORDER BY score DESC, id LIMIT ?2 OFFSET ?3");
    s.Bind(gid).Bind(limit).Bind(offset);
    std::vector<WorldRow> rows;
    while (s.Step()) {
        WorldRow r;
        r.place = offset + static_cast<std::int32_t>(rows.size()) + 1;
        r.score = s.Int(0);
        r.nick = s.Text(1);
        r.country = s.Text(2);
        r.city = s.Text(3);
        r.r07 = s.Text(4);
        r.r08 = s.Text(5);
        r.r09 = s.Text(6);
        r.r10 = s.Text(7);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::int32_t SqliteStore::AddWorldResult(std::int32_t gid, const WorldRow& row) {
    std::lock_guard lock(mutex_);
    return AddWorldResultLocked(gid, row);
}

std::int32_t SqliteStore::AddWorldResultLocked(std::int32_t gid, const WorldRow& row) {
    auto& insert = Prepare(
        "INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.Bind(gid)
        .Bind(row.score)
        .Bind(row.nick)
        .Bind(row.country)
        .Bind(row.city)
        .Bind(row.r07)
        .Bind(row.r08)
        .Bind(row.r09)
        .Bind(row.r10)
        .Run();
    return PlaceLocked(gid, sqlite3_last_insert_rowid(db_), row.score);
}

std::int32_t SqliteStore::PlaceLocked(std::int32_t gid, std::int64_t id, std::int32_t score) {
    auto& higher = Prepare("SELECT COUNT(*) FROM world_result WHERE gid = ?1 AND score > ?2");
    higher.Bind(gid).Bind(score).Step();
    const std::int32_t above = higher.Int(0);
    auto& tied = Prepare("SELECT COUNT(*) FROM world_result WHERE gid = ?1 AND score = ?2 AND id < ?3");
    tied.Bind(gid).Bind(score).Bind(id).Step();
    return above + tied.Int(0) + 1;
}

std::vector<WorldRow> SqliteStore::WorldTopTen(std::int32_t gid) {
    std::lock_guard lock(mutex_);
    return WorldRows(gid, 0, 10);
}

std::vector<WorldRow> SqliteStore::WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) {
    std::lock_guard lock(mutex_);
    auto& best = Prepare(
        "SELECT id, score FROM world_result WHERE gid = ?1 AND nick = ?2 AND city = ?3 "
        "ORDER BY score DESC, id LIMIT 1");
    best.Bind(gid).Bind(nick).Bind(city);
    if (!best.Step()) return {};
    const std::int32_t index = PlaceLocked(gid, best.Int64(0), best.Int(1)) - 1;  // 0-based place of the best row
    // Two rows above and two below, when there are that many.
    return WorldRows(gid, index >= 2 ? index - 2 : 0, 5);
}

std::int32_t SqliteStore::WorldCount(std::int32_t gid) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT COUNT(*) FROM world_result WHERE gid = ?1");
    s.Bind(gid).Step();
    return s.Int(0);
}

std::int32_t SqliteStore::AddChatLine(std::int32_t gid, const WorldRow& row) {
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& last = Prepare("SELECT COALESCE(MAX(score), 0) FROM world_result WHERE gid = ?1");
    last.Bind(gid).Step();
    const std::int64_t latest = last.Int64(0);
    WorldRow line = row;
    line.score = static_cast<std::int32_t>(latest < std::numeric_limits<std::int32_t>::max() ? latest + 1 : latest);
    AddWorldResultLocked(gid, line);
    transaction.Commit();
    return line.score;
}

std::int32_t SqliteStore::AddNews(const std::string& text, const std::string& date) {
    std::lock_guard lock(mutex_);
    Prepare("INSERT INTO news(text, date) VALUES(?1, ?2)").Bind(text).Bind(date).Run();
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_));
}

std::vector<NewsItem> SqliteStore::LatestNews(std::int32_t limit) {
    std::lock_guard lock(mutex_);
    // News is written by another process (--add-news). A statement left on a row keeps this
    // connection's read snapshot open, which would hide that process's items: end them all first.
    for (auto& statement : statements_) statement.second->Reset();
    auto& s = Prepare("SELECT number, text, date FROM news ORDER BY number DESC LIMIT ?1");
    s.Bind(limit);
    std::vector<NewsItem> items;
    while (s.Step()) items.push_back({s.Int(0), s.Text(1), s.Text(2)});
    return items;
}

Statistics SqliteStore::ReadStatisticsLocked(std::int32_t gid) {
    auto& s = Prepare(
        "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12 "
        "FROM statistics WHERE gid = ?1");
    s.Bind(gid);
    Statistics st;
    if (!s.Step()) return st;
    st.stat1 = s.Int(0);
    st.stat2 = s.Int(1);
    st.stat3 = s.Int(2);
    st.stat4 = s.Text(3);
    for (int i = 0; i < 12; ++i) st.statX[static_cast<std::size_t>(i)] = s.Int(4 + i);
    return st;
}

Statistics SqliteStore::ReadStatistics(std::int32_t gid) {
    std::lock_guard lock(mutex_);
    return ReadStatisticsLocked(gid);
}

// Counters saturate rather than wrap, so a flood of reports cannot turn a total negative.
#define KAVRA_CLAMP(x) "MIN(2147483647, MAX(-2147483648, " x "))"

Statistics SqliteStore::AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "INSERT INTO statistics(gid, stat1, stat2) VALUES(?1, ?2, ?3) ON CONFLICT(gid) DO UPDATE SET "
        "stat1 = " KAVRA_CLAMP("stat1 + ?2") ", stat2 = " KAVRA_CLAMP("stat2 + ?3"));
    s.Bind(gid).Bind(stat1).Bind(stat2).Run();
    return ReadStatisticsLocked(gid);
}

Statistics SqliteStore::AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "INSERT INTO statistics(gid, stat3, stat4) VALUES(?1, ?2, ?3) ON CONFLICT(gid) DO UPDATE SET "
        "stat3 = " KAVRA_CLAMP("stat3 + ?2") ", stat4 = ?3");
    s.Bind(gid).Bind(stat3).Bind(nick).Run();
    return ReadStatisticsLocked(gid);
}

Statistics SqliteStore::AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "INSERT INTO statistics(gid, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13) ON CONFLICT(gid) DO UPDATE SET "
        "x1 = " KAVRA_CLAMP("x1 + ?2") ", x2 = " KAVRA_CLAMP("x2 + ?3") ", x3 = " KAVRA_CLAMP("x3 + ?4")
        ", x4 = " KAVRA_CLAMP("x4 + ?5") ", x5 = " KAVRA_CLAMP("x5 + ?6") ", x6 = " KAVRA_CLAMP("x6 + ?7")
        ", x7 = " KAVRA_CLAMP("x7 + ?8") ", x8 = " KAVRA_CLAMP("x8 + ?9") ", x9 = " KAVRA_CLAMP("x9 + ?10")
        ", x10 = " KAVRA_CLAMP("x10 + ?11") ", x11 = " KAVRA_CLAMP("x11 + ?12") ", x12 = " KAVRA_CLAMP("x12 + ?13"));
    s.Bind(gid);
    for (const auto c : counters) s.Bind(c);
    s.Run();
    return ReadStatisticsLocked(gid);
}

bool SqliteStore::CreateAccount(const Account& a) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "INSERT INTO account(nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) ON CONFLICT(nick) DO NOTHING");
    s.Bind(a.nick)
        .Bind(a.passwordHash)
        .Bind(a.city)
        .Bind(a.country1)
        .Bind(a.country2)
        .Bind(a.sex)
        .Bind(a.email)
        .Bind(a.dateR)
        .Bind(a.r01)
        .Bind(a.r02)
        .Bind(a.r03)
        .Bind(a.r04)
        .Bind(a.r05)
        .Bind(a.r06)
        .Run();
    return sqlite3_changes(db_) == 1;
}

std::optional<Account> SqliteStore::FindAccount(const std::string& nick) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "SELECT pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, r06 "
        "FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    Account a;
    a.nick = nick;
    a.passwordHash = s.Text(0);
    a.city = s.Text(1);
    a.country1 = s.Text(2);
    a.country2 = s.Text(3);
    a.sex = s.Text(4);
    a.email = s.Text(5);
    a.dateR = s.Text(6);
    a.r01 = s.Text(7);
    a.r02 = s.Text(8);
    a.r03 = s.Text(9);
    a.r04 = s.Int(10);
    a.r05 = s.Int(11);
    a.r06 = s.Int(12);
    return a;
}

std::int32_t SqliteStore::AccountCount() {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT COUNT(*) FROM account");
    s.Step();
    return s.Int(0);
}

bool SqliteStore::AddPoints(const std::string& nick, std::int32_t points) {
    std::lock_guard lock(mutex_);
    return CreditLocked(nick, points);
}

bool SqliteStore::CreditLocked(const std::string& nick, std::int32_t points) {
    auto& s = Prepare("UPDATE account SET r04 = " KAVRA_CLAMP("r04 + ?2") " WHERE nick = ?1");
    s.Bind(nick).Bind(points).Run();
    return sqlite3_changes(db_) == 1;
}

TransferResult SqliteStore::TransferPoints(const std::string& payer, const std::string& recipient,
                                           std::int32_t points) {
    if (points <= 0 || payer == recipient) return TransferResult::NotEnough;
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& balance = Prepare("SELECT r04 FROM account WHERE nick = ?1");
    balance.Bind(payer);
    if (!balance.Step()) return TransferResult::NoPayer;
    if (balance.Int64(0) < points) return TransferResult::NotEnough;
    // The recipient's balance must take the points whole: a clamped credit would lose some.
    auto& credit = Prepare("UPDATE account SET r04 = r04 + ?2 WHERE nick = ?1 AND r04 <= 2147483647 - ?2");
    credit.Bind(recipient).Bind(points).Run();
    if (sqlite3_changes(db_) != 1) return TransferResult::NoRecipient;
    auto& debit = Prepare("UPDATE account SET r04 = r04 - ?2 WHERE nick = ?1");
    debit.Bind(payer).Bind(points).Run();
    transaction.Commit();
    return TransferResult::Done;
}

std::optional<Profile> SqliteStore::ReadProfile(const std::string& nick) {
    std::lock_guard lock(mutex_);
    auto& s =
        Prepare("SELECT p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14 FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    Profile p;
    for (int i = 0; i < kProfileFields; ++i) p[static_cast<std::size_t>(i)] = s.Text(i);
    return p;
}

bool SqliteStore::SaveProfile(const std::string& nick, const Profile& p) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "UPDATE account SET p1 = ?2, p2 = ?3, p3 = ?4, p4 = ?5, p5 = ?6, p6 = ?7, p7 = ?8, p8 = ?9, p9 = ?10, "
        "p10 = ?11, p11 = ?12, p12 = ?13, p13 = ?14, p14 = ?15 WHERE nick = ?1");
    s.Bind(nick);
    for (const auto& field : p) s.Bind(field);
    s.Run();
    return sqlite3_changes(db_) == 1;
}

std::optional<GameRecord> SqliteStore::ReadGameRecord(const std::string& nick) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT kon, best, rating, sessions, konl, score, g_r1, g_r2 FROM account WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    GameRecord g;
    g.kon = s.Int(0);
    g.best = s.Int(1);
    g.rating = s.Real(2);
    g.sessions = s.Int(3);
    g.konL = s.Int(4);
    g.score = s.Int(5);
    g.r1 = s.Int(6);
    g.r2 = s.Text(7);
    return g;
}

bool SqliteStore::SaveGameRecord(const std::string& nick, const GameRecord& g) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "UPDATE account SET has_game = 1, kon = ?2, best = ?3, rating = ?4, sessions = ?5, konl = ?6, score = ?7, "
        "g_r1 = ?8, g_r2 = ?9, cycle_open = CASE WHEN ?5 > sessions THEN 1 ELSE cycle_open END WHERE nick = ?1");
    s.Bind(nick)
        .Bind(g.kon)
        .Bind(g.best)
        .Bind(g.rating)
        .Bind(g.sessions)
        .Bind(g.konL)
        .Bind(g.score)
        .Bind(g.r1)
        .Bind(g.r2)
        .Run();
    return sqlite3_changes(db_) == 1;
}

std::optional<std::int32_t> SqliteStore::AddCycleResult(std::int32_t gid, const WorldRow& row) {
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& use = Prepare("UPDATE account SET cycle_open = 0 WHERE nick = ?1 AND cycle_open = 1");
    use.Bind(row.nick).Run();
    if (sqlite3_changes(db_) != 1) {
        // The game repeats a result whose reply it did not get: the same score again is answered
        // with the place the recorded result holds now, and earns nothing twice.
        auto& last = Prepare(
            "SELECT w.id FROM account a JOIN world_result w ON w.id = a.cycle_result "
            "WHERE a.nick = ?1 AND w.gid = ?2 AND w.score = ?3");
        last.Bind(row.nick).Bind(gid).Bind(row.score);
        if (!last.Step()) return std::nullopt;
        return PlaceLocked(gid, last.Int64(0), row.score);
    }
    const std::int32_t place = AddWorldResultLocked(gid, row);
    auto& remember = Prepare("UPDATE account SET cycle_result = ?2 WHERE nick = ?1");
    remember.Bind(row.nick).Bind(static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_))).Run();
    if (const std::int32_t points = CyclePointsForPlace(place); points > 0) CreditLocked(row.nick, points);
    transaction.Commit();
    return place;
}

std::vector<AccountTopRow> SqliteStore::AccountTopTen() {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "SELECT nick, city, country1, country2, sex, rating FROM account WHERE has_game = 1 "
        "ORDER BY rating DESC, nick LIMIT 10");
    std::vector<AccountTopRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Real(5)});
    return rows;
}

std::int32_t SqliteStore::AccountPlace(double rating) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT COUNT(*) FROM account WHERE has_game = 1 AND rating > ?1");
    s.Bind(rating).Step();
    return s.Int(0) + 1;
}

}  // namespace kavra::server

namespace kavra::server {

std::vector<TourSeat> SqliteStore::TourSeats() {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "SELECT s.tbl, s.seat, s.nick, s.country, s.city, s.sex, s.ip, IFNULL(r.score, 0), IFNULL(r.kon, 0), "
        "IFNULL(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON r.nick = s.nick ORDER BY s.tbl, s.seat");
    std::vector<TourSeat> seats;
    while (s.Step()) {
        TourSeat t;
        t.table = s.Int(0), t.seat = s.Int(1), t.nick = s.Text(2), t.country = s.Text(3), t.city = s.Text(4);
        t.sex = s.Text(5), t.ip = s.Text(6), t.score = s.Int(7), t.kon = s.Int(8), t.rating = s.Int(9);
        seats.push_back(std::move(t));
    }
    return seats;
}

SeatResult SqliteStore::TakeTourSeat(const TourSeat& seat) { return TakeSeat(seat, true); }

SeatResult SqliteStore::TakeBotSeat(const TourSeat& seat) { return TakeSeat(seat, false); }

SeatResult SqliteStore::TakeSeat(const TourSeat& seat, bool account) {
    if (seat.table < 1 || seat.seat < 1 || seat.seat > kTourSeats) return SeatResult::Refused;
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& holder = Prepare("SELECT nick FROM tour_seat WHERE tbl = ?1 AND seat = ?2");
    holder.Bind(seat.table).Bind(seat.seat);
    if (holder.Step()) return holder.Text(0) == seat.nick ? SeatResult::Done : SeatResult::Taken;
    auto& playing = Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
    playing.Bind(seat.table).Step();
    if (playing.Int(0) != 0) return SeatResult::Taken;
    auto& before = Prepare("SELECT COUNT(*) FROM tour_seat WHERE tbl = ?1 AND seat < ?2");
    before.Bind(seat.table).Bind(seat.seat).Step();
    if (before.Int(0) != seat.seat - 1) return SeatResult::Refused;
    if (account) {
        auto& owner = Prepare("SELECT COUNT(*) FROM account WHERE nick = ?1");
        owner.Bind(seat.nick).Step();
        if (owner.Int(0) != 1) return SeatResult::Refused;
    }
    // The nick is unique among the seats: a second seat of the same account fails here.
    auto& insert = Prepare(
        "INSERT INTO tour_seat(tbl, seat, nick, country, city, sex, ip, secret) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "?8)");
    if (!insert.Bind(seat.table)
             .Bind(seat.seat)
             .Bind(seat.nick)
             .Bind(seat.country)
             .Bind(seat.city)
             .Bind(seat.sex)
             .Bind(seat.ip)
             .Bind(seat.secret)
             .Run())
        return SeatResult::Refused;
    transaction.Commit();
    return SeatResult::Done;
}

bool SqliteStore::ClearTourSeat(std::int32_t table, std::int32_t seat) {
    std::lock_guard lock(mutex_);
    auto& playing = Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
    playing.Bind(table).Step();
    if (playing.Int(0) != 0) return false;
    // Seats fill in order, so the seats after a freed one go with it.
    auto& s = Prepare("DELETE FROM tour_seat WHERE tbl = ?1 AND seat >= ?2");
    s.Bind(table).Bind(seat).Run();
    return true;
}

void SqliteStore::SetTourTablePlaying(std::int32_t table, bool playing) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(playing ? "INSERT OR IGNORE INTO tour_playing(tbl) VALUES(?1)"
                              : "DELETE FROM tour_playing WHERE tbl = ?1");
    s.Bind(table).Run();
}

void SqliteStore::FreeTourTable(std::int32_t table) {
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    Prepare("DELETE FROM tour_seat WHERE tbl = ?1").Bind(table).Run();
    Prepare("DELETE FROM tour_playing WHERE tbl = ?1").Bind(table).Run();
    transaction.Commit();
}

std::optional<TourRecord> SqliteStore::ReadTourRecord(const std::string& nick) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT score, kon, rating FROM tour_record WHERE nick = ?1");
    s.Bind(nick);
    if (!s.Step()) return std::nullopt;
    return TourRecord{s.Int(0), s.Int(1), s.Int(2)};
}

namespace {

// Chips per game of ten deals, plus a point for every ten games played, so that steady play
// counts as well as a lucky evening.
std::int32_t TourRating(std::int64_t score, std::int64_t kon) {
    if (kon <= 0) return 0;
    const double rating =
        static_cast<double>(score) * 10.0 / static_cast<double>(kon) + static_cast<double>(kon) / 100.0;
    return static_cast<std::int32_t>(std::clamp(std::lround(rating), -1000000000L, 1000000000L));
}

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -1000000000, 1000000000));
}

}  // namespace

bool SqliteStore::AddTourResult(const std::string& nick, std::int32_t chips, std::int32_t deals) {
    if (deals < 0) return false;
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& account = Prepare("SELECT COUNT(*) FROM account WHERE nick = ?1");
    account.Bind(nick).Step();
    if (account.Int(0) != 1) return false;
    std::int64_t score = chips, kon = deals;
    auto& read = Prepare("SELECT score, kon FROM tour_record WHERE nick = ?1");
    read.Bind(nick);
    if (read.Step()) score += read.Int64(0), kon += read.Int64(1);
    auto& write = Prepare("INSERT OR REPLACE INTO tour_record(nick, score, kon, rating) VALUES(?1, ?2, ?3, ?4)");
    write.Bind(nick).Bind(Clamp32(score)).Bind(Clamp32(kon)).Bind(TourRating(score, kon)).Run();
    transaction.Commit();
    return true;
}

std::vector<TourTopRow> SqliteStore::TourTopTen(TourCriterion criterion) {
    std::lock_guard lock(mutex_);
    const char* sql = criterion == TourCriterion::Score
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.score FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.score DESC, r.nick LIMIT 10"
                      : criterion == TourCriterion::Rating
                          ? "SELECT r.nick, a.city, a.country1, a.sex, r.rating FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.rating DESC, r.nick LIMIT 10"
                          : "SELECT r.nick, a.city, a.country1, a.sex, r.kon FROM tour_record r JOIN account a "
                            "ON a.nick = r.nick ORDER BY r.kon DESC, r.nick LIMIT 10";
    auto& s = Prepare(sql);
    std::vector<TourTopRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)});
    return rows;
}

std::int32_t SqliteStore::TourPlace(TourCriterion criterion, std::int32_t value) {
    std::lock_guard lock(mutex_);
    const char* sql = criterion == TourCriterion::Score    ? "SELECT COUNT(*) FROM tour_record WHERE score > ?1"
                      : criterion == TourCriterion::Rating ? "SELECT COUNT(*) FROM tour_record WHERE rating > ?1"
                                                           : "SELECT COUNT(*) FROM tour_record WHERE kon > ?1";
    auto& s = Prepare(sql);
    s.Bind(value).Step();
    return s.Int(0) + 1;
}

// --- Seat secrets and table owners ---

std::optional<TourSeat> SqliteStore::ReadTourSeat(std::int32_t table, std::int32_t seat) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare(
        "SELECT s.nick, s.country, s.city, s.sex, s.ip, s.secret, IFNULL(r.score, 0), IFNULL(r.kon, 0), "
        "IFNULL(r.rating, 0) FROM tour_seat s LEFT JOIN tour_record r ON r.nick = s.nick WHERE s.tbl = ?1 AND "
        "s.seat = ?2");
    s.Bind(table).Bind(seat);
    if (!s.Step()) return std::nullopt;
    TourSeat t;
    t.table = table, t.seat = seat, t.nick = s.Text(0), t.country = s.Text(1), t.city = s.Text(2);
    t.sex = s.Text(3), t.ip = s.Text(4), t.secret = s.Text(5), t.score = s.Int(6), t.kon = s.Int(7);
    t.rating = s.Int(8);
    return t;
}

bool SqliteStore::ClearOwnTourSeat(std::int32_t table, std::int32_t seat, const std::string& nick) {
    std::lock_guard lock(mutex_);
    Transaction transaction(*this);
    auto& playing = Prepare("SELECT COUNT(*) FROM tour_playing WHERE tbl = ?1");
    playing.Bind(table).Step();
    if (playing.Int(0) != 0) return false;
    auto& holder = Prepare("SELECT nick FROM tour_seat WHERE tbl = ?1 AND seat = ?2");
    holder.Bind(table).Bind(seat);
    if (holder.Step() && holder.Text(0) != nick) return false;
    Prepare("DELETE FROM tour_seat WHERE tbl = ?1 AND seat >= ?2").Bind(table).Bind(seat).Run();
    transaction.Commit();
    return true;
}

void SqliteStore::SetTourTableOwner(const TourTableOwner& owner) {
    std::lock_guard lock(mutex_);
    Prepare("INSERT OR REPLACE INTO tour_table(tbl, address, port) VALUES(?1, ?2, ?3)")
        .Bind(owner.table)
        .Bind(owner.address)
        .Bind(owner.port)
        .Run();
}

void SqliteStore::ClearTourTableOwner(const TourTableOwner& owner) {
    std::lock_guard lock(mutex_);
    Prepare("DELETE FROM tour_table WHERE tbl = ?1 AND address = ?2 AND port = ?3")
        .Bind(owner.table)
        .Bind(owner.address)
        .Bind(owner.port)
        .Run();
}

std::optional<TourTableOwner> SqliteStore::ReadTourTableOwner(std::int32_t table) {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT address, port FROM tour_table WHERE tbl = ?1");
    s.Bind(table);
    if (!s.Step()) return std::nullopt;
    return TourTableOwner{table, s.Text(0), s.Int(1)};
}

std::vector<TourTableOwner> SqliteStore::TourTableOwners() {
    std::lock_guard lock(mutex_);
    auto& s = Prepare("SELECT tbl, address, port FROM tour_table ORDER BY tbl");
    std::vector<TourTableOwner> owners;
    while (s.Step()) owners.push_back({s.Int(0), s.Text(1), s.Int(2)});
    return owners;
}

}  // namespace kavra::server
