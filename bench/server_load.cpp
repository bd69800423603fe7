// Load benchmark of kavra-server: the real executable on a free loopback port, a world table filled
// with many results, and keep-alive client connections sending the game's own requests. Reported,
// never asserted; run it by hand:
//
//   cmake --build build --target kavra-server-load kavra-server
//   build/kavra-server-load [--server PATH] [--connections 4] [--seconds 10] [--rows 100000]
//                           [--players 64] [--account-players 200] [--accounts 10000]
//                           [--database postgresql://...] [--port P]
//
// The server listens on --port, or by default on a port it finds free. With --database it keeps
// its data in that PostgreSQL database (emptied first by the caller; bench/README.md), filled the
// same way.
//
// Phases: world top-ten reads, world-result writes, then writes on N connections beside top-ten and
// own-place reads on N others, then a mix of 90% reads and 10% writes, each with N busy
// connections; many players (--players, default 64) sending the same mix with a pause of 250 ms
// after each reply, holding their connections open in between as the game's transport does; last
// --account-players logged-in players refreshing their account page without a pause. Each phase
// prints requests/s, latency p50/p90/p99/max and the server's CPU use; every reply is read with the
// game's reply rules and any failure is counted and shown.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sodium.h>

#include "bench/bench_fill.h"
#include "bench/load_support.h"
#include "net/web/requests.h"
#include "net/web/transport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace web = kavra::web;
using namespace kavra::bench;
using Clock = std::chrono::steady_clock;

constexpr int kCategory = web::kWorldCategory;

constexpr const char* kPassword = "pw-bench";

struct Options {
    std::string server = KAVRA_SERVER_EXE;
    int connections = 4;
    int seconds = 10;
    int rows = 100000;
    int players = 64;
    int accountPlayers = 200;
    int accounts = 10000;
    bool world = true;  // the world phases; --account-only leaves them out
    std::string database;
    int port = 0;  // 0: a port the server finds free
};

[[noreturn]] void Usage() {
    std::cerr << "usage: kavra-server-load [--server PATH] [--connections N] [--seconds S] [--rows N] [--players N]\n"
                 "                         [--account-players N] [--accounts N] [--account-only]\n"
                 "                         [--database postgresql://...] [--port P]\n";
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    const auto number = [&](int& i, int low, int high) {
        const auto value = NumberArgument(argc, argv, i, low, high);
        if (!value) Usage();
        return *value;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--server" && i + 1 < argc) o.server = argv[++i];
        else if (arg == "--connections") o.connections = number(i, 1, 256);
        else if (arg == "--seconds") o.seconds = number(i, 1, 3600);
        else if (arg == "--rows") o.rows = number(i, 0, 10000000);
        else if (arg == "--players") o.players = number(i, 0, 1000);
        else if (arg == "--account-players") o.accountPlayers = number(i, 0, 1000);
        else if (arg == "--accounts") o.accounts = number(i, 0, 10000000);
        else if (arg == "--account-only") o.world = false;
        else if (arg == "--database" && i + 1 < argc) o.database = argv[++i];
        else if (arg == "--port") o.port = number(i, 1, 65535);
        else Usage();
    }
    o.accounts = std::max(o.accounts, o.accountPlayers);
    return o;
}

