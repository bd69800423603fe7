// A real kavra-server under floods that cost it work rather than connections: registrations and
// password guesses that each cost a hash, statistics reports, a database held locked by another
// process. Nobody's flood may slow another player: the owner's log-in and the requests that need no
// database are answered at once, the flood waits behind itself or is told to try later, and what it
// may write is bounded. Also: every reply's security header fields, and the time of an answer that
// must not tell which nicks exist.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "protocol/web_wait.h"
#include "raw_http.h"
#include "server_process.h"

namespace kavra::server {
namespace {

using test_support::GetRequest;
using test_support::PostRequest;
using test_support::RawConnection;
using test_support::RawReply;
using test_support::ServerProcess;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool RaiseOwnOpenFileLimit(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < wanted) return false;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    }
    return true;
}

std::string Source(int block, int host) { return "127.0." + std::to_string(block) + "." + std::to_string(host); }

std::string RegisterBody(const std::string& nick, const std::string& password) {
    return "nick=" + nick + "&pw=" + password +
           "&city=Omsk&country1=Russia&country2=1-001&sex=M&email=a@b.c&dater=01.02.2026&R01=x&R02=x&R03=x&R04=0&R05="
           "0&R06=0";
}
std::string LogInBody(const std::string& nick, const std::string& password) {
    return "nick=" + nick + "&pw=" + password + "&label0=0";
}

long long Milliseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// How the replies to a flood came out.
struct Tally {
    int done = 0;      // answered as the request asked
    int refused = 0;   // "no": a password checked and found wrong
    int waiting = 0;   // a refusal that tells a wait: not checked, or over a write limit
    int tryLater = 0;  // 503 with Retry-After: the queue was full
    int other = 0;     // anything else, no reply included
};

// Reads one reply on each connection (and then as many more as `perConnection` asks), each by
// `deadline`, sorting them with `done` for the replies that count as done.
Tally Collect(std::vector<RawConnection>& connections, int perConnection, Clock::time_point deadline,
              bool (*done)(const std::string&)) {
    Tally tally;
    for (auto& c : connections) {
        for (int i = 0; i < perConnection; ++i) {
            const auto left = std::max<long long>(Milliseconds(deadline - Clock::now()), 1);
            const auto reply = c.ReadReply(static_cast<int>(left));
            if (!reply) ++tally.other;
            else if (reply->status == 503 && RawConnection::Header(reply->head, "retry-after")) ++tally.tryLater;
            else if (reply->status != 200) ++tally.other;
            else if (protocol::web::ReplyWaitSeconds(reply->body)) ++tally.waiting;
            else if (reply->body == "no") ++tally.refused;
            else if (done(reply->body)) ++tally.done;
            else ++tally.other;
            if (!reply) break;
        }
    }
    return tally;
}

// How long a request from `source` took to be answered, and whether its answer starts with `start`.
std::pair<long long, bool> Timed(const ServerProcess& server, const std::string& request, const std::string& start,
                                 const char* source = "127.0.0.1") {
    const auto began = Clock::now();
    const auto reply = server.Ask(request, 20000, source);
    return {Milliseconds(Clock::now() - began), reply && reply->status == 200 && reply->body.starts_with(start)};
}

int NumberAfterDollar(const std::string& reply) {
    const auto at = reply.rfind('$');
    return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 1);
}

