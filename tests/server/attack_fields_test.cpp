// Every field of every request the services take, given hostile values: reply markers, control
// and NUL bytes, the one Windows-1251 byte without a character, broken escapes, numbers that are no
// numbers, names that are no names. Each must be refused and change nothing stored. Values that
// only look like SQL are valid text: they are stored and read back as written, and reach nothing
// else.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "reply_rules.h"
#include "server_process.h"

namespace kavra::server {
namespace {

using namespace kavra::server::testing;
using test_support::ServerProcess;

enum class Kind {
    Text,      // a stored text
    Nick,      // an account name
    Number,    // a whole number
    Decimal,   // a rating
    Password,  // any bytes: only its hash is kept, so no value is hostile to it
    Marker,    // names the request; its value is not read
};

struct Field {
    std::string name;
    std::string value;
    Kind kind;
    bool required = true;
};

struct Request {
    const char* what;
    const char* path;
    bool formList;  // percent-encoded like an HTML form, else a Windows-1251 text body
    std::vector<Field> fields;
    const char* trailer = "";  // a world result ends in "*"
};

std::string FormEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The body with field `changed` given `value` (sent as it is when `raw`) or left out when `drop`.
std::string Body(const Request& r, std::size_t changed = SIZE_MAX, const std::string& value = {}, bool raw = false,
                 bool drop = false) {
    std::string body;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        if (i == changed && drop) continue;
        const Field& f = r.fields[i];
        const std::string& v = i == changed ? value : f.value;
        if (!body.empty()) body += '&';
        body += f.name + "=" + (r.formList && !raw ? FormEncode(v) : v);
    }
    return body + r.trailer;
}

const std::string kShortTextOver(1000, 'x');

// Refused in every text field, whatever its length limit.
const std::vector<std::string> kHostileTexts = {
    "$",
    "a$b",
    "*",
    "a*b",
    "~",
    "a~b",
    std::string(1, '\0'),
    "a\x01",
    "\x7F",
    "a\x98z",
    "a\r\nb",
    "tab\there",
    "\xF0\x9F\x98\x80",
    kShortTextOver,
};
const std::vector<std::string> kHostileNicks = {"a b", "a/b", "a\\b", ".hidden", std::string(21, 'n'), ""};
const std::vector<std::string> kHostileNumbers = {
    "+5",       " 5", "5 ",       "1e3", "0x10", "2147483648", "-2147483649", "12345678901", "5;DROP TABLE account",
    "1 OR 1=1", "5'", "\xD9\xA5", "--5", "five",
};
const std::vector<std::string> kHostileDecimals = {"abc", "1e400", "NaN", "inf", "1.2.3", "12345678901", "1;--"};
// Broken percent escapes, sent as they are in a form list.
const std::vector<std::string> kBrokenEscapes = {"%", "a%", "%G1", "%0", "%00", "%0A", "%98", "%F0%9F%98%80"};

std::vector<Request> Requests() {
    using K = Kind;
    return {
        {"register account",
         "/account",
         false,
         {{"nick", "Carl", K::Nick},
          {"pw", "pw3", K::Password},
          {"city", "Riga", K::Text},
          {"country1", "Latvia", K::Text},
          {"country2", "LV", K::Text},
          {"sex", "M", K::Text},
          {"email", "c@x", K::Text},
          {"dater", "01.02.2026", K::Text},
          {"R01", "a", K::Text},
          {"R02", "b", K::Text},
          {"R03", "c", K::Text},
          {"R04", "0", K::Number, false},
          {"R05", "0", K::Number, false},
          {"R06", "1", K::Number, false}}},
        {"read account",
         "/account",
         true,
         {{"nick", "Bob", K::Nick}, {"pw", "s3cret", K::Password}, {"label0", "0", K::Marker}}},
        {"account place", "/account", false, {{"egfmsschrating", "12.5", K::Decimal}}},
        {"read points",
         "/account",
         true,
         {{"nick", "Bob", K::Nick}, {"pw", "s3cret", K::Password}, {"labelzuzread", "0", K::Marker}}},
        {"transfer points",
         "/account",
         false,
         {{"nick", "Ann", K::Nick},
          {"labelzuzsave", "0", K::Marker},
          {"R04", "5", K::Number},
          {"from", "Bob", K::Nick},
          {"frompw", "s3cret", K::Password}}},
        {"read profile", "/account", true, {{"nick", "Bob", K::Nick}, {"labelinforead", "0", K::Marker}}},
        {"save profile",
         "/account",
         false,
         {{"nick", "Bob", K::Nick},
          {"pw", "s3cret", K::Password},
          {"labelinfosave", "0", K::Marker},
          {"namei", "Robert", K::Text, false},
          {"name2", "R", K::Text, false},
          {"about", "cards", K::Text, false},
          {"telephone", "1", K::Text, false},
          {"emailo", "b@x", K::Text, false},
          {"website", "w", K::Text, false},
          {"skype", "s", K::Text, false},
          {"ok", "o", K::Text, false},
          {"vk", "v", K::Text, false},
          {"telegram", "t", K::Text, false},
          {"facebook", "f", K::Text, false},
          {"twitter", "t", K::Text, false},
          {"instagramm", "i", K::Text, false},
          {"youtube", "y", K::Text, false}}},
        {"read game record",
         "/account",
         true,
         {{"nick", "Bob", K::Nick}, {"pw", "s3cret", K::Password}, {"egfmsschbest", "0", K::Marker}}},
        {"save game record",
         "/account",
         false,
         {{"nick", "Bob", K::Nick},
          {"pw", "s3cret", K::Password},
          {"egfmsschkon", "5", K::Number},
          {"best", "120", K::Number, false},
          {"rating", "12.75", K::Decimal},
          {"ses", "0", K::Number, false},
          {"konl", "3", K::Number, false},
          {"score", "40", K::Number, false},
          {"R1", "1", K::Number, false},
          {"R2", "x", K::Text, false}}},
        {"world table size", "/world", true, {{"rgid", "815", K::Number}}},
        {"world top ten", "/world", true, {{"gid", "815", K::Number}}},
        // The city before the nick: a "*" closing the body would end a world result, not the city.
        {"world own place",
         "/world",
         false,
         {{"gid", "815", K::Number}, {"city", "Riga", K::Text}, {"nick", "Ann", K::Nick}}},
        {"world result",
         "/world",
         false,
         {{"gid", "815", K::Number},
          {"nick", "Carl", K::Nick},
          {"city", "Riga", K::Text},
          {"country", "LV", K::Text},
          {"score", "5", K::Number},
          {"R7", "M", K::Text, false},
          {"R8", "5.7f", K::Text, false},
          {"R9", "", K::Text, false},
          {"R10", "", K::Text, false}},
         "*"},
        {"read statistics", "/stat", true, {{"gid", "815", K::Number}}},
        {"start report",
         "/stat",
         false,
         {{"gid", "815", K::Number}, {"stat1", "1", K::Number}, {"stat2", "0", K::Number}}},
        {"like", "/stat", false, {{"gid", "815", K::Number}, {"stat3", "1", K::Number}, {"stat4", "Ann", K::Nick}}},
        {"game report",
         "/stat",
         false,
         {{"gid", "815", K::Number},
          {"R1", "1", K::Number},
          {"R2", "0", K::Number},
          {"R3", "4", K::Number},
          {"R4", "0", K::Number},
          {"R5", "0", K::Number},
          {"R6", "0", K::Number},
          {"R7", "0", K::Number},
          {"R8", "0", K::Number},
          {"R9", "0", K::Number},
          {"R10", "0", K::Number},
          {"R11", "0", K::Number},
          {"R12", "0", K::Number}}},
        {"take seat",
         "/tour",
         false,
         {{"client4on1", "0", K::Marker},
          {"gid", "95", K::Marker},
          {"num", "1", K::Number},
          {"can", "1", K::Number},
          {"nick1", "Bob", K::Nick},
          {"score1", "0", K::Number, false},
          {"kon1", "0", K::Number, false},
          {"rating1", "0", K::Number, false},
          {"country1", "LV", K::Text},
          {"city1", "Riga", K::Text},
          {"sex1", "M", K::Text},
          {"ip1", "10.0.0.7", K::Text}}},
        {"read seat",
         "/tour",
         true,
         {{"readclient1", "0", K::Marker}, {"gid", "95", K::Marker}, {"num", "1", K::Number}}},
        {"online rating", "/tour", false, {{"readrating95", "0", K::Marker}, {"nick", "Bob", K::Nick}}},
        {"online place", "/tour", false, {{"places95", "0", K::Marker}, {"score1", "10", K::Number}}},
    };
}

const std::vector<std::string>& HostileValuesFor(Kind kind) {
    static const auto texts = kHostileTexts;
    static const auto nicks = [] {
        auto all = kHostileTexts;
        all.insert(all.end(), kHostileNicks.begin(), kHostileNicks.end());
        return all;
    }();
    static const auto numbers = [] {
        auto all = kHostileTexts;
        all.insert(all.end(), kHostileNumbers.begin(), kHostileNumbers.end());
        return all;
    }();
    static const auto decimals = [] {
        auto all = kHostileTexts;
        all.insert(all.end(), kHostileDecimals.begin(), kHostileDecimals.end());
        return all;
    }();
    static const std::vector<std::string> none;
    switch (kind) {
        case Kind::Text:
            return texts;
        case Kind::Nick:
            return nicks;
        case Kind::Number:
            return numbers;
        case Kind::Decimal:
            return decimals;
        case Kind::Password:
        case Kind::Marker:
            break;
    }
    return none;
}

class AttackFields : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ServerProcess>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                                  std::vector<std::string>{});
        ASSERT_TRUE(server_->started());
        for (const char* account :
             {"nick=Bob&pw=s3cret&city=Riga&country1=Latvia&country2=LV&sex=M&email=b@x&dater=01.02.2026"
              "&R01=&R02=&R03=&R04=0&R05=0&R06=0",
              "nick=Ann&pw=pw2&city=Riga&country1=Latvia&country2=LV&sex=W&email=a@x&dater=01.02.2026"
              "&R01=&R02=&R03=&R04=0&R05=0&R06=0"})
            ASSERT_EQ(server_->Post("/account", account), "ok");
        ASSERT_EQ(server_->Post("/world", "gid=815&nick=Ann&city=Riga&country=LV&score=10&R7=W&R8=5.7f&R9=&R10=*"),
                  "$1*");
    }

    std::unique_ptr<ServerProcess> server_;
};

