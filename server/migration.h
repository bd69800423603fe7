#pragma once
// kavra-server --migrate-from FILE --database postgresql://...: a community moves from SQLite to
// PostgreSQL with everything it has (accounts with their password hashes, points, game records and
// cycles, world tables with their places, statistics, the tournament's figures, news, and the
// account pictures of the folder beside FILE). Everything goes in one transaction into a database
// that holds no data yet, and every row is read back and compared with its source before the
// transaction commits: a move either is whole and checked, or leaves the target as it was.
#include <filesystem>
#include <ostream>
#include <string>

namespace kavra::server {

// The exit code: 0 moved and checked, 2 a target that holds data or a source that is no services
// database, 1 anything else that failed. Says what it moved on `log`, what went wrong on `errors`.
int MigrateToPostgres(const std::filesystem::path& sqliteFile, const std::string& database, std::ostream& log,
                      std::ostream& errors);

}  // namespace kavra::server
