#pragma once
// The benchmarks' databases: many world results and accounts put in with a few bulk statements, in
// SQLite (the layout of the first server version, which every version opens and upgrades) or in a
// PostgreSQL database the store has laid out.
#include <filesystem>
#include <string>

namespace kavra::bench {

// What a filled database holds: `rows` world results of category `category` with distinct scores
// that do not arrive in order, nicks "p0", "p1", ...; `accounts` accounts "u0", "u1", ... with the
// password hash `hash`, all with a game record.
struct FillSize {
    int category = 815;
    int rows = 0;
    int accounts = 0;
};

// Fills the store of the data folder `dir` (its SQLite file, or `database` when that names a
// PostgreSQL database), which must not exist yet in SQLite; throws std::runtime_error on failure.
void FillDatabase(const std::filesystem::path& dir, const std::string& database, const FillSize& size,
                  const std::string& hash);

}  // namespace kavra::bench
