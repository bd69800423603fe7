// Load benchmark of kavra-server: the real executable on a free loopback port, a world table filled
// with many results, and N keep-alive client connections sending the game's own world requests.
// Reported, never asserted; run it by hand:
//
//   cmake --build build --target kavra-server-load kavra-server
//   build/kavra-server-load [--server PATH] [--connections 4] [--seconds 10] [--rows 100000]
//
// Phases: world top-ten reads, world-result writes, then a mix of 90% reads and 10% writes, each with
// N busy connections; last many players (--players, default 64) sending the same mix with a pause
// of 250 ms after each reply, holding their connections open in between as the game's transport
// does. Each phase prints requests/s, latency p50/p90/p99/max and the server's CPU use; every reply
// is read with the game's reply rules and any failure is counted and shown.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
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

#include "net/web/requests.h"
#include "net/web/transport.h"
#include "server/sqlite_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace web = kavra::web;
using Clock = std::chrono::steady_clock;

constexpr int kCategory = web::kWorldCategory;

struct Options {
    std::string server = KAVRA_SERVER_EXE;
    int connections = 4;
    int seconds = 10;
    int rows = 100000;
    int players = 64;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: kavra-server-load [--server PATH] [--connections N] [--seconds S] [--rows N] [--players N]\n";
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    const auto number = [&](int& i, int low, int high) {
        if (i + 1 >= argc) Usage();
        try {
            std::size_t used = 0;
            const int v = std::stoi(argv[++i], &used);
            if (argv[i][used] != '\0' || v < low || v > high) Usage();
            return v;
        } catch (const std::exception&) {
            Usage();
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--server" && i + 1 < argc) o.server = argv[++i];
        else if (arg == "--connections") o.connections = number(i, 1, 256);
        else if (arg == "--seconds") o.seconds = number(i, 1, 3600);
        else if (arg == "--rows") o.rows = number(i, 0, 10000000);
        else if (arg == "--players") o.players = number(i, 0, 1000);
        else Usage();
    }
    return o;
}

// Form entries percent-encoded from their bytes, as the game's transport sends a form list.
std::string EncodeForm(const std::vector<web::FormEntry>& entries) {
    const auto encode = [](std::string& out, const std::string& text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
        }
    };
    std::string body;
    for (const auto& [name, value] : entries) {
        if (!body.empty()) body.push_back('&');
        encode(body, name);
        body.push_back('=');
        encode(body, value);
    }
    return body;
}

// The game's requests over one keep-alive connection. Remembers why the last request failed.
class KeepAliveTransport final : public web::WebTransport {
public:
    explicit KeepAliveTransport(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_connection_timeout(web::kConnectTimeoutMs / 1000, 0);
        client_.set_read_timeout(web::kRequestLimitMs / 1000, 0);
    }
    std::optional<std::string> PostText(const std::string& url, const std::string& body, web::ReadTimeout) override {
        return Send(url, body);
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout) override {
        return Send(url, EncodeForm(entries));
    }
    std::optional<std::string> GetBytes(const std::string&, web::ReadTimeout) override { return std::nullopt; }

    std::string lastReply;  // the body or the reason, for the failure report

private:
    std::optional<std::string> Send(const std::string& url, const std::string& body) {
        // The URL names this server; only its path goes on the connection.
        const auto slash = url.find('/', url.find("//") + 2);
        const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
        const httplib::Headers headers{{"User-Agent", web::kUserAgent}};
        auto res = client_.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        if (!res) {
            lastReply = "no reply (" + httplib::to_string(res.error()) + ")";
            return std::nullopt;
        }
        lastReply = res->body;
        if (res->status != 200) {
            lastReply = "status " + std::to_string(res->status) + ": " + res->body;
            return std::nullopt;
        }
        return res->body;
    }

    httplib::Client client_;
};

