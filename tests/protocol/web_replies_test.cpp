// Each reply of the services read into its record, from replies written out by hand; and the news
// page's marker.
#include <gtest/gtest.h>

#include "protocol/web_news.h"
#include "protocol/web_replies.h"

namespace kavra::protocol::web {
namespace {

TEST(WebReplies, TokenRepliesAndTheirOutcomes) {
    struct Case {
        const char* reply;
        TokenReply expected;
    };
    for (const auto& c : {Case{"ok", TokenReply::Done}, Case{"ok is", TokenReply::Taken}, Case{"", TokenReply::Failed},
                          Case{"error", TokenReply::Failed}})
        EXPECT_EQ(ReadTokenReply(c.reply), c.expected) << c.reply;
    EXPECT_TRUE(ReadDoneReply("booking ok"));
    EXPECT_FALSE(ReadDoneReply("error"));
}

// A seat taken gives its secret after "ok"; a reader of the tokens alone still reads "ok", and a
// reply without a record (an older service), or with a record that is no secret, gives none.
TEST(WebReplies, TakeSeatRepliesCarryTheSeatsSecret) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const std::string reply = TakeSeatDoneReply(secret);
    EXPECT_EQ(reply, "ok$0123456789abcdef0123456789abcdef$");
    EXPECT_EQ(ReadTokenReply(reply), TokenReply::Done);
    struct Case {
        std::string reply;
        TokenReply expected;
        std::string secret;
    };
    const Case cases[] = {
        {reply, TokenReply::Done, secret},
        {"ok", TokenReply::Done, ""},
        {"ok$not a secret$", TokenReply::Done, ""},
        {"ok$" + secret.substr(1) + "$", TokenReply::Done, ""},
        {"is", TokenReply::Taken, ""},
        {"error$" + secret + "$", TokenReply::Failed, ""},
    };
    for (const auto& c : cases) {
        std::string got = "stale";
        EXPECT_EQ(ReadTakeSeatReply(c.reply, got), c.expected) << c.reply;
        EXPECT_EQ(got, c.secret) << c.reply;
    }
}

// A refusal is "no" outside the record: the record's texts are the player's own, and a city, an
// e-mail address or a profile text holding those letters never makes a reply a refusal.
TEST(WebReplies, OnlyTheServiceNotThePlayersTextsRefuses) {
    const struct {
        std::string reply;
        bool refusal;
    } cases[] = {
        {"no", true},
        {"no wait 21", true},
        {"no$", true},
        {"$Oslo x$ no", true},
        {"error", false},
        {"", false},
        {"$Brno Czechia 2-203 M nora@example.org 01.01.2000 Reno Torino Hannover 1 2 3$", false},
        {"$Sonoma USA x M e 01.01.2000 a b c 1 2 3$", false},
        {"$no$", false},
        {"$Bre$no", true},
        {"$Bren", false},  // a record that runs to the end of the reply
    };
    for (const auto& c : cases) EXPECT_EQ(IsRefusal(c.reply), c.refusal) << c.reply;

    TZuZUser user;
    ASSERT_TRUE(ReadAccountReply("$Brno Czechia 2-203 M nora@example.org 01.01.2000 Reno Torino Hannover 1 2 3$", user));
    EXPECT_EQ(user.City, "Brno");
    EXPECT_EQ(user.EMail, "nora@example.org");
    EXPECT_EQ(user.R03, "Hannover");
    TInfo14 info;
    ASSERT_TRUE(ReadProfileReply("$Nora~~I know Reno~$", info));
    EXPECT_EQ(info.About, "I know Reno");
    int points = 0;
    EXPECT_FALSE(ReadPointsReply("no wait 3", points));
}

TEST(WebReplies, SingleRecordsFillTheirRecords) {
    TZuZUser user;
    ASSERT_TRUE(ReadAccountReply("$Oslo Norway Europe Female a@b.c 01.02.2020 x y z 150 2 3$", user));
    EXPECT_EQ(user.Country2, "Europe");
    EXPECT_EQ(user.Sex, 'F');
    EXPECT_EQ(user.R06, 3);
    EXPECT_FALSE(ReadAccountReply("no", user));
    EXPECT_EQ(user.City, "#");

    TZuZClient client;
    ASSERT_TRUE(ReadSeatReply("$\xC0\xED\xFF 10 4 1500 RU \xCC\xEE\xF1\xEA\xE2\xE0 Female 10.0.0.1$", client));
    EXPECT_EQ(client.Nick, "Аня");
    EXPECT_EQ(client.City, "Москва");
    EXPECT_EQ(client.Sex, 'F');

    OnlineRating rating;
    ASSERT_TRUE(OnlineRatingReply("$120 40 1500$", rating));
    EXPECT_EQ(rating.Score, 120);
    EXPECT_EQ(rating.Kon, 40);
    EXPECT_EQ(rating.Rating, 1500);
    EXPECT_FALSE(OnlineRatingReply("$120 forty 1500$", rating));
    EXPECT_EQ(rating.Score, 0);  // a record with a bad number is left empty

    int points = -1;
    ASSERT_TRUE(ReadPointsReply("$150$", points));
    EXPECT_EQ(points, 150);
    EXPECT_FALSE(ReadPointsReply("no$150$", points));
}

TEST(WebReplies, ListsFillAtMostTenRows) {
    Rows<OnlineTopRow> top;
    ASSERT_TRUE(OnlineTopTenReply("$1 ann Oslo NO F 300*$2 bob Rome IT M 200*", top));
    EXPECT_EQ(top[1].Nick, "bob");
    EXPECT_EQ(top[1].Value, 200);
    EXPECT_TRUE(IsEmptyRow(top[2]));

    Rows<TZuZTable_4> tables;
    ASSERT_TRUE(OnlineTablesReply(
        "$0 10.0.0.9 5001 3 1 X ann 10 4 1500 NO Oslo F 10.0.0.1 X 0 0 0 X X X X X 0 0 0 X X X X X 0 0 0 X X X X*",
        tables));
    EXPECT_EQ(tables[0].Port, 5001);
    EXPECT_EQ(tables[0].Free, 3);
    EXPECT_EQ(tables[0].IP1, "10.0.0.1");
    EXPECT_EQ(tables[0].Nick4, "X");

    // The services' empty lists are one row whose nick is "#", which reads as an empty row.
    Rows<TZuZRecord> world;
    ASSERT_TRUE(WorldRowsReply("$0 0 0 # # # # # # #*", world));
    EXPECT_TRUE(IsEmptyRow(world[0]));
    Rows<TZuZTop10> accounts;
    ASSERT_TRUE(AccountTopTenReply("$0 # # # # # 0*", accounts));
    EXPECT_TRUE(IsEmptyRow(accounts[0]));
}

TEST(NewsNumber, FiveCharactersAfterTheMarker) {
    const struct {
        const char* page;
        int number;
    } cases[] = {
        {"<p>ZuZNews00042</p>", 42},
        {"ZuZNews99999", 99999},
        {"a page without the marker", 0},
        {"ZuZNewsabcde", 0},
        {"ZuZNews12a45", 0},
        {"ZuZNews-0001", 0},
        {"ZuZNews", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsNumberOf(c.page), c.number) << c.page;
    EXPECT_EQ(NewsMarker(42), "ZuZNews00042");
    EXPECT_EQ(NewsMarker(0), "ZuZNews00000");
    for (const int number : {0, 7, 12345, kMaxNewsNumber}) EXPECT_EQ(NewsNumberOf(NewsMarker(number)), number);
}

}  // namespace
}  // namespace kavra::protocol::web
