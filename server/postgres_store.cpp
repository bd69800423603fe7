/*
 * Implements the store on PostgreSQL with two pools, one for reads and one for writes, so reads
 * never wait for a connection behind writes. Each method runs its statements inside WithRetry,
 * which may run the whole lambda again on a new connection, so each lambda opens and commits its
 * own transaction. Reads use a plain nontransaction when one statement suffices, and a
 * repeatable-read snapshot when several statements must agree. Writes use a work transaction and
 * return what the insert or upsert gave back.
 */
#include "postgres_store.h"

#include <algorithm>
#include <limits>

#include "postgres_rows.h"
#include "postgres_schema.h"
#include "world_ranking.h"

namespace kavra::server {

using postgres::FromDatabase;
using postgres::Session;
using postgres::ToDatabase;

namespace {

// These are the connections a serving process may hold per pool; a command process uses one per
// pool.
constexpr int kServingReaders = 8;
constexpr int kServingWriters = 4;

// A read of one consistent snapshot across several statements.
using Snapshot = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

// The order must match ReadStatisticsRow: three totals, then the text stat4, then x1 to x12.
#define KAVRA_PG_STATISTICS_COLUMNS "stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12"

Statistics ReadStatisticsRow(const pqxx::row& row) {
    Statistics st;
    st.stat1 = row[0].as<std::int64_t>();
    st.stat2 = row[1].as<std::int64_t>();
    st.stat3 = row[2].as<std::int64_t>();
    st.stat4 = FromDatabase(row[3]);
    // Counters x1 to x12 are columns 4 to 15 of the row.
    for (int i = 0; i < 12; ++i) st.statX[static_cast<std::size_t>(i)] = row[4 + i].as<std::int64_t>();
    return st;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url, StoreUse use)
    : readers_(std::make_unique<postgres::Pool>(url, use == StoreUse::Command ? 1 : kServingReaders)),
      writers_(std::make_unique<postgres::Pool>(url, use == StoreUse::Command ? 1 : kServingWriters)) {
    // The schema is prepared through the writers' pool, so a lost connection runs it again on a
    // new one.
    writers_->WithRetry([&](Session& session) {
        postgres::PrepareSchema(session);
        // Seats belong to the connections of a running table server; none survive a restart. An
        // operator's command beside a running server must leave them alone, and so must a server
        // sharing the tables with others: its table server frees the seats of its own tables.
        if (use == StoreUse::Serving) {
            pqxx::work transaction(session.connection());
            // Both deletes go in one transaction, so a failure leaves both tables as they were.
            transaction.exec("DELETE FROM tour_seat; DELETE FROM tour_playing;");
            transaction.commit();
        }
        return 0;
    });
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::Ping() {
    // A plain SELECT 1 over the readers' pool checks that the database answers; any failure leaves
    // as the pool's exception.
    readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        transaction.exec("SELECT 1");
        return 0;
    });
}

void PostgresStore::SavePicture(const std::string& nick, std::string_view jpeg) {
    writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        const pqxx::binarystring bytes(jpeg.data(), jpeg.size());
        // This is an upsert: a second upload for the same nick replaces the stored bytes, keyed by
        // the nick in UTF-8.
        session.Run(transaction,
                    "INSERT INTO picture(nick, jpeg) VALUES($1, $2) ON CONFLICT(nick) DO UPDATE SET jpeg = EXCLUDED.jpeg",
                    ToDatabase(nick), bytes);
        transaction.commit();
        return 0;
    });
}

std::optional<std::string> PostgresStore::ReadPicture(const std::string& nick) {
    return readers_->WithRetry([&](Session& session) -> std::optional<std::string> {
        pqxx::nontransaction transaction(session.connection());
        const auto result = session.Run(transaction, "SELECT jpeg FROM picture WHERE nick = $1", ToDatabase(nick));
        // No row means no picture for that nick, which the caller sees as nothing.
        if (result.empty()) return std::nullopt;
        return pqxx::binarystring(result[0][0]).str();
    });
}

std::int32_t PostgresStore::AddWorldResult(std::int32_t gid, const WorldRow& row) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        const auto entered = postgres::AddWorldRow(session, transaction, gid, row);
        transaction.commit();
        // The place is computed before the commit, inside the same transaction as the insert.
        return entered.place;
    });
}

std::vector<WorldRow> PostgresStore::WorldTopTen(std::int32_t gid) {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        const auto result = session.Run(transaction,
                                        "SELECT " KAVRA_PG_WORLD_COLUMNS
                                        " FROM world_result WHERE gid = $1 ORDER BY score DESC, tie LIMIT 10",
                                        gid);
        std::vector<WorldRow> rows;
        // Places run 1 to 10 by position in the score-then-tie order, so no count query is needed.
        for (const auto& row : result)
            rows.push_back(postgres::ReadWorldRow(row, static_cast<std::int32_t>(rows.size()) + 1));
        return rows;
    });
}

