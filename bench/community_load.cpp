// A community's evening against kavra-server: many players at once, each with its own keep-alive
// connection, doing what the game does while it is open (the lobby's table list, the world top ten,
// the chat, the account page, now and then a world result or a chat line) with a pause after each
// reply. It runs against one process, or several processes on one PostgreSQL database with the
// players spread over them, and reports requests/s, latency per kind, failures, and each process's
// memory over the run. Reported, never asserted; bench/community_load.sh runs the three set-ups.
// With --restart-at, a shell command (bench/restart_under_load.sh: the database's restart) runs that
// many seconds into the evening, and the run reports the error replies around it and the time until
// full service again.
//
//   build/kavra-community-load [--players 500] [--seconds 300] [--pause-ms 250]
//                              [--database postgresql://...] [--processes 1] [--server-arg ARG]...
//                              [--restart-at SECONDS --restart-command COMMAND]

#include <array>
#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>

#include "bench/load_support.h"

namespace {

using namespace kavra::bench;
using Clock = std::chrono::steady_clock;

constexpr const char* kPassword = "pw-community";
constexpr int kSampleSeconds = 10;

struct Options {
    std::string server = KAVRA_SERVER_EXE;
    int players = 500;
    int seconds = 300;
    int pauseMs = 250;
    int processes = 1;
    std::string database;
    std::vector<std::string> serverArgs;
    int restartAt = 0;  // 0: no restart
    std::string restartCommand;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: kavra-community-load [--players N] [--seconds S] [--pause-ms MS] [--processes N]\n"
                 "                            [--database postgresql://...] [--server PATH] [--server-arg ARG]...\n"
                 "                            [--restart-at SECONDS --restart-command COMMAND]\n";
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
        if (arg == "--players") o.players = number(i, 1, 5000);
        else if (arg == "--seconds") o.seconds = number(i, 1, 86400);
        else if (arg == "--pause-ms") o.pauseMs = number(i, 0, 60000);
        else if (arg == "--processes") o.processes = number(i, 1, 8);
        else if (arg == "--database" && i + 1 < argc) o.database = argv[++i];
        else if (arg == "--server" && i + 1 < argc) o.server = argv[++i];
        else if (arg == "--server-arg" && i + 1 < argc) o.serverArgs.emplace_back(argv[++i]);
        else if (arg == "--restart-at") o.restartAt = number(i, 1, 86400);
        else if (arg == "--restart-command" && i + 1 < argc) o.restartCommand = argv[++i];
        else Usage();
    }
    if ((o.restartAt > 0) != !o.restartCommand.empty() || o.restartAt >= o.seconds) Usage();
    if (o.processes > 1 && o.database.empty()) {
        std::cerr << "kavra-community-load: several processes share one PostgreSQL database (--database)\n";
        std::exit(2);
    }
    return o;
}

// What a player's copy asks, in the order it asks it.
enum class Ask { Lobby, TopTen, Chat, AccountGame, AccountTopTen, Profile, Result, ChatLine, kCount };
constexpr std::array<const char*, static_cast<std::size_t>(Ask::kCount)> kAskNames{
    "lobby", "world top ten", "chat read", "account game", "account top ten", "profile", "world result", "chat line"};
// One round of a player: mostly reads, one write in ten.
constexpr std::array<Ask, 10> kRound{Ask::Lobby,  Ask::TopTen, Ask::Chat,          Ask::AccountGame, Ask::Lobby,
                                     Ask::TopTen, Ask::Chat,   Ask::AccountTopTen, Ask::Profile,     Ask::Result};

struct Samples {
    std::array<std::vector<std::int64_t>, static_cast<std::size_t>(Ask::kCount)> ns;
    long long failures = 0;
    std::string firstFailure;
};