// `rows` world results and `accounts` accounts with one password, all with a game record.
void Fill(const fs::path& dir, const std::string& database, int rows, int accounts) {
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str(hash, kPassword, std::strlen(kPassword), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("no password hash");
    FillDatabase(dir, database, {kCategory, rows, accounts}, hash);
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("kavra-server-load-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

enum class Kind { Read, Write, Account };

struct Samples {
    std::vector<std::int64_t> readNs, writeNs, accountNs;
    long long failures = 0;
};

struct Phase {
    const char* name;
    int writePercent;  // share of writes: 0 reads only, 100 writes only
    int connections;
    int pauseMs = 0;           // after each reply
    int readersBeside = 0;     // more connections that only read, beside these
    bool accountPage = false;  // logged-in players refreshing their account page instead
};

class FailureLog {
public:
    void Add(const std::string& what) {
        std::lock_guard lock(mutex_);
        if (shown_.size() < 5) shown_.push_back(what);
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(shown_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> shown_;
};

// The players of the account phase log in first, as the game does at start-up: each log-in is a
// full password check, a few at a time, so it is not part of the measurement.
long long LogIn(int port, int players) {
    std::atomic<int> next{0};
    std::atomic<long long> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(120, 0);
            for (int i = next++; i < players; i = next++) {
                const std::string body = "nick=u" + std::to_string(i) + "&pw=" + kPassword + "&label0=0";
                const auto res = client.Post("/account", body, "application/x-www-form-urlencoded");
                if (!res || res->body.find('$') == std::string::npos) ++refused;
            }
        });
    for (auto& t : threads) t.join();
    return refused;
}

// One logged-in player refreshing the account page as the account window does when it opens
// (pictures aside): the top ten, the own game record (with the password), the own place, the
// club's size, the own profile and the best player's.
void RunAccountPlayer(int port, int index, Clock::time_point deadline, Samples& out, FailureLog& failures) {
    KeepAliveTransport net(port);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/account";
    const std::string nick = "u" + std::to_string(index);
    web::Rows<web::TZuZTop10> top;
    web::TZuZGame game;
    web::TInfo14 profile;
    for (long step = 0; Clock::now() < deadline; ++step) {
        const auto start = Clock::now();
        bool ok = false;
        int number = 0;
        switch (step % 6) {
            case 0:
                ok = web::ReadAccountTopTen(net, url, top);
                break;
            case 1:
                ok = web::ReadGameRecord(net, url, nick, kPassword, game);
                break;
            case 2:
                ok = web::AccountPlace(net, url, static_cast<double>(index % 1000), number);
                break;
            case 3:
                ok = web::ReadAccountCount(net, url, number);
                break;
            case 4:
                ok = web::ReadProfile(net, url, nick, profile);
                break;
            default:
                ok = web::ReadProfile(net, url, top[0].Nick, profile);
                break;
        }
        out.accountNs.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
        if (!ok) {
            ++out.failures;
            failures.Add("account: " + net.lastReply.substr(0, 200));
        }
    }
}

// One connection's loop until the deadline.
void RunConnection(int port, int index, const Phase& phase, int writePercent, int rows, Clock::time_point deadline,
                   Samples& out, FailureLog& failures) {
    if (phase.accountPage) return RunAccountPlayer(port, index, deadline, out, failures);
    KeepAliveTransport net(port);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/world";
    std::mt19937 random(static_cast<unsigned>(index * 7919 + writePercent));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> score(0, 1000000);
    web::Rows<web::TZuZRecord> read;
    web::TZuZRecord row{.GID = kCategory, .Country = "LV", .City = "Riga", .R07 = "M", .R09 = "", .R10 = ""};
    int serial = 0;
    while (Clock::now() < deadline) {
        const Kind kind = percent(random) < writePercent ? Kind::Write : Kind::Read;
        bool ok = false;
        const auto start = Clock::now();
        if (kind == Kind::Read) {
            // Beside writes, every other read asks for a player's own place.
            if (writePercent == 0 && phase.readersBeside > 0 && serial++ % 2 == 1) {
                char nick[16];
                std::snprintf(nick, sizeof nick, "p%d",
                              static_cast<int>(random() % static_cast<unsigned>(std::max(rows, 1))));
                ok = web::WorldOwnPlace(net, url, kCategory, nick, "Riga", read);
            } else {
                ok = web::WorldTopTen(net, url, kCategory, read);
                // Places 1, 2, ... and then empty rows: ten places, or every result while the table
                // holds fewer than ten (it holds at least `rows`).
                std::size_t places = 0;
                while (places < read.size() && read[places].Place == static_cast<int>(places) + 1) ++places;
                for (std::size_t i = places; ok && i < read.size(); ++i) ok = read[i].Place == 0;
                ok = ok && places <= 10 && places >= std::min<std::size_t>(10, static_cast<std::size_t>(rows));
            }
        } else {
            char nick[24];
            std::snprintf(nick, sizeof nick, "w%dx%d", index, serial++);
            row.Nick = nick;
            row.Score = score(random);
            int place = 0;
            ok = web::WorldResult(net, url, row, place) && place >= 1;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        (kind == Kind::Read ? out.readNs : out.writeNs).push_back(ns);
        if (!ok) {
            ++out.failures;
            failures.Add(std::string(kind == Kind::Read ? "read: " : "write: ") + net.lastReply.substr(0, 200));
        }
        if (phase.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(phase.pauseMs));
    }
}

long long RunPhase(const Phase& phase, const Options& o, int port, pid_t server) {
    const int connections = phase.connections + phase.readersBeside;
    std::vector<Samples> samples(static_cast<std::size_t>(connections));
    FailureLog failures;
    if (phase.accountPage) {
        const auto loginStart = Clock::now();
        const long long refused = LogIn(port, phase.connections);
        std::printf("%d players logged in in %.1f s, %lld refused\n", phase.connections,
                    std::chrono::duration<double>(Clock::now() - loginStart).count(), refused);
        samples[0].failures += refused;
    }
    const double cpuBefore = CpuSeconds(server);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i)
        threads.emplace_back(RunConnection, port, i, std::cref(phase), i < phase.connections ? phase.writePercent : 0,
                             o.rows, deadline, std::ref(samples[static_cast<std::size_t>(i)]), std::ref(failures));
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds(server) - cpuBefore;

    Samples all;
    for (auto& s : samples) {
        all.readNs.insert(all.readNs.end(), s.readNs.begin(), s.readNs.end());
        all.writeNs.insert(all.writeNs.end(), s.writeNs.begin(), s.writeNs.end());
        all.accountNs.insert(all.accountNs.end(), s.accountNs.begin(), s.accountNs.end());
        all.failures += s.failures;
    }
    std::printf("%s (%d connections, %.1f s, server CPU %.0f%% of one core)\n", phase.name, connections, seconds,
                100.0 * cpu / seconds);
    if (!all.readNs.empty()) PrintLine(phase.readersBeside > 0 ? "world reads" : "top-ten reads", all.readNs, seconds);
    if (!all.writeNs.empty()) PrintLine("result writes", all.writeNs, seconds);
    if (!all.accountNs.empty()) PrintLine("account requests", all.accountNs, seconds);
    if (!all.readNs.empty() && !all.writeNs.empty()) {
        std::vector<std::int64_t> both = all.readNs;
        both.insert(both.end(), all.writeNs.begin(), all.writeNs.end());
        PrintLine("all", std::move(both), seconds);
    }
    std::printf("  failures: %lld\n", all.failures);
    for (const auto& f : failures.Take()) std::printf("    %s\n", f.c_str());
    std::fflush(stdout);
    return all.failures;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    // A connection the server closes mid-request must not end the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        TempDir dir;
        const auto fillStart = Clock::now();
        Fill(dir.path, o.database, o.rows, o.accounts);
        std::printf("filled %d world results and %d accounts in %.2f s\n", o.rows, o.accounts,
                    std::chrono::duration<double>(Clock::now() - fillStart).count());

        std::vector<std::string> extra;
        if (!o.database.empty()) extra = {"--database", o.database};
        auto server = std::make_unique<ServerProcess>(o.server, dir.path, o.port, extra);
        if (!server->WaitReady()) {
            std::ifstream log(dir.path / "server.log");
            std::cerr << "kavra-server-load: the server did not start:\n" << log.rdbuf() << "\n";
            return 1;
        }
        const int port = server->port();
        std::printf("kavra-server %s on 127.0.0.1:%d, %s\n", o.server.c_str(), port,
                    o.database.empty() ? "SQLite" : "PostgreSQL");

        long long failures = 0;
        std::vector<Phase> phases;
        if (o.world)
            phases = {{"world top-ten reads", 0, o.connections},
                      {"world-result writes", 100, o.connections},
                      {"writes beside top-ten and own-place reads", 100, o.connections, 0, o.connections},
                      {"mixed 90% reads / 10% writes", 10, o.connections}};
        if (o.world && o.players > 0)
            phases.push_back({"players: mixed, 250 ms pause after each reply", 10, o.players, 250});
        if (o.accountPlayers > 0)
            phases.push_back({"logged-in players refreshing the account page", 0, o.accountPlayers, 0, 0, true});
        for (const Phase& phase : phases) failures += RunPhase(phase, o, port, server->pid());

        const int exitCode = server->Stop();
        std::printf("server stopped with SIGTERM: exit code %d\n", exitCode);
        return failures == 0 && exitCode == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "kavra-server-load: " << e.what() << "\n";
        return 1;
    }
}