// 200 connections from one address register new nicks at once. Registrations count against the
// address's write limit, and the hashes they need wait in a bounded queue of their own: a player
// whose password the server checked a moment ago logs in at once, and the flood is answered at
// once, with "try later" when its queue is full.
TEST(AttackFloods, ARegistrationFloodHoldsUpNoLogIn) {
    constexpr int kFlood = 200;
    if (!RaiseOwnOpenFileLimit(1024)) GTEST_SKIP() << "the open-file limit is below 1024";
    ServerProcess server("register-flood", {});
    ASSERT_TRUE(server.started());
    ASSERT_EQ(server.Post("/account", RegisterBody("Vera", "vera-pw")), "ok");
    ASSERT_TRUE(server.Post("/account", LogInBody("Vera", "vera-pw")).starts_with("$"));

    std::vector<RawConnection> flood(kFlood);
    const auto sent = Clock::now();
    for (int i = 0; i < kFlood; ++i) {
        ASSERT_TRUE(flood[i].Connect(server.port(), Source(8, 1).c_str()));
        ASSERT_TRUE(flood[i].Send(PostRequest("/account", RegisterBody("Flood" + std::to_string(i), "flood-pw"))));
    }
    const auto [took, loggedIn] = Timed(server, PostRequest("/account", LogInBody("Vera", "vera-pw")), "$");
    EXPECT_TRUE(loggedIn);
    EXPECT_LT(took, 5000) << "the log-in waited behind the flood";

    const Tally tally =
        Collect(flood, 1, sent + 20s, [](const std::string& body) { return body == "ok"; });
    const auto answered = Milliseconds(Clock::now() - sent);
    // The write limit's burst of 20, and what its steady rate of one every two seconds adds.
    EXPECT_LE(tally.done, 20 + 1 + static_cast<int>(answered / 2000));
    EXPECT_EQ(tally.done + tally.waiting + tally.tryLater, kFlood) << tally.other << " other replies";
    EXPECT_GT(tally.tryLater, 0);
    EXPECT_EQ(NumberAfterDollar(server.Post("/account", "label1=0")), 1 + tally.done);
    std::cout << "registration flood of " << kFlood << ": a cached log-in in " << took << " ms; " << tally.done
              << " registered, " << tally.waiting << " over the write limit, " << tally.tryLater
              << " told to try later, all answered in " << answered << " ms\n";
}

// 200 addresses guess an account's password five times each. Once the account has failed ten
// times, the addresses that have never logged in to it share one check a second; the rest are
// refused without a hash, so the guessing costs few hashes and the owner logs in at once.
TEST(AttackFloods, GuessingFromManyAddressesCostsFewHashes) {
    constexpr int kAddresses = 200, kGuesses = 5;
    if (!RaiseOwnOpenFileLimit(1024)) GTEST_SKIP() << "the open-file limit is below 1024";
    ServerProcess server("guessing", {});
    ASSERT_TRUE(server.started());
    ASSERT_EQ(server.Post("/account", RegisterBody("Vera", "vera-pw")), "ok");

    std::vector<RawConnection> guessers(kAddresses);
    const auto sent = Clock::now();
    for (int a = 0; a < kAddresses; ++a) {
        ASSERT_TRUE(guessers[a].Connect(server.port(), Source(9, 1 + a).c_str()));
        std::string guesses;
        for (int g = 0; g < kGuesses; ++g)
            guesses += PostRequest("/account", LogInBody("Vera", "guess" + std::to_string(a * kGuesses + g)));
        ASSERT_TRUE(guessers[a].Send(guesses));
    }
    const auto [took, loggedIn] = Timed(server, PostRequest("/account", LogInBody("Vera", "vera-pw")), "$");
    EXPECT_TRUE(loggedIn);
    EXPECT_LT(took, 5000) << "the owner's log-in waited behind the guesses";

    const Tally tally =
        Collect(guessers, kGuesses, sent + 30s, [](const std::string& body) { return body.starts_with("$"); });
    const auto answered = Milliseconds(Clock::now() - sent);
    EXPECT_EQ(tally.done, 0);
    EXPECT_EQ(tally.refused + tally.waiting + tally.tryLater, kAddresses * kGuesses) << tally.other << " other";
    // Ten free ones, one a second after them, and those already on their way to a hash when the
    // count reaches ten: the two being hashed and the hashing queue's 32 places, which a slow
    // machine (a sanitizer build) may have filled by then. Against a thousand hashes before.
    constexpr int kHashingThreads = 2, kHashingQueue = 32;
    EXPECT_LE(tally.refused, 10 + kHashingThreads + kHashingQueue + static_cast<int>(answered / 1000) + 1);
    std::cout << kAddresses * kGuesses << " guesses from " << kAddresses << " addresses: the owner's log-in in "
              << took << " ms; " << tally.refused << " checked, " << tally.waiting << " refused unchecked, "
              << tally.tryLater << " told to try later, all answered in " << answered << " ms\n";
}

