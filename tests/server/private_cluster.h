#pragma once
// A PostgreSQL cluster of the test's own, which the test may restart, stop, start and kill as a
// host's database does, without touching the cluster the other PostgreSQL tests share. Made with
// initdb and run with pg_ctl from KAVRA_POSTGRESQL_BIN on a Unix socket in its own folder only
// (no TCP port); as root it runs as the postgres user, as PostgreSQL requires. Removed when the
// test ends.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

namespace kavra::server::test_support {

class PrivateCluster {
public:
    PrivateCluster() {
        char name[] = "/tmp/kavra-pgp.XXXXXX";  // the socket's path must fit in 107 bytes
        if (!::mkdtemp(name)) return;
        folder_ = name;
        if (::geteuid() == 0) Run("chown postgres " + folder_.string());
        made_ = Run(AsOwner(Bin("initdb") + " -D " + Data() + " -U kavra -A trust -E UTF8 --locale=C --no-sync") +
                    " > " + (folder_ / "initdb.log").string() + " 2>&1") &&
                Start();
    }
    ~PrivateCluster() {
        if (!folder_.empty()) {
            Run(AsOwner(Bin("pg_ctl") + " -D " + Data() + " -m immediate -w stop") + " > /dev/null 2>&1");
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    bool made() const { return made_; }
    std::string Log() const {
        std::ifstream in(folder_ / "server.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A new empty database on the cluster; its address as --database takes it.
    std::string NewDatabase(const std::string& name) {
        pqxx::connection connection(Url("postgres"));
        pqxx::nontransaction transaction(connection);
        transaction.exec("CREATE DATABASE " + name);
        return Url(name);
    }
    std::string Url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder_.string() + "&user=kavra";
    }

    // What a host does to its database; each waits until it is done.
    bool Start() {
        return Run(AsOwner(Bin("pg_ctl") + " -D " + Data() + " -l " + (folder_ / "server.log").string() +
                           " -w -t 60 -o \"-c listen_addresses='' -k " + folder_.string() +
                           " -c fsync=off -c full_page_writes=off\" start") +
                   " > /dev/null");
    }
    bool Stop() { return Run(AsOwner(Bin("pg_ctl") + " -D " + Data() + " -m fast -w -t 60 stop") + " > /dev/null"); }
    bool Restart() {
        return Run(AsOwner(Bin("pg_ctl") + " -D " + Data() + " -l " + (folder_ / "server.log").string() +
                           " -m fast -w -t 60 restart") +
                   " > /dev/null");
    }
    // The database dies as in a crash: the server and every one of its processes, at once.
    void Kill() {
        const pid_t postmaster = PostmasterPid();
        if (postmaster <= 0) return;
        // Its children first found, as they go to another parent once it is gone.
        std::vector<pid_t> all = ChildrenOf(postmaster);
        all.push_back(postmaster);
        ::kill(postmaster, SIGKILL);
        for (const pid_t pid : all) ::kill(pid, SIGKILL);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto anyAlive = [&] {
            for (const pid_t pid : all)
                if (Alive(pid)) return true;
            return false;
        };
        while (anyAlive() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The dead server's lock files name a process that may linger as a zombie (where nobody
        // reaps orphans), which a new server would take for one still running.
        std::error_code ignored;
        for (const auto& file : {folder_ / "data" / "postmaster.pid", folder_ / ".s.PGSQL.5432.lock",
                                 folder_ / ".s.PGSQL.5432"})
            std::filesystem::remove(file, ignored);
    }

private:
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
    static std::string Bin(const std::string& program) { return std::string(KAVRA_POSTGRESQL_BIN) + "/" + program; }
    static std::string AsOwner(const std::string& command) {
        return ::geteuid() == 0 ? "runuser -u postgres -- " + command : command;
    }
    std::string Data() const { return (folder_ / "data").string(); }

    pid_t PostmasterPid() const {
        std::ifstream in(folder_ / "data" / "postmaster.pid");
        long pid = 0;
        in >> pid;
        return static_cast<pid_t>(pid);
    }
    // A process that has not ended (a zombie has).
    static bool Alive(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(in, line)) return false;
        const auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
    }
    static std::vector<pid_t> ChildrenOf(pid_t parent) {
        std::vector<pid_t> children;
        DIR* proc = ::opendir("/proc");
        if (!proc) return children;
        while (const dirent* entry = ::readdir(proc)) {
            const std::string name = entry->d_name;
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream in("/proc/" + name + "/stat");
            std::string line;
            if (!std::getline(in, line)) continue;
            const auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            long ppid = 0;
            std::istringstream rest(line.substr(close + 2));
            rest >> state >> ppid;
            if (ppid == parent) children.push_back(static_cast<pid_t>(std::stol(name)));
        }
        ::closedir(proc);
        return children;
    }

    std::filesystem::path folder_;
    bool made_ = false;
};

}  // namespace kavra::server::test_support