TEST_F(AttackFields, HostileValuesInEveryFieldAreRefusedAndChangeNothing) {
    const std::string before = server_->DatabaseDump();
    int tried = 0;
    for (const Request& r : Requests()) {
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            std::vector<std::pair<std::string, bool>> values;  // value, sent as it is
            for (const auto& v : HostileValuesFor(r.fields[i].kind)) values.emplace_back(v, false);
            if (r.formList && r.fields[i].kind != Kind::Marker && r.fields[i].kind != Kind::Password)
                for (const auto& v : kBrokenEscapes) values.emplace_back(v, true);
            // A raw "&" splits the field in a text body, and what follows is no field.
            if (!r.formList && r.fields[i].kind != Kind::Marker) values.emplace_back("a&b", true);
            for (const auto& [value, raw] : values) {
                const std::string body = Body(r, i, value, raw);
                const std::string reply = server_->Post(r.path, body);
                ++tried;
                EXPECT_TRUE(ReadsAsFailure(reply))
                    << r.what << " " << r.fields[i].name << ": " << body << " -> " << reply;
            }
        }
        ASSERT_EQ(server_->DatabaseDump(), before) << r.what;
    }
    EXPECT_TRUE(server_->ServesANormalClient(1000));
    std::cout << "hostile field values tried: " << tried << "\n";
}

