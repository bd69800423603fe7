#pragma once
// kavra-server's command line: one table of options, each with its values, its help text and how it
// is taken. The usage text is made from the table.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_address.h"
#include "http_limits.h"
#include "points_page.h"
#include "write_limits.h"

namespace kavra::server {

struct ServerOptions {
    std::string data;
    std::string listen = "127.0.0.1:8095";
    std::optional<std::string> publicUrl;  // checked
    std::string ftpUrl;                    // checked
    std::string tablePort, tableAddress, tables, classicTables;
    std::string downloads, music;
    std::string portFile;  // where the bound ports are written, for tests and benchmarks
    std::string database;
    int botsAfter = 0;
    // For tests and trials: a short move limit and quick computer players.
    int moveLimit = 36;
    int botPause = 800;
    int writesPerMinute = WriteRate{}.perMinute;
    int writeBurst = WriteRate{}.burst;
    bool pauseWorld = false;
    std::optional<std::uint64_t> dealSeed;
    std::optional<PointsPage> pointsPage;
    HttpLimits httpLimits;
    TrustedProxies trustedProxies;
    // Who may read /metrics: loopback unless given.
    std::optional<TrustedProxies> metricsFrom;
    bool accessLog = false;
    // How long a PostgreSQL database that is not up at start is waited for.
    int databaseWait = 300;
    // At SIGTERM, how long running games may go on before they are cut.
    int drainSeconds = 180;
    // The commands that do one thing and exit.
    std::optional<std::string> news;
    std::optional<std::pair<std::string, std::string>> grant;   // nick, amount
    std::optional<std::pair<bool, std::string>> backupOrRestore;  // backup?, file
    std::optional<std::string> migrateFrom;                      // a SQLite database file
    bool help = false;
    bool version = false;
};

// Reads the arguments; nothing and `problem` set (possibly empty: no specific words) when they are
// wrong.
std::optional<ServerOptions> ReadServerOptions(int argc, char** argv, std::string& problem);

// The usage, with every option of the table.
std::string ServerUsage();

}  // namespace kavra::server
