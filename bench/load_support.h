#pragma once
// What the load benchmarks of kavra-server share: the game's requests over one keep-alive
// connection, the server as a process on a free loopback port, and the latency lines they print.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/web/requests.h"
#include "net/web/transport.h"
#include "protocol/web_wire.h"

extern char** environ;

namespace kavra::bench {

namespace fs = std::filesystem;
namespace web = kavra::web;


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
        return Send(url, kavra::protocol::web::FormBody(entries));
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

// CPU seconds (user + system) the process has used so far.
inline double CpuSeconds(pid_t pid) {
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
    // `extra` goes after --data and --listen; the output goes to `log` (default DATA/server.log).
    // Port 0: a port the server finds free, known after WaitReady().
    ServerProcess(const std::string& exe, const fs::path& data, int port, const std::vector<std::string>& extra = {},
                  const fs::path& logFile = {})
        : port_(port), portFile_(data / "server.port") {
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        fs::remove(portFile_);
        const std::string log = (logFile.empty() ? data / "server.log" : logFile).string();
        // Every simulated player comes from this one address, at rates no one player makes: the
        // per-address write limits are lifted (a later --writes-per-minute in `extra` wins).
        std::vector<std::string> args{exe,        "--data",        data.string(),
                                      "--listen", listen,          "--writes-per-minute",
                                      "100000",   "--write-burst", "100000"};
        if (port == 0) args.insert(args.end(), {"--port-file", portFile_.string()});
        args.insert(args.end(), extra.begin(), extra.end());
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
    int port() const { return port_; }

    // True once the server answers; false when it ended or did not answer within ten seconds.
    bool WaitReady() {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            // On port 0 the server writes the port it found once it listens.
            if (port_ == 0) {
                std::ifstream written(portFile_);
                int listening = 0;
                if (!(written >> listening) || listening <= 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                port_ = listening;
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
    fs::path portFile_;
};

inline double Percentile(const std::vector<std::int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return static_cast<double>(sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1]) / 1e6;
}

inline void PrintLine(const std::string& label, std::vector<std::int64_t> ns, double seconds) {
    std::sort(ns.begin(), ns.end());
    std::printf("  %-14s %9zu  %9.0f/s  p50 %6.2f  p90 %6.2f  p99 %6.2f  max %7.2f ms\n", label.c_str(), ns.size(),
                static_cast<double>(ns.size()) / seconds, Percentile(ns, 50), Percentile(ns, 90), Percentile(ns, 99),
                ns.empty() ? 0.0 : static_cast<double>(ns.back()) / 1e6);
}

// The whole number after argv[i] within low..high, moving i on to it; nothing when it is missing,
// not a number or out of range.
inline std::optional<int> NumberArgument(int argc, char** argv, int& i, int low, int high) {
    if (i + 1 >= argc) return std::nullopt;
    try {
        std::size_t used = 0;
        const int v = std::stoi(argv[++i], &used);
        if (argv[i][used] != '\0' || v < low || v > high) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The resident memory of a process in MB, 0 when it is gone.
inline double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace kavra::bench
