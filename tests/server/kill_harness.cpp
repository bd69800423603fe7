// Every acknowledged write survives a kill: kavra-server runs under a steady write load
// (registrations, world results, chat lines, game records and point transfers), is killed with
// SIGKILL at a random moment, and after every kill the database is checked before the server is
// started again on it:
//   - the SQLite file passes PRAGMA integrity_check;
//   - every write answered as done is there (an account, a result, a line, a record);
//   - the balances are the acknowledged transfers plus some of those whose answer never came, so
//     no transfer is half done and no point is made or lost;
//   - the score tree agrees with the results (the table's size, each score's count, the ties).
//
//   kavra-kill-harness [--kills 20] [--seed S] [--database postgresql://...]
//
// Without --database it runs on SQLite, or on a schema of its own in the test cluster that
// KAVRA_TEST_POSTGRESQL names (test_store.h). CI runs a short round; run --kills 1000 by hand.
// Exit code 0 when nothing was lost.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server_ports.h"
#include "test_store.h"
#ifdef KAVRA_WITH_POSTGRESQL
#include <pqxx/pqxx>
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int kills = 20;
    unsigned seed = 1;
    std::string database;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: kavra-kill-harness [--kills N] [--seed S] [--database postgresql://...]\n";
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage();
        if (arg == "--kills") o.kills = std::atoi(argv[++i]);
        else if (arg == "--seed") o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--database") o.database = argv[++i];
        else Usage();
    }
    if (o.kills < 1) Usage();
    return o;
}

