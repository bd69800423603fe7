#include "bench/bench_fill.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/store_factory.h"
#include "server/world_ranking.h"
#ifdef KAVRA_WITH_POSTGRESQL
#include <pqxx/pqxx>
#endif

namespace kavra::bench {
namespace {

namespace fs = std::filesystem;

// SQL run on the store's database from outside, as an operator would.
class Outside {
public:
    Outside(const fs::path& file, const std::string& database) : database_(database) {
        if (database_.empty() && sqlite3_open(file.c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
    }
    ~Outside() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        if (!database_.empty()) {
#ifdef KAVRA_WITH_POSTGRESQL
            pqxx::connection connection(database_);
            pqxx::nontransaction transaction(connection);
            transaction.exec(sql);
#endif
            return;
        }
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error("fill: " + message);
        }
    }

private:
    std::string database_;
    sqlite3* db_ = nullptr;
};

// Rows 0..n-1 of a generated series, in either dialect.
std::string Series(const std::string& database, int n) {
    if (!database.empty()) return "SELECT i FROM generate_series(0, " + std::to_string(n - 1) + ") AS i";
    return "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " + std::to_string(n - 1) +
           ") SELECT i FROM s";
}

// The world results and accounts of a database from before the score tree (the first layout): a
// SQLite file filled this way is ranked by the store's upgrade in a few bulk statements rather than
// by its triggers row by row, and the store of any version opens it.
constexpr const char* kFirstLayout = R"(
CREATE TABLE world_result(
  id INTEGER PRIMARY KEY, gid INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT NOT NULL,
  country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL,
  r09 TEXT NOT NULL, r10 TEXT NOT NULL);
CREATE INDEX world_rank ON world_result(gid, score DESC, id);
CREATE INDEX world_player ON world_result(gid, nick, city, score DESC);
CREATE TABLE account(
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
  score INTEGER NOT NULL DEFAULT 0, g_r1 INTEGER NOT NULL DEFAULT 0, g_r2 TEXT NOT NULL DEFAULT '');
CREATE INDEX account_rating ON account(has_game, rating DESC);
)";

// --rows results of distinct scores that do not arrive in order, and --accounts accounts with one
// password, the first --players of them the players.
void Fill(Outside& outside, const std::string& database, const FillSize& o, const std::string& hash) {
    if (o.rows > 0)
        outside.Exec("INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) SELECT " +
                     std::to_string(o.category) + ", ((i * 7919) % " + std::to_string(o.rows) +
                     " + 1) * 10, 'p' || i, 'LV', 'Riga', 'M', '5.7f', '', '' FROM (" + Series(database, o.rows) +
                     ") AS g");
    if (o.accounts > 0)
        outside.Exec(
            "INSERT INTO account(nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, r04, "
            "r05, r06, has_game, kon, rating) SELECT 'u' || i, '" +
            hash +
            "', 'Riga', 'Latvia', '3-021', 'M', '', '01.01.2026', '', '', '', 10, 0, 0, 1, 50, (i * 37) % 1000 "
            "FROM (" +
            Series(database, o.accounts) + ") AS g");
}

// The same rows in PostgreSQL, without the triggers' row-by-row work: in one session with the
// triggers off (the test cluster's user may), the results go in with their ties (the scores are
// distinct, so every tie is 0) and the score tree's counts are made in one grouped statement.
void FillPostgres(Outside& outside, const std::string& database, const FillSize& o, const std::string& hash) {
    namespace ranking = kavra::server::ranking;
    std::string sql = "SET session_replication_role = replica;\n";
    if (o.rows > 0) {
        sql += "INSERT INTO world_result(gid, score, tie, nick, country, city, r07, r08, r09, r10) SELECT " +
               std::to_string(o.category) + ", ((i::bigint * 7919) % " + std::to_string(o.rows) +
               " + 1) * 10, 0, 'p' || i, 'LV', 'Riga', 'M', '5.7f', '', '' FROM (" + Series(database, o.rows) +
               ") AS g;\n";
        sql += "INSERT INTO world_rank_count(gid, level, prefix, n) SELECT gid, level, (" +
               ranking::PrefixSql("score::bigint", 0) + ") >> (" + std::to_string(ranking::kDigitBits) +
               " * level) AS node, COUNT(*) FROM world_result, generate_series(0, " +
               std::to_string(ranking::kTopLevel) + ") AS level GROUP BY gid, level, node;\n";
    }
    sql += "SET session_replication_role = origin;\n";
    outside.Exec(sql);
    FillSize accountsOnly = o;
    accountsOnly.rows = 0;
    Fill(outside, database, accountsOnly, hash);
}

}  // namespace

void FillDatabase(const fs::path& dir, const std::string& database, const FillSize& size, const std::string& hash) {
    const fs::path file = dir / "kavra-services.db";
    if (database.empty()) {
        Outside outside(file, database);
        outside.Exec(kFirstLayout);
        outside.Exec("BEGIN");
        Fill(outside, database, size, hash);
        outside.Exec("COMMIT");
        return;
    }
#ifdef KAVRA_WITH_POSTGRESQL
    // The store lays out its tables; the rows go in from outside.
    kavra::server::OpenStore(dir, database).reset();
    Outside outside(file, database);
    FillPostgres(outside, database, size, hash);
    outside.Exec("VACUUM ANALYZE");
#else
    throw std::runtime_error("built without PostgreSQL");
#endif
}

}  // namespace kavra::bench