// Another process holds the database's write lock. Requests that need no database are answered at
// once, reads go on beside the lock, and writes are told to try later once their bound has passed,
// instead of every request queueing behind the lock.
TEST(AttackFloods, AHeldDatabaseLockHoldsUpNothingElse) {
    constexpr int kWriters = 4;
    ServerProcess server("held-lock", {});
    ASSERT_TRUE(server.started());
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open((server.data() / "kavra-services.db").string().c_str(), &outside), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<RawConnection> writers(kWriters);
    const auto sent = Clock::now();
    for (int i = 0; i < kWriters; ++i) {
        ASSERT_TRUE(writers[i].Connect(server.port(), Source(10, 1 + i).c_str()));
        ASSERT_TRUE(writers[i].Send(PostRequest(
            "/world", "gid=815&nick=W" + std::to_string(i) + "&city=Oslo&country=3-066&score=5&R7=M&R8=5.7f&R9=%23&R10=%23*")));
    }
    const auto [directoryTook, directory] = Timed(server, GetRequest("/directory"), "");
    EXPECT_TRUE(directory);
    EXPECT_LT(directoryTook, 1000) << "the directory waited for the database";
    const auto [readTook, read] = Timed(server, PostRequest("/world", "gid=815"), "$", "127.0.10.100");
    EXPECT_TRUE(read);
    EXPECT_LT(readTook, 2000) << "a read waited for the writer's lock";

    int tryLater = 0;
    long long slowest = 0;
    for (auto& w : writers) {
        const auto reply = w.ReadReply(15000);
        tryLater += reply && reply->status == 503 && RawConnection::Header(reply->head, "retry-after");
        slowest = std::max(slowest, Milliseconds(Clock::now() - sent));
    }
    EXPECT_EQ(tryLater, kWriters);
    EXPECT_LT(slowest, 8000) << "a write waited past its bound";
    ASSERT_EQ(sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outside);
    EXPECT_TRUE(server.Post("/world", "gid=815&nick=After&city=Oslo&country=3-066&score=5&R7=M&R8=5.7f&R9=%23&R10=%23*")
                    .starts_with("$"));
    std::cout << "under a held write lock: the directory in " << directoryTook << " ms, a top ten in " << readTook
              << " ms, " << tryLater << " of " << kWriters << " writes told to try later, the last after " << slowest
              << " ms\n";
}

// Statistics reports need no account: a flood from one address is refused past the write limit,
// and the totals are exactly what was taken.
TEST(AttackFloods, AStatisticsFloodCountsAgainstTheWriteLimits) {
    constexpr int kReports = 200;
    ServerProcess server("statistics-flood", {});
    ASSERT_TRUE(server.started());
    RawConnection flood;
    ASSERT_TRUE(flood.Connect(server.port(), Source(11, 1).c_str()));
    std::string report = "gid=815";
    for (int i = 1; i <= 12; ++i) report += "&R" + std::to_string(i) + "=10000000";
    int taken = 0, waited = 0;
    const auto sent = Clock::now();
    for (int i = 0; i < kReports; ++i) {
        ASSERT_TRUE(flood.Send(PostRequest("/stat", report)));
        const auto reply = flood.ReadReply(5000);
        ASSERT_TRUE(reply && reply->status == 200);
        taken += reply->body.starts_with("$");
        waited += protocol::web::ReplyWaitSeconds(reply->body).has_value();
    }
    const auto took = Milliseconds(Clock::now() - sent);
    EXPECT_EQ(taken + waited, kReports);
    EXPECT_LE(taken, 20 + 1 + static_cast<int>(took / 2000));
    // Another address reports as usual, and reads are never limited.
    EXPECT_TRUE(server.Post("/stat", "gid=815&R1=1&R2=0&R3=0&R4=0&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0")
                    .starts_with("$"));
    const auto stats = flood.Send(PostRequest("/stat", "gid=815")) ? flood.ReadReply(5000) : std::nullopt;
    ASSERT_TRUE(stats.has_value());
    EXPECT_TRUE(stats->body.starts_with("$")) << stats->body;
    EXPECT_NE(stats->body.find(" " + std::to_string(taken * 10000000LL + 1) + " "), std::string::npos) << stats->body;
    std::cout << kReports << " statistics reports from one address: " << taken << " taken, " << waited
              << " refused; games played now " << taken * 10000000LL + 1 << "\n";
}