// Fills the world table in one transaction; the schema is the server's own.
void FillWorld(const fs::path& dbFile, int rows) {
    { kavra::server::SqliteStore schema(dbFile); }
    sqlite3* db = nullptr;
    if (sqlite3_open(dbFile.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + dbFile.string());
    const auto exec = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("fill: ") + sqlite3_errmsg(db));
    };
    exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO world_result(gid, score, nick, country, city, r07, r08, r09, r10) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, '5.7f', '', '')",
                       -1, &insert, nullptr);
    static const char* const kCountries[] = {"LV", "DE", "US", "FR", "PL"};
    static const char* const kCities[] = {"Riga", "Berlin", "Boston", "Lyon", "Gdansk"};
    for (int i = 0; i < rows; ++i) {
        char nick[16];
        std::snprintf(nick, sizeof nick, "p%07d", i);
        // A permutation of 1..rows (7919 is prime and shares no factor with 10^k): distinct scores
        // that do not arrive in order.
        const long long score = (static_cast<long long>(i) * 7919) % std::max(rows, 1) + 1;
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, kCategory);
        sqlite3_bind_int64(insert, 2, score * 10);
        sqlite3_bind_text(insert, 3, nick, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, kCountries[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, kCities[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, i % 2 ? "M" : "F", -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(std::string("fill: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(insert);
    exec("COMMIT");
    sqlite3_close(db);
}

// A port that was free a moment ago.
int FreePort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(sock);
    return port;
}

// CPU seconds (user + system) the process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The server process; stopped with SIGTERM when it goes out of scope.
class ServerProcess {
public:
    ServerProcess(const std::string& exe, const fs::path& data, int port) : port_(port) {
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        const std::string log = (data / "server.log").string();
        std::vector<std::string> args{exe, "--data", data.string(), "--listen", listen};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start " + exe);
    }
    ~ServerProcess() {
        if (pid_ > 0) Stop();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }

    // True once the server answers; false when it ended or did not answer within ten seconds.
    bool WaitReady() {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            httplib::Client probe("127.0.0.1", port_);
            probe.set_connection_timeout(0, 200000);
            if (auto res = probe.Get("/directory"); res && res->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // SIGTERM and wait; the exit code (128 + signal when killed), or -1 if it had to be killed.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_;
};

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

enum class Kind { Read, Write };

struct Samples {
    std::vector<std::int64_t> readNs, writeNs;
    long long failures = 0;
};

struct Phase {
    const char* name;
    int writePercent;  // share of writes: 0 reads only, 100 writes only
    int connections;
    int pauseMs = 0;  // after each reply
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

// One connection's loop until the deadline.
void RunConnection(int port, int index, const Phase& phase, Clock::time_point deadline, Samples& out,
                   FailureLog& failures) {
    KeepAliveTransport net(port);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/world";
    std::mt19937 random(static_cast<unsigned>(index * 7919 + phase.writePercent));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> score(0, 1000000);
    web::Rows<web::TZuZRecord> rows;
    web::TZuZRecord row{.GID = kCategory, .Country = "LV", .City = "Riga", .R07 = "M", .R09 = "", .R10 = ""};
    int serial = 0;
    while (Clock::now() < deadline) {
        const Kind kind = percent(random) < phase.writePercent ? Kind::Write : Kind::Read;
        bool ok = false;
        const auto start = Clock::now();
        if (kind == Kind::Read) {
            ok = web::WorldTopTen(net, url, kCategory, rows);
        } else {
            char nick[24];
            std::snprintf(nick, sizeof nick, "w%dx%d", index, serial++);
            row.Nick = nick;
            row.Score = score(random);
            int place = 0;
            ok = web::WorldResult(net, url, row, place) && place >= 1;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        if (kind == Kind::Read) {
            // A full table answers with ten rows at places 1 to 10.
            for (int i = 0; ok && i < 10; ++i) ok = rows[static_cast<std::size_t>(i)].Place == i + 1;
            out.readNs.push_back(ns);
        } else {
            out.writeNs.push_back(ns);
        }
        if (!ok) {
            ++out.failures;
            failures.Add(std::string(kind == Kind::Read ? "read: " : "write: ") + net.lastReply.substr(0, 200));
        }
        if (phase.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(phase.pauseMs));
    }
}

double Percentile(const std::vector<std::int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return static_cast<double>(sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1]) / 1e6;
}

void PrintLine(const std::string& label, std::vector<std::int64_t> ns, double seconds) {
    std::sort(ns.begin(), ns.end());
    std::printf("  %-14s %9zu  %9.0f/s  p50 %6.2f  p90 %6.2f  p99 %6.2f  max %7.2f ms\n", label.c_str(), ns.size(),
                static_cast<double>(ns.size()) / seconds, Percentile(ns, 50), Percentile(ns, 90), Percentile(ns, 99),
                ns.empty() ? 0.0 : static_cast<double>(ns.back()) / 1e6);
}

long long RunPhase(const Phase& phase, const Options& o, int port, pid_t server) {
    std::vector<Samples> samples(static_cast<std::size_t>(phase.connections));
    FailureLog failures;
    const double cpuBefore = CpuSeconds(server);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < phase.connections; ++i)
        threads.emplace_back(RunConnection, port, i, std::cref(phase), deadline,
                             std::ref(samples[static_cast<std::size_t>(i)]), std::ref(failures));
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds(server) - cpuBefore;

    Samples all;
    for (auto& s : samples) {
        all.readNs.insert(all.readNs.end(), s.readNs.begin(), s.readNs.end());
        all.writeNs.insert(all.writeNs.end(), s.writeNs.begin(), s.writeNs.end());
        all.failures += s.failures;
    }
    std::printf("%s (%d connections, %.1f s, server CPU %.0f%% of one core)\n", phase.name, phase.connections, seconds,
                100.0 * cpu / seconds);
    if (!all.readNs.empty()) PrintLine("top-ten reads", all.readNs, seconds);
    if (!all.writeNs.empty()) PrintLine("result writes", all.writeNs, seconds);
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
        FillWorld(dir.path / "kavra-services.db", o.rows);
        std::printf("filled %d world results in %.2f s\n", o.rows,
                    std::chrono::duration<double>(Clock::now() - fillStart).count());

        // A free port can be taken by someone else before the server binds it: try a few.
        std::unique_ptr<ServerProcess> server;
        int port = 0;
        for (int attempt = 0; attempt < 3 && !server; ++attempt) {
            port = FreePort();
            if (port == 0) continue;
            server = std::make_unique<ServerProcess>(o.server, dir.path, port);
            if (!server->WaitReady()) server.reset();
        }
        if (!server) {
            std::ifstream log(dir.path / "server.log");
            std::cerr << "kavra-server-load: the server did not start:\n" << log.rdbuf() << "\n";
            return 1;
        }
        std::printf("kavra-server %s on 127.0.0.1:%d\n", o.server.c_str(), port);

        long long failures = 0;
        std::vector<Phase> phases{{"world top-ten reads", 0, o.connections},
                                  {"world-result writes", 100, o.connections},
                                  {"mixed 90% reads / 10% writes", 10, o.connections}};
        if (o.players > 0) phases.push_back({"players: mixed, 250 ms pause after each reply", 10, o.players, 250});
        for (const Phase& phase : phases) failures += RunPhase(phase, o, port, server->pid());

        const int exitCode = server->Stop();
        std::printf("server stopped with SIGTERM: exit code %d\n", exitCode);
        return failures == 0 && exitCode == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "kavra-server-load: " << e.what() << "\n";
        return 1;
    }
}