// A profile link that the game would hand to the system's handler is kept only with the web's
// scheme or none: any other is dropped, and the rest of the profile is saved, as an older game
// sending one expects.
TEST_F(AttackFields, ProfileLinksOfOtherSchemesAreDroppedAndTheRestIsSaved) {
    struct Case {
        const char* field;
        const char* value;
        bool kept;
    };
    const Case cases[] = {
        {"website", "file:///etc/passwd", false},
        {"ok", "smb://fileserver/share", false},
        {"vk", "javascript:alert(1)", false},
        {"facebook", "https://facebook.com/bob", true},
        {"twitter", "twitter.com/bob", true},
        {"instagramm", "HTTP://example.org/bob", true},
        {"youtube", "\\\\fileserver\\x", false},
        {"about", "file://is just text here", true},
        {"skype", "skype:bob", true},
    };
    std::string body = "nick=Bob&pw=s3cret&labelinfosave=0";
    for (const Case& c : cases) body += std::string("&") + c.field + "=" + c.value;
    ASSERT_EQ(server_->Post("/account", body), "ok");
    const std::string profile = server_->Post("/account", "nick=Bob&labelinforead=0");
    for (const Case& c : cases) {
        EXPECT_EQ(profile.find(c.value) != std::string::npos, c.kept) << c.field << " " << c.value << ": " << profile;
    }
}