std::vector<WorldRow> PostgresStore::WorldAround(std::int32_t gid, const std::string& nick, const std::string& city) {
    return readers_->WithRetry([&](Session& session) {
        // A snapshot, so the place and the neighbouring rows all come from one moment even while
        // results are being entered.
        Snapshot transaction(session.connection());
        const auto best = session.Run(transaction,
                                      "SELECT score, tie FROM world_result WHERE gid = $1 AND nick = $2 AND city = $3 "
                                      "ORDER BY score DESC, tie LIMIT 1",
                                      gid, ToDatabase(nick), ToDatabase(city));
        // A player with no result for this nick and city gets no rows.
        if (best.empty()) return std::vector<WorldRow>{};
        const std::int32_t score = best[0][0].as<std::int32_t>();
        const std::int64_t tie = best[0][1].as<std::int64_t>();
        // Five rows from two above the best one (fewer above it near the top), read from the index
        // outwards: the equal scores first, then the next scores.
        constexpr std::int32_t kRows = 5, kAbove = 2;
        const std::int32_t place = postgres::PlaceOf(session, transaction, gid, score, tie);
        // At place 1 no rows go above, at place 2 one does, and otherwise two.
        const std::int32_t above = std::min(kAbove, place - 1);
        std::vector<WorldRow> upper;
        // Equal scores with a smaller tie rank just above; they come nearest first.
        for (const auto& row : session.Run(transaction,
                                           "SELECT " KAVRA_PG_WORLD_COLUMNS
                                           " FROM world_result WHERE gid = $1 AND score = $2 AND tie < $3 "
                                           "ORDER BY tie DESC LIMIT $4",
                                           gid, score, tie, above))
            upper.push_back(postgres::ReadWorldRow(row, 0));
        // If too few equal scores rank above, the lowest higher scores fill in, again nearest
        // first.
        if (static_cast<std::int32_t>(upper.size()) < above)
            for (const auto& row :
                 session.Run(transaction,
                             "SELECT " KAVRA_PG_WORLD_COLUMNS " FROM world_result WHERE gid = $1 AND score > $2 "
                             "ORDER BY score, tie DESC LIMIT $3",
                             gid, score, above - static_cast<std::int32_t>(upper.size())))
                upper.push_back(postgres::ReadWorldRow(row, 0));
        // Reversed so the rows run from the top down; first is the place of the uppermost row.
        std::vector<WorldRow> rows(upper.rbegin(), upper.rend());
        const std::int32_t first = place - static_cast<std::int32_t>(rows.size());
        // The condition tie >= own tie takes the player's own row first, then the equal scores
        // below it.
        for (const auto& row : session.Run(transaction,
                                           "SELECT " KAVRA_PG_WORLD_COLUMNS
                                           " FROM world_result WHERE gid = $1 AND score = $2 AND tie >= $3 "
                                           "ORDER BY tie LIMIT $4",
                                           gid, score, tie, kRows - static_cast<std::int32_t>(rows.size())))
            rows.push_back(postgres::ReadWorldRow(row, 0));
        // Lower scores fill the rest, up to five rows.
        if (static_cast<std::int32_t>(rows.size()) < kRows)
            for (const auto& row :
                 session.Run(transaction,
                             "SELECT " KAVRA_PG_WORLD_COLUMNS " FROM world_result WHERE gid = $1 AND score < $2 "
                             "ORDER BY score DESC, tie LIMIT $3",
                             gid, score, kRows - static_cast<std::int32_t>(rows.size())))
                rows.push_back(postgres::ReadWorldRow(row, 0));
        // Places run on from first: for place 7 with two rows above, the rows get places 5, 6, 7,
        // 8 and 9 when five are found.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].place = first + static_cast<std::int32_t>(i);
        return rows;
    });
}

std::int32_t PostgresStore::WorldCount(std::int32_t gid) {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        // The total is read from the row at ranking::kTopLevel with prefix 0 of the score tree,
        // rather than counted over the results.
        const auto result =
            session.Run(transaction, "SELECT n FROM world_rank_count WHERE gid = $1 AND level = $2 AND prefix = 0", gid,
                        ranking::kTopLevel);
        // A table without results has no such row and counts 0. The total is clamped to the int32
        // range.
        if (result.empty()) return std::int32_t{0};
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(result[0][0].as<std::int64_t>(), std::numeric_limits<std::int32_t>::max()));
    });
}

