// Every request's fields, byte-exact as a text body against the bodies written out by hand; the
// services split them back into the same fields.
#include <gtest/gtest.h>

#include "protocol/web_body.h"
#include "protocol/web_requests.h"

namespace kavra::protocol::web {
namespace {

TZuZUser SampleUser() {
    TZuZUser u;
    u.Nick = "Ann Lee", u.Pw = "p%20", u.City = "Москва", u.Sex = 'F', u.R04 = 150;
    return u;
}

TZuZGame SampleGame() {
    TZuZGame g;
    g.Kon = 3, g.Best = 40, g.Rating = 12.75, g.Sessions = 2, g.KonL = 1, g.Score = 9;
    return g;
}

TZuZRecord SampleWorldRow() {
    TZuZRecord row;
    row.GID = kWorldCategory, row.Nick = "ann", row.City = "Oslo", row.Country = "NO", row.Score = 120;
    row.R07 = "F", row.R09 = "a", row.R10 = "b";
    return row;
}

TInfo14 SampleProfile() {
    TInfo14 i;
    i.Name1 = "Ann", i.Name2 = "", i.About = "About me", i.Telephone = "555", i.EMailO = "a@b.c", i.WebSite = "site";
    i.Skype = "sky", i.OK = "o", i.VK = "v", i.Telegram = "t", i.FaceBook = "f", i.Twitter = "tw", i.Instagramm = "in";
    i.YouTube = "yt";
    return i;
}

TEST(WebRequestFields, EveryRequestByteForByte) {
    SeatRequest seat;
    seat.seats = 3, seat.seat = 2, seat.table = 7;
    TZuZClient client;
    client.Nick = "bob", client.Score = 5, client.Kon = 6, client.Rating = 7, client.Sex = 'M', client.IP = "1.2.3.4";
    SeatRequest takeWithPassword = seat;
    takeWithPassword.password = "s3cret";
    SeatRequest leave = seat;
    leave.take = false, leave.password = "p w";
    const Payer payer{"Боб", "pw"};
    struct Case {
        const char* request;
        Fields fields;
        std::string body;
    };
    const Case cases[] = {
        {"register account", RegisterAccountFields(SampleUser()),
         "nick=Ann Lee&pw=p%2520&city=\xCC\xEE\xF1\xEA\xE2\xE0&country1=#&country2=#&sex=F&email=#"
         "&dater=00.00.0000&R01=#&R02=#&R03=#&R04=150&R05=0&R06=0"},
        {"read account", ReadAccountFields("ann", "pw"), "nick=ann&pw=pw&label0=0"},
        {"account top ten", AccountTopTenFields(), "egfmsschkon=0"},
        {"account place", AccountPlaceFields(12.75), "egfmsschrating=12.75"},
        {"account count", AccountCountFields(), "label1=0"},
        {"read points", ReadPointsFields("ann", "pw"), "nick=ann&pw=pw&labelzuzread=0"},
        {"add points", AddPointsFields("ann", 5), "nick=ann&labelzuzsave=0&R04=5"},
        {"transfer points", AddPointsFields("ann", 5, &payer),
         "nick=ann&labelzuzsave=0&R04=5&from=\xC1\xEE\xE1&frompw=pw"},
        {"read profile", ReadProfileFields("ann"), "nick=ann&labelinforead=0"},
        {"save profile", SaveProfileFields("ann", "pw", SampleProfile()),
         "nick=ann&pw=pw&labelinfosave=0&namei=Ann&name2=&about=About me&telephone=555&emailo=a@b.c&website=site"
         "&skype=sky&ok=o&vk=v&telegram=t&facebook=f&twitter=tw&instagramm=in&youtube=yt"},
        {"read game record", ReadGameRecordFields("ann", "pw"), "nick=ann&pw=pw&egfmsschbest=0"},
        {"save game record", SaveGameRecordFields("ann", "pw", SampleGame()),
         "nick=ann&pw=pw&egfmsschkon=3&best=40&rating=12.75&ses=2&konl=1&score=9&R1=0&R2=#"},
        {"world table size", WorldTableSizeFields(kWorldCategory), "rgid=815"},
        {"world top ten", WorldTopTenFields(kChatCategory), "gid=100"},
        {"world own place", WorldOwnPlaceFields(kWorldCategory, "ann", "Oslo"), "gid=815&nick=ann&city=Oslo"},
        {"world result", WorldResultFields(SampleWorldRow()),
         "gid=815&nick=ann&city=Oslo&country=NO&score=120&R7=F&R8=5.7f&R9=a&R10=b*"},
        {"online tables", OnlineTablesFields(kGameNumber), "readtable410=95&gid=95"},
        {"take a seat", SeatFields(seat, client),
         "client3on2=0&gid=95&num=7&can=1&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
         "&ip2=1.2.3.4"},
        {"take a seat with the password at the end", SeatFields(takeWithPassword, client),
         "client3on2=0&gid=95&num=7&can=1&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
         "&ip2=1.2.3.4&pw2=s3cret"},
        {"leave a seat with the password at the end", SeatFields(leave, client),
         "client3on2=0&gid=95&num=7&can=0&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
         "&ip2=1.2.3.4&pw2=p w"},
        {"read seat", ReadSeatFields(kGameNumber, 2, 5), "readclient2=0&gid=95&num=5"},
        {"server state", ServerStateFields(kGameNumber), "serverinforead=0&gid=95"},
        {"online rating", OnlineRatingFields(kGameNumber, "ann"), "readrating95=0&nick=ann"},
        {"online top ten", OnlineTopTenFields(kGameNumber, OnlineCriterion::Rating), "top10r95=0&nick=z"},
        {"online place by score", OnlinePlaceFields(kGameNumber, OnlineCriterion::Score, 30), "places95=0&score1=30"},
        {"online place by rating", OnlinePlaceFields(kGameNumber, OnlineCriterion::Rating, 30),
         "placer95=0&rating1=30"},
        {"online place by games", OnlinePlaceFields(kGameNumber, OnlineCriterion::Games, 30), "placek95=0&kon1=30"},
        {"read statistics", ReadStatisticsFields(), "gid=815"},
        {"start report", StartReportFields(kWorldCategory, 1, 0), "gid=815&stat1=1&stat2=0"},
        {"like", LikeFields(kWorldCategory, 1, "Аня"), "gid=815&stat3=1&stat4=\xC0\xED\xFF"},
        {"game report", GameReportFields(kWorldCategory, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         "gid=815&R1=1&R2=2&R3=3&R4=4&R5=5&R6=6&R7=7&R8=8&R9=9&R10=10&R11=11&R12=12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextBody(c.fields), c.body) << c.request;
        // The services read the same fields from it, the game key glued to the first game field.
        const auto parsed = ParseBody(c.body.ends_with('*') ? c.body.substr(0, c.body.size() - 1) : c.body);
        ASSERT_TRUE(parsed) << c.request;
        EXPECT_EQ(parsed->fields.size(), c.fields.size()) << c.request;
        EXPECT_EQ(parsed->gameKey, c.body.find("egfmssch") != std::string::npos) << c.request;
    }
}

}  // namespace
}  // namespace kavra::protocol::web
