// kavra-server --data DIR [--listen HOST:PORT] [--public-url URL] [--ftp-url URL] [--table-port BASE]
// [--table-address ADDR] [--tables FIRST-LAST] [--bots-after SECONDS] [--downloads DIR] [--music DIR]
// [--pause-world] [--deal-seed S] [--connections-per-address N] [--max-connections N]
// [--database postgresql://...]:
// the web services of the game on one address, and with a base port the tables of the online
// tournament beside them. kavra-server --data DIR --add-news TEXT adds an item to the news page and
// exits; --grant-points NICK AMOUNT credits an account and exits. SIGTERM and SIGINT stop it
// cleanly (open requests finish, the database is closed).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <pthread.h>

#include "backup.h"
#include "grant_points.h"
#include "http_server.h"
#include "open_file_limit.h"
#include "services.h"
#include "store_factory.h"
#include "table_ports.h"
#include "table_server.h"

namespace {

int Usage(const char* problem = nullptr) {
    if (problem) std::cerr << "kavra-server: " << problem << "\n";
    std::cerr << "usage: kavra-server --data DIR [--listen HOST:PORT] [--public-url URL] [--ftp-url URL]\n"
                 "                    [--table-port BASE] [--table-address ADDR] [--tables FIRST-LAST]\n"
                 "                    [--bots-after SECONDS]\n"
                 "                    [--downloads DIR] [--music DIR] [--pause-world] [--deal-seed S]\n"
                 "                    [--connections-per-address N] [--max-connections N]\n"
                 "                    [--writes-per-minute N] [--write-burst N]\n"
                 "                    [--database postgresql://...] [--port-file FILE]\n"
                 "       kavra-server --data DIR [--database postgresql://...] --add-news TEXT\n"
                 "       kavra-server --data DIR [--database postgresql://...] --grant-points NICK AMOUNT\n"
                 "       kavra-server --data DIR --backup FILE | --restore FILE\n"
                 "  --listen      address and port to serve on (default 127.0.0.1:8095; [v6]:PORT for IPv6;\n"
                 "                port 0: any free port, said on the first line of output)\n"
                 "  --public-url  http:// or https:// base URL the service directory announces\n"
                 "                (default http://HOST:PORT)\n"
                 "  --ftp-url     ftp://USER:PASSWORD@HOST[:PORT]/FOLDER/ where players upload their pictures\n"
                 "                (an FTP server writing to DIR/pictures); announced in the directory\n"
                 "  --table-port  the online tournament's tables listen on BASE+1 .. BASE+10 at the listen\n"
                 "                address (off when not given; 0: a BASE whose ports are free, said in the output)\n"
                 "  --table-address  the table address the table list announces (default the listen\n"
                 "                address; 127.0.0.1 when listening on all interfaces)\n"
                 "  --tables      only tables FIRST to LAST (1 to 10) are played here, on BASE+FIRST ..\n"
                 "                BASE+LAST: for servers that share one database, each serving some tables\n"
                 "  --bots-after  a table whose seat 1 has waited SECONDS fills its free seats with computer\n"
                 "                players (off when not given)\n"
                 "  --port-file   once listening, writes \"WEB_PORT TABLE_BASE\" to FILE (for tests and benchmarks)\n"
                 "  --downloads   folder of the optional libraries offered under /downloads/cards/\n"
                 "  --music       folder of the mp3 player's playlist page and tracks, served under /musik/\n"

                 "  --points-page the page that tells players how points are earned here: an http(s)://\n"
                 "                address, or a text (UTF-8) served at /points/; the account window opens it\n"
                 "  --pause-world the directory announces the world top ten and the chat as paused\n"
                 "  --deal-seed   for tests only: the tables deal from a generator seeded with S (0 to\n"
                 "                18446744073709551615), so a game can be played again card for card\n"
                 "  --connections-per-address  connections one client address may hold (default 256; behind\n"
                 "                a reverse proxy every player comes from its address: raise it)\n"
                 "  --max-connections  connections held in all (default 10000, and below the open-file limit)\n"
                 "  --writes-per-minute  world results and chat lines one client address may enter a minute\n"
                 "                (default 30; behind a reverse proxy every player comes from its address)\n"
                 "  --write-burst  of those, how many may come at once after a quiet while (default 20)\n"
                 "  --backup      copies DIR/kavra-services.db to FILE, consistent while a server runs, and\n"
                 "                exits (PostgreSQL: pg_dump)\n"
                 "  --restore     puts the backup FILE in place of DIR/kavra-services.db and exits; stop the\n"
                 "                server first (PostgreSQL: pg_restore)\n"
                 "  --add-news    adds TEXT (UTF-8, line breaks kept) to the news page at /news/ and exits;\n"
                 "                a running server shows it at once\n"
                 "  --grant-points  credits AMOUNT (1 to 1000000) points to the account NICK, says so on\n"
                 "                the log and exits; a running server shows the new balance at once\n"
                 "  --database    postgresql://... keeps the data in that PostgreSQL database instead of\n"
                 "                DIR/kavra-services.db (pictures stay in DIR/pictures)\n";
    return 2;
}

// --- Limits of the web services' connections --------------------------------------------------
// The connection counts are in the usage; the time-outs (milliseconds) are for tests and trials.
struct HttpOption {
    const char* name;
    long min, max;
    void (*apply)(kavra::server::HttpLimits&, long);
};
constexpr HttpOption kHttpOptions[] = {
    {"--connections-per-address", 1, 1000000,
     [](kavra::server::HttpLimits& l, long v) { l.connectionsPerAddress = static_cast<std::size_t>(v); }},
    {"--max-connections", 1, 1000000,
     [](kavra::server::HttpLimits& l, long v) { l.maxConnections = static_cast<std::size_t>(v); }},
    {"--idle-timeout", 50, 3600000,
     [](kavra::server::HttpLimits& l, long v) { l.idleTimeout = std::chrono::milliseconds(v); }},
    {"--request-timeout", 50, 3600000,
     [](kavra::server::HttpLimits& l, long v) { l.requestTimeout = std::chrono::milliseconds(v); }},
    {"--write-timeout", 50, 3600000,
     [](kavra::server::HttpLimits& l, long v) { l.writeTimeout = std::chrono::milliseconds(v); }},
    {"--stop-grace", 0, 600000,
     [](kavra::server::HttpLimits& l, long v) { l.stopGrace = std::chrono::milliseconds(v); }},
};

// Takes argv[i] (and its value) when it is one of the options above. `problem` says what is wrong
// with a value out of range.
bool TakeHttpOption(int argc, char** argv, int& i, kavra::server::HttpLimits& limits, std::string& problem) {
    for (const HttpOption& option : kHttpOptions) {
        if (std::string_view(argv[i]) != option.name) continue;
        const std::string value = i + 1 < argc ? argv[++i] : "";
        const bool digits =
            !value.empty() && value.size() <= 7 && value.find_first_not_of("0123456789") == std::string::npos;
        const long number = digits ? std::stol(value) : -1;
        if (number < option.min || number > option.max)
            problem = std::string(option.name) + " must be a number from " + std::to_string(option.min) + " to " +
                      std::to_string(option.max);
        else option.apply(limits, number);
        return true;
    }
    return false;
}
// -----------------------------------------------------------------------------------------------

// Stores one news item in the data folder's database (or the --database); a running server reads
// it from there.
int AddNews(const std::string& data, const std::string& database, const std::string& text) {
    const auto checked = kavra::server::CheckNewsText(text);
    if (!checked) {
        std::cerr << "kavra-server: the news text must be UTF-8 of 1 to " << kavra::server::kNewsTextBytes
                  << " bytes without control characters\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(data);
        const auto store = kavra::server::OpenStore(data, database, kavra::server::StoreUse::Command);
        const auto latest = store->LatestNews(1);
        if (!latest.empty() && latest.front().number >= kavra::server::kMaxNewsNumber) {
            std::cerr << "kavra-server: the news numbers are used up\n";
            return 1;
        }
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
        const std::int32_t number = store->AddNews(*checked, date);
        std::cout << "kavra-server: news item " << number << " added" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "kavra-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// --backup and --restore: the SQLite store only; PostgreSQL has its own tools for both.
int BackUpOrRestore(const std::string& data, const std::string& database, bool backup, const std::string& file) {
    if (!database.empty()) {
        std::cerr << "kavra-server: back up a PostgreSQL database with pg_dump and restore it with pg_restore\n";
        return 2;
    }
    const auto store = std::filesystem::path(data) / kavra::server::kDatabaseFileName;
    const std::string problem =
        backup ? kavra::server::BackUpDatabase(store, file) : kavra::server::RestoreDatabase(file, store);
    if (!problem.empty()) {
        std::cerr << "kavra-server: " << problem << "\n";
        return 1;
    }
    std::cout << "kavra-server: " << (backup ? "backed up to " : "restored from ") << file << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string listen = "127.0.0.1:8095";
    std::string publicUrlArg;
    bool publicUrlGiven = false;
    std::string ftpUrl;
    std::string tablePortArg;
    std::string tableAddress;
    std::string tablesArg;
    std::string portFile;
    // Whole numbers in a range; the value of a repeated option is the last one.
    struct NumberOption {
        const char* name;
        int min, max;
        int value;
    };
    NumberOption botsAfter{"--bots-after", 1, 86400, 0};
    // Not in the usage: for tests and trials, a short move limit and quick computer players.
    NumberOption moveLimit{"--move-limit", 1, 3600, 36};
    NumberOption botPause{"--bot-pause", 0, 60000, 800};
    const kavra::server::WriteRate defaultRate;
    NumberOption writesPerMinute{"--writes-per-minute", 1, 100000, defaultRate.perMinute};
    NumberOption writeBurst{"--write-burst", 1, 100000, defaultRate.burst};
    std::string downloads;
    std::string music;
    bool pauseWorld = false;
    std::optional<std::uint64_t> dealSeed;
    std::optional<std::string> news;
    std::optional<std::pair<std::string, std::string>> grant;
    std::optional<kavra::server::PointsPage> pointsPage;
    std::optional<std::pair<bool, std::string>> backupOrRestore;  // backup?, file
    std::string database;
    kavra::server::HttpLimits httpLimits;
    for (int i = 1; i < argc; ++i) {
        std::string httpProblem;
        if (TakeHttpOption(argc, argv, i, httpLimits, httpProblem)) {
            if (!httpProblem.empty()) return Usage(httpProblem.c_str());
            continue;
        }
        const std::string arg = argv[i];
        // The store: SQLite in the data folder unless a PostgreSQL database is named.
        if (arg == "--database") {
            database = i + 1 < argc ? argv[++i] : "";
            if (!kavra::server::IsPostgresAddress(database)) return Usage("--database must be a postgresql:// address");
            if (!kavra::server::PostgresAvailable())
                return Usage("--database needs a kavra-server built with PostgreSQL support (libpqxx)");
            continue;
        }
        NumberOption* number = nullptr;
        for (NumberOption* o : {&botsAfter, &moveLimit, &botPause, &writesPerMinute, &writeBurst})
            if (arg == o->name) number = o;
        if (number) {
            const std::string value = i + 1 < argc ? argv[++i] : "";
            const bool digits =
                !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
            const int n = digits ? std::stoi(value) : -1;
            if (n < number->min || n > number->max)
                return Usage((std::string(number->name) + " must be a number from " + std::to_string(number->min) +
                              " to " + std::to_string(number->max))
                                 .c_str());
            number->value = n;
            continue;
        }
        if (arg == "--pause-world") {
            pauseWorld = true;
            continue;
        }
        if (arg == "--deal-seed") {
            const std::string value = i + 1 < argc ? argv[++i] : "";
            const bool digits =
                !value.empty() && value.size() <= 20 && value.find_first_not_of("0123456789") == std::string::npos;
            errno = 0;
            const unsigned long long seed = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
            if (!digits || errno == ERANGE) return Usage("--deal-seed must be a number from 0 to 18446744073709551615");
            dealSeed = seed;
            continue;
        }
        if (arg == "--grant-points" && i + 2 < argc) {
            grant.emplace(argv[i + 1], argv[i + 2]);
            i += 2;
            continue;
        }
        if (arg == "--points-page" && i + 1 < argc) {
            pointsPage = kavra::server::CheckPointsPage(argv[++i]);
            if (!pointsPage)
                return Usage("--points-page must be an http(s):// address or a UTF-8 text of 1 to 2000 bytes");
            continue;
        }
        if ((arg == "--backup" || arg == "--restore") && i + 1 < argc) {
            backupOrRestore.emplace(arg == "--backup", argv[++i]);
            continue;
        }
        if (arg == "--add-news" && i + 1 < argc) {
            news = argv[++i];
            continue;
        }
        if ((arg == "--data" || arg == "--listen" || arg == "--public-url" || arg == "--ftp-url" ||
             arg == "--table-port" || arg == "--table-address" || arg == "--tables" || arg == "--downloads" ||
             arg == "--music" || arg == "--port-file") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--data") data = value;
            else if (arg == "--downloads") downloads = value;
            else if (arg == "--music") music = value;
            else if (arg == "--port-file") portFile = value;
            else if (arg == "--table-port") tablePortArg = value;
            else if (arg == "--table-address") tableAddress = value;
            else if (arg == "--tables") tablesArg = value;
            else if (arg == "--listen") listen = value;
            else if (arg == "--ftp-url") {
                const auto checked = kavra::server::CheckFtpUrl(value);
                if (!checked) return Usage("--ftp-url must be ftp://USER:PASSWORD@HOST[:PORT]/FOLDER/");
                ftpUrl = *checked;
            } else {
                publicUrlArg = value;
                publicUrlGiven = true;
            }
        } else {
            return Usage();
        }
    }
    if (data.empty()) return Usage("--data is missing");
    if (int(news.has_value()) + int(grant.has_value()) + int(backupOrRestore.has_value()) > 1)
        return Usage("--add-news, --grant-points, --backup and --restore are separate commands");
    if (news) return AddNews(data, database, *news);
    if (grant) return kavra::server::GrantPoints(data, database, grant->first, grant->second, std::cout, std::cerr);
    if (backupOrRestore) return BackUpOrRestore(data, database, backupOrRestore->first, backupOrRestore->second);

    // HOST:PORT, or [v6]:PORT.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return Usage("--listen needs HOST:PORT");
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string portText = listen.substr(colon + 1);
    const bool digits =
        !portText.empty() && portText.size() <= 5 && portText.find_first_not_of("0123456789") == std::string::npos;
    const int port = digits ? std::stoi(portText) : -1;
    if (port < 0 || port > 65535) return Usage("the port must be a number from 0 (any free port) to 65535");
    if (host == "localhost") host = "127.0.0.1";

    // 0 asks for any BASE whose ports are free.
    const bool tablesOn = !tablePortArg.empty();
    int tableBase = 0;
    if (tablesOn) {
        const bool ok = tablePortArg.size() <= 5 && tablePortArg.find_first_not_of("0123456789") == std::string::npos;
        tableBase = ok ? std::stoi(tablePortArg) : -1;
        if (tableBase < 0 || tableBase + kavra::server::kTourTables > 65535)
            return Usage("--table-port must be a number from 0 (any free ports) to 65525");
    }
    int firstTable = 1, lastTable = kavra::server::kTourTables;
    if (!tablesArg.empty()) {
        const auto dash = tablesArg.find('-');
        const auto number = [](const std::string& text) {
            return !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos
                       ? std::stoi(text)
                       : 0;
        };
        firstTable = number(tablesArg.substr(0, dash));
        lastTable = dash == std::string::npos ? firstTable : number(tablesArg.substr(dash + 1));
        if (firstTable < 1 || lastTable < firstTable || lastTable > kavra::server::kTourTables)
            return Usage("--tables must be FIRST-LAST (or one table) within 1 to 10");
        if (!tablesOn) return Usage("--tables needs --table-port");
    }
    if (botsAfter.value > 0 && !tablesOn) return Usage("--bots-after needs --table-port");
    if (dealSeed && !tablesOn) return Usage("--deal-seed needs --table-port");
    if (tableAddress.empty()) tableAddress = kavra::server::IsAnyAddress(host) ? "127.0.0.1" : host;
    if (tableAddress.find_first_of(" $*~&#") != std::string::npos || tableAddress.size() > 45)
        return Usage("--table-address must be a plain address");

    std::string publicUrl;
    if (publicUrlGiven) {
        const auto checked = kavra::server::CheckPublicUrl(publicUrlArg);
        if (!checked) return Usage("--public-url must be an http:// or https:// URL without query or fragment");
        publicUrl = *checked;
    } else if (kavra::server::IsAnyAddress(host)) {
        // The directory must name an address the game can reach; on all interfaces only the local
        // one is sure to work, so other machines need --public-url.
        std::cerr << "kavra-server: warning: listening on all interfaces without --public-url; the service "
                     "directory announces "
                  << kavra::server::DefaultBaseUrl(host, port)
                  << ", which works only on this machine. Give --public-url with the address players use.\n";
    }

    kavra::server::RaiseOpenFileLimit();
    // A client that goes away mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // The signals are taken by a waiting thread, not by a handler, so stopping runs as normal code.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(std::filesystem::path(data) / "pictures");
        // A server that plays only some of the tables shares the database with the servers of the
        // others: it frees the seats of its own tables only, as its table server starts.
        const auto opened = kavra::server::OpenStore(
            data, database,
            tablesArg.empty() ? kavra::server::StoreUse::Serving : kavra::server::StoreUse::SharingTables);
        kavra::server::ServiceStore& store = *opened;
        if (!store.Writable())
            std::cerr << "kavra-server: warning: the data folder cannot be written; every write is refused\n";
        kavra::server::HttpServer server(store, data);
        server.SetWorldPaused(pauseWorld);
        if (pointsPage) server.SetPointsPage(*pointsPage);
        server.SetLimits(httpLimits);
        kavra::server::WriteRate writeRate;
        writeRate.perMinute = writesPerMinute.value;
        writeRate.burst = writeBurst.value;
        server.SetWriteRate(writeRate);
        if (!downloads.empty()) {
            if (!std::filesystem::is_directory(downloads)) {
                std::cerr << "kavra-server: --downloads " << downloads << " is not a folder\n";
                return 1;
            }
            server.SetDownloadFolder(downloads);
        }
        if (!music.empty()) {
            if (!std::filesystem::is_directory(music)) {
                std::cerr << "kavra-server: --music " << music << " is not a folder\n";
                return 1;
            }
            server.SetMusicFolder(music);
        }
        std::unique_ptr<kavra::server::TableServer> tables;
        if (tablesOn) {
            kavra::server::TableServerOptions options;
            options.address = host;
            options.announceAddress = tableAddress;
            options.basePort = tableBase;
            options.firstTable = firstTable;
            options.lastTable = lastTable;
            options.botsAfter = std::chrono::seconds(botsAfter.value);
            options.stallLimit = std::chrono::seconds(moveLimit.value);
            options.botPause = std::chrono::milliseconds(botPause.value);
            options.dealSeed = dealSeed;
            if (tableBase == 0) {
                tables = kavra::server::StartTablesOnFreePorts(store, options);
                if (!tables) {
                    std::cerr << "kavra-server: found no free table ports\n";
                    return 1;
                }
                tableBase = options.basePort;
            } else {
                tables = std::make_unique<kavra::server::TableServer>(store, options);
                if (!tables->Start()) {
                    std::cerr << "kavra-server: cannot listen on the table ports " << tableBase + firstTable
                              << " to " << tableBase + lastTable << "\n";
                    return 1;
                }
            }
            server.SetTableServer(tableAddress, tableBase);
        }
        const int bound = server.Start(host, port, publicUrl, ftpUrl);
        if (bound == 0) {
            std::cerr << "kavra-server: cannot listen on " << listen << "\n";
            return 1;
        }
        // The bound port, which port 0 left to the system.
        const std::string listening = listen.substr(0, colon + 1) + std::to_string(bound);
        std::cout << "kavra-server: serving on " << listening << " as "
                  << (publicUrl.empty() ? kavra::server::DefaultBaseUrl(host, bound) : publicUrl) << " with data in "
                  << data << std::endl;
        if (tables)
            std::cout << "kavra-server: tournament tables " << firstTable << " to " << lastTable << " on " << host
                      << " ports " << tableBase + firstTable << " to " << tableBase + lastTable << ", announced as "
                      << tableAddress
                      << (botsAfter.value > 0 ? ", computer players after " + std::to_string(botsAfter.value) + " s"
                                              : "")
                      << std::endl;
        if (!portFile.empty() && !kavra::server::WritePortFile(portFile, bound, tables ? tableBase : 0)) {
            std::cerr << "kavra-server: cannot write the port file " << portFile << "\n";
            return 1;
        }
        int signal = 0;
        sigwait(&signals, &signal);
        std::cout << "kavra-server: stopping" << std::endl;
        server.Stop();
        server.Wait();
        if (tables) tables->Stop();
    } catch (const std::exception& e) {
        std::cerr << "kavra-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