// The database as the checks read it, while no server runs: the SQLite file, or the PostgreSQL
// database of --database.
class Database {
public:
    Database(fs::path file, std::string url) : file_(std::move(file)), url_(std::move(url)) {}
    // Rows of text; the SQL is the same in both dialects.
    std::vector<std::vector<std::string>> Query(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        if (!url_.empty()) {
#ifdef KAVRA_WITH_POSTGRESQL
            pqxx::connection connection(url_);
            pqxx::nontransaction transaction(connection);
            for (const auto& row : transaction.exec(sql)) {
                rows.emplace_back();
                for (const auto& field : row) rows.back().push_back(field.is_null() ? "" : field.c_str());
            }
#endif
            return rows;
        }
        sqlite3* db = nullptr;
        if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open the database");
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error("query failed: " + message);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                rows.back().push_back(text ? text : "");
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
    void Exec(const std::string& sql) const { Query(sql); }
    bool postgres() const { return !url_.empty(); }
    // A killed server's PostgreSQL sessions may still be finishing a commit that was sent before
    // the kill; the checks read after they are gone, or their write would count in the next round.
    void WaitForOtherSessions() const {
        if (url_.empty()) return;
        for (int i = 0; i < 200; ++i) {
            const auto rows = Query(
                "SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = current_setting('application_name') "
                "AND pid <> pg_backend_pid()");
            if (!rows.empty() && rows[0][0] == "0") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

private:
    fs::path file_;
    std::string url_;
};

class Server {
public:
    // On a loopback port it finds free and writes to `portFile()`.
    Server(const fs::path& data, const std::string& database) : portFile_(data / "server.port") {
        fs::remove(portFile_);
        // The load comes from one address, at a rate no player makes: the write limits are lifted.
        std::vector<std::string> args{KAVRA_SERVER_EXE,      "--data",        data.string(),     "--listen",
                                      "127.0.0.1:0",         "--port-file",   portFile_.string(),
                                      "--writes-per-minute", "100000",        "--write-burst",   "100000"};
        if (!database.empty()) args.insert(args.end(), {"--database", database});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string log = (data / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, KAVRA_SERVER_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start kavra-server");
    }
    ~Server() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool Running() {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }
    const fs::path& portFile() const { return portFile_; }

private:
    fs::path portFile_;
    pid_t pid_ = -1;
};

std::optional<std::string> Post(httplib::Client& client, const std::string& path, const std::string& body) {
    const auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!res || res->status != 200) return std::nullopt;
    return res->body;
}

bool IsNumberReply(const std::string& reply) {
    return reply.size() >= 3 && reply.front() == '$' && reply.back() == '*' &&
           reply.find_first_not_of("0123456789", 1) == reply.size() - 1;
}

// Transfers among these four accounts; the money only moves.
const std::vector<std::string> kBank{"Ann", "Bob", "Cid", "Dan"};
constexpr std::int64_t kStartingPoints = 100000;

struct Transfer {
    std::string payer, recipient;
    std::int64_t amount;
    long id = 0;  // tells two transfers in flight at once apart
};

// What the load saw answered, and what it sent without an answer.
struct Ledger {
    std::mutex mutex;
    std::vector<std::string> accounts;                 // registered
    std::vector<std::pair<std::string, int>> results;  // nick, score
    std::vector<std::pair<std::string, int>> lines;    // text, number
    std::map<std::string, int> games;                  // nick -> kon acknowledged last
    std::map<std::string, int> gamesInFlight;          // nick -> kon sent without an answer
    std::vector<Transfer> transfers, transfersInFlight;
    long acknowledged = 0;
    long nextTransfer = 0;
};

// The load of one round, until `stop`; each thread's kind of write by its number.
void Load(int port, int thread, int round, const std::atomic<bool>& stop, Ledger& ledger, unsigned seed) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(10, 0);
    client.set_keep_alive(true);
    std::mt19937 random(seed);
    for (int i = 0; !stop; ++i) {
        const std::string tag = "k" + std::to_string(round) + "t" + std::to_string(thread) + "n" + std::to_string(i);
        switch (thread % 5) {
            case 0: {  // registrations (each a full password hash)
                const std::string nick = "r" + tag;
                const auto reply = Post(client, "/account",
                                        "nick=" + nick +
                                            "&pw=pw&city=Riga&country1=LV&country2=LV&sex=M&email=r@x.org&dater=x"
                                            "&R01=&R02=&R03=&R04=0&R05=0&R06=0");
                if (reply && *reply == "ok") {
                    std::lock_guard lock(ledger.mutex);
                    ledger.accounts.push_back(nick);
                    ++ledger.acknowledged;
                }
                break;
            }
            case 1: {  // world results
                const std::string nick = "w" + tag;
                const int score = static_cast<int>(random() % 50);  // many ties
                const auto reply =
                    Post(client, "/world",
                         "gid=815&nick=" + nick + "&city=Riga&country=LV&score=" + std::to_string(score) +
                             "&R7=M&R8=5.7f&R9=&R10=*");
                if (reply && IsNumberReply(*reply)) {
                    std::lock_guard lock(ledger.mutex);
                    ledger.results.emplace_back(nick, score);
                    ++ledger.acknowledged;
                }
                break;
            }
            case 2: {  // chat lines
                const std::string text = "c" + tag;
                const auto reply =
                    Post(client, "/world",
                         "gid=100&nick=Ann&city=Riga&country=LV&score=1&R7=W&R8=5.7f&R9=" + text + "&R10=now*");
                if (reply && IsNumberReply(*reply)) {
                    std::lock_guard lock(ledger.mutex);
                    ledger.lines.emplace_back(text, std::stoi(reply->substr(1, reply->size() - 2)));
                    ++ledger.acknowledged;
                }
                break;
            }
            case 3: {  // game records of one account, ten games more each time
                const std::string& nick = kBank[static_cast<std::size_t>(thread / 5 % 4)];
                int kon = 0;
                {
                    std::lock_guard lock(ledger.mutex);
                    kon = ledger.games[nick] + 10;
                    ledger.gamesInFlight[nick] = kon;
                }
                const auto reply = Post(client, "/account",
                                        "nick=" + nick + "&pw=pw-" + nick + "&egfmsschkon=" + std::to_string(kon) +
                                            "&best=0&rating=1&ses=0&konl=0&score=0&R1=0&R2=");
                std::lock_guard lock(ledger.mutex);
                if (!reply) return;  // its fate is checked after the kill
                ledger.gamesInFlight.erase(nick);
                if (*reply == "ok") ledger.games[nick] = kon, ++ledger.acknowledged;
                break;
            }
            default: {  // transfers
                Transfer t{kBank[random() % 4], "", static_cast<std::int64_t>(1 + random() % 50)};
                do t.recipient = kBank[random() % 4];
                while (t.recipient == t.payer);
                {
                    std::lock_guard lock(ledger.mutex);
                    t.id = ++ledger.nextTransfer;
                    ledger.transfersInFlight.push_back(t);
                }
                const auto reply = Post(client, "/account",
                                        "nick=" + t.recipient + "&labelzuzsave=0&R04=" + std::to_string(t.amount) +
                                            "&from=" + t.payer + "&frompw=pw-" + t.payer);
                std::lock_guard lock(ledger.mutex);
                if (!reply) return;  // in flight when the server died: checked after the kill
                // Its own entry: the other transfer thread may have sent one after it.
                std::erase_if(ledger.transfersInFlight, [&](const Transfer& f) { return f.id == t.id; });
                if (*reply == "ok") ledger.transfers.push_back(t), ++ledger.acknowledged;
                break;
            }
        }
    }
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string InList(const std::vector<std::string>& values) {
    std::string list;
    for (const auto& v : values) list += (list.empty() ? "" : ", ") + Quoted(v);
    return "(" + list + ")";
}

// The checks after a kill; each problem is one line. `balances` holds the known balances and is
// brought up to date.
std::vector<std::string> Check(const Database& db, Ledger& ledger, std::map<std::string, std::int64_t>& balances) {
    std::vector<std::string> problems;
    if (!db.postgres()) {
        const auto integrity = db.Query("PRAGMA integrity_check");
        if (integrity.empty() || integrity[0][0] != "ok") problems.push_back("integrity_check failed");
    }
    std::set<std::string> accounts;
    for (const auto& row : db.Query("SELECT nick FROM account")) accounts.insert(row[0]);
    for (const auto& nick : ledger.accounts)
        if (!accounts.contains(nick)) problems.push_back("lost account " + nick);
    std::set<std::pair<std::string, std::string>> results;
    for (const auto& row : db.Query("SELECT nick, score FROM world_result WHERE gid = 815"))
        results.emplace(row[0], row[1]);
    for (const auto& [nick, score] : ledger.results)
        if (!results.contains({nick, std::to_string(score)})) problems.push_back("lost result " + nick);
    std::map<std::string, std::string> lines;
    std::set<std::string> numbers;
    for (const auto& row : db.Query("SELECT r09, score FROM world_result WHERE gid = 100")) {
        lines[row[0]] = row[1];
        if (!numbers.insert(row[1]).second) problems.push_back("chat number " + row[1] + " given twice");
    }
    for (const auto& [text, number] : ledger.lines)
        if (lines[text] != std::to_string(number)) problems.push_back("lost chat line " + text);
    for (auto& [nick, kon] : ledger.games) {
        const auto stored = db.Query("SELECT kon FROM account WHERE nick = " + Quoted(nick));
        const int now = stored.empty() ? -1 : std::stoi(stored[0][0]);
        const auto inFlight = ledger.gamesInFlight.find(nick);
        if (now == kon) continue;
        if (inFlight != ledger.gamesInFlight.end() && now == inFlight->second) {
            kon = now;  // the save whose answer never came was taken
            continue;
        }
        problems.push_back("lost game record of " + nick + ": " + std::to_string(now) + " for " + std::to_string(kon));
    }
    ledger.gamesInFlight.clear();

    // Balances: the acknowledged transfers, and any subset of those sent without an answer.
    std::map<std::string, std::int64_t> actual;
    for (const auto& row : db.Query("SELECT nick, r04 FROM account WHERE nick IN " + InList(kBank)))
        actual[row[0]] = std::stoll(row[1]);
    for (const auto& t : ledger.transfers) balances[t.payer] -= t.amount, balances[t.recipient] += t.amount;
    const auto& unknown = ledger.transfersInFlight;
    bool explained = false;
    for (std::size_t subset = 0; subset < (std::size_t{1} << unknown.size()) && !explained; ++subset) {
        auto expected = balances;
        for (std::size_t k = 0; k < unknown.size(); ++k)
            if (subset >> k & 1)
                expected[unknown[k].payer] -= unknown[k].amount, expected[unknown[k].recipient] += unknown[k].amount;
        explained = expected == actual;
    }
    if (!explained) problems.push_back("balances explained by no set of transfers: a transfer lost or half done");
    balances = actual;
    ledger.transfers.clear();
    ledger.transfersInFlight.clear();

    // The score tree: each table's size, each score's count, and ties 0..k-1 within each score.
    for (const char* gid : {"815", "100"}) {
        const auto size =
            db.Query(std::string("SELECT (SELECT COUNT(*) FROM world_result WHERE gid = ") + gid +
                     "), (SELECT COALESCE(SUM(n), 0) FROM world_rank_count WHERE gid = " + gid + " AND level = 8)");
        if (size[0][0] != size[0][1]) problems.push_back(std::string("tree size of ") + gid + " is wrong");
    }
    const auto ties = db.Query(
        "SELECT COUNT(*) FROM (SELECT gid, score, COUNT(*) AS c, MIN(tie) AS low, MAX(tie) AS high, "
        "COUNT(DISTINCT tie) AS d FROM world_result GROUP BY gid, score) AS g LEFT JOIN world_rank_count r "
        "ON r.gid = g.gid AND r.level = 0 AND r.prefix = g.score + 2147483648 "
        "WHERE g.low <> 0 OR g.high <> g.c - 1 OR g.d <> g.c OR r.n IS NULL OR r.n <> g.c");
    if (ties[0][0] != "0") problems.push_back(ties[0][0] + " scores with wrong ties or counts");
    return problems;
}

// The server's port once it serves; 0 when it ended or did not say within 30 s.
int WaitReady(Server& server) {
    const auto ports =
        kavra::server::test_support::WaitForPortFile(server.portFile(), [&] { return !server.Running(); });
    return ports ? ports->web : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    const fs::path dir = fs::temp_directory_path() / ("kavra-kill-harness-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    const auto cluster = std::make_unique<kavra::server::testing::TestDatabase>(dir);
    std::string database = o.database.empty() ? cluster->url() : o.database;
    // Named, so that the server's own sessions can be told from other tests' in a shared cluster.
    if (!database.empty())
        database += (database.find('?') == std::string::npos ? "?" : "&") +
                    std::string("application_name=kavra-kill-") + std::to_string(::getpid());
    const Database db(dir / "kavra-services.db", database);
    std::mt19937 random(o.seed);
    Ledger ledger;
    std::map<std::string, std::int64_t> balances;
    long checked = 0, lost = 0;
    const auto started = Clock::now();
    try {
        // The accounts that play and pay, with their starting points (the operator's refill).
        {
            Server server(dir, database);
            const int port = WaitReady(server);
            if (port == 0) throw std::runtime_error("kavra-server did not start");
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30, 0);
            for (const auto& nick : kBank)
                if (Post(client, "/account",
                         "nick=" + nick + "&pw=pw-" + nick +
                             "&city=Riga&country1=LV&country2=LV&sex=M&email=a@x.org&dater=x&R01=&R02=&R03=&R04=0"
                             "&R05=0&R06=0") != "ok")
                    throw std::runtime_error("cannot register " + nick);
            server.Kill();
        }
        db.Exec("UPDATE account SET r04 = " + std::to_string(kStartingPoints) + " WHERE nick IN " + InList(kBank));
        for (const auto& nick : kBank) balances[nick] = kStartingPoints;

        for (int round = 1; round <= o.kills; ++round) {
            auto server = std::make_unique<Server>(dir, database);
            const int port = WaitReady(*server);
            if (port == 0)
                throw std::runtime_error("kavra-server did not start again after kill " + std::to_string(round - 1));
            std::atomic<bool> stop{false};
            std::vector<std::thread> load;
            for (int t = 0; t < 10; ++t)
                load.emplace_back(Load, port, t, round, std::cref(stop), std::ref(ledger),
                                  static_cast<unsigned>(random()));
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 700));
            server->Kill();
            stop = true;
            for (auto& t : load) t.join();
            db.WaitForOtherSessions();
            const long acknowledged = ledger.acknowledged;
            const auto problems = Check(db, ledger, balances);
            checked += acknowledged;
            lost += static_cast<long>(problems.size());
            for (const auto& p : problems) std::cout << "kill " << round << ": " << p << "\n";
            ledger.acknowledged = 0;
            if (round % 50 == 0 || round == o.kills)
                std::cout << "kills " << round << ", acknowledged writes checked " << checked << ", problems " << lost
                          << ", " << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count()
                          << " s" << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "kavra-kill-harness: " << e.what() << "\n";
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return lost == 0 && checked > 0 ? 0 : 1;
}
