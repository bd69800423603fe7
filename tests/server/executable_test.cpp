// The kavra-server executable: usage errors, serving a data folder, and a clean stop on SIGTERM
// and SIGINT that keeps what was stored.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server_ports.h"
#include "protocol/web_replies.h"
#include "records/cipher.h"
#include "protocol/service_directory.h"
#include "test_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KAVRA_SERVER_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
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

// The exit code, or nothing when the process has not ended within about five seconds.
std::optional<int> WaitExit(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

using kavra::server::testing::TestDatabase;

std::vector<std::string> Joined(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string Post(int port, const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(5, 0);
    const auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    return res && res->status == 200 ? res->body : std::string();
}

// A server on a loopback port it finds free (`args` without --listen): its process, and its port
// once it serves (0 when it did not start).
struct Served {
    pid_t pid = -1;
    int port = 0;
};
Served Serve(std::vector<std::string> args) {
    static int started = 0;
    const fs::path portFile = fs::temp_directory_path() / ("kavra-server-exe-ports-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(started++));
    fs::remove(portFile);
    args.insert(args.end(), {"--listen", "127.0.0.1:0", "--port-file", portFile.string()});
    Served served;
    served.pid = Spawn(args);
    if (served.pid <= 0) return served;
    // Looked at without reaping, so that WaitExit still reads the exit code.
    const auto ended = [pid = served.pid] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    if (const auto ports = kavra::server::test_support::WaitForPortFile(portFile, ended)) served.port = ports->web;
    fs::remove(portFile);
    return served;
}

TEST(ServerExecutable, BadUsageExitsWithTwo) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-usage-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string data = dir.string();
    const std::string seedTooLarge = "18446744073709551616";  // 2 to the 64th
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--data"},
                                               {"--listen", "127.0.0.1:1"},
                                               {"--public-url", "http://h", "--listen", "127.0.0.1:1"},
                                               {"--data", data, "--listen", "127.0.0.1:99999"},
                                               {"--data", data, "--listen", "nonsense"},
                                               {"--data", data, "--listen", "127.0.0.1:80x"},
                                               {"--data", data, "--listen", "127.0.0.1:-5"},
                                               {"--data", data, "--listen", ":8095"},
                                               {"--data", data, "--listen", "127.0.0.1:"},
                                               {"--data", data, "--verbose"},
                                               {"--data", data, "--public-url"},
                                               {"--data", data, "--public-url", "ftp://kavra.example.org"},
                                               {"--data", data, "--public-url", "kavra.example.org"},
                                               {"--data", data, "--public-url", "http://h/#x"},
                                               {"--data", data, "--public-url", ""},
                                               {"--data", data, "--ftp-url", "http://h/"},
                                               {"--data", data, "--ftp-url", "ftp://u:p#w@h/"},
                                               {"--data", data, "--ftp-url"},
                                               {"--data", data, "--table-port", "65530"},
                                               {"--data", data, "--port-file"},
                                               {"--data", data, "--table-port", "9x"},
                                               {"--data", data, "--table-port"},
                                               {"--data", data, "--table-port", "30000", "--table-address", "a b"},
                                               {"--data", data, "--bots-after", "5"},
                                               {"--data", data, "--table-port", "30000", "--bots-after", "0"},
                                               {"--data", data, "--table-port", "30000", "--bots-after"},
                                               {"--data", data, "--table-port", "30000", "--move-limit", "1s"},
                                               {"--data", data, "--table-port", "30000", "--bot-pause", "-1"},
                                               {"--data", data, "--deal-seed", "5"},
                                               {"--data", data, "--table-port", "30000", "--deal-seed", "-5"},
                                               {"--data", data, "--table-port", "30000", "--deal-seed", seedTooLarge},
                                               {"--data", data, "--table-port", "30000", "--deal-seed"},
                                               {"--data", data, "--writes-per-minute", "0"},
                                               {"--data", data, "--write-burst", "many"},
                                               {"--data", data, "--write-burst"},
                                               {"--data", data, "--database"},
                                               {"--data", data, "--database", "mysql://localhost/kavra"},
                                               {"--data", data, "--database", data},
                                               {"--data", data, "--points-page", ""},
                                               {"--data", data, "--points-page", "http://h/#x"},
                                               {"--data", data, "--points-page", "bad \xFF byte"},
                                               {"--data", data, "--points-page"}}) {
        const pid_t pid = Spawn(args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid), 2) << (args.empty() ? "" : args.back());
    }
    // Refused before anything is created.
    EXPECT_FALSE(fs::exists(dir));
}

