#pragma once
// The PostgreSQL store's tables, indexes and triggers: the SQLite store's, in PostgreSQL's words.
// Texts are kept as UTF-8 (the store converts from and to Windows-1251), so the operator's psql
// shows them as they are.
#include "postgres_pool.h"

namespace kavra::server::postgres {

// 3: account pictures in the database.
inline constexpr int kSchemaVersion = 3;

// Creates what is missing, under a lock, so several processes starting at once do it once.
void PrepareSchema(Session& session);

}  // namespace kavra::server::postgres
