// The cache of passwords checked a moment ago: a hit only for the same nick, password and stored
// hash within the lifetime.
#include <gtest/gtest.h>

#include <chrono>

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
    now += 1s;
    EXPECT_FALSE(cache.Recent("Bob", "$argon2id$one", "s3cret")) << "its lifetime is over";

    cache.Remember("Bob", "$argon2id$one", "s3cret");
    cache.Forget("Bob");
    EXPECT_FALSE(cache.Recent("Bob", "$argon2id$one", "s3cret")) << "forgotten";
}

TEST(CredentialCache, AFullCacheMakesRoomAndKeepsWorking) {
    CredentialCache::Clock::time_point now{};
    CredentialCache cache([&] { return now; }, std::chrono::seconds(60), 3);
    for (const char* nick : {"A", "B", "C", "D"}) cache.Remember(nick, "h", "pw");
    EXPECT_TRUE(cache.Recent("D", "h", "pw"));
}

}  // namespace
}  // namespace kavra::server
