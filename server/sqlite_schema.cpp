#include "sqlite_schema.h"

#include <string>

#include "store.h"
#include "world_ranking.h"

namespace kavra::server::sqlite {

namespace {

namespace ranking = kavra::server::ranking;

// IF NOT EXISTS lets this run on every upgrade; world_result's ranking indexes live in
// kRankIndexes instead.
constexpr const char* kTables = R"(
CREATE TABLE IF NOT EXISTS world_result(
  id INTEGER PRIMARY KEY, gid INTEGER NOT NULL, score INTEGER NOT NULL, tie INTEGER, nick TEXT NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL,
  r09 TEXT NOT NULL, r10 TEXT NOT NULL);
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
  cycle_open INTEGER NOT NULL DEFAULT 0, cycle_result INTEGER NOT NULL DEFAULT 0,
  session_booked INTEGER NOT NULL DEFAULT 0, settled_sessions INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS account_rating ON account(has_game, rating DESC);
CREATE TABLE IF NOT EXISTS tour_seat(
  tbl INTEGER NOT NULL, seat INTEGER NOT NULL, nick TEXT NOT NULL UNIQUE, country TEXT NOT NULL,
  city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL, secret TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(tbl, seat));
CREATE TABLE IF NOT EXISTS tour_playing(tbl INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS tour_table(tbl INTEGER PRIMARY KEY, address TEXT NOT NULL, port INTEGER NOT NULL,
  classic INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tour_record(
  nick TEXT PRIMARY KEY, score INTEGER NOT NULL, kon INTEGER NOT NULL, rating INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tour_score ON tour_record(score DESC);
CREATE INDEX IF NOT EXISTS tour_kon ON tour_record(kon DESC);
CREATE INDEX IF NOT EXISTS tour_rating ON tour_record(rating DESC);
CREATE TABLE IF NOT EXISTS news(
    number INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL, date TEXT NOT NULL);
)";

// The world table's ranking: its indexes, the node counts and the triggers that keep them.
constexpr const char* kRankIndexes = R"(
CREATE INDEX world_rank ON world_result(gid, score DESC, tie);
CREATE INDEX world_player ON world_result(gid, nick, city, score DESC, tie);
CREATE TABLE world_rank_count(
  gid INTEGER NOT NULL, level INTEGER NOT NULL, prefix INTEGER NOT NULL, n INTEGER NOT NULL,
  PRIMARY KEY(gid, level, prefix)) WITHOUT ROWID;
)";

// Builds one INSERT with a row per level, such as (NEW.gid, 0, <prefix of NEW.score at 0>, 1); an
// existing node row has its n raised by one instead.
std::string CountPath(const std::string& row) {
    std::string sql = "INSERT INTO world_rank_count(gid, level, prefix, n) VALUES ";
    for (int level = 0; level < ranking::kLevels; ++level) {
        if (level > 0) sql += ", ";
        sql += "(" + row + ".gid, " + std::to_string(level) + ", " + ranking::PrefixSql(row + ".score", level) + ", 1)";
    }
    return sql + " ON CONFLICT(gid, level, prefix) DO UPDATE SET n = n + 1;\n";
}

// Decrements every level's node and leaves rows whose n reaches zero in place.
std::string UncountPath(const std::string& row) {
    std::string sql;
    for (int level = 0; level < ranking::kLevels; ++level)
        sql += "UPDATE world_rank_count SET n = n - 1 WHERE gid = " + row +
               ".gid AND level = " + std::to_string(level) +
               " AND prefix = " + ranking::PrefixSql(row + ".score", level) + ";\n";
    // The later equal results move up one.
    sql += "UPDATE world_result SET tie = tie - 1 WHERE gid = " + row + ".gid AND score = " + row +
           ".score AND tie > " + row + ".tie;\n";
    return sql;
}

// The rank among equal scores of a result entered now: the count of its score before it.
std::string TieOfNew(const std::string& row) {
    // COALESCE gives 0 when the node has no row yet, the first result of its score.
    return "COALESCE((SELECT n FROM world_rank_count WHERE gid = " + row +
           ".gid AND level = 0 AND prefix = " + ranking::PrefixSql(row + ".score", 0) + "), 0)";
}

// In each trigger the new tie is read before CountPath runs, so the count does not yet include the
// row itself.
std::string RankTriggers() {
    // The store enters each result with its tie; a row added by hand gets it here.
    return "CREATE TRIGGER IF NOT EXISTS world_result_added AFTER INSERT ON world_result BEGIN\n"
           "UPDATE world_result SET tie = " +
           TieOfNew("NEW") + " WHERE NEW.tie IS NULL AND id = NEW.id;\n" + CountPath("NEW") +
           "END;\n"
           "CREATE TRIGGER IF NOT EXISTS world_result_removed AFTER DELETE ON world_result BEGIN\n" +
           UncountPath("OLD") +
           "END;\n"
           "CREATE TRIGGER IF NOT EXISTS world_result_moved AFTER UPDATE OF gid, score ON world_result "
           "WHEN OLD.gid IS NOT NEW.gid OR OLD.score IS NOT NEW.score BEGIN\n" +
           UncountPath("OLD") + "UPDATE world_result SET tie = " + TieOfNew("NEW") + " WHERE id = NEW.id;\n" +
           CountPath("NEW") + "END;\n";
}

// The node counts of the results already stored, one level at a time.
std::string FillCounts() {
    // One INSERT … SELECT per level, grouping the stored rows by gid and that level's prefix; run
    // only when the counts table is first created.
    std::string sql;
    for (int level = 0; level < ranking::kLevels; ++level)
        sql += "INSERT INTO world_rank_count(gid, level, prefix, n) SELECT gid, " + std::to_string(level) + ", " +
               ranking::PrefixSql("score", level) + " AS node, COUNT(*) FROM world_result GROUP BY gid, node;\n";
    return sql;
}

int UserVersion(Connection& connection) {
    auto version = connection.Prepare("PRAGMA user_version");
    // A new file reports user_version 0, and so does an empty result.
    return version.Step() ? version.Int(0) : 0;
}

bool HasColumn(Connection& connection, const std::string& table, const std::string& column) {
    auto columns = connection.Prepare("SELECT COUNT(*) FROM pragma_table_info(?1) WHERE name = ?2");
    columns.Bind(table).Bind(column);
    return columns.Step() && columns.Int(0) == 1;
}

// The names are pasted into SQL, so only literals from this file are passed; adding a NOT NULL
// column needs the DEFAULT given here.
void AddColumn(Connection& connection, const std::string& table, const std::string& column) {
    if (!HasColumn(connection, table, column))
        connection.Exec(("ALTER TABLE " + table + " ADD COLUMN " + column + " INTEGER NOT NULL DEFAULT 0").c_str());
}

bool HasTable(Connection& connection, const std::string& table) {
    auto tables = connection.Prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    tables.Bind(table);
    return tables.Step() && tables.Int(0) == 1;
}

// Brings any earlier layout up to date; on a new file it creates everything. Earlier layouts
// ranked results by counting rows and believed a completed cycle on the game's word alone.
void Upgrade(Connection& writer) {
    // Tables come first so that the column checks and ALTERs below find them.
    writer.Exec(kTables);
    // Checked before AddColumn, which would make it true in any case.
    const bool countedSessions = HasColumn(writer, "account", "settled_sessions");
    for (const char* column : {"cycle_open", "cycle_result", "session_booked", "settled_sessions"})
        AddColumn(writer, "account", column);
    // The game's own count of the current cycle's games is the best guess of the sessions settled
    // so far, so a cycle under way when the server is upgraded still completes.
    if (!countedSessions) writer.Exec("UPDATE account SET settled_sessions = MIN(MAX(konl / 10, 0), 4)");
    // Seats taken before the seat secrets have none.
    if (!HasColumn(writer, "tour_seat", "secret"))
        writer.Exec("ALTER TABLE tour_seat ADD COLUMN secret TEXT NOT NULL DEFAULT ''");
    // Tables entered before fair tables dealt the classic way; their servers enter them again as they start.
    AddColumn(writer, "tour_table", "classic");
    if (!HasColumn(writer, "world_result", "tie")) {
        writer.Exec("ALTER TABLE world_result ADD COLUMN tie INTEGER");
        // Numbers each gid and score group 0, 1, … in id order, the order in which the rows were
        // entered.
        writer.Exec(
            "UPDATE world_result SET tie = ranked.tie FROM (SELECT id, ROW_NUMBER() OVER "
            "(PARTITION BY gid, score ORDER BY id) - 1 AS tie FROM world_result) AS ranked "
            "WHERE world_result.id = ranked.id");
    }
    if (!HasTable(writer, "world_rank_count")) {
        // kRankIndexes creates its indexes without IF NOT EXISTS, so older ones of the same names
        // are dropped first.
        writer.Exec("DROP INDEX IF EXISTS world_rank; DROP INDEX IF EXISTS world_player;");
        writer.Exec(kRankIndexes);
        writer.Exec(FillCounts().c_str());
    }
    // Triggers come last, after the counts hold every stored row; IF NOT EXISTS keeps a rerun from
    // failing.
    writer.Exec(RankTriggers().c_str());
}

}  // namespace

void PrepareSchema(Connection& writer) {
    // The version is read inside the write transaction, so two processes cannot both upgrade; on
    // an early return or a throw the destructor rolls back an unchanged transaction.
    Transaction transaction(writer, Transaction::Kind::Write);
    const int version = UserVersion(writer);
    if (version == kSchemaVersion) return;
    if (version > kSchemaVersion) throw StoreError("the database was made by a newer kavra-server");
    Upgrade(writer);
    // user_version is set inside the same transaction, so it only rises if the whole upgrade
    // commits.
    writer.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    transaction.Commit();
}

void CheckSchema(Connection& reader) {
    // A reader cannot run Upgrade, so any other version, older or newer, stops the store.
    if (UserVersion(reader) != kSchemaVersion)
        throw StoreError("the database needs an upgrade, which a read-only folder does not allow");
}

}  // namespace kavra::server::sqlite