std::int32_t PostgresStore::AddChatLine(std::int32_t gid, const WorldRow& row) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // Numbering is serialised per chat: the highest number is read only once the lock is held,
        // so it includes every line committed before.
        postgres::LockUntilCommit(session, transaction, postgres::LockKind::ChatNumbers, gid);
        // Chat lines use the score column as their number, so the first line of a chat gets 1.
        const auto last =
            session.Run(transaction, "SELECT COALESCE(MAX(score), 0) FROM world_result WHERE gid = $1", gid);
        const std::int64_t latest = last[0][0].as<std::int64_t>();
        WorldRow line = row;
        // At the largest int32 the number stops growing, so later lines repeat it.
        line.score = static_cast<std::int32_t>(latest < std::numeric_limits<std::int32_t>::max() ? latest + 1 : latest);
        postgres::AddWorldRow(session, transaction, gid, line);
        transaction.commit();
        return line.score;
    });
}

std::int32_t PostgresStore::AddNews(const std::string& text, const std::string& date) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The new item's number is read back from the insert; the text and date go in as given.
        const auto result =
            session.Run(transaction, "INSERT INTO news(text, date) VALUES($1, $2) RETURNING number", text, date);
        transaction.commit();
        return result[0][0].as<std::int32_t>();
    });
}

std::vector<NewsItem> PostgresStore::LatestNews(std::int32_t limit) {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        std::vector<NewsItem> items;
        for (const auto& row :
             session.Run(transaction, "SELECT number, text, date FROM news ORDER BY number DESC LIMIT $1", limit))
            items.push_back({row[0].as<std::int32_t>(), row[1].as<std::string>(), row[2].as<std::string>()});
        return items;
    });
}

Statistics PostgresStore::ReadStatistics(std::int32_t gid) {
    return readers_->WithRetry([&](Session& session) {
        pqxx::nontransaction transaction(session.connection());
        const auto result =
            session.Run(transaction, "SELECT " KAVRA_PG_STATISTICS_COLUMNS " FROM statistics WHERE gid = $1", gid);
        // A table never reported on reads as a default Statistics.
        return result.empty() ? Statistics{} : ReadStatisticsRow(result[0]);
    });
}

Statistics PostgresStore::AddStart(std::int32_t gid, std::int32_t stat1, std::int32_t stat2) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // This is an upsert. The first report for a table inserts the row with the given values,
        // and later reports add them to the stored totals. RETURNING gives the new totals in the
        // same statement.
        const auto result = session.Run(
            transaction,
            "INSERT INTO statistics AS s(gid, stat1, stat2) VALUES($1, $2, $3) ON CONFLICT(gid) DO UPDATE SET "
            "stat1 = s.stat1 + $2, stat2 = s.stat2 + $3 RETURNING " KAVRA_PG_STATISTICS_COLUMNS,
            gid, stat1, stat2);
        transaction.commit();
        return ReadStatisticsRow(result[0]);
    });
}

Statistics PostgresStore::AddLike(std::int32_t gid, std::int32_t stat3, const std::string& nick) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // stat3 is added like a total, while stat4 is overwritten with the latest nick.
        const auto result = session.Run(
            transaction,
            "INSERT INTO statistics AS s(gid, stat3, stat4) VALUES($1, $2, $3) ON CONFLICT(gid) DO UPDATE SET "
            "stat3 = s.stat3 + $2, stat4 = $3 RETURNING " KAVRA_PG_STATISTICS_COLUMNS,
            gid, stat3, ToDatabase(nick));
        transaction.commit();
        return ReadStatisticsRow(result[0]);
    });
}

Statistics PostgresStore::AddGameReport(std::int32_t gid, const std::array<std::int32_t, 12>& counters) {
    return writers_->WithRetry([&](Session& session) {
        pqxx::work transaction(session.connection());
        // The twelve counters bind to $2 through $13 in order, after gid as $1.
        const auto result = session.Run(
            transaction,
            "INSERT INTO statistics AS s(gid, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12) "
            "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) ON CONFLICT(gid) DO UPDATE SET "
            "x1 = s.x1 + $2, x2 = s.x2 + $3, x3 = s.x3 + $4, x4 = s.x4 + $5, x5 = s.x5 + $6, x6 = s.x6 + $7, "
            "x7 = s.x7 + $8, x8 = s.x8 + $9, x9 = s.x9 + $10, x10 = s.x10 + $11, x11 = s.x11 + $12, "
            "x12 = s.x12 + $13 RETURNING " KAVRA_PG_STATISTICS_COLUMNS,
            gid, pqxx::prepare::make_dynamic_params(counters));
        transaction.commit();
        return ReadStatisticsRow(result[0]);
    });
}

}  // namespace kavra::server