// Replies and failures over the evening in tenths of a second, for what a restart costs.
class Timeline {
public:
    static constexpr auto kSlot = std::chrono::milliseconds(100);
    Timeline(Clock::time_point start, int seconds)
        : start_(start), done_(static_cast<std::size_t>(seconds) * 10 + 100), failed_(done_.size()) {}
    void Note(bool ok) {
        const auto slot = static_cast<std::size_t>((Clock::now() - start_) / kSlot);
        if (slot < done_.size()) (ok ? done_ : failed_)[slot].fetch_add(1, std::memory_order_relaxed);
    }
    // What a restart that began at `from` cost: failures in its first second and in all, and when
    // service was full again (no failure and at least 80% of the replies of the ten seconds before,
    // for five seconds on end), in seconds after `from`.
    void Report(Clock::time_point from, double took) const {
        const auto first = static_cast<std::size_t>((from - start_) / kSlot);
        double before = 0;
        for (std::size_t s = first >= 100 ? first - 100 : 0; s < first; ++s) before += static_cast<double>(done_[s]);
        before /= static_cast<double>(std::min<std::size_t>(first, 100));
        long long firstSecond = 0, all = 0;
        for (std::size_t s = first; s < failed_.size(); ++s) {
            all += failed_[s];
            if (s < first + 10) firstSecond += failed_[s];
        }
        std::size_t full = first;
        for (std::size_t streak = 0, s = first; s < done_.size() && streak < 50; ++s) {
            const bool fine = failed_[s] == 0 && static_cast<double>(done_[s]) >= 0.8 * before;
            streak = fine ? streak + 1 : 0;
            if (!fine) full = s + 1;
        }
        std::printf("  restart %.1f s into the evening (the command took %.2f s): %lld error replies in its first "
                    "second, %lld after it in all; full service again %.1f s after it began (%.0f replies/s before)\n",
                    std::chrono::duration<double>(from - start_).count(), took, firstSecond, all,
                    static_cast<double>(full - first) * 0.1, before * 10);
    }

private:
    Clock::time_point start_;
    std::vector<std::atomic<long long>> done_, failed_;
};

std::string Url(int port, const char* service) { return "http://127.0.0.1:" + std::to_string(port) + service; }

std::string Nick(int index) { return "c" + std::to_string(index); }

// Runs `step` for every player, eight at a time (each may cost the server a full password hash), and
// counts the steps that failed.
long long EachPlayer(int players, const std::function<bool(int)>& step) {
    std::atomic<int> next{0};
    std::atomic<long long> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < players; i = next++)
                if (!step(i)) ++failed;
        });
    for (auto& t : threads) t.join();
    return failed;
}

// Registers the players, spread over the processes.
long long Register(const std::vector<int>& ports, int players) {
    return EachPlayer(players, [&](int i) {
        const int port = ports[static_cast<std::size_t>(i) % ports.size()];
        KeepAliveTransport net(port);
        web::TZuZUser user;
        user.Nick = Nick(i), user.Pw = kPassword, user.City = "Riga", user.Country1 = "Latvia";
        user.Country2 = "LV", user.Sex = i % 2 ? 'F' : 'M', user.EMail = Nick(i) + "@example.org";
        user.DateR = "01.02.2026";
        return web::RegisterAccount(net, Url(port, "/account"), user) == web::TokenReply::Done;
    });
}

// Each player opens the account window before the evening starts (its log-in: a full password check
// where the server no longer holds it), through its own process. A registration slowed down by other
// work on the machine would otherwise leave the first players' credentials expired and make the
// evening start with a crowd of full checks that no real evening has.
long long LogIn(const std::vector<int>& ports, int players) {
    return EachPlayer(players, [&](int i) {
        const int port = ports[static_cast<std::size_t>(i) % ports.size()];
        KeepAliveTransport net(port);
        web::TZuZUser user;
        return web::ReadAccount(net, Url(port, "/account"), Nick(i), kPassword, user);
    });
}

