// Each request against a fake transport: the body form, the exact fields sent, the read time-out,
// and how its reply is read.
#include <gtest/gtest.h>

#include "fake_transport.h"
#include "net/web/requests.h"

namespace kavra::web {
namespace {

using testing::FakeTransport;
using Entries = std::vector<FormEntry>;
using Method = FakeTransport::Method;
// Only ever handed to FakeTransport, which records the method, URL, body, form entries and
// time-out of its last call and answers net.reply.
const std::string kUrl = "http://127.0.0.1:1/svc";

// Only the four bytes that would cut or change a field are escaped ("%" here); a space stays a space.
TEST(WebRequests, TextBodyIsWindows1251WithOnlyTheFourEscapes) {
    FakeTransport net;
    net.reply = "ok";
    TZuZUser user;
    user.Nick = "Ann Lee";
    // The percent sign is escaped to %25 and the rest is kept, so "p%20" goes out as "p%2520".
    // Fields the user left unset go out as "#", "00.00.0000" or 0.
    user.Pw = "p%20";
    user.City = "Москва";
    user.Sex = 'F';
    user.R04 = 150;
    ASSERT_EQ(RegisterAccount(net, kUrl, user), TokenReply::Done);
    EXPECT_EQ(net.method, Method::Text);
    EXPECT_EQ(net.url, kUrl);
    EXPECT_EQ(net.body,
              "nick=Ann Lee&pw=p%2520&city=\xCC\xEE\xF1\xEA\xE2\xE0&country1=#&country2=#&sex=F&email=#"
              "&dater=00.00.0000&R01=#&R02=#&R03=#&R04=150&R05=0&R06=0");
}

TEST(WebRequests, GameKeyStandsDirectlyBeforeTheFirstGameField) {
    FakeTransport net;
    net.reply = "ok";
    TZuZGame game;
    // The comma operator chains the six assignments in one statement.
    game.Kon = 3, game.Best = 40, game.Rating = 12.75, game.Sessions = 2, game.KonL = 1, game.Score = 9;
    ASSERT_TRUE(SaveGameRecord(net, kUrl, "ann", "pw", game));
    // The game key has no entry of its own. It is joined to the first game field's name, here with
    // the value 3. The rating goes out as "12.75", with a point.
    EXPECT_EQ(net.body, "nick=ann&pw=pw&egfmsschkon=3&best=40&rating=12.75&ses=2&konl=1&score=9&R1=0&R2=#");

    // Reading uses form entries, not a text body. The key is joined to "best" with the value "0".
    ReadGameRecord(net, kUrl, "ann", "pw", game);
    EXPECT_EQ(net.method, Method::Form);
    EXPECT_EQ(net.entries, (Entries{{"nick", "ann"}, {"pw", "pw"}, {"egfmsschbest", "0"}}));

    // The place request sends only the rating, under the key-joined name.
    AccountPlace(net, kUrl, 12.75, game.Place);
    EXPECT_EQ(net.body, "egfmsschrating=12.75");
}

TEST(WebRequests, ATransferNamesItsPayerAfterTheAdd) {
    FakeTransport net;
    net.reply = "ok";
    // An add is nick, a marker with 0, and the amount as R04. A transfer appends its payer's name,
    // in Windows-1251, and password after those same fields.
    ASSERT_TRUE(AddPoints(net, kUrl, "ann", 5));
    EXPECT_EQ(net.body, "nick=ann&labelzuzsave=0&R04=5");
    ASSERT_TRUE(TransferPoints(net, kUrl, "ann", 5, Payer{"Боб", "pw"}));
    EXPECT_EQ(net.method, Method::Text);
    EXPECT_EQ(net.body, "nick=ann&labelzuzsave=0&R04=5&from=\xC1\xEE\xE1&frompw=pw");
    // Any reply other than the success token makes the transfer fail.
    net.reply = "error";
    EXPECT_FALSE(TransferPoints(net, kUrl, "ann", 5, Payer{"bob", "pw"}));
}

TEST(WebRequests, BodiesOfTheOtherServices) {
    FakeTransport net;
    // "$1" carries a number after a dollar, so every request that reads a number back succeeds and
    // sets it to 1.
    net.reply = "$1";
    int number = 0;

    TZuZRecord row;
    row.GID = kWorldCategory, row.Nick = "ann", row.City = "Oslo", row.Country = "NO", row.Score = 120;
    row.R07 = "F", row.R09 = "a", row.R10 = "b";
    ASSERT_TRUE(WorldResult(net, kUrl, row, number));
    // kWorldCategory goes out as gid 815, and the body ends with "*". R8 carries "5.7f" even
    // though the row never set it.
    EXPECT_EQ(net.body, "gid=815&nick=ann&city=Oslo&country=NO&score=120&R7=F&R8=5.7f&R9=a&R10=b*");

    SeatRequest seat;
    // Seats 3 and seat 2 name the key "client3on2". The table goes out as num 7, and client fields
    // carry the seat number 2 as suffix. Unset country and city are sent as "#".
    seat.seats = 3, seat.seat = 2, seat.table = 7;
    TZuZClient client;
    client.Nick = "bob", client.Score = 5, client.Kon = 6, client.Rating = 7, client.Sex = 'M', client.IP = "1.2.3.4";
    TakeOrLeaveSeat(net, kUrl, seat, client);
    EXPECT_EQ(net.body,
              "client3on2=0&gid=95&num=7&can=1&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
              "&ip2=1.2.3.4");

    struct PlaceCase {
        OnlineCriterion criterion;
        const char* body;
    };
    // The criterion picks both the key letter and the field name: Score gives places/score1,
    // Rating gives placer/rating1 and Games gives placek/kon1. kGameNumber adds 95 to the key.
    const PlaceCase places[] = {{OnlineCriterion::Score, "places95=0&score1=30"},
                                {OnlineCriterion::Rating, "placer95=0&rating1=30"},
                                {OnlineCriterion::Games, "placek95=0&kon1=30"}};
    for (const auto& c : places) {
        OnlinePlace(net, kUrl, kGameNumber, c.criterion, 30, number);
        EXPECT_EQ(net.body, c.body);
    }

    // The twelve values are numbered R1 to R12 in the order given.
    GameReport(net, kUrl, kWorldCategory, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, number);
    EXPECT_EQ(net.body, "gid=815&R1=1&R2=2&R3=3&R4=4&R5=5&R6=6&R7=7&R8=8&R9=9&R10=10&R11=11&R12=12");

    // The like's nick goes out in Windows-1251 like every text body.
    Like(net, kUrl, kWorldCategory, 1, "\xD0\x90\xD0\xBD\xD1\x8F", number);
    EXPECT_EQ(net.body, "gid=815&stat3=1&stat4=\xC0\xED\xFF");

    Rows<OnlineTopRow> top;
    // The rating top ten is a form with the key "top10r" plus the game number, and a fixed nick
    // "z".
    OnlineTopTen(net, kUrl, kGameNumber, OnlineCriterion::Rating, top);
    EXPECT_EQ(net.entries, (Entries{{"top10r95", "0"}, {"nick", "z"}}));
}

TEST(WebRequests, OnlyTheTableAndTopTenRequestsUseTheShortReadTimeout) {
    // No reply is set, so each call fails. The test checks only which read time-out each one
    // chose.
    FakeTransport net;
    Rows<TZuZRecord> world;
    Rows<TZuZTable_4> tables;
    int number = 0;
    WorldTopTen(net, kUrl, kWorldCategory, world);
    EXPECT_EQ(net.timeout, ReadTimeout::Short);
    WorldTableSize(net, kUrl, kWorldCategory, number);
    EXPECT_EQ(net.timeout, ReadTimeout::Default);
    // The world own-place read also uses the short time-out.
    WorldOwnPlace(net, kUrl, kWorldCategory, "ann", "Oslo", world);
    EXPECT_EQ(net.timeout, ReadTimeout::Short);
    EXPECT_EQ(net.body, "gid=815&nick=ann&city=Oslo");
    ReadAccountCount(net, kUrl, number);
    EXPECT_EQ(net.timeout, ReadTimeout::Default);
    OnlineTables(net, kUrl, kGameNumber, tables);
    EXPECT_EQ(net.timeout, ReadTimeout::Short);
    EXPECT_EQ(net.entries, (Entries{{"readtable410", "95"}, {"gid", "95"}}));
}

TEST(WebRequests, TokenRepliesAndFailures) {
    struct Case {
        std::optional<std::string> reply;
        TokenReply expected;
    };
    // "ok" alone is Done. "ok is" is Taken because the second token wins. An empty reply and no
    // reply at all are both Failed, for registration and seat requests alike.
    const Case cases[] = {{"ok", TokenReply::Done},
                          {"ok is", TokenReply::Taken},
                          {"", TokenReply::Failed},
                          {std::nullopt, TokenReply::Failed}};
    FakeTransport net;
    for (const auto& c : cases) {
        net.reply = c.reply;
        EXPECT_EQ(RegisterAccount(net, kUrl, TZuZUser{}), c.expected) << c.reply.value_or("(no reply)");
        EXPECT_EQ(TakeOrLeaveSeat(net, kUrl, SeatRequest{}, TZuZClient{}), c.expected);
    }
}

TEST(WebRequests, ReadAccountFillsTheRecordOrRefuses) {
    FakeTransport net;
    TZuZUser user;
    // The space-separated record between the dollars fills, in order, city, the two countries,
    // sex, and so on. "Female" becomes 'F', and the last three numbers go to R04..R06. The nick
    // comes from the argument.
    net.reply = "$Oslo Norway Europe Female a@b.c 01.02.2020 x y z 150 2 3$";
    ASSERT_TRUE(ReadAccount(net, kUrl, "ann", "pw", user));
    EXPECT_EQ(net.entries, (Entries{{"nick", "ann"}, {"pw", "pw"}, {"label0", "0"}}));
    EXPECT_EQ(user.Nick, "ann");
    EXPECT_EQ(user.City, "Oslo");
    EXPECT_EQ(user.Country2, "Europe");
    EXPECT_EQ(user.Sex, 'F');
    EXPECT_EQ(user.DateR, "01.02.2020");
    EXPECT_EQ(user.R03, "z");
    EXPECT_EQ(user.R04, 150);
    EXPECT_EQ(user.R06, 3);

    // A refusal ("no" outside the record) fails, and so does a bad number.
    for (const char* reply : {"no", "no wait 5", "$Oslo Norway E F e d a b c 1x 2 3", "ok"}) {
        net.reply = reply;
        EXPECT_FALSE(ReadAccount(net, kUrl, "ann", "pw", user)) << reply;
        // Each failed read leaves the record at its defaults, even after an earlier success: city
        // "#" and date "00.00.0000".
        EXPECT_EQ(user.City, "#");
        EXPECT_EQ(user.DateR, "00.00.0000");
    }
    // "no" inside a city name is the city.
    net.reply = "$Sonoma USA x M e 01.01.2000 a b c 1 2 3$";
    ASSERT_TRUE(ReadAccount(net, kUrl, "ann", "pw", user));
    EXPECT_EQ(user.City, "Sonoma");
}

TEST(WebRequests, RepliesAreConvertedFromWindows1251) {
    FakeTransport net;
    TZuZClient client;
    // The reply bytes are Windows-1251 and must come out as UTF-8. The request is keyed
    // "readclient2" for seat 2, with table 5 as num.
    net.reply = "$\xC0\xED\xFF 10 4 1500 RU \xCC\xEE\xF1\xEA\xE2\xE0 Female 10.0.0.1$";
    ASSERT_TRUE(ReadSeat(net, kUrl, kGameNumber, 2, 5, client));
    EXPECT_EQ(net.entries, (Entries{{"readclient2", "0"}, {"gid", "95"}, {"num", "5"}}));
    EXPECT_EQ(client.Nick, "Аня");
    EXPECT_EQ(client.City, "Москва");
    EXPECT_EQ(client.Rating, 1500);
    EXPECT_EQ(client.Sex, 'F');
    EXPECT_EQ(client.IP, "10.0.0.1");
}

TEST(WebRequests, WorldTopTenFillsAtMostTenRows) {
    FakeTransport net;
    Rows<TZuZRecord> rows;
    std::string twelve;
    // Row i is "$i 0 (500 - i) p i ...*", so row 1 has score 499 and row 10 has nick "p10". Rows
    // 11 and 12 are dropped.
    for (int i = 1; i <= 12; ++i) {
        twelve += '$';
        twelve += std::to_string(i);
        twelve += " 0 ";
        twelve += std::to_string(500 - i);
        twelve += " p";
        twelve += std::to_string(i);
        twelve += " NO Oslo F 5.7f a b*";
    }
    net.reply = twelve;
    ASSERT_TRUE(WorldTopTen(net, kUrl, kWorldCategory, rows));
    EXPECT_EQ(rows[0].Place, 1);
    EXPECT_EQ(rows[0].Score, 499);
    EXPECT_EQ(rows[9].Nick, "p10");
    EXPECT_EQ(rows[9].R10, "b");

    // Without any "$" every row stays empty; a bad row keeps those before it.
    net.reply = "nothing here";
    EXPECT_FALSE(WorldTopTen(net, kUrl, kWorldCategory, rows));
    for (const auto& row : rows) EXPECT_TRUE(IsEmptyRow(row));
    // An empty row's last field is "#*", not "#".
    EXPECT_EQ(rows[0].R10, "#*");
    // The second row's score "ten" is not a number. Row 1 is kept, rows 2 and 3 stay empty, and
    // the read reports failure.
    net.reply = "$1 0 10 ann*$2 0 ten bob*$3 0 5 cid*";
    EXPECT_FALSE(WorldTopTen(net, kUrl, kWorldCategory, rows));
    EXPECT_EQ(rows[0].Nick, "ann");
    EXPECT_TRUE(IsEmptyRow(rows[1]));
    EXPECT_TRUE(IsEmptyRow(rows[2]));
}

TEST(WebRequests, AccountTopTenKeepsTheLaterCountryAndReadsEitherDecimalMark) {
    FakeTransport net;
    Rows<TZuZTop10> rows;
    // Each row has two country fields, and the later one is kept. Sex reads from "Female" and from
    // "M" alike, and both decimal marks give 12.75. Row 3 stays empty.
    net.reply = "$1 ann Oslo NO Norway Female 12,75*$2 bob Rome IT Italy M 12.75*";
    ASSERT_TRUE(ReadAccountTopTen(net, kUrl, rows));
    EXPECT_EQ(net.entries, (Entries{{"egfmsschkon", "0"}}));
    EXPECT_EQ(rows[0].Country, "Norway");
    EXPECT_EQ(rows[0].Sex, 'F');
    EXPECT_DOUBLE_EQ(rows[0].Rating, 12.75);
    EXPECT_DOUBLE_EQ(rows[1].Rating, 12.75);
    EXPECT_TRUE(IsEmptyRow(rows[2]));
}

TEST(WebRequests, ProfileFieldsAreSeparatedByTilde) {
    FakeTransport net;
    TInfo14 info;
    // Fields are split at "~", so "~~" yields an empty Name2.
    net.reply = "$Ann~~About me~555~a@b.c~site~sky~o~v~t~f~tw~in~yt$";
    ASSERT_TRUE(ReadProfile(net, kUrl, "ann", info));
    EXPECT_EQ(info.Name1, "Ann");
    EXPECT_EQ(info.Name2, "");
    EXPECT_EQ(info.About, "About me");
    EXPECT_EQ(info.WebSite, "site");  // the service sends the web site before the Skype name
    EXPECT_EQ(info.Skype, "sky");
    EXPECT_EQ(info.YouTube, "yt");

    net.reply = "ok";
    ASSERT_TRUE(SaveProfile(net, kUrl, "ann", "pw", info));
    // The save sends every profile field under its own name, in the order shown, with the empty
    // Name2 as "name2=".
    EXPECT_EQ(net.body,
              "nick=ann&pw=pw&labelinfosave=0&namei=Ann&name2=&about=About me&telephone=555&emailo=a@b.c&website=site"
              "&skype=sky&ok=o&vk=v&telegram=t&facebook=f&twitter=tw&instagramm=in&youtube=yt");
}

TEST(WebRequests, NumbersAndRecordsOfTheOtherReplies) {
    FakeTransport net;
    int points = -1;
    // The points are the number between the first two dollars, so "$150$" gives 150.
    net.reply = "$150$";
    ASSERT_TRUE(ReadPoints(net, kUrl, "ann", "pw", points));
    EXPECT_EQ(points, 150);
    // A leading "no" refuses the reply even though "$150$" follows it.
    net.reply = "no$150$";
    EXPECT_FALSE(ReadPoints(net, kUrl, "ann", "pw", points));

    TZuZGame game;
    // The reply is parsed directly. "7,5" is read with a comma, and PlayNow comes out 'N'.
    net.reply = "$12 300 7,5 2 4 90 1 x$";
    ASSERT_TRUE(protocol::web::GameRecordReply(*net.reply, game));
    EXPECT_EQ(game.Best, 300);
    EXPECT_DOUBLE_EQ(game.Rating, 7.5);
    EXPECT_EQ(game.R2, "x");
    EXPECT_EQ(game.PlayNow, 'N');

    TZuZStat stat;
    // There is no closing dollar, so the record runs to the end of the reply: three numbers, a
    // word, twelve StatX values, StatY and StatZ.
    net.reply = "$1 2 3 four 1 2 3 4 5 6 7 8 9 10 11 12 99 zed";
    ASSERT_TRUE(ReadStatistics(net, kUrl, stat));
    EXPECT_EQ(net.entries, (Entries{{"gid", "815"}}));
    EXPECT_EQ(stat.Stat4, "four");
    EXPECT_EQ(stat.StatX[11], 12);
    EXPECT_EQ(stat.StatY, 99);
    EXPECT_EQ(stat.StatZ, "zed");

    Rows<TZuZTable_4> tables;
    // A table row with its port and two filled seats. The third seat's nick reads as "#".
    net.reply = "$0 10.0.0.9 5000 2 0 r ann 10 4 1500 NO Oslo F 10.0.0.1 bob 20 5 1400 IT Rome M 10.0.0.2*";
    ASSERT_TRUE(OnlineTables(net, kUrl, kGameNumber, tables));
    EXPECT_EQ(tables[0].Port, 5000);
    EXPECT_EQ(tables[0].IP2, "10.0.0.2");
    EXPECT_EQ(tables[0].Nick3, "#");

    ServerState state;
    net.reply = "$O open$";
    ASSERT_TRUE(ReadServerState(net, kUrl, kGameNumber, state));
    EXPECT_EQ(state.State, 'O');
    EXPECT_EQ(state.Text, "open");
}

TEST(WebRequests, PictureAndPublicAddressUseGet) {
    FakeTransport net;
    std::string jpeg = "old";
    // A six-byte binary reply built with an explicit length, so that its NUL byte is kept.
    net.reply = std::string("\xFF\xD8\xFF\xE0\0\x10", 6);
    ASSERT_TRUE(ReadAccountPicture(net, "http://127.0.0.1:1/pics/", "Ann Lee", jpeg));
    EXPECT_EQ(net.method, Method::Get);
    // The space in the nick is escaped to %20, and ".jpg" is appended to the folder URL.
    EXPECT_EQ(net.url, "http://127.0.0.1:1/pics/Ann%20Lee.jpg");
    EXPECT_EQ(jpeg.size(), 6u);

    net.reply = "<html>not found</html>";
    EXPECT_FALSE(ReadAccountPicture(net, "http://127.0.0.1:1/pics/", "ann", jpeg));
    EXPECT_EQ(jpeg.size(), 6u);  // a failed picture leaves the old one

    // A trailing CR LF is trimmed, and an IPv6 form is kept. No reply, HTML, binary bytes, a
    // 100-character string or whitespace only all give an empty address.
    const std::pair<std::optional<std::string>, std::string> addresses[] = {
        {"203.0.113.5", "203.0.113.5"},   {"203.0.113.5\r\n", "203.0.113.5"},
        {"2001:db8::7", "2001:db8::7"},   {std::nullopt, ""},
        {"<html>Bad Gateway</html>", ""}, {std::string("\x00\xff$~#", 5), ""},
        {std::string(100, '1'), ""},      {" \n", ""},
    };
    for (const auto& [reply, shown] : addresses) {
        net.reply = reply;
        EXPECT_EQ(OwnPublicAddress(net, kUrl), shown) << reply.value_or("(failed)");
    }
}

}  // namespace
}  // namespace kavra::web
