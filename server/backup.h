#pragma once
// Backups of the SQLite store that a running server may go on writing to: SQLite's online backup
// copies a consistent state page by page, so neither the server nor the copy has to stop.
#include <filesystem>
#include <string>

namespace kavra::server {

// Copies the database `database` into `target` (replaced whole, never left half written) and checks
// the copy. Empty on success, else what went wrong.
std::string BackUpDatabase(const std::filesystem::path& database, const std::filesystem::path& target);

// Puts the checked backup `backup` in place of the database `database`, in one transaction of the
// database's own journal, so an old write-ahead log can never be replayed over it. Empty on
// success, else what went wrong; the database is unchanged then.
std::string RestoreDatabase(const std::filesystem::path& backup, const std::filesystem::path& database);

}  // namespace kavra::server
