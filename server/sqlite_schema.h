#pragma once
// The SQLite store's tables, indexes and triggers (server/README.md shows them), and the upgrade of
// a database made by an earlier version. The version lives in PRAGMA user_version.
#include "sqlite_connection.h"

namespace kavra::server::sqlite {

inline constexpr int kSchemaVersion = 3;

// Creates the tables of a new database or upgrades an older one, in one write transaction, so a
// second process opening the file at the same moment waits and then finds it done.
void PrepareSchema(Connection& writer);

// For a database that can only be read: throws StoreError unless it is at kSchemaVersion.
void CheckSchema(Connection& reader);

}  // namespace kavra::server::sqlite
