// Every request's encoding, byte-exact as a text body against the bodies written out by hand; each
// body is found by the services as its own request and no other, and decodes to the same request.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "protocol/web_body.h"
#include "protocol/web_requests.h"
#include "tests/protocol/request_filler.h"

namespace kavra::protocol::web {
namespace {

// "p%20" must reach the wire as "p%2520", and the Cyrillic city as Windows-1251 bytes. Fields left
// unset appear in the expected body as "#", "00.00.0000" or 0.
TZuZUser SampleUser() {
    TZuZUser u;
    u.Nick = "Ann Lee", u.Pw = "p%20", u.City = "Москва", u.Sex = 'F', u.R04 = 150;
    return u;
}

TZuZGame SampleGame() {
    TZuZGame g;
    // The fractional rating checks that the body writes "12.75" with a point.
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
    // Name2 is empty, and the expected body writes it as "name2=" with no value, not as "#".
    i.Name1 = "Ann", i.Name2 = "", i.About = "About me", i.Telephone = "555", i.EMailO = "a@b.c", i.WebSite = "site";
    i.Skype = "sky", i.OK = "o", i.VK = "v", i.Telegram = "t", i.FaceBook = "f", i.Twitter = "tw", i.Instagramm = "in";
    i.YouTube = "yt";
    return i;
}

// Seats 3 and seat 2 show up in the field name "client3on2" and in the "2" ending each client
// field. The take flag becomes "can", and the expected bodies carry "pw2" only when the password
// is non-empty.
request::TakeOrLeaveSeat Seat(int take, std::string password) {
    request::TakeOrLeaveSeat seat;
    seat.seats = 3, seat.seat = 2, seat.table = 7, seat.take = take, seat.password = std::move(password);
    seat.client.Nick = "bob", seat.client.Score = 5, seat.client.Kon = 6, seat.client.Rating = 7;
    seat.client.Sex = 'M', seat.client.IP = "1.2.3.4";
    return seat;
}

// How many requests of `service` a body is, and whether `Own` is one of them.
template <class Own>
std::pair<int, bool> Classified(const ParsedBody& body) {
    // Only requests of Own's service are counted. The fold walks the types in request::All, using
    // each default value only for its type. A result of (1, true) means exactly one request of
    // that service matches, and it is Own.
    int matches = 0;
    std::apply([&](auto... r) { ((matches += decltype(r)::kInfo.service == Own::kInfo.service &&
                                              Matches<decltype(r)>(body)),
                                 ...); },
               request::All{});
    return {matches, Matches<Own>(body)};
}

// The text body as the game writes it, what the services make of it, and back.
struct Case {
    const char* request;
    std::string body;  // every field, as a text body
    std::string encodedBody;
    std::pair<int, bool> classified;
    bool decodesToTheSame = false;
};

template <class R>
Case Check(const char* name, const R& r, std::string body) {
    // classified stays {} = (0, false) if the body fails to parse, so that case fails the pair
    // check instead of passing.
    Case c{name, std::move(body), TextBody(EncodeFields(r)), {}, false};
    // The body that goes on the wire, from EncodeBody, is what gets parsed; the hand-written
    // comparison uses TextBody(EncodeFields(r)).
    const auto parsed = ParseBody(EncodeBody(r));
    if (!parsed) return c;
    c.classified = Classified<R>(*parsed);
    const auto decoded = Decode<R>(*parsed, TextCoding::Utf8);
    // Comparing the re-encoded fields checks every value the wire carries, without needing
    // equality on the records.
    c.decodesToTheSame = decoded && EncodeFields(*decoded) == EncodeFields(r);
    return c;
}

TEST(WebRequests, EveryRequestByteForByteFoundAsItselfAndDecodedBack) {
    using namespace request;
    // There are twelve counters, one for each of R1 to R12 in the expected report body.
    const std::array<int, field::kReportCounters> counters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        Check("register account", RegisterAccount{SampleUser()},
              "nick=Ann Lee&pw=p%2520&city=\xCC\xEE\xF1\xEA\xE2\xE0&country1=#&country2=#&sex=F&email=#"
              "&dater=00.00.0000&R01=#&R02=#&R03=#&R04=150&R05=0&R06=0"),
        Check("read account", ReadAccount{"ann", "pw"}, "nick=ann&pw=pw&label0=0"),
        Check("account top ten", AccountTopTen{}, "egfmsschkon=0"),
        Check("account place", AccountPlace{12.75}, "egfmsschrating=12.75"),
        Check("account count", AccountCount{}, "label1=0"),
        Check("read points", ReadPoints{"ann", "pw"}, "nick=ann&pw=pw&labelzuzread=0"),
        Check("add points", AddPoints{"ann", 5, {}, {}}, "nick=ann&labelzuzsave=0&R04=5"),
        Check("transfer points", AddPoints{"ann", 5, "Боб", "pw"},
              "nick=ann&labelzuzsave=0&R04=5&from=\xC1\xEE\xE1&frompw=pw"),
        Check("read profile", ReadProfile{"ann"}, "nick=ann&labelinforead=0"),
        Check("save profile", SaveProfile{"ann", "pw", SampleProfile()},
              "nick=ann&pw=pw&labelinfosave=0&namei=Ann&name2=&about=About me&telephone=555&emailo=a@b.c"
              "&website=site&skype=sky&ok=o&vk=v&telegram=t&facebook=f&twitter=tw&instagramm=in&youtube=yt"),
        Check("read game record", ReadGameRecord{"ann", "pw"}, "nick=ann&pw=pw&egfmsschbest=0"),
        Check("save game record", SaveGameRecord{"ann", "pw", SampleGame()},
              "nick=ann&pw=pw&egfmsschkon=3&best=40&rating=12.75&ses=2&konl=1&score=9&R1=0&R2=#"),
        Check("world table size", WorldTableSize{kWorldCategory}, "rgid=815"),
        Check("world top ten", WorldTopTen{kChatCategory}, "gid=100"),
        Check("world own place", WorldOwnPlace{kWorldCategory, "ann", "Oslo"}, "gid=815&nick=ann&city=Oslo"),
        Check("world result", WorldResult{SampleWorldRow()},
              "gid=815&nick=ann&city=Oslo&country=NO&score=120&R7=F&R8=5.7f&R9=a&R10=b*"),
        Check("online tables", OnlineTables{kGameNumber}, "readtable410=95&gid=95"),
        Check("take a seat", Seat(1, ""),
              "client3on2=0&gid=95&num=7&can=1&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
              "&ip2=1.2.3.4"),
        Check("take a seat with the password at the end", Seat(1, "s3cret"),
              "client3on2=0&gid=95&num=7&can=1&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
              "&ip2=1.2.3.4&pw2=s3cret"),
        Check("leave a seat with the password at the end", Seat(0, "p w"),
              "client3on2=0&gid=95&num=7&can=0&nick2=bob&score2=5&kon2=6&rating2=7&country2=#&city2=#&sex2=M"
              "&ip2=1.2.3.4&pw2=p w"),
        Check("read seat", ReadSeat{2, kGameNumber, 5}, "readclient2=0&gid=95&num=5"),
        Check("server state", ReadServerState{kGameNumber}, "serverinforead=0&gid=95"),
        Check("online rating", ReadOnlineRating{kGameNumber, "ann"}, "readrating95=0&nick=ann"),
        Check("online top ten", OnlineTopTen{'r', kGameNumber}, "top10r95=0&nick=z"),
        Check("online place by score", OnlinePlace{'s', kGameNumber, 30}, "places95=0&score1=30"),
        Check("online place by rating", OnlinePlace{'r', kGameNumber, 30}, "placer95=0&rating1=30"),
        Check("online place by games", OnlinePlace{'k', kGameNumber, 30}, "placek95=0&kon1=30"),
        Check("read statistics", ReadStatistics{}, "gid=815"),
        Check("start report", StartReport{kWorldCategory, 1, 0}, "gid=815&stat1=1&stat2=0"),
        Check("like", Like{kWorldCategory, 1, "Аня"}, "gid=815&stat3=1&stat4=\xC0\xED\xFF"),
        Check("game report", GameReport{kWorldCategory, counters},
              "gid=815&R1=1&R2=2&R3=3&R4=4&R5=5&R6=6&R7=7&R8=8&R9=9&R10=10&R11=11&R12=12"),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.encodedBody, c.body) << c.request;
        EXPECT_EQ(c.classified, std::pair(1, true)) << c.request;
        EXPECT_TRUE(c.decodesToTheSame) << c.request;
    }
}

