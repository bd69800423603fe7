// kavra-server: the web services of the game on one address, and with a base port the tables of the
// online tournament beside them; or one of its commands (news, points, backup, migration), which
// exits. `kavra-server --help` lists the options (server_options.cpp). SIGTERM and SIGINT stop it
// cleanly: no new game starts, the games in play may end within --drain, the deals of those cut
// are recorded, open requests finish and the database is closed.
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <pthread.h>

#include "commands.h"
#include "database_wait.h"
#include "http_server.h"
#include "metrics.h"
#include "open_file_limit.h"
#include "server_log.h"
#include "server_options.h"
#include "service_urls.h"
#include "services.h"
#include "store_factory.h"
#include "table_ports.h"
#include "table_server.h"

namespace {

using kavra::server::ServerOptions;

int Usage(const std::string& problem = {}) {
    if (!problem.empty()) std::cerr << "kavra-server: " << problem << "\n";
    std::cerr << kavra::server::ServerUsage();
    return 2;
}

// Where the services listen and the tables play, worked out from the options.
struct Where {
    std::string host;
    int port = 0;  // 0: any free port
    bool tablesOn = false;
    int tableBase = 0;  // 0 with tables on: a base whose ports are free
    int firstTable = 1, lastTable = kavra::server::kTourTables;
    // The tables that deal the classic way; 0 for none.
    int firstClassicTable = 0, lastClassicTable = 0;
    std::string tableAddress;
};

// FIRST-LAST or one table, within the tournament's ten; nothing for anything else.
std::optional<std::pair<int, int>> TableRange(const std::string& text) {
    const auto dash = text.find('-');
    const auto number = [](const std::string& part) {
        return !part.empty() && part.size() <= 2 && part.find_first_not_of("0123456789") == std::string::npos
                   ? std::stoi(part)
                   : 0;
    };
    const int first = number(text.substr(0, dash));
    const int last = dash == std::string::npos ? first : number(text.substr(dash + 1));
    if (first < 1 || last < first || last > kavra::server::kTourTables) return std::nullopt;
    return std::make_pair(first, last);
}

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
    w.port = digits ? std::stoi(portText) : -1;
    if (w.port < 0 || w.port > 65535)
        return problem = "the port must be a number from 0 (any free port) to 65535", std::nullopt;
    if (w.host == "localhost") w.host = "127.0.0.1";

    w.tablesOn = !o.tablePort.empty();
    if (w.tablesOn) {
        const bool ok = o.tablePort.size() <= 5 && o.tablePort.find_first_not_of("0123456789") == std::string::npos;
        w.tableBase = ok ? std::stoi(o.tablePort) : -1;
        if (w.tableBase < 0 || w.tableBase + kavra::server::kTourTables > 65535)
            return problem = "--table-port must be a number from 0 (any free ports) to 65525", std::nullopt;
    }
    if (!o.tables.empty()) {
        const auto range = TableRange(o.tables);
        if (!range) return problem = "--tables must be FIRST-LAST (or one table) within 1 to 10", std::nullopt;
        std::tie(w.firstTable, w.lastTable) = *range;
        if (!w.tablesOn) return problem = "--tables needs --table-port", std::nullopt;
    }
    if (!o.classicTables.empty()) {
        const auto range = TableRange(o.classicTables);
        if (!range)
            return problem = "--classic-tables must be FIRST-LAST (or one table) within 1 to 10", std::nullopt;
        std::tie(w.firstClassicTable, w.lastClassicTable) = *range;
        if (!w.tablesOn) return problem = "--classic-tables needs --table-port", std::nullopt;
    }
    if (o.botsAfter > 0 && !w.tablesOn) return problem = "--bots-after needs --table-port", std::nullopt;
    if (o.dealSeed && !w.tablesOn) return problem = "--deal-seed needs --table-port", std::nullopt;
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

// The tables on their ports; with base 0 on a base whose ports are free, written into `w`.
std::unique_ptr<kavra::server::TableServer> StartTables(kavra::server::ServiceStore& store, const ServerOptions& o,
                                                        Where& w) {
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
    options.firstClassicTable = w.firstClassicTable;
    options.lastClassicTable = w.lastClassicTable;
    if (w.tableBase == 0) {
        auto tables = kavra::server::StartTablesOnFreePorts(store, options);
        if (!tables) std::cerr << "kavra-server: found no free table ports\n";
        w.tableBase = options.basePort;
        return tables;
    }
    auto tables = std::make_unique<kavra::server::TableServer>(store, options);
    if (!tables->Start()) {
        std::cerr << "kavra-server: cannot listen on the table ports " << w.tableBase + w.firstTable << " to "
                  << w.tableBase + w.lastTable << "\n";
        return nullptr;
    }
    return tables;
}

// Waits up to `limit` for SIGTERM or SIGINT (blocked into `signals`); the signal, or 0.
int SignalWithin(const sigset_t& signals, std::chrono::milliseconds limit) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>(std::chrono::nanoseconds(limit - seconds).count())};
    const int signal = sigtimedwait(&signals, nullptr, &wait);
    return signal > 0 ? signal : 0;
}

const char* SignalName(int signal) { return signal == SIGINT ? "INT" : "TERM"; }

