#pragma once
// The PostgreSQL store's tables, indexes and triggers: the SQLite store's, in PostgreSQL's words.
// Texts are kept as UTF-8 (the store converts from and to Windows-1251), so the operator's psql
// shows them as they are.
#include "postgres_pool.h"

namespace kavra::server::postgres {

// 3: account pictures in the database. 4: the statistics' totals in 64 bits.
inline constexpr int kSchemaVersion = 4;

// Creates what is missing, under a lock, so several processes starting at once do it once.
void PrepareSchema(Session& session);

}  // namespace kavra::server::postgres