// --help is asked for, not a mistake: the usage goes to standard output and the exit code is 0. It
// lists the options the server takes, so a host finds each one there.
TEST(ServerExecutable, HelpPrintsEveryOptionOnStandardOutput) {
    const std::string command = std::string(KAVRA_SERVER_EXE) + " --help 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* option :
         {"--data DIR", "--listen HOST:PORT", "--public-url URL", "--ftp-url URL", "--table-port BASE",
          "--table-address ADDR", "--tables FIRST-LAST", "--classic-tables FIRST-LAST",
          "--bots-after SECONDS", "--downloads DIR", "--music DIR",
          "--points-page PAGE", "--pause-world", "--connections-per-address N", "--max-connections N",
          "--writes-per-minute N", "--write-burst N", "--database postgresql://", "--backup FILE", "--restore FILE",
          "--add-news TEXT", "--grant-points NICK AMOUNT", "--deal-seed S", "--move-limit SECONDS",
          "--trusted-proxy ADDR", "--drain SECONDS", "--database-wait SECONDS", "--migrate-from FILE", "--version"})
        EXPECT_NE(out.find(option), std::string::npos) << option;

    // The manual page names every option the usage lists (in groff's words: "-" written "\-").
    std::ifstream page(KAVRA_MANUAL_PAGE);
    const std::string manual((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manual.empty()) << KAVRA_MANUAL_PAGE;
    std::istringstream lines(out);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  --")) continue;
        std::string option = line.substr(2, line.find(' ', 2) - 2), groff;
        for (const char c : option) groff += c == '-' ? std::string("\\-") : std::string(1, c);
        const bool named = manual.find(groff + " ") != std::string::npos || manual.find(groff + "\n") != std::string::npos;
        EXPECT_TRUE(named) << option << " is not in the manual page";
        ++listed;
    }
    EXPECT_GT(listed, 30);

    // And the version, the same way.
    FILE* version = popen((std::string(KAVRA_SERVER_EXE) + " --version").c_str(), "r");
    ASSERT_NE(version, nullptr);
    char text[64] = {};
    const std::size_t n = fread(text, 1, sizeof text - 1, version);
    EXPECT_EQ(pclose(version), 0);
    EXPECT_EQ(std::string(text, n), "kavra-server " KAVRA_VERSION "\n");
}

TEST(ServerExecutable, DirectoryAnnouncesThePublicUrlAndTheUploadAddress) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-public-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const Served served = Serve({"--data", dir.string(), "--public-url", "https://kavra.example.org/services/", "--ftp-url",
               "ftp://kavra-up:p%40ss@ftp.example.org/pictures"});
    const pid_t pid = served.pid;
    const int port = served.port;
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/directory");
    ASSERT_TRUE(res);
    for (const auto& [key, path] : {std::pair{"WTGamesPatt", "/world"},
                                    {"StatPath", "/stat"},
                                    {"AccPath", "/account"},
                                    {"PicUpPath", "/picture"}}) {
        const auto value = kavra::DirectoryEntry(res->body, key);
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(kavra::DecipherText(*value), std::string("https://kavra.example.org/services") + path);
    }
    const auto upload = kavra::DirectoryEntry(res->body, "FtpPath");
    ASSERT_TRUE(upload);
    EXPECT_EQ(kavra::DecipherText(*upload), "ftp://kavra-up:p%40ss@ftp.example.org/pictures/");
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    fs::remove_all(dir);
}

TEST(ServerExecutable, StopsCleanlyOnSignalsAndKeepsData) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-exe-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const TestDatabase database(dir);
    for (const int sig : {SIGTERM, SIGINT}) {
        const Served served = Serve(Joined({"--data", dir.string()}, database.ServerArguments()));
        const pid_t pid = served.pid;
        const int port = served.port;
        ASSERT_GT(pid, 0);
        ASSERT_GT(port, 0);
        EXPECT_EQ(Post(port, "/stat", "gid=815&stat1=1&stat2=0"), sig == SIGTERM ? "$1*" : "$2*");
        kill(pid, sig);
        EXPECT_EQ(WaitExit(pid), 0);
    }
    fs::remove_all(dir);
}

}  // namespace

