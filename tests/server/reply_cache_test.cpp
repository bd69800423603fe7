// The world replies kept for a moment: reused only until a world request that may write, and never
// one read while a write went on.
#include <gtest/gtest.h>

#include <string>

#include "server/reply_cache.h"

namespace kavra::server {
namespace {

// A number reply as the world table size gives it.
std::string NumberReply(int number) {
    std::string reply = "$";
    reply += std::to_string(number);
    reply += '*';
    return reply;
}

TEST(WorldReplyCache, KeepsOnlyTheTopTenAndTableSizeReads) {
    for (const char* body : {"gid=815", "rgid=815", "gid=100", "gid=0", "rgid=123456"})
        EXPECT_TRUE(WorldReplyCache::IsKeptRead(body)) << body;
    for (const char* body : {"gid=815&nick=A&city=B", "gid=", "gid=8a", "gid=-1", "gid=1234567", "xgid=1", "gid815",
                             "rgid=815&gid=815", ""})
        EXPECT_FALSE(WorldReplyCache::IsKeptRead(body)) << body;
}

TEST(WorldReplyCache, AWriteEndsTheKeptReplies) {
    WorldReplyCache cache;
    int table = 1;  // what the store holds
    int reads = 0;
    const auto read = [&](std::string_view) {
        ++reads;
        return NumberReply(table);
    };
    const auto write = [&](std::string_view) {
        ++table;
        return std::string("$1*");
    };
    EXPECT_EQ(cache.Reply("gid=815", read), "$1*");
    EXPECT_EQ(cache.Reply("gid=815", read), "$1*");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(cache.Reply("rgid=815", read), "$1*");
    EXPECT_EQ(reads, 2);

    cache.Reply("gid=815&nick=A&city=B&country=C&score=1*", write);
    EXPECT_EQ(cache.Reply("gid=815", read), "$2*");
    EXPECT_EQ(cache.Reply("rgid=815", read), "$2*");
    EXPECT_EQ(reads, 4);
}

TEST(WorldReplyCache, AReadAcrossAWriteIsNotKept) {
    WorldReplyCache cache;
    int table = 1;
    // The read takes the older state, and a write ends before the read does.
    const auto slowRead = [&](std::string_view) {
        const std::string older = NumberReply(table);
        cache.Reply("gid=815&nick=A&city=B&country=C&score=1*", [&](std::string_view) {
            ++table;
            return std::string("$1*");
        });
        return older;
    };
    EXPECT_EQ(cache.Reply("gid=815", slowRead), "$1*");
    EXPECT_EQ(cache.Reply("gid=815", [&](std::string_view) { return NumberReply(table); }), "$2*");
}

TEST(WorldReplyCache, RepliesAreKeptOnlyForTheirLife) {
    WorldReplyCache cache(std::chrono::milliseconds(0));
    int reads = 0;
    const auto read = [&](std::string_view) {
        ++reads;
        return std::string("$0*");
    };
    cache.Reply("gid=815", read);
    cache.Reply("gid=815", read);
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace kavra::server
