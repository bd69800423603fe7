#include "store_factory.h"

#include "sqlite_store.h"
#ifdef KAVRA_WITH_POSTGRESQL
#include "postgres_store.h"
#endif

namespace kavra::server {

bool IsPostgresAddress(std::string_view database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

bool PostgresAvailable() {
#ifdef KAVRA_WITH_POSTGRESQL
    return true;
#else
    return false;
#endif
}

std::unique_ptr<ServiceStore> OpenStore(const std::filesystem::path& dataDir, const std::string& database,
                                        StoreUse use) {
    if (database.empty()) return std::make_unique<SqliteStore>(dataDir / kDatabaseFileName, use);
    // The address is checked before the build is, so a malformed setting gets this error with or
    // without PostgreSQL.
    if (!IsPostgresAddress(database)) throw StoreError("the database must be a postgresql:// address");
#ifdef KAVRA_WITH_POSTGRESQL
    return std::make_unique<PostgresStore>(database, use);
#else
    throw StoreError("this kavra-server was built without PostgreSQL support (libpqxx)");
#endif
}

}  // namespace kavra::server