TEST(ServerExecutable, AddNewsStoresAnyTextSafelyAndARunningServerShowsIt) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-news-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const TestDatabase database(dir);
    const Served served = Serve(Joined({"--data", dir.string(), "--pause-world"}, database.ServerArguments()));
    const pid_t pid = served.pid;
    const int port = served.port;
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);
    const auto addNews = [&](const std::string& text) {
        const pid_t adder = Spawn(Joined({"--data", dir.string(), "--add-news", text}, database.ServerArguments()));
        return adder > 0 ? WaitExit(adder) : std::nullopt;
    };
    EXPECT_EQ(addNews("Tables <b>open</b> & \"free\" -- $*#~"), 0);
    EXPECT_EQ(addNews("Второй выпуск"), 0);
    // Refused whole, and nothing stored: the next item still gets number 3.
    EXPECT_EQ(addNews(""), 2);
    EXPECT_EQ(addNews("bad \xFF byte"), 2);
    EXPECT_EQ(addNews(std::string(5000, 'n')), 2);
    EXPECT_EQ(addNews("third"), 0);

    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/news/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("ZuZNews00003"), std::string::npos);
    EXPECT_NE(page->body.find("Tables &lt;b&gt;open&lt;/b&gt; &amp; &quot;free&quot; -- $*#~"), std::string::npos);
    EXPECT_NE(page->body.find("Второй выпуск"), std::string::npos);
    const auto directory = client.Get("/directory");
    ASSERT_TRUE(directory);
    EXPECT_NE(directory->body.find("WTGamesPause#"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    fs::remove_all(dir);
}

// The operator grants points to an account from the command line, and the directory announces the
// page that says how points are earned here: a text this server serves, or an address elsewhere.
TEST(ServerExecutable, GrantPointsCreditsAnAccountAndThePointsPageIsAnnounced) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-points-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const TestDatabase database(dir);
    const Served served = Serve(Joined(
        {"--data", dir.string(), "--points-page", "Win the <b>weekly</b> cup:\n25 ZuZs & a place"},
        database.ServerArguments()));
    const pid_t pid = served.pid;
    const int port = served.port;
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(Post(port, "/account",
                   "nick=Vera&pw=s3cret&city=Riga&country1=LV&country2=LV&sex=F&email=v@x.org&dater=x&R01=&R02=&R03=&"
                   "R04=0&R05=0&R06=0"),
              "ok");
    const auto balance = [&] {
        int points = -1;
        return kavra::protocol::web::ReadPointsReply(Post(port, "/account", "nick=Vera&pw=s3cret&labelzuzread=0"),
                                                     points)
                   ? points
                   : -1;
    };
    const auto grant = [&](const std::vector<std::string>& args) {
        const pid_t granter = Spawn(Joined(Joined({"--data", dir.string()}, database.ServerArguments()), args));
        return granter > 0 ? WaitExit(granter) : std::nullopt;
    };
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        int balance;  // after the command, seen by the running server
    };
    const Case cases[] = {
        {{"--grant-points", "Vera", "100"}, 0, 100},
        {{"--grant-points", "Vera", "25"}, 0, 125},
        {{"--grant-points", "Nobody", "100"}, 2, 125},
        {{"--grant-points", "Vera", "0"}, 2, 125},
        {{"--grant-points", "Vera", "-5"}, 2, 125},
        {{"--grant-points", "Vera", "1000001"}, 2, 125},
        {{"--grant-points", "Vera"}, 2, 125},
        {{"--grant-points", "../x", "10"}, 2, 125},
        {{"--grant-points", "Vera", "10", "--add-news", "both"}, 2, 125},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grant(c.args), c.exitCode) << c.args.back();
        EXPECT_EQ(balance(), c.balance) << c.args.back();
    }

    httplib::Client client("127.0.0.1", port);
    const auto directory = client.Get("/directory");
    ASSERT_TRUE(directory);
    const auto entry = kavra::DirectoryEntry(directory->body, kavra::kDirectoryPointsPage);
    ASSERT_TRUE(entry);
    EXPECT_EQ(kavra::DecipherText(*entry), base + "/points/");
    const auto page = client.Get("/points/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Win the &lt;b&gt;weekly&lt;/b&gt; cup:<br>\n25 ZuZs &amp; a place"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);

    // An address elsewhere is announced as it is, and nothing is served here; without the option
    // there is no entry and no page.
    for (const bool elsewhere : {true, false}) {
        std::vector<std::string> args{"--data", dir.string()};
        if (elsewhere) args.insert(args.end(), {"--points-page", "https://club.example.org/points"});
        const Served restarted = Serve(Joined(args, database.ServerArguments()));
        const pid_t server = restarted.pid;
        const int next = restarted.port;
        ASSERT_GT(server, 0);
        ASSERT_GT(next, 0);
        httplib::Client other("127.0.0.1", next);
        const auto announced = other.Get("/directory");
        ASSERT_TRUE(announced);
        const auto value = kavra::DirectoryEntry(announced->body, kavra::kDirectoryPointsPage);
        EXPECT_EQ(value.has_value(), elsewhere);
        if (value) {
            EXPECT_EQ(kavra::DecipherText(*value), "https://club.example.org/points");
        }
        const auto pointsReply = other.Get("/points/");
        ASSERT_TRUE(pointsReply);
        EXPECT_EQ(pointsReply->status, 404);
        kill(server, SIGTERM);
        EXPECT_EQ(WaitExit(server), 0);
    }
    fs::remove_all(dir);
}

