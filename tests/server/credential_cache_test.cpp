// The cache of passwords checked a moment ago: a hit only for the same nick, password and stored
// hash within the lifetime.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "server/credential_cache.h"

namespace kavra::server {
namespace {

TEST(CredentialCache, OnlyTheSamePasswordForTheSameHashWithinItsLifetimeIsRecent) {
    using namespace std::chrono_literals;
    CredentialCache::Clock::time_point now{};
    CredentialCache cache([&] { return now; }, 60s);
    cache.Remember("Bob", "$argon2id$one", "s3cret");
    struct Case {
        const char* what;
        const char* nick;
        const char* hash;
        const char* password;
        bool recent;
    };
    for (const Case c : {Case{"the same", "Bob", "$argon2id$one", "s3cret", true},
                         Case{"a wrong password", "Bob", "$argon2id$one", "s3cre", false},
                         Case{"a longer one", "Bob", "$argon2id$one", "s3cret!", false},
                         Case{"another nick", "Ann", "$argon2id$one", "s3cret", false},
                         Case{"the password changed", "Bob", "$argon2id$two", "s3cret", false},
                         Case{"the parts shifted", "Bob$", "argon2id$one", "s3cret", false}})
        EXPECT_EQ(cache.Recent(c.nick, c.hash, c.password), c.recent) << c.what;

    now += 59s;
    EXPECT_TRUE(cache.Recent("Bob", "$argon2id$one", "s3cret"));
    now += 60s;
    EXPECT_FALSE(cache.Recent("Bob", "$argon2id$one", "s3cret")) << "a lifetime without a hit";

    cache.Remember("Bob", "$argon2id$one", "s3cret");
    cache.Forget("Bob");
    EXPECT_FALSE(cache.Recent("Bob", "$argon2id$one", "s3cret")) << "forgotten";
}

// A player who keeps playing is not checked in full every lifetime, but every entry ends within its
// maximum age, and entries made at one moment end at different moments: a crowd that logged in
// together does not need its full checks all at once again.
TEST(CredentialCache, HitsKeepAnEntryUntilItsOwnMaximumAge) {
    using namespace std::chrono_literals;
    CredentialCache::Clock::time_point now{};
    CredentialCache cache([&] { return now; }, 60s, 1000, 3600s);
    constexpr int kPlayers = 200;
    std::vector<std::string> nicks;
    for (int i = 0; i < kPlayers; ++i) nicks.push_back(std::to_string(i) + "-player");
    for (const std::string& nick : nicks) cache.Remember(nick, "h", "pw");
    std::vector<int> endedAt(kPlayers, 0);
    for (int second = 30; second <= 3630; second += 30) {
        now = CredentialCache::Clock::time_point{} + std::chrono::seconds(second);
        for (int i = 0; i < kPlayers; ++i)
            if (endedAt[i] == 0 && !cache.Recent(nicks[i], "h", "pw")) endedAt[i] = second;
    }
    std::set<int> moments;
    for (const int at : endedAt) {
        EXPECT_GT(at, 2700 - 30) << "ended before three quarters of the maximum age";
        EXPECT_LE(at, 3600) << "outlived the maximum age";
        moments.insert(at);
    }
    EXPECT_GE(moments.size(), 20u) << "the entries end together";
}

TEST(CredentialCache, AFullCacheMakesRoomAndKeepsWorking) {
    CredentialCache::Clock::time_point now{};
    CredentialCache cache([&] { return now; }, std::chrono::seconds(60), 3);
    for (const char* nick : {"A", "B", "C", "D"}) cache.Remember(nick, "h", "pw");
    EXPECT_TRUE(cache.Recent("D", "h", "pw"));
}

}  // namespace
}  // namespace kavra::server
