/*
 * Copies a community's SQLite services database into an empty PostgreSQL database inside one
 * transaction. Tables() fixes each table's columns, row order and row filter. SourceRows reads
 * each SQLite table as text already in the target's form, and Insert writes it through a prepared
 * statement; the world score tree is not copied but counted afresh by CountWorldResults. Each
 * table is then read back with TargetRows and compared with what was read, pictures are copied and
 * checked one by one, and only then does the transaction commit. Any mismatch or exception returns
 * before the commit, so the uncommitted pqxx::work is aborted and the target keeps nothing.
 */
#include "migration.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "picture_upload.h"
#include "records/codec1251.h"
#include "sqlite_store.h"
#ifdef KAVRA_WITH_POSTGRESQL
#include <pqxx/pqxx>

#include "postgres_pool.h"
#include "postgres_schema.h"
#include "world_ranking.h"
#endif

namespace kavra::server {

#ifndef KAVRA_WITH_POSTGRESQL

// Built without PostgreSQL, every call ignores its arguments and ends with exit code 2.
int MigrateToPostgres(const std::filesystem::path&, const std::string&, std::ostream&, std::ostream& errors) {
    errors << "kavra-server: this kavra-server was built without PostgreSQL support (libpqxx)\n";
    return 2;
}

#else

namespace {

namespace fs = std::filesystem;

// How a column's value moves: numbers as they are, texts from the SQLite store's Windows-1251 to
// the PostgreSQL store's UTF-8, and texts that both keep alike (password hashes, news, dates).
enum class Kind { Integer, Real, Text1251, Text };

// The name is used verbatim in both stores' SQL; the kind picks the conversion in SourceRows and
// the formatting in TargetRows.
struct Column {
    const char* name;
    Kind kind;
};

// The order must give the same row sequence on both sides, because the read-back compares rows
// position by position; `where` filters the SQLite read and the PostgreSQL read-back alike.
struct TableMove {
    const char* name;
    const char* order;  // the rows in this order on both sides
    std::vector<Column> columns;
    const char* where = "TRUE";  // the rows that count
};

// Short aliases that keep the column lists below compact.
constexpr Kind I = Kind::Integer, T = Kind::Text1251;

// The tables a community keeps. The tournament's seats, tables in play and table owners belong to
// running table servers and start empty.
const std::vector<TableMove>& Tables() {
    // Built once on first call. The column order assembled here (fixed fields, then p1 to p14 or
    // x1 to x12, then the game fields) is the order of every SELECT and INSERT for the table.
    static const std::vector<TableMove> tables = [] {
        std::vector<Column> statistics{{"gid", I}, {"stat1", I}, {"stat2", I}, {"stat3", I}, {"stat4", T}};
        std::vector<Column> account{{"nick", T},  {"pw_hash", Kind::Text}, {"city", T}, {"country1", T},
                                    {"country2", T}, {"sex", T},           {"email", T}, {"dater", T},
                                    {"r01", T},   {"r02", T},              {"r03", T},   {"r04", I},
                                    {"r05", I},   {"r06", I}};
        static const char* const kProfile[] = {"p1", "p2", "p3",  "p4",  "p5",  "p6",  "p7",
                                               "p8", "p9", "p10", "p11", "p12", "p13", "p14"};
        static const char* const kCounters[] = {"x1", "x2", "x3", "x4",  "x5",  "x6",
                                                "x7", "x8", "x9", "x10", "x11", "x12"};
        for (const char* p : kProfile) account.push_back({p, T});
        for (const char* x : kCounters) statistics.push_back({x, I});
        for (const Column& c : std::vector<Column>{{"has_game", I},
                                                   {"kon", I},
                                                   {"best", I},
                                                   {"rating", Kind::Real},
                                                   {"sessions", I},
                                                   {"konl", I},
                                                   {"score", I},
                                                   {"g_r1", I},
                                                   {"g_r2", T},
                                                   {"cycle_open", I},
                                                   {"cycle_result", I},
                                                   {"session_booked", I},
                                                   {"settled_sessions", I}})
            account.push_back(c);
        // Tables are read and inserted in this order. world_rank_count is read only to be
        // compared; its target rows come from CountWorldResults.
        return std::vector<TableMove>{
            {"account", "nick", account},
            {"statistics", "gid", statistics},
            {"world_result",
             "gid, score, tie, id",
             {{"id", I},
              {"gid", I},
              {"score", I},
              {"tie", I},
              {"nick", T},
              {"country", T},
              {"city", T},
              {"r07", T},
              {"r08", T},
              {"r09", T},
              {"r10", T}}},
            // Nodes whose results have all gone stay behind in the SQLite store with a count of 0.
            {"world_rank_count", "gid, level, prefix", {{"gid", I}, {"level", I}, {"prefix", I}, {"n", I}}, "n > 0"},
            {"tour_record", "nick", {{"nick", T}, {"score", I}, {"kon", I}, {"rating", I}}},
            {"news", "number", {{"number", I}, {"text", Kind::Text}, {"date", Kind::Text}}},
        };
    }();
    return tables;
}

// Joins the column names with ", ", e.g. gid and stat1 give "gid, stat1"; the empty check keeps a
// separator off the front.
std::string ColumnList(const TableMove& table) {
    std::string list;
    for (const Column& c : table.columns) list.append(list.empty() ? "" : ", ").append(c.name);
    return list;
}

// "%.17g" prints enough significant digits for a double to round-trip, so a rating read from
// either store formats to the same text, e.g. 0.1 gives "0.10000000000000001".
std::string Real(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Lets the Sqlite handle close the database on every return path of MigrateToPostgres.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Sqlite = std::unique_ptr<sqlite3, SqliteCloser>;

// Every row of a table in the SQLite file, each value as the PostgreSQL store keeps it, as text.
std::vector<std::vector<std::string>> SourceRows(sqlite3* db, const TableMove& table) {
    // The same SELECT shape TargetRows builds, so both sides yield rows in the same order under
    // the same filter.
    const std::string sql = "SELECT " + ColumnList(table) + " FROM " + table.name + " WHERE " + table.where +
                            " ORDER BY " + table.order;
    sqlite3_stmt* statement = nullptr;
    // Fails when the source lacks the table or one of its columns.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("the source has no readable table ") + table.name);
    std::vector<std::vector<std::string>> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const int c = static_cast<int>(i);
            // A NULL column gives a null pointer and so an empty string; the byte count keeps any
            // embedded zero bytes in the text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            const std::string raw = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)))
                                         : std::string();
            switch (table.columns[i].kind) {
                // Numbers go through SQLite's own conversion, so a NULL becomes 0 or 0.0 rather
                // than an empty value.
                case Kind::Integer: row.push_back(std::to_string(sqlite3_column_int64(statement, c))); break;
                case Kind::Real: row.push_back(Real(sqlite3_column_double(statement, c))); break;
                // Converted here so the rows kept for comparison are already in the form the
                // target stores.
                case Kind::Text1251: row.push_back(Cp1251ToUtf8(raw)); break;
                case Kind::Text: row.push_back(raw); break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    // Any code other than SQLITE_DONE means stepping stopped on an error rather than at the end of
    // the rows.
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("reading ") + table.name + ": " + sqlite3_errmsg(db));
    return rows;
}

// Non-real columns are taken as PostgreSQL's text output, which for integers is the same decimal
// text std::to_string gives; reals are reparsed and reformatted with Real so both sides print
// alike.
std::vector<std::vector<std::string>> TargetRows(pqxx::work& transaction, const TableMove& table) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : transaction.exec("SELECT " + ColumnList(table) + " FROM " + table.name + " WHERE " +
                                          table.where + " ORDER BY " + table.order)) {
        std::vector<std::string> row;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const auto& field = r[static_cast<int>(i)];
            row.push_back(table.columns[i].kind == Kind::Real ? Real(field.as<double>())
                                                              : std::string(field.c_str(), field.size()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds "$1, $2, $3" for three columns, prepares one INSERT per table under a name made from the
// table's, then runs it per row with every value passed as text for PostgreSQL to convert to the
// column's type.
void Insert(pqxx::work& transaction, const TableMove& table, const std::vector<std::vector<std::string>>& rows) {
    std::string values;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        values.append(i ? ", $" : "$").append(std::to_string(i + 1));
    const std::string name = std::string("kavra_move_") + table.name;
    transaction.conn().prepare(name, std::string("INSERT INTO ") + table.name + "(" + ColumnList(table) +
                                         ") VALUES(" + values + ")");
    for (const auto& row : rows) transaction.exec_prepared(name, pqxx::prepare::make_dynamic_params(row));
}

// The score tree of the moved results, counted in one statement per table rather than row by row.
void CountWorldResults(pqxx::work& transaction) {
    // The cross join with generate_series gives each result one row per level from 0 to kTopLevel;
    // the score's prefix shifted right by kDigitBits times the level names its node, and GROUP BY
    // counts each node. Only nodes with results appear, which matches the "n > 0" filter on the
    // source side.
    transaction.exec("INSERT INTO world_rank_count(gid, level, prefix, n) SELECT gid, level, " +
                     ranking::PrefixSql("score::bigint", 0) + " >> (" + std::to_string(ranking::kDigitBits) +
                     " * level), COUNT(*) FROM world_result, generate_series(0, " +
                     std::to_string(ranking::kTopLevel) + ") AS level GROUP BY 1, 2, 3");
}

// The pictures of the folder beside the SQLite file; their number.
std::size_t MovePictures(pqxx::work& transaction, const fs::path& folder, std::ostream& errors) {
    // An iteration error, such as a missing pictures folder, ends the loop quietly, so no folder
    // means 0 pictures.
    std::size_t moved = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // Hidden files, names not ending in ".jpg", non-regular files and symlinks are skipped;
        // errors from these status queries count as a no.
        if (name.starts_with(".") || !name.ends_with(".jpg") || !it->is_regular_file(ignored) ||
            it->is_symlink(ignored))
            continue;
        // Drops the four characters of ".jpg" and maps the rest to a nick; a name that maps to
        // none is reported and skipped rather than failing the move.
        const auto nick = PictureNick(name.substr(0, name.size() - 4));
        if (!nick) {
            errors << "kavra-server: left out the picture " << name << ": not an account's nick\n";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const pqxx::binarystring bytes(jpeg);
        // The upsert makes a later file mapping to the same nick replace an earlier one; the nick
        // goes in as UTF-8, as the account's does.
        transaction.exec_params("INSERT INTO picture(nick, jpeg) VALUES($1, $2) ON CONFLICT(nick) DO UPDATE SET "
                                "jpeg = EXCLUDED.jpeg",
                                Cp1251ToUtf8(*nick), bytes);
        // Read back within the transaction and compared byte for byte; a mismatch throws, which
        // aborts the whole move, rows included.
        const auto back = transaction.exec_params("SELECT jpeg FROM picture WHERE nick = $1", Cp1251ToUtf8(*nick));
        if (back.empty() || pqxx::binarystring(back[0][0]).str() != jpeg)
            throw std::runtime_error("the picture " + name + " did not read back the same");
        ++moved;
    }
    return moved;
}

// The sum of the row counts of the listed tables; a single row anywhere makes the target count as
// holding data.
bool TargetHoldsData(pqxx::work& transaction) {
    return transaction
        .exec("SELECT (SELECT COUNT(*) FROM account) + (SELECT COUNT(*) FROM world_result) + "
              "(SELECT COUNT(*) FROM statistics) + (SELECT COUNT(*) FROM tour_record) + "
              "(SELECT COUNT(*) FROM news) + (SELECT COUNT(*) FROM picture)")[0][0]
        .as<long long>() > 0;
}

}  // namespace

int MigrateToPostgres(const fs::path& sqliteFile, const std::string& database, std::ostream& log,
                      std::ostream& errors) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed on that path too;
    // closing a null handle does nothing.
    sqlite3* raw = nullptr;
    if (!fs::is_regular_file(sqliteFile) ||
        sqlite3_open_v2(sqliteFile.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        errors << "kavra-server: cannot open the SQLite database " << sqliteFile.string() << "\n";
        return 2;
    }
    const Sqlite source(raw);
    // Waits up to 5000 ms on a locked file instead of failing at once.
    sqlite3_busy_timeout(raw, 5000);
    // The upgrading store is a temporary of this block, so it is closed before any row is read;
    // statements prepared afterwards on the read-only handle see the upgraded layout.
    try {
        // A file of an earlier layout is brought up to this one first, as a start of the server would.
        SqliteStore upgraded(sqliteFile, StoreUse::Command);
    } catch (const std::exception& e) {
        // A file whose layout the store rejects ends with exit code 2, as the header documents.
        errors << "kavra-server: " << sqliteFile.string() << " is no services database: " << e.what() << "\n";
        return 2;
    }
    try {
        // The schema is prepared on the session before the transaction opens, so the moved tables
        // exist when it starts.
        postgres::Session session(postgres::WithConnectTimeout(database));
        postgres::PrepareSchema(session);
        // Left uncommitted, pqxx::work aborts on destruction, so every return and throw below
        // discards all writes.
        pqxx::work transaction(session.connection());
        // A whole community's rows move in a few long statements: the bounds a serving call waits
        // under do not apply here.
        transaction.exec("SET LOCAL lock_timeout = 0; SET LOCAL statement_timeout = 0");
        // One move at a time, and none beside a server that writes.
        transaction.exec("LOCK TABLE account, world_result, world_rank_count, statistics, tour_record, news, picture "
                         "IN EXCLUSIVE MODE");
        // Checked under the exclusive lock, before anything is written; exit code 2.
        if (TargetHoldsData(transaction)) {
            errors << "kavra-server: the PostgreSQL database holds data already; moving into it would mix two "
                      "communities. Name an empty database.\n";
            return 2;
        }
        // The results keep their ids and ties; their score tree is counted afresh below.
        transaction.exec("ALTER TABLE world_result DISABLE TRIGGER USER");
        // Keeps what was read from SQLite per table, so the read-back is compared with exactly
        // these rows and the log counts them.
        std::vector<std::pair<const TableMove*, std::vector<std::vector<std::string>>>> moved;
        for (const TableMove& table : Tables()) {
            moved.emplace_back(&table, SourceRows(source.get(), table));
            // world_rank_count is read but not inserted.
            if (std::string_view(table.name) != "world_rank_count") Insert(transaction, table, moved.back().second);
        }
        // Runs once, after all world_result rows are in, and before the user triggers are turned
        // back on.
        CountWorldResults(transaction);
        transaction.exec("ALTER TABLE world_result ENABLE TRIGGER USER");
        // setval with is_called true when the table has rows makes the next id MAX+1, e.g. 57
        // gives 58; on an empty table the value 1 with is_called false makes the next id 1.
        transaction.exec("SELECT setval(pg_get_serial_sequence('world_result', 'id'), "
                         "GREATEST((SELECT MAX(id) FROM world_result), 1), (SELECT COUNT(*) > 0 FROM world_result))");
        transaction.exec("SELECT setval(pg_get_serial_sequence('news', 'number'), "
                         "GREATEST((SELECT MAX(number) FROM news), 1), (SELECT COUNT(*) > 0 FROM news))");
        // Row for row, read back within the transaction: the score tree counted here must agree
        // with the one the SQLite store kept.
        for (const auto& [table, rows] : moved) {
            // For world_rank_count this compares the freshly counted tree with the nonzero nodes
            // the SQLite store kept.
            const auto back = TargetRows(transaction, *table);
            if (back != rows) {
                // Finds the first position where the rows differ, or the shorter length when one
                // list is a prefix of the other; it is reported counting from 1.
                std::size_t first = 0;
                while (first < rows.size() && first < back.size() && rows[first] == back[first]) ++first;
                errors << "kavra-server: " << table->name << " does not read back the same (" << rows.size()
                       << " rows moved, " << back.size() << " read back, the first difference at row " << first + 1
                       << "); nothing was moved\n";
                // Returning here aborts the transaction, which is why the message says nothing was
                // moved.
                return 1;
            }
        }
        // Pictures go in the same transaction, so a picture that fails to read back undoes the
        // rows as well.
        const std::size_t pictures = MovePictures(transaction, sqliteFile.parent_path() / "pictures", errors);
        // Success is logged only after the commit has gone through.
        transaction.commit();
        for (const auto& [table, rows] : moved)
            log << "kavra-server: moved " << rows.size() << " rows of " << table->name << ", each checked\n";
        log << "kavra-server: moved " << pictures << " account pictures, each checked" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        // Any exception from connecting, the schema, a statement or a picture check ends here with
        // exit code 1; unwinding has already aborted the transaction.
        errors << "kavra-server: the move failed, nothing was moved: " << e.what() << "\n";
        return 1;
    }
}

#endif

}  // namespace kavra::server