// An account's owner forges cycles: five sessions booked and settled in a blink, then the highest
// score there is. The server cannot tell such a cycle from one played on the player's machine, so
// no place of the table of account cycles earns points: ten forged accounts mint nothing, and an
// honest cycle after them loses nothing it could have had.
TEST(AttackFloods, ForgedCyclesMintNoPoints) {
    constexpr int kForgers = 10;
    ServerProcess server("forged-cycles", {"--writes-per-minute", "1000", "--write-burst", "1000"});
    ASSERT_TRUE(server.started());
    const auto cycle = [&](const std::string& nick, int score) {
        // Each session booked (ten more games, no progress) and settled (the progress, or after the
        // fifth one more finished cycle), as the game saves them, only without playing.
        const auto save = [&](int games, int cycles, int progress) {
            return server.Post("/account", "nick=" + nick + "&pw=pw-" + nick + "&egfmsschkon=" + std::to_string(games) +
                                               "&best=0&rating=1&ses=" + std::to_string(cycles) +
                                               "&konl=" + std::to_string(progress) + "&score=0&R1=0&R2=");
        };
        for (int session = 1; session <= 5; ++session) {
            EXPECT_EQ(save(session * 10, 0, 0), "ok");
            EXPECT_EQ(save(session * 10, session == 5 ? 1 : 0, session == 5 ? 0 : session * 10), "ok");
        }
        return NumberAfterDollar(server.Post("/world", "gid=1115&nick=" + nick + "&city=Oslo&country=Norway&score=" +
                                                           std::to_string(score) + "&R7=M&R8=5.7f&R9=#&R10=#*"));
    };
    const auto points = [&](const std::string& nick) {
        const std::string reply = server.Post("/account", "nick=" + nick + "&pw=pw-" + nick + "&labelzuzread=0");
        return reply.starts_with("$") ? std::atoi(reply.c_str() + 1) : -1;
    };
    int minted = 0;
    const auto start = Clock::now();
    for (int f = 0; f < kForgers; ++f) {
        const std::string nick = "Forger" + std::to_string(f);
        ASSERT_EQ(server.Post("/account", RegisterBody(nick, "pw-" + nick)), "ok");
        EXPECT_EQ(cycle(nick, 14400), 1 + f);  // equal scores: the earlier first
        minted += points(nick);
    }
    const auto forging = Milliseconds(Clock::now() - start);
    EXPECT_EQ(minted, 0);
    ASSERT_EQ(server.Post("/account", RegisterBody("Honest", "pw-Honest")), "ok");
    EXPECT_EQ(cycle("Honest", 9000), kForgers + 1);
    EXPECT_EQ(points("Honest"), 0);
    std::cout << kForgers << " forged cycles (with their accounts) in " << forging << " ms minted " << minted
              << " points\n";
}

bool IsTurnedAway(const std::optional<RawReply>& reply) { return reply && reply->status == 503; }