// What older copies send (spellings the game no longer writes, fields they leave out) is still found.
TEST(WebRequests, OlderSpellingsAndMissingOptionalFieldsAreTheSameRequest) {
    // The game now writes "namei", as the expected body above shows; this body uses the older
    // "name1" and leaves out every profile field after "about". Decode is called with its default
    // coding.
    const auto profile = ParseBody("nick=ann&pw=pw&labelinfosave=0&name1=Ann&about=x");
    ASSERT_TRUE(profile);
    const auto saved = Decode<request::SaveProfile>(*profile);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->info.Name1, "Ann");
    EXPECT_EQ(saved->info.About, "x");
    EXPECT_EQ(saved->info.Name2, "");  // absent: empty, not the record's "#"

    // Everything after "score" is left out, so R7 to R10 come back empty.
    const auto result = ParseBody("gid=815&nick=ann&city=Oslo&country=NO&score=120*");
    ASSERT_TRUE(result);
    const auto row = Decode<request::WorldResult>(*result);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row.Score, 120);
    EXPECT_EQ(row->row.R10, "");
}

// Bodies that are no request, or one request's name with another's fields, are found as nothing.
TEST(WebRequests, BodiesThatAreNoRequestMatchNone) {
    const char* const bodies[] = {
        "nick=ann&pw=pw&label0=0&label1=0",  // two requests' names
        "nick=ann&label0=0",                 // read account without its password
        "nick=ann&pw=pw&label0=0&extra=1",   // a field no request has
        "kon=0",                             // the top ten without the game key
        "egfmsschbest=0",                    // the game record without nick and password
        "client4on=0&gid=95&num=1&can=1",    // no seat number
        "readclient2=0&gid=95",              // no table
        "top1095=0&nick=z",                  // no criterion letter
    };
    for (const char* body : bodies) {
        const auto parsed = ParseBody(body);
        ASSERT_TRUE(parsed) << body;
        int matches = 0;
        // Unlike Classified, this counts matches across every service, so a body must match no
        // request at all.
        std::apply([&](auto... r) { ((matches += Matches<decltype(r)>(*parsed)), ...); }, request::All{});
        EXPECT_EQ(matches, 0) << body;
    }
}