// The operator's backup while a server writes, and its restore after the data is lost: every write
// answered before the backup began comes back, the restored server serves it, and a damaged backup
// is refused with the database left as it was.
TEST(ServerExecutable, ABackupTakenWhileWritesRunRestoresEveryWriteAnsweredBeforeIt) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-server-backup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const TestDatabase database(dir);
    const auto command = [&](std::vector<std::string> args) {
        const pid_t pid = Spawn(Joined(std::move(args), database.ServerArguments()));
        return pid > 0 ? WaitExit(pid) : std::nullopt;
    };
    if (database.postgres()) {
        // PostgreSQL is backed up with its own tools; the option says so.
        EXPECT_EQ(command({"--data", dir.string(), "--backup", (dir / "b.db").string()}), 2);
        GTEST_SKIP() << "pg_dump and pg_restore back up PostgreSQL";
    }
    // The writes come from one address faster than a player's: the write limits are lifted.
    const auto serve = [&] {
        return Serve({"--data", dir.string(), "--writes-per-minute", "100000", "--write-burst", "100000"});
    };
    Served served = serve();
    pid_t pid = served.pid;
    int port = served.port;
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);
    ASSERT_EQ(Post(port, "/account",
                   "nick=Vera&pw=secret&city=Omsk&country1=Russia&country2=RU&sex=F&email=v@x.org&dater=x"
                   "&R01=&R02=&R03=&R04=0&R05=0&R06=0"),
              "ok");
    const auto result = [&](const std::string& nick) {
        return Post(port, "/world", "gid=815&nick=" + nick + "&city=Omsk&country=RU&score=7&R7=M&R8=5.7f&R9=&R10=*");
    };
    std::vector<std::string> before;
    for (int i = 0; i < 20; ++i)
        if (!result("b" + std::to_string(i)).empty()) before.push_back("b" + std::to_string(i));
    ASSERT_FALSE(before.empty());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop && i < 2000; ++i) {
            result(std::string("d").append(std::to_string(i)));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const fs::path backup = dir / "backup" / "services.db";
    fs::create_directories(backup.parent_path());
    EXPECT_EQ(command({"--data", dir.string(), "--backup", backup.string()}), 0);
    stop = true;
    writer.join();
    ASSERT_FALSE(result("after").empty());
    kill(pid, SIGTERM);
    ASSERT_EQ(WaitExit(pid), 0);

    // A damaged backup is refused and the database stays as it was.
    {
        std::ofstream damaged(dir / "damaged.db", std::ios::binary);
        damaged << "SQLite format 3" << std::string(5000, '\x7f');
    }
    EXPECT_EQ(command({"--data", dir.string(), "--restore", (dir / "damaged.db").string()}), 1);
    EXPECT_EQ(command({"--data", dir.string(), "--restore", (dir / "missing.db").string()}), 1);
    const auto stored = [&](const std::string& nick) {
        sqlite3* db = nullptr;
        int count = -1;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open_v2(database.sqliteFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM world_result WHERE nick = ?", -1, &statement, nullptr) ==
                SQLITE_OK) {
            sqlite3_bind_text(statement, 1, nick.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count == 1;
    };
    EXPECT_TRUE(stored("after"));

    // The data is lost (the file and its write-ahead log), then restored from the backup.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(dir / (std::string(kavra::server::kDatabaseFileName) + suffix));
    EXPECT_EQ(command({"--data", dir.string(), "--restore", backup.string()}), 0);
    for (const auto& nick : before) EXPECT_TRUE(stored(nick)) << nick;
    EXPECT_FALSE(stored("after"));
    // The restored server serves it.
    served = serve();
    pid = served.pid;
    port = served.port;
    ASSERT_GT(port, 0);
    const std::string size = Post(port, "/world", "rgid=815");
    ASSERT_GE(size.size(), 3u);
    EXPECT_GE(std::stoul(size.substr(1)), before.size());
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    fs::remove_all(dir);
}