// Every reply, of every route and status, tells a browser not to guess its type, to send no
// referrer, and to run, load and frame nothing beyond what the page itself needs.
TEST(AttackFloods, EveryReplyCarriesTheSecurityHeaders) {
    ServerProcess server("headers", {});
    ASSERT_TRUE(server.started());
    std::vector<std::pair<const char*, std::string>> requests{
        {"news page", GetRequest("/news/")},
        {"directory", GetRequest("/directory")},
        {"address echo", GetRequest("/get_ip.php")},
        {"world top ten", PostRequest("/world", "gid=815")},
        {"a failed service request", PostRequest("/account", "nonsense=1")},
        {"missing picture", GetRequest("/pic/Nobody.jpg")},
        {"wrong method", GetRequest("/account")},
        {"malformed target", GetRequest("/%zz")},
        {"web front page", GetRequest("/web/")},
        {"web front style sheet", GetRequest("/web/style.css")},
    };
    for (const auto& [what, request] : requests) {
        const auto reply = server.Ask(request, 5000);
        ASSERT_TRUE(reply) << what;
        EXPECT_EQ(RawConnection::Header(reply->head, "x-content-type-options"), "nosniff") << what;
        EXPECT_EQ(RawConnection::Header(reply->head, "referrer-policy"), "no-referrer") << what;
        const auto policy = RawConnection::Header(reply->head, "content-security-policy").value_or("");
        EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << what << ": " << policy;
        EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos) << what << ": " << policy;
        if (std::string_view(what) == "news page") {
            // Its own style, and nothing else, by the hash of exactly that style.
            ASSERT_NE(reply->body.find("</style>"), std::string::npos) << reply->body;
            const auto open = reply->body.find("<style>") + 7;
            const std::string style = reply->body.substr(open, reply->body.find("</style>") - open);
            unsigned char digest[crypto_hash_sha256_BYTES];
            crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(style.data()), style.size());
            char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
            sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
            EXPECT_NE(policy.find(std::string("style-src 'sha256-") + base64 + "'"), std::string::npos) << policy;
        }
    }
    // The fixed reply of a connection over the address's limit carries them too. The connection of
    // the server's start-up check goes a moment after it was closed.
    ServerProcess single("headers-single", {"--connections-per-address", "1"});
    ASSERT_TRUE(single.started());
    RawConnection held, over;
    bool holding = false;
    for (int attempt = 0; attempt < 50 && !holding; ++attempt) {
        ASSERT_TRUE(held.Connect(single.port()));
        const auto reply = held.Send(GetRequest("/directory")) ? held.ReadReply(5000) : std::nullopt;
        holding = reply && reply->status == 200;
        if (!holding) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(holding);
    ASSERT_TRUE(over.Connect(single.port()));
    const auto turnedAway = over.ReadReply(5000);
    ASSERT_TRUE(IsTurnedAway(turnedAway)) << (turnedAway ? turnedAway->head : "no reply");
    EXPECT_EQ(RawConnection::Header(turnedAway->head, "x-content-type-options"), "nosniff");
    EXPECT_TRUE(RawConnection::Header(turnedAway->head, "content-security-policy").has_value());
}

// A log-in with a nick nobody holds takes as long as one with a wrong password: both cost a full
// check, so the time of the answer does not tell which nicks exist.
TEST(AttackFloods, AnUnknownNickCostsWhatAWrongPasswordCosts) {
    constexpr int kTries = 7;
    ServerProcess server("nick-timing", {});
    ASSERT_TRUE(server.started());
    ASSERT_EQ(server.Post("/account", RegisterBody("Vera", "vera-pw")), "ok");
    std::vector<long long> known, unknown;
    for (int i = 0; i < kTries; ++i) {
        // Each from an address of its own, so that no wait after wrong passwords comes in between.
        const auto [wrongTook, wrongAnswered] =
            Timed(server, PostRequest("/account", LogInBody("Vera", "guess")), "no", Source(12, 1 + i).c_str());
        const auto [ghostTook, ghostAnswered] =
            Timed(server, PostRequest("/account", LogInBody("Ghost" + std::to_string(i), "guess")), "no",
                  Source(13, 1 + i).c_str());
        ASSERT_TRUE(wrongAnswered && ghostAnswered);
        known.push_back(wrongTook);
        unknown.push_back(ghostTook);
    }
    std::sort(known.begin(), known.end());
    std::sort(unknown.begin(), unknown.end());
    const long long knownMedian = known[kTries / 2], unknownMedian = unknown[kTries / 2];
    EXPECT_GE(unknownMedian * 2, knownMedian) << "unknown nicks " << unknownMedian << " ms, wrong passwords "
                                               << knownMedian << " ms";
    std::cout << "median answer: a wrong password " << knownMedian << " ms, an unknown nick " << unknownMedian
              << " ms\n";
}

}  // namespace
}  // namespace kavra::server
