#pragma once
// A kavra-server process on a loopback port of its own choosing, with its own data folder, for tests that attack it
// from outside: what it answers, how much memory it takes, what it stored and how it stops.
#include <atomic>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server_ports.h"

extern char** environ;

namespace kavra::server::test_support {

class ServerProcess {
public:
    // Starts the server with `--data`, `--listen`, `--downloads` and `--music` folders of its own
    // (their path holds `name`) and the given further options. Check started() before use.
    ServerProcess(const std::string& name, const std::vector<std::string>& options) {
        // A folder of its own even beside another instance of the same name in this process (one
        // that is replaced deletes its folder when it goes, after the new one has made its own).
        static std::atomic<int> instances{0};
        dir_ = std::filesystem::temp_directory_path() / ("kavra-attack-" + std::to_string(::getpid()) + "-" + name +
                                                         "-" + std::to_string(instances++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data" / "pictures");
        std::filesystem::create_directories(downloads());
        std::filesystem::create_directories(music());
        std::vector<std::string> args{"--data",      data().string(),      "--listen", "127.0.0.1:0",
                                      "--downloads", downloads().string(), "--music",  music().string(),
                                      "--port-file", (dir_ / "ports").string()};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = Spawn(args);
        const auto ports = WaitForPortFile(dir_ / "ports", [this] {
            int status = 0;
            if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;  // it could not start
            return pid_ <= 0;
        });
        if (ports) {
            port_ = ports->web;
            tableBase_ = ports->tableBase;
        } else {
            Kill();
        }
    }
    ~ServerProcess() {
        Kill();
        std::filesystem::remove_all(dir_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int port() const { return port_; }
    // The base of the table ports the server chose (tables on base + 1 .. + 10); 0 without tables.
    int tableBase() const { return tableBase_; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path data() const { return dir_ / "data"; }
    std::filesystem::path pictures() const { return data() / "pictures"; }
    std::filesystem::path downloads() const { return dir_ / "downloads"; }
    std::filesystem::path music() const { return dir_ / "musik"; }

    // One request on a fresh connection from `source`; the reply, or nothing within `timeoutMs`.
    std::optional<RawReply> Ask(const std::string& request, int timeoutMs = 2000,
                                const char* source = "127.0.0.1") const {
        RawConnection connection;
        if (!connection.Connect(port_, source, timeoutMs) || !connection.Send(request, timeoutMs)) return std::nullopt;
        return connection.ReadReply(timeoutMs, request.starts_with("HEAD "));
    }
    // The services' reply body to a POST, or "status N" for another status, or "no reply".
    std::string Post(const std::string& path, const std::string& body, int timeoutMs = 5000) const {
        const auto reply = Ask(PostRequest(path, body), timeoutMs);
        if (!reply) return "no reply";
        return reply->status == 200 ? reply->body : "status " + std::to_string(reply->status);
    }
    // Whether a normal client gets its world table size within `timeoutMs`.
    bool ServesANormalClient(int timeoutMs) const {
        const auto reply = Ask(PostRequest("/world", "rgid=815"), timeoutMs);
        return reply && reply->status == 200 && reply->body.starts_with("$");
    }

    // Sends SIGTERM; the exit code and how long the process took to end, or nothing when it had not
    // ended within `limit` (it is killed then).
    std::optional<std::pair<int, std::chrono::milliseconds>> Terminate(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return std::nullopt;
        const auto start = std::chrono::steady_clock::now();
        ::kill(pid_, SIGTERM);
        while (std::chrono::steady_clock::now() - start < limit) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                const auto took =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), took};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return std::nullopt;
    }

    // The most memory the process has held resident so far, in kilobytes (0 when unknown).
    long PeakResidentKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
        return 0;
    }

    // Every row of every table of the database as text, each table's rows sorted: equal dumps mean
    // nothing stored changed.
    std::string DatabaseDump() const {
        sqlite3* db = nullptr;
        std::string dump;
        const std::string file = (data() / "kavra-services.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return "cannot open " + file;
        }
        sqlite3_busy_timeout(db, 2000);
        std::vector<std::string> tables;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list, nullptr);
        while (list && sqlite3_step(list) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const auto& table : tables) {
            sqlite3_stmt* rows = nullptr;
            const std::string sql = "SELECT * FROM \"" + table + "\"";
            std::vector<std::string> lines;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) == SQLITE_OK) {
                while (sqlite3_step(rows) == SQLITE_ROW) {
                    std::string line;
                    for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, c));
                        line.append(text ? text : "NULL").push_back('|');
                    }
                    lines.push_back(std::move(line));
                }
            }
            sqlite3_finalize(rows);
            std::sort(lines.begin(), lines.end());
            dump.append("[" + table + "]\n");
            for (const auto& line : lines) dump.append(line).push_back('\n');
        }
        sqlite3_close(db);
        return dump;
    }

private:
    static pid_t Spawn(const std::vector<std::string>& args) {
        std::vector<char*> argv{const_cast<char*>(KAVRA_SERVER_EXE)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, KAVRA_SERVER_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::filesystem::path dir_;
    int port_ = 0;
    int tableBase_ = 0;
    pid_t pid_ = -1;
};

}  // namespace kavra::server::test_support
