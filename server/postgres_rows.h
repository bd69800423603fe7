#pragma once
// What the PostgreSQL store's parts share: texts between the wire's Windows-1251 and the database's
// UTF-8, rows read into the store's records, and places from the score tree.
#include <pqxx/pqxx>

#include <string>

#include "postgres_pool.h"
#include "store.h"

namespace kavra::server::postgres {

// A stored text as UTF-8, and back.
std::string ToDatabase(const std::string& text);
std::string FromDatabase(const pqxx::field& field);

#define KAVRA_PG_WORLD_COLUMNS "score, nick, country, city, r07, r08, r09, r10"
WorldRow ReadWorldRow(const pqxx::row& row, std::int32_t place);

// The results of table `gid` with a higher score, and the place of a stored result.
std::int64_t CountAbove(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, std::int32_t score);
std::int32_t PlaceOf(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, std::int32_t score,
                     std::int64_t tie);

// Enters a result inside the caller's transaction; returns its id and place.
struct Entered {
    std::int64_t id = 0;
    std::int32_t place = 0;
};
Entered AddWorldRow(Session& session, pqxx::transaction_base& transaction, std::int32_t gid, const WorldRow& row);

// Serialises the transactions that change one tournament table or number one chat, until commit.
enum class LockKind : std::int32_t { TourTable = 0x4B415601, ChatNumbers = 0x4B415602 };
void LockUntilCommit(Session& session, pqxx::transaction_base& transaction, LockKind kind, std::int32_t which);

}  // namespace kavra::server::postgres
