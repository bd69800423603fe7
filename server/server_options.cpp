#include "server_options.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "service_urls.h"
#include "store_factory.h"

namespace kavra::server {

namespace {

using Values = std::vector<std::string>;
// Takes an option's values: the empty text when they are right, else what is wrong.
using Take = std::string (*)(ServerOptions&, const Values&);

struct Option {
    std::string_view name;
    std::string_view values;  // as the usage shows them; each word is one argument
    std::string_view help;    // lines after the first are indented under it
    Take take;
    bool forTests = false;  // listed apart, after the others
};

// A whole number from `low` to `high`, or the problem named after the option.
template <typename Number>
std::string NumberIn(std::string_view name, const std::string& text, long long low, long long high, Number& out) {
    const bool digits = !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
    const long long n = digits ? std::stoll(text) : -1;
    if (n < low || n > high)
        return std::string(name) + " must be a number from " + std::to_string(low) + " to " + std::to_string(high);
    out = static_cast<Number>(n);
    return {};
}

template <typename Rep, typename Period>
std::string MillisecondsIn(std::string_view name, const std::string& text, long long low, long long high,
                           std::chrono::duration<Rep, Period>& out) {
    long long ms = 0;
    std::string problem = NumberIn(name, text, low, high, ms);
    if (problem.empty()) out = std::chrono::milliseconds(ms);
    return problem;
}

std::string TakeDatabase(ServerOptions& o, const Values& v) {
    if (!IsPostgresAddress(v[0])) return "--database must be a postgresql:// address";
    if (!PostgresAvailable()) return "--database needs a kavra-server built with PostgreSQL support (libpqxx)";
    o.database = v[0];
    return {};
}

std::string TakeDealSeed(ServerOptions& o, const Values& v) {
    const std::string& value = v[0];
    const bool digits =
        !value.empty() && value.size() <= 20 && value.find_first_not_of("0123456789") == std::string::npos;
    errno = 0;
    const unsigned long long seed = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE) return "--deal-seed must be a number from 0 to 18446744073709551615";
    o.dealSeed = seed;
    return {};
}

// The usage's words are the option's help; `take` keeps each value where the start reads it.
const Option kOptions[] = {
    {"--data", "DIR", "the folder of the services' data (the SQLite database, the pictures); always needed",
     [](ServerOptions& o, const Values& v) { return o.data = v[0], std::string(); }},
    {"--listen", "HOST:PORT",
     "address and port to serve on (default 127.0.0.1:8095; [v6]:PORT for IPv6;\nport 0: any free port, named on "
     "the first line of output)",
     [](ServerOptions& o, const Values& v) { return o.listen = v[0], std::string(); }},
    {"--public-url", "URL", "http:// or https:// base URL the service directory announces\n(default http://HOST:PORT)",
     [](ServerOptions& o, const Values& v) {
         o.publicUrl = CheckPublicUrl(v[0]);
         return o.publicUrl ? std::string() : "--public-url must be an http:// or https:// URL without query or fragment";
     }},
    {"--ftp-url", "URL",
     "ftp://USER:PASSWORD@HOST[:PORT]/FOLDER/ where players upload their pictures\n(an FTP server writing to "
     "DIR/pictures); announced in the directory",
     [](ServerOptions& o, const Values& v) {
         const auto checked = CheckFtpUrl(v[0]);
         if (!checked) return std::string("--ftp-url must be ftp://USER:PASSWORD@HOST[:PORT]/FOLDER/");
         return o.ftpUrl = *checked, std::string();
     }},
    {"--table-port", "BASE",
     "the online tournament's tables listen on BASE+1 .. BASE+10 at the listen\naddress (off when not given; 0: a "
     "BASE whose ports are free, named in the output)",
     [](ServerOptions& o, const Values& v) { return o.tablePort = v[0], std::string(); }},
    {"--table-address", "ADDR",
     "the table address the table list announces (default the listen\naddress; 127.0.0.1 when listening on all "
     "interfaces)",
     [](ServerOptions& o, const Values& v) { return o.tableAddress = v[0], std::string(); }},
    {"--tables", "FIRST-LAST",
     "only tables FIRST to LAST (1 to 10) are played here, on BASE+FIRST ..\nBASE+LAST: for servers that share one "
     "database, each serving some tables",
     [](ServerOptions& o, const Values& v) { return o.tables = v[0], std::string(); }},
    {"--classic-tables", "FIRST-LAST",
     "tables FIRST to LAST deal the classic way, the whole deck to every seat,\nfor older copies of the game; every "
     "other table deals fair, each seat seeing\nonly its own cards and what the table shows",
     [](ServerOptions& o, const Values& v) { return o.classicTables = v[0], std::string(); }},
    {"--bots-after", "SECONDS",
     "a table whose seat 1 has waited SECONDS fills its free seats with computer\nplayers (off when not given)",
     [](ServerOptions& o, const Values& v) { return NumberIn("--bots-after", v[0], 1, 86400, o.botsAfter); }},
    {"--downloads", "DIR", "folder of the optional libraries offered under /downloads/cards/",
     [](ServerOptions& o, const Values& v) { return o.downloads = v[0], std::string(); }},
    {"--music", "DIR", "folder of the mp3 player's playlist page and tracks, served under /musik/",
     [](ServerOptions& o, const Values& v) { return o.music = v[0], std::string(); }},
    {"--port-file", "FILE", "once listening, writes \"WEB_PORT TABLE_BASE\" to FILE (for tests and benchmarks)",
     [](ServerOptions& o, const Values& v) { return o.portFile = v[0], std::string(); }},
    {"--points-page", "PAGE",
     "the page that tells players how points are earned here: an http(s)://\naddress, or a text (UTF-8) served at "
     "/points/; the account window opens it",
     [](ServerOptions& o, const Values& v) {
         o.pointsPage = CheckPointsPage(v[0]);
         return o.pointsPage ? std::string()
                             : "--points-page must be an http(s):// address or a UTF-8 text of 1 to 2000 bytes";
     }},
    {"--pause-world", "", "the directory announces the world top ten and the chat as paused",
     [](ServerOptions& o, const Values&) { return o.pauseWorld = true, std::string(); }},
    {"--connections-per-address", "N",
     "connections one client address may hold (default 256; a proxy\nnamed by --trusted-proxy is not limited so)",
     [](ServerOptions& o, const Values& v) {
         return NumberIn("--connections-per-address", v[0], 1, 1000000, o.httpLimits.connectionsPerAddress);
     }},
    {"--max-connections", "N", "connections held in all (default 10000, and below the open-file limit)",
     [](ServerOptions& o, const Values& v) {
         return NumberIn("--max-connections", v[0], 1, 1000000, o.httpLimits.maxConnections);
     }},
    {"--trusted-proxy", "ADDR[/BITS],...",
     "reverse proxies whose X-Forwarded-For names the client: from these peers\nonly, its last entry that is not such a "
     "proxy is the client's address for\nevery per-address limit, log-in wait and the address echo (may be repeated)",
     [](ServerOptions& o, const Values& v) {
         const auto proxies = TrustedProxies::Parse(v[0]);
         if (!proxies) return std::string("--trusted-proxy must be addresses or networks (ADDR/BITS), separated by commas");
         o.trustedProxies.Add(*proxies);
         return std::string();
     }},
    {"--metrics-from", "ADDR[/BITS],...",
     "clients that may read /metrics (default 127.0.0.1 and ::1; behind a\ntrusted proxy, the client it forwards for)",
     [](ServerOptions& o, const Values& v) {
         o.metricsFrom = TrustedProxies::Parse(v[0]);
         return o.metricsFrom ? std::string()
                              : "--metrics-from must be addresses or networks (ADDR/BITS), separated by commas";
     }},
    {"--access-log", "", "writes one line per request to standard output (client, method, path,\nstatus, bytes, time)",
     [](ServerOptions& o, const Values&) { return o.accessLog = true, std::string(); }},
    {"--database-wait", "SECONDS",
     "how long a PostgreSQL database that is not up yet is waited for at\nstart (default 300; 0: not at all)",
     [](ServerOptions& o, const Values& v) { return NumberIn("--database-wait", v[0], 0, 86400, o.databaseWait); }},
    {"--drain", "SECONDS",
     "at SIGTERM, no new games start and running ones may finish within\nSECONDS (default 180); the deals played of "
     "those still running then are\nrecorded. A second SIGTERM stops at once",
     [](ServerOptions& o, const Values& v) { return NumberIn("--drain", v[0], 0, 86400, o.drainSeconds); }},
    {"--writes-per-minute", "N",
     "world results, chat lines, statistics reports and new accounts one client address may\nmake a minute "
     "(default 30; behind a reverse proxy every player comes from its address)",
     [](ServerOptions& o, const Values& v) {
         return NumberIn("--writes-per-minute", v[0], 1, 100000, o.writesPerMinute);
     }},
    {"--write-burst", "N", "of those, how many may come at once after a quiet while (default 20)",
     [](ServerOptions& o, const Values& v) { return NumberIn("--write-burst", v[0], 1, 100000, o.writeBurst); }},
    {"--database", "postgresql://...",
     "keeps the data in that PostgreSQL database instead of\nDIR/kavra-services.db, the account pictures too",
     TakeDatabase},
    {"--backup", "FILE",
     "copies DIR/kavra-services.db to FILE, consistent while a server runs, and\nexits (PostgreSQL: pg_dump)",
     [](ServerOptions& o, const Values& v) { return o.backupOrRestore.emplace(true, v[0]), std::string(); }},
    {"--restore", "FILE",
     "puts the backup FILE in place of DIR/kavra-services.db and exits; stop the\nserver first (PostgreSQL: "
     "pg_restore)",
     [](ServerOptions& o, const Values& v) { return o.backupOrRestore.emplace(false, v[0]), std::string(); }},
    {"--migrate-from", "FILE",
     "moves the SQLite database FILE (and the pictures folder beside it) into\nthe empty PostgreSQL --database, "
     "checks every row and exits; a database\nthat holds data already is refused",
     [](ServerOptions& o, const Values& v) { return o.migrateFrom = v[0], std::string(); }},
    {"--add-news", "TEXT",
     "adds TEXT (UTF-8, line breaks kept) to the news page at /news/ and exits;\na running server shows it at once",
     [](ServerOptions& o, const Values& v) { return o.news = v[0], std::string(); }},
    {"--grant-points", "NICK AMOUNT",
     "credits AMOUNT (1 to 1000000) points to the account NICK, says so on\nthe log and exits; a running server "
     "shows the new balance at once",
     [](ServerOptions& o, const Values& v) { return o.grant.emplace(v[0], v[1]), std::string(); }},
    {"--help", "", "prints this text and exits",
     [](ServerOptions& o, const Values&) { return o.help = true, std::string(); }},
    {"--version", "", "prints the version and exits",
     [](ServerOptions& o, const Values&) { return o.version = true, std::string(); }},
    {"--deal-seed", "S",
     "the tables deal from a generator seeded with S (0 to\n18446744073709551615), so a game can be played again card "
     "for card",
     TakeDealSeed, true},
    {"--move-limit", "SECONDS", "how long a seat may take for a move (default 36)",
     [](ServerOptions& o, const Values& v) { return NumberIn("--move-limit", v[0], 1, 3600, o.moveLimit); }, true},
    {"--bot-pause", "MS", "how long a computer player thinks (default 800)",
     [](ServerOptions& o, const Values& v) { return NumberIn("--bot-pause", v[0], 0, 60000, o.botPause); }, true},
    {"--idle-timeout", "MS", "how long an open connection may wait for its next request",
     [](ServerOptions& o, const Values& v) {
         return MillisecondsIn("--idle-timeout", v[0], 50, 3600000, o.httpLimits.idleTimeout);
     },
     true},
    {"--request-timeout", "MS", "how long one request may take to arrive",
     [](ServerOptions& o, const Values& v) {
         return MillisecondsIn("--request-timeout", v[0], 50, 3600000, o.httpLimits.requestTimeout);
     },
     true},
    {"--write-timeout", "MS", "how long a piece of a reply may wait to be taken",
     [](ServerOptions& o, const Values& v) {
         return MillisecondsIn("--write-timeout", v[0], 50, 3600000, o.httpLimits.writeTimeout);
     },
     true},
    {"--stop-grace", "MS", "how long open requests may finish at a stop",
     [](ServerOptions& o, const Values& v) {
         return MillisecondsIn("--stop-grace", v[0], 0, 600000, o.httpLimits.stopGrace);
     },
     true},
};

std::size_t ValueCount(std::string_view values) {
    if (values.empty()) return 0;
    std::size_t count = 1;
    for (const char c : values) count += c == ' ' ? 1 : 0;
    return count;
}

void AppendOption(std::string& text, const Option& option) {
    constexpr std::size_t kHelpColumn = 16;
    std::string head = "  " + std::string(option.name);
    if (!option.values.empty()) head += " " + std::string(option.values);
    text += head;
    std::string_view help = option.help;
    bool first = true;
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        const std::string_view line = help.substr(0, end);
        if (first && head.size() + 2 <= kHelpColumn) text += std::string(kHelpColumn - head.size(), ' ');
        else text += "\n" + std::string(kHelpColumn, ' ');
        text += line;
        first = false;
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
    text += '\n';
}

}  // namespace

std::optional<ServerOptions> ReadServerOptions(int argc, char** argv, std::string& problem) {
    ServerOptions options;
    problem.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (o.name == arg) option = &o;
        const std::size_t count = option ? ValueCount(option->values) : 0;
        if (!option || argc - 1 - i < static_cast<int>(count)) return std::nullopt;
        Values values(argv + i + 1, argv + i + 1 + count);
        i += static_cast<int>(count);
        problem = option->take(options, values);
        if (!problem.empty()) return std::nullopt;
    }
    return options;
}

std::string ServerUsage() {
    std::string text =
        "usage: kavra-server --data DIR [OPTION ...]          serves the web services (and the tables)\n"
        "       kavra-server --data DIR --add-news TEXT       and the other commands below, which exit\n"
        "\n";
    for (const Option& option : kOptions)
        if (!option.forTests) AppendOption(text, option);
    text += "\nFor tests and trials:\n";
    for (const Option& option : kOptions)
        if (option.forTests) AppendOption(text, option);
    return text;
}

}  // namespace kavra::server
