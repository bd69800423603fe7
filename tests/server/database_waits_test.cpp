// Another process holds a lock the services' writes need (the operator's sqlite3 in a transaction,
// a LOCK TABLE in psql): the writes are told to try later once their bound has passed, and what
// needs no database, or another table, is answered meanwhile. On both stores.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "tests/server/loopback_server.h"

namespace kavra::server {
namespace {

using test_support::LoopbackServer;
using test_support::RawReply;
using Clock = std::chrono::steady_clock;

// The lock held from construction to destruction, as the operator would hold it.
class OperatorLock {
public:
    explicit OperatorLock(const testing::TestDatabase& database) {
        if (database.postgres()) {
#ifdef KAVRA_WITH_POSTGRESQL
            connection_ = std::make_unique<pqxx::connection>(database.url());
            transaction_ = std::make_unique<pqxx::work>(*connection_);
            // Neither reads nor writes of the world tables pass it.
            transaction_->exec("LOCK TABLE world_result IN ACCESS EXCLUSIVE MODE");
#endif
            return;
        }
        sqlite3_open(database.sqliteFile().c_str(), &sqlite_);
        held_ = sqlite3_exec(sqlite_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OperatorLock() {
        if (sqlite_) sqlite3_exec(sqlite_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(sqlite_);
    }
    bool held() const {
#ifdef KAVRA_WITH_POSTGRESQL
        if (transaction_) return true;
#endif
        return held_;
    }

private:
    sqlite3* sqlite_ = nullptr;
    bool held_ = false;
#ifdef KAVRA_WITH_POSTGRESQL
    std::unique_ptr<pqxx::connection> connection_;
    std::unique_ptr<pqxx::work> transaction_;
#endif
};

long long Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(DatabaseWaits, AHeldLockIsAnsweredTryLaterAndHoldsUpNothingElse) {
    constexpr int kWriters = 4;
    LoopbackServer server("held-lock");
    ASSERT_GT(server.port(), 0);
    {
        OperatorLock lock(server.database());
        ASSERT_TRUE(lock.held());
        const auto start = Clock::now();
        std::vector<std::future<std::pair<RawReply, long long>>> writes;
        for (int i = 0; i < kWriters; ++i)
            writes.push_back(std::async(std::launch::async, [&, i] {
                const std::string from = "127.0.20." + std::to_string(i + 1);
                const auto reply =
                    server.Post("/world",
                                "gid=815&nick=W" + std::to_string(i) +
                                    "&city=Oslo&country=3-066&score=5&R7=M&R8=5.7f&R9=%23&R10=%23*",
                                from.c_str());
                return std::pair{reply, Since(start)};
            }));
        const auto asked = Clock::now();
        EXPECT_EQ(server.Send(test_support::GetRequest("/directory"), "127.0.20.100").status, 200);
        EXPECT_LT(Since(asked), 1000) << "the directory waited for the database";
        EXPECT_TRUE(server.Post("/stat", "gid=815", "127.0.20.101").body.starts_with("$"));
        for (auto& write : writes) {
            const auto [reply, took] = write.get();
            EXPECT_EQ(reply.status, 503) << reply.body;
            EXPECT_FALSE(test_support::HeaderOf(reply, "retry-after").empty());
            EXPECT_LT(took, 8000) << "a write waited past its bound";
        }
    }
    EXPECT_TRUE(server.Post("/world", "gid=815&nick=After&city=Oslo&country=3-066&score=5&R7=M&R8=5.7f&R9=%23&R10=%23*")
                    .body.starts_with("$"));
}

}  // namespace
}  // namespace kavra::server