// The stop: the tables take no new game and the games in play may end within --drain (a second
// signal cuts them at once), then the games still running are cut with their deals recorded, and
// the web services stop last, so that players can still read and save until then.
void StopServing(kavra::server::HttpServer& server, kavra::server::TableServer* tables, const ServerOptions& o,
                 const sigset_t& signals, int signal) {
    namespace log = kavra::server::log;
    log::Event("stopping", {{"signal", SignalName(signal)},
                            {"drain_s", o.drainSeconds},
                            {"games", kavra::server::ProcessMetrics().tablesPlaying.load()}});
    if (tables && o.drainSeconds > 0) {
        // The table server may still call this after the wait below is over (the stop ends the
        // games it cuts), so the flag lives as long as the call does.
        const auto idle = std::make_shared<std::atomic<bool>>(false);
        tables->Drain([idle] { *idle = true; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.drainSeconds);
        while (!*idle) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                log::Event("drain-over", {{"games_cut", kavra::server::ProcessMetrics().tablesPlaying.load()}});
                break;
            }
            if (const int again = SignalWithin(signals, std::min(left, std::chrono::milliseconds(200)))) {
                log::Event("stopping-now", {{"signal", SignalName(again)}});
                break;
            }
        }
    }
    if (tables) tables->Stop();
    server.Stop();
    server.Wait();
}

// What the log says of the database: its kind and where, never a password.
std::string DatabaseName(const ServerOptions& o) {
    if (o.database.empty()) return "sqlite";
    const auto at = o.database.find('@');
    const auto scheme = o.database.find("://");
    return at == std::string::npos ? o.database : o.database.substr(0, scheme + 3) + o.database.substr(at + 1);
}

// Serves until SIGTERM or SIGINT, which the caller has blocked into `signals`.
int Serve(const ServerOptions& o, Where w, sigset_t& signals) {
    std::filesystem::create_directories(o.data);
    std::filesystem::create_directories(std::filesystem::path(o.data) / "pictures");
    // A server that plays only some of the tables shares the database with the servers of the
    // others: it frees the seats of its own tables only, as its table server starts.
    const auto opened = kavra::server::OpenStoreWhenUp(
        o.data, o.database,
        o.tables.empty() ? kavra::server::StoreUse::Serving : kavra::server::StoreUse::SharingTables,
        std::chrono::seconds(o.databaseWait),
        [&signals](std::chrono::milliseconds pause) { return SignalWithin(signals, pause) == 0; });
    if (!opened) return 0;  // asked to stop while it waited
    kavra::server::ServiceStore& store = *opened;
    if (!store.Writable())
        std::cerr << "kavra-server: warning: the data folder cannot be written; every write is refused\n";
    kavra::server::HttpServer server(store, o.data);
    server.SetWorldPaused(o.pauseWorld);
    if (o.pointsPage) server.SetPointsPage(*o.pointsPage);
    server.SetLimits(o.httpLimits);
    server.SetTrustedProxies(o.trustedProxies);
    if (o.metricsFrom) server.SetMetricsReaders(*o.metricsFrom);
    server.SetAccessLog(o.accessLog);
    kavra::server::WriteRate writeRate;
    writeRate.perMinute = o.writesPerMinute;
    writeRate.burst = o.writeBurst;
    server.SetWriteRate(writeRate);
    if (!SetFolders(server, o)) return 1;
    std::unique_ptr<kavra::server::TableServer> tables;
    if (w.tablesOn) {
        tables = StartTables(store, o, w);
        if (!tables) return 1;
        server.SetTableServer(w.tableAddress, w.tableBase);
    }
    const std::string publicUrl = o.publicUrl.value_or("");
    const int port = server.Start(w.host, w.port, publicUrl, o.ftpUrl);
    if (port == 0) {
        std::cerr << "kavra-server: cannot listen on " << o.listen << "\n";
        return 1;
    }
    // The bound port, which port 0 left to the system.
    const std::string listening = o.listen.substr(0, o.listen.rfind(':') + 1) + std::to_string(port);
    const std::string announced = publicUrl.empty() ? kavra::server::DefaultBaseUrl(w.host, port) : publicUrl;
    kavra::server::log::Event(
        "start", {{"version", KAVRA_VERSION},
                  {"listen", listening},
                  {"public_url", announced},
                  {"data", o.data},
                  {"database", DatabaseName(o)},
                  {"tables", tables ? std::to_string(w.firstTable) + "-" + std::to_string(w.lastTable) : "none"}});
    std::cout << "kavra-server: serving on " << listening << " as " << announced << " with data in " << o.data
              << std::endl;
    if (tables)
        std::cout << "kavra-server: tournament tables " << w.firstTable << " to " << w.lastTable << " on " << w.host
                  << " ports " << w.tableBase + w.firstTable << " to " << w.tableBase + w.lastTable
                  << ", announced as " << w.tableAddress
                  << (w.firstClassicTable > 0 ? ", classic deal at tables " + std::to_string(w.firstClassicTable) +
                                                    " to " + std::to_string(w.lastClassicTable)
                                              : "")
                  << (o.botsAfter > 0 ? ", computer players after " + std::to_string(o.botsAfter) + " s" : "")
                  << std::endl;
    if (!o.portFile.empty() && !kavra::server::WritePortFile(o.portFile, port, tables ? w.tableBase : 0)) {
        std::cerr << "kavra-server: cannot write the port file " << o.portFile << "\n";
        return 1;
    }
    int signal = 0;
    sigwait(&signals, &signal);
    StopServing(server, tables.get(), o, signals, signal);
    kavra::server::log::Event("stopped");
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
    if (o.version) {
        std::cout << "kavra-server " << KAVRA_VERSION << "\n";
        return 0;
    }
    if (o.data.empty()) return Usage("--data is missing");
    if (const auto code = kavra::server::RunCommand(o)) return *code;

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
