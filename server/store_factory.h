#pragma once
// Where the services keep their data: the SQLite file in the data folder (the default), or a
// PostgreSQL database named by its address.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "store.h"

namespace kavra::server {

// The name of the database file in the data folder.
inline constexpr const char* kDatabaseFileName = "kavra-services.db";

// True for an address of a PostgreSQL database ("postgresql://..." or "postgres://...").
bool IsPostgresAddress(std::string_view database);

// False when this build has no PostgreSQL store.
bool PostgresAvailable();

// SQLite in `dataDir` when `database` is empty, else the PostgreSQL database it names. Throws
// StoreError when the store cannot be opened.
std::unique_ptr<ServiceStore> OpenStore(const std::filesystem::path& dataDir, const std::string& database,
                                        StoreUse use = StoreUse::Serving);

}  // namespace kavra::server
