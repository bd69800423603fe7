// kavra-server: the web services of the game on one address, and with a base port the tables of the
// online tournament beside them; or one of its commands (news, points, backup), which exits.
// `kavra-server --help` lists the options (server_options.cpp). SIGTERM and SIGINT stop it cleanly
// (open requests finish, the database is closed).
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pthread.h>

#include "backup.h"
#include "grant_points.h"
#include "http_server.h"
#include "open_file_limit.h"
#include "server_options.h"
#include "service_urls.h"
#include "services.h"
#include "store_factory.h"
#include "table_server.h"

namespace {

using kavra::server::ServerOptions;

int Usage(const std::string& problem = {}) {
    if (!problem.empty()) std::cerr << "kavra-server: " << problem << "\n";
    std::cerr << kavra::server::ServerUsage();
    return 2;
}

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

// Where the services listen and the tables play, worked out from the options.
struct Where {
    std::string host;
    int port = 0;
    int tableBase = 0;
    int firstTable = 1, lastTable = kavra::server::kTourTables;
    std::string tableAddress;
};

// The place, or the problem with the options that name it.
std::optional<Where> Place(const ServerOptions& o, std::string& problem) {
    Where w;
    // HOST:PORT, or [v6]:PORT.
    const auto colon = o.listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return problem = "--listen needs HOST:PORT", std::nullopt;
    w.host = o.listen.substr(0, colon);
    if (w.host.size() > 2 && w.host.front() == '[' && w.host.back() == ']') w.host = w.host.substr(1, w.host.size() - 2);
    const std::string portText = o.listen.substr(colon + 1);
    const bool digits =
        !portText.empty() && portText.size() <= 5 && portText.find_first_not_of("0123456789") == std::string::npos;
    w.port = digits ? std::stoi(portText) : 0;
    if (w.port <= 0 || w.port > 65535) return problem = "the port must be a number from 1 to 65535", std::nullopt;
    if (w.host == "localhost") w.host = "127.0.0.1";

    if (!o.tablePort.empty()) {
        const bool ok = o.tablePort.size() <= 5 && o.tablePort.find_first_not_of("0123456789") == std::string::npos;
        w.tableBase = ok ? std::stoi(o.tablePort) : 0;
        if (w.tableBase <= 0 || w.tableBase + kavra::server::kTourTables > 65535)
            return problem = "--table-port must be a number from 1 to 65525", std::nullopt;
    }
    if (!o.tables.empty()) {
        const auto dash = o.tables.find('-');
        const auto number = [](const std::string& text) {
            return !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos
                       ? std::stoi(text)
                       : 0;
        };
        w.firstTable = number(o.tables.substr(0, dash));
        w.lastTable = dash == std::string::npos ? w.firstTable : number(o.tables.substr(dash + 1));
        if (w.firstTable < 1 || w.lastTable < w.firstTable || w.lastTable > kavra::server::kTourTables)
            return problem = "--tables must be FIRST-LAST (or one table) within 1 to 10", std::nullopt;
        if (w.tableBase == 0) return problem = "--tables needs --table-port", std::nullopt;
    }
    if (o.botsAfter > 0 && w.tableBase == 0) return problem = "--bots-after needs --table-port", std::nullopt;
    if (o.dealSeed && w.tableBase == 0) return problem = "--deal-seed needs --table-port", std::nullopt;
    w.tableAddress = o.tableAddress;
    if (w.tableAddress.empty()) w.tableAddress = kavra::server::IsAnyAddress(w.host) ? "127.0.0.1" : w.host;
    if (w.tableAddress.find_first_of(" $*~&#") != std::string::npos || w.tableAddress.size() > 45)
        return problem = "--table-address must be a plain address", std::nullopt;
    return w;
}

// The folders the server offers files from must be there; false (said on the log) when one is not.
bool SetFolders(kavra::server::HttpServer& server, const ServerOptions& o) {
    for (const auto& [option, folder] : {std::pair{"--downloads", &o.downloads}, std::pair{"--music", &o.music}}) {
        if (folder->empty()) continue;
        if (!std::filesystem::is_directory(*folder)) {
            std::cerr << "kavra-server: " << option << " " << *folder << " is not a folder\n";
            return false;
        }
    }
    if (!o.downloads.empty()) server.SetDownloadFolder(o.downloads);
    if (!o.music.empty()) server.SetMusicFolder(o.music);
    return true;
}

std::unique_ptr<kavra::server::TableServer> StartTables(kavra::server::ServiceStore& store, const ServerOptions& o,
                                                        const Where& w) {
    kavra::server::TableServerOptions options;
    options.address = w.host;
    options.announceAddress = w.tableAddress;
    options.basePort = w.tableBase;
    options.firstTable = w.firstTable;
    options.lastTable = w.lastTable;
    options.botsAfter = std::chrono::seconds(o.botsAfter);
    options.stallLimit = std::chrono::seconds(o.moveLimit);
    options.botPause = std::chrono::milliseconds(o.botPause);
    options.dealSeed = o.dealSeed;
    auto tables = std::make_unique<kavra::server::TableServer>(store, options);
    if (!tables->Start()) {
        std::cerr << "kavra-server: cannot listen on the table ports " << w.tableBase + w.firstTable << " to "
                  << w.tableBase + w.lastTable << "\n";
        return nullptr;
    }
    return tables;
}

// Serves until SIGTERM or SIGINT, which the caller has blocked into `signals`.
int Serve(const ServerOptions& o, const Where& w, sigset_t& signals) {
    std::filesystem::create_directories(o.data);
    std::filesystem::create_directories(std::filesystem::path(o.data) / "pictures");
    // A server that plays only some of the tables shares the database with the servers of the
    // others: it frees the seats of its own tables only, as its table server starts.
    const auto opened = kavra::server::OpenStore(
        o.data, o.database, o.tables.empty() ? kavra::server::StoreUse::Serving : kavra::server::StoreUse::SharingTables);
    kavra::server::ServiceStore& store = *opened;
    if (!store.Writable())
        std::cerr << "kavra-server: warning: the data folder cannot be written; every write is refused\n";
    kavra::server::HttpServer server(store, o.data);
    server.SetWorldPaused(o.pauseWorld);
    if (o.pointsPage) server.SetPointsPage(*o.pointsPage);
    server.SetLimits(o.httpLimits);
    server.SetTrustedProxies(o.trustedProxies);
    kavra::server::WriteRate writeRate;
    writeRate.perMinute = o.writesPerMinute;
    writeRate.burst = o.writeBurst;
    server.SetWriteRate(writeRate);
    if (!SetFolders(server, o)) return 1;
    std::unique_ptr<kavra::server::TableServer> tables;
    if (w.tableBase > 0) {
        tables = StartTables(store, o, w);
        if (!tables) return 1;
        server.SetTableServer(w.tableAddress, w.tableBase);
    }
    const std::string publicUrl = o.publicUrl.value_or("");
    if (server.Start(w.host, w.port, publicUrl, o.ftpUrl) == 0) {
        std::cerr << "kavra-server: cannot listen on " << o.listen << "\n";
        return 1;
    }
    std::cout << "kavra-server: serving on " << o.listen << " as "
              << (publicUrl.empty() ? kavra::server::DefaultBaseUrl(w.host, w.port) : publicUrl) << " with data in "
              << o.data << std::endl;
    if (tables)
        std::cout << "kavra-server: tournament tables " << w.firstTable << " to " << w.lastTable << " on " << w.host
                  << " ports " << w.tableBase + w.firstTable << " to " << w.tableBase + w.lastTable
                  << ", announced as " << w.tableAddress
                  << (o.botsAfter > 0 ? ", computer players after " + std::to_string(o.botsAfter) + " s" : "")
                  << std::endl;
    int signal = 0;
    sigwait(&signals, &signal);
    std::cout << "kavra-server: stopping" << std::endl;
    server.Stop();
    server.Wait();
    if (tables) tables->Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    const auto options = kavra::server::ReadServerOptions(argc, argv, problem);
    if (!options) return Usage(problem);
    const ServerOptions& o = *options;
    if (o.help) {
        std::cout << kavra::server::ServerUsage();
        return 0;
    }
    if (o.data.empty()) return Usage("--data is missing");
    if (int(o.news.has_value()) + int(o.grant.has_value()) + int(o.backupOrRestore.has_value()) > 1)
        return Usage("--add-news, --grant-points, --backup and --restore are separate commands");
    if (o.news) return AddNews(o.data, o.database, *o.news);
    if (o.grant) return kavra::server::GrantPoints(o.data, o.database, o.grant->first, o.grant->second, std::cout, std::cerr);
    if (o.backupOrRestore) return BackUpOrRestore(o.data, o.database, o.backupOrRestore->first, o.backupOrRestore->second);

    const auto where = Place(o, problem);
    if (!where) return Usage(problem);
    if (!o.publicUrl && kavra::server::IsAnyAddress(where->host)) {
        // The directory must name an address the game can reach; on all interfaces only the local
        // one is sure to work, so other machines need --public-url.
        std::cerr << "kavra-server: warning: listening on all interfaces without --public-url; the service "
                     "directory announces "
                  << kavra::server::DefaultBaseUrl(where->host, where->port)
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
        return Serve(o, *where, signals);
    } catch (const std::exception& e) {
        std::cerr << "kavra-server: " << e.what() << "\n";
        return 1;
    }
}