// Requests filled with any values the wire can carry travel to the services and back unchanged (the
// fuzz target does the same with clang's fuzzer).
template <class R>
void RoundTrips(std::mt19937& random) {
    for (int round = 0; round < 200; ++round) {
        // Each round fills one request from 256 random bytes: R::Wire runs the filler over the
        // request, setting its fields from the byte source.
        std::vector<std::uint8_t> data(256);
        for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
        testing::ByteSource bytes(data.data(), data.size());
        testing::RequestFiller filler(bytes);
        R original{};
        R::Wire(filler, original);
        const auto parsed = ParseBody(EncodeBody(original));
        ASSERT_TRUE(parsed) << R::kInfo.name;
        // The body is printed with a failure so the case can be replayed by hand.
        ASSERT_EQ(Classified<R>(*parsed), std::pair(1, true)) << R::kInfo.name << ": " << EncodeBody(original);
        const auto decoded = Decode<R>(*parsed, TextCoding::Utf8);
        ASSERT_TRUE(decoded) << R::kInfo.name << ": " << EncodeBody(original);
        EXPECT_EQ(EncodeFields(*decoded), EncodeFields(original)) << R::kInfo.name;
    }
}

TEST(WebRequests, AnyValuesTravelThereAndBack) {
    // A fixed seed makes failures repeat. One engine is shared by all request types in the order
    // of request::All, so adding or reordering a type changes the values every later type
    // receives.
    std::mt19937 random(20261214);
    std::apply([&](auto... r) { (RoundTrips<decltype(r)>(random), ...); }, request::All{});
}

}  // namespace
}  // namespace kavra::protocol::web