// The services tell requests apart by their field names, so a body without one may be another
// request: a save of a game record without its nick asks for the account top ten, a world result
// without its score for the rows around a player. Those reads are the answer; every other body is
// refused, and none changes anything.
TEST_F(AttackFields, RequestsMissingARequiredFieldAreRefused) {
    const std::string before = server_->DatabaseDump();
    const std::vector<std::pair<std::string, std::string>> becomeReads = {{"save game record", "nick"},
                                                                          {"world result", "score"}};
    int tried = 0;
    for (const Request& r : Requests()) {
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (!r.fields[i].required || r.fields[i].kind == Kind::Marker) continue;
            const std::string body = Body(r, i, {}, false, true);
            const std::string reply = server_->Post(r.path, body);
            ++tried;
            const bool read =
                std::find(becomeReads.begin(), becomeReads.end(),
                          std::pair<std::string, std::string>(r.what, r.fields[i].name)) != becomeReads.end();
            if (read) EXPECT_FALSE(ListRule(reply).empty()) << r.what << " without " << r.fields[i].name;
            else EXPECT_TRUE(ReadsAsFailure(reply)) << r.what << " without " << r.fields[i].name << " -> " << reply;
        }
        ASSERT_EQ(server_->DatabaseDump(), before) << r.what;
    }
    std::cout << "requests missing a field tried: " << tried << "\n";
}

// SQL's quotes, comments and wildcards are ordinary characters of a text: stored as written, read
// back as written, and a name made of them finds no one else's record.
TEST_F(AttackFields, SqlLookingValuesAreOnlyText) {
    const std::vector<std::string> values = {
        "'",
        "''",
        "\"",
        "';--",
        "' OR '1'='1",
        "Bob'--",
        "x'); DROP TABLE account;--",
        "%",
        "_",
        "B_b",
        "Bo%",
        "\\",
        "--",
        "1;DELETE FROM world_result",
        "\xC0\xE1\xFF",  // Windows-1251 letters at the range's edges
    };
    const auto count = [&](const char* body) { return NumberRule(server_->Post("/account", body)); };
    const auto accounts = count("label1=0");
    int tried = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& v = values[i];
        SCOPED_TRACE(v);
        const std::string nick = "Sql" + std::to_string(i);
        // As a name: nobody is found, and no one else's record is given instead.
        const std::string name = FormEncode(v);
        for (const std::string& body :
             std::vector<std::string>{"nick=" + name + "&labelzuzread=0", "nick=" + name + "&labelinforead=0",
                                      "nick=" + name + "&pw=s3cret&label0=0"}) {
            const std::string reply = server_->Post("/account", body);
            ++tried;
            EXPECT_TRUE(ReadsAsFailure(reply) || HasToken(reply, "no")) << body << " -> " << reply;
        }
        const std::string rating = server_->Post("/tour", "readrating95=0&nick=" + v);
        ++tried;
        EXPECT_TRUE(ReadsAsFailure(rating) ||
                    SingleRecord(rating) == std::optional(std::vector<std::string>{"", "0", "0", "0"}))
            << rating;
        const auto around = ListRule(server_->Post("/world", "gid=815&nick=" + v + "&city=Riga"));
        ++tried;
        for (const auto& row : around) EXPECT_NE(row.at(4), "Ann");

        // As texts of a result, a like and a profile: kept exactly.
        const std::string result = "gid=916&nick=" + nick + "&city=" + v + "&country=" + v +
                                   "&score=" + std::to_string(1000 + static_cast<int>(i)) + "&R7=M&R8=" + v +
                                   "&R9=" + v + "&R10=" + v + "*";
        EXPECT_EQ(NumberRule(server_->Post("/world", result)), 1);  // the highest score yet
        const auto top = ListRule(server_->Post("/world", "gid=916"));
        ASSERT_FALSE(top.empty());
        // A reply field cannot hold its separator: a space is shown as "_".
        std::string shown = v;
        std::replace(shown.begin(), shown.end(), ' ', '_');
        EXPECT_EQ(top.front().at(4), nick);
        EXPECT_EQ(top.front().at(6), shown);
        EXPECT_EQ(top.front().at(9), shown);
        std::string profile = "nick=Ann&pw=pw2&labelinfosave=0&about=" + v;
        EXPECT_EQ(server_->Post("/account", profile), "ok");
        const auto read = SingleRecord(server_->Post("/account", "nick=Ann&labelinforead=0"), '~');
        ASSERT_TRUE(read);
        EXPECT_EQ(read->at(3), v);
        tried += 4;
    }
    // Nothing else was touched: the same accounts, Bob's record and password intact.
    EXPECT_EQ(count("label1=0"), accounts);
    EXPECT_TRUE(SingleRecord(server_->Post("/account", "nick=Bob&pw=s3cret&label0=0")));
    EXPECT_EQ(NumberRule(server_->Post("/world", "rgid=815")), 1);
    EXPECT_EQ(NumberRule(server_->Post("/world", "rgid=916")), static_cast<long long>(values.size()));
    std::cout << "SQL-looking values tried: " << tried << "\n";
}

}  // namespace
}  // namespace kavra::server
