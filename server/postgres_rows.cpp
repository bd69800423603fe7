/*
 * Helpers the PostgreSQL store shares: text conversion between Windows-1251 and UTF-8, reading
 * result rows into WorldRow, entering a result and computing its place from the score tree, and
 * transaction-scoped advisory locks.
 */
#include "postgres_rows.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "records/codec1251.h"
#include "world_ranking.h"

namespace kavra::server::postgres {

std::string ToDatabase(const std::string& text) { return Cp1251ToUtf8(text); }

std::string FromDatabase(const pqxx::field& field) { return Utf8To1251(std::string_view(field.c_str(), field.size())); }

// The column order must match KAVRA_PG_WORLD_COLUMNS: score first, then the seven texts.
WorldRow ReadWorldRow(const pqxx::row& row, std::int32_t place) {
    WorldRow r;
    r.place = place;
    r.score = row[0].as<std::int32_t>();
    r.nick = FromDatabase(row[1]);
    r.country = FromDatabase(row[2]);
    r.city = FromDatabase(row[3]);
    r.r07 = FromDatabase(row[4]);
    r.r08 = FromDatabase(row[5]);
    r.r09 = FromDatabase(row[6]);
    r.r10 = FromDatabase(row[7]);
    return r;
}

std::int64_t CountAbove(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, std::int32_t score) {
    // Built once per process. The dynamic parameters after gid are the first and last of each
    // sibling range from ranking::SiblingsAbove, flattened in pairs.
    static const std::string sql = ranking::CountAboveSql('$');
    std::vector<std::int64_t> ranges;
    for (const auto& siblings : ranking::SiblingsAbove(score)) {
        ranges.push_back(siblings.first);
        ranges.push_back(siblings.last);
    }
    const auto result = session.Run(transaction, sql.c_str(), gid, pqxx::prepare::make_dynamic_params(ranges));
    return result[0][0].as<std::int64_t>();
}

std::int32_t PlaceOf(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, std::int32_t score,
                     std::int64_t tie) {
    // For 3 higher results and a tie of 2, the place is 3 + 2 + 1 = 6. A place past the int32
    // range is clamped to its largest value.
    const std::int64_t place = CountAbove(session, transaction, gid, score) + tie + 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(place, std::numeric_limits<std::int32_t>::max()));
}

Entered AddWorldRow(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, const WorldRow& row) {
    // The trigger counts the result in the score tree (locking its nodes up to the table's total
    // until commit, so entries into one table take their places one after the other) and gives it
    // its tie.
    const auto inserted =
        session.Run(transaction,
                    "INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) "
                    "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING id, tie",
                    gid, row.score, ToDatabase(row.nick), ToDatabase(row.country), ToDatabase(row.city),
                    ToDatabase(row.r07), ToDatabase(row.r08), ToDatabase(row.r09), ToDatabase(row.r10));
    const std::int64_t id = inserted[0][0].as<std::int64_t>();
    // The tie comes back from the trigger through RETURNING and feeds the place computation
    // directly.
    return {id, PlaceOf(session, transaction, gid, row.score, inserted[0][1].as<std::int64_t>())};
}

void LockUntilCommit(Session& session, pqxx::transaction_base& transaction, LockKind kind, std::int32_t which) {
    // The lock is keyed by the kind and by the table or chat number. PostgreSQL releases it when
    // the transaction ends, whether by commit or rollback.
    session.Run(transaction, "SELECT pg_advisory_xact_lock($1, $2)", static_cast<std::int32_t>(kind), which);
}

}  // namespace kavra::server::postgres