void RunPlayer(int port, int index, int pauseMs, Clock::time_point deadline, Samples& out, Timeline& timeline) {
    KeepAliveTransport net(port);
    const std::string world = Url(port, "/world"), account = Url(port, "/account"), tour = Url(port, "/tour");
    const std::string nick = Nick(index);
    std::mt19937 random(static_cast<unsigned>(index) * 2654435761u);
    web::Rows<web::TZuZTable_4> tables;
    web::Rows<web::TZuZRecord> rows;
    web::Rows<web::TZuZTop10> top;
    web::TZuZGame game;
    web::TInfo14 profile;
    // Players start at different points of their round, as they would have opened the game at
    // different moments.
    for (std::size_t step = random() % kRound.size(); Clock::now() < deadline; ++step) {
        Ask ask = kRound[step % kRound.size()];
        // Every fifth write is a chat line instead of a result.
        if (ask == Ask::Result && step / kRound.size() % 5 == 4) ask = Ask::ChatLine;
        const auto start = Clock::now();
        bool ok = false;
        int number = 0;
        switch (ask) {
            case Ask::Lobby:
                ok = web::OnlineTables(net, tour, web::kGameNumber, tables);
                break;
            case Ask::TopTen:
                ok = web::WorldTopTen(net, world, web::kWorldCategory, rows);
                break;
            case Ask::Chat:
                ok = web::WorldTopTen(net, world, web::kChatCategory, rows);
                break;
            case Ask::AccountGame:
                ok = web::ReadGameRecord(net, account, nick, kPassword, game);
                break;
            case Ask::AccountTopTen:
                ok = web::ReadAccountTopTen(net, account, top);
                break;
            case Ask::Profile:
                ok = web::ReadProfile(net, account, nick, profile);
                break;
            case Ask::Result:
            case Ask::ChatLine: {
                web::TZuZRecord row;
                row.Nick = nick, row.City = "Riga", row.Country = "LV", row.R07 = index % 2 ? "F" : "M";
                if (ask == Ask::Result) {
                    row.GID = web::kWorldCategory, row.Score = static_cast<int>(random() % 100000);
                    row.R09 = "", row.R10 = "";
                } else {
                    // The game numbers its line one above the newest it read.
                    row.GID = web::kChatCategory;
                    ok = web::WorldTopTen(net, world, web::kChatCategory, rows);
                    row.Score = (ok && !web::IsEmptyRow(rows[0]) ? rows[0].Score : 0) + 1;
                    row.R09 = "evening " + std::to_string(step), row.R10 = "now";
                }
                ok = web::WorldResult(net, world, row, number);
                break;
            }
            case Ask::kCount:
                break;
        }
        out.ns[static_cast<std::size_t>(ask)].push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
        // Two lines may take the same number at once: the service refuses the second, as it should.
        if (ask != Ask::ChatLine) timeline.Note(ok);
        if (!ok && ask != Ask::ChatLine) {
            if (out.failures++ == 0)
                out.firstFailure =
                    std::string(kAskNames[static_cast<std::size_t>(ask)]) + ": " + net.lastReply.substr(0, 200);
        }
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    // Each player holds a connection, and each connection a descriptor here and in the server.
    const fs::path dir = fs::temp_directory_path() / ("kavra-community-load-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int exitCode = 0;
    try {
        std::vector<std::unique_ptr<ServerProcess>> servers;
        std::vector<int> ports;
        for (int p = 0; p < o.processes; ++p) {
            const fs::path data = dir / ("process" + std::to_string(p + 1));
            fs::create_directories(data / "pictures");
            std::vector<std::string> extra{"--connections-per-address", std::to_string(o.players + 64)};
            if (!o.database.empty()) extra.insert(extra.end(), {"--database", o.database});
            extra.insert(extra.end(), o.serverArgs.begin(), o.serverArgs.end());
            // Each process binds a port it finds free and says which.
            auto server = std::make_unique<ServerProcess>(o.server, data, 0, extra);
            if (!server->WaitReady())
                throw std::runtime_error("kavra-server did not start; see " + (data / "server.log").string());
            ports.push_back(server->port());
            servers.push_back(std::move(server));
        }
        std::printf("%d process%s on %s, %d players, %d s, %d ms pause after each reply\n", o.processes,
                    o.processes > 1 ? "es" : "", o.database.empty() ? "SQLite" : "PostgreSQL", o.players, o.seconds,
                    o.pauseMs);
        const auto registerStart = Clock::now();
        const long long refused = Register(ports, o.players);
        std::printf("registered %d players in %.1f s, %lld refused\n", o.players,
                    std::chrono::duration<double>(Clock::now() - registerStart).count(), refused);
        const auto logInStart = Clock::now();
        const long long notIn = LogIn(ports, o.players);
        std::printf("logged in %d players in %.1f s, %lld refused\n", o.players,
                    std::chrono::duration<double>(Clock::now() - logInStart).count(), notIn);

        std::vector<Samples> samples(static_cast<std::size_t>(o.players));
        std::vector<double> cpuBefore;
        for (const auto& s : servers) cpuBefore.push_back(CpuSeconds(s->pid()));
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(o.seconds);
        // The memory of each process every ten seconds.
        std::vector<std::vector<double>> memory(servers.size());
        std::atomic<bool> done{false};
        std::thread sampler([&] {
            for (auto next = start; !done; next += std::chrono::seconds(kSampleSeconds)) {
                for (std::size_t p = 0; p < servers.size(); ++p) memory[p].push_back(ResidentMb(servers[p]->pid()));
                while (!done && Clock::now() < next + std::chrono::seconds(kSampleSeconds))
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        Timeline timeline(start, o.seconds);
        std::vector<std::thread> players;
        for (int i = 0; i < o.players; ++i)
            players.emplace_back(RunPlayer, ports[static_cast<std::size_t>(i) % ports.size()], i, o.pauseMs, deadline,
                                 std::ref(samples[static_cast<std::size_t>(i)]), std::ref(timeline));
        Clock::time_point restarted{};
        double restartTook = 0;
        if (o.restartAt > 0) {
            std::this_thread::sleep_until(start + std::chrono::seconds(o.restartAt));
            restarted = Clock::now();
            if (std::system(o.restartCommand.c_str()) != 0) std::fprintf(stderr, "the restart command failed\n");
            restartTook = std::chrono::duration<double>(Clock::now() - restarted).count();
        }
        for (auto& t : players) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
        sampler.join();

        Samples all;
        for (const auto& s : samples) {
            for (std::size_t k = 0; k < all.ns.size(); ++k)
                all.ns[k].insert(all.ns[k].end(), s.ns[k].begin(), s.ns[k].end());
            all.failures += s.failures;
            if (all.firstFailure.empty()) all.firstFailure = s.firstFailure;
        }
        std::vector<std::int64_t> every;
        for (std::size_t k = 0; k < all.ns.size(); ++k) {
            if (all.ns[k].empty()) continue;
            PrintLine(kAskNames[k], all.ns[k], seconds);
            every.insert(every.end(), all.ns[k].begin(), all.ns[k].end());
        }
        PrintLine("all", std::move(every), seconds);
        std::printf("  failures: %lld%s%s\n", all.failures + refused,
                    all.firstFailure.empty() ? "" : "  first: ", all.firstFailure.c_str());
        if (o.restartAt > 0) timeline.Report(restarted, restartTook);
        for (std::size_t p = 0; p < servers.size(); ++p) {
            const auto& m = memory[p];
            const double cpu = CpuSeconds(servers[p]->pid()) - cpuBefore[p];
            std::printf("  process %zu: CPU %.0f%% of one core; resident MB every %d s:", p + 1, 100.0 * cpu / seconds,
                        kSampleSeconds);
            for (const double mb : m) std::printf(" %.0f", mb);
            std::printf("\n");
        }
        for (auto& s : servers)
            if (s->Stop() != 0) exitCode = 1;
        if (all.failures + refused > 0 && o.restartAt == 0) exitCode = 1;
    } catch (const std::exception& e) {
        std::cerr << "kavra-community-load: " << e.what() << "\n";
        exitCode = 1;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return exitCode;
}
