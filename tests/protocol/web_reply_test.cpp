// The reply rules on their own: what each finds, and where it gives up, and how the services write
// the same frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/web_numbers.h"
#include "protocol/web_reply.h"

namespace kavra::protocol::web {
namespace {

TEST(ReplyRules, TokensMayHideInWordsAndTheSecondWins) {
    struct Case {
        const char* reply;
        TokenOutcome expected;
    };
    const Case cases[] = {
        {"ok", TokenOutcome::First},     {"booking done", TokenOutcome::First},  // inside a word
        {"ok is", TokenOutcome::Second}, {"this is ok", TokenOutcome::Second},   // a later "ok" does not win back
        {"", TokenOutcome::Neither},     {"o k i s", TokenOutcome::Neither},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckTokens(c.reply, "ok", "is"), c.expected) << '"' << c.reply << '"';
}

// ReplyNumber uses the last "$" that is not the reply's final character and reads the digits right
// after it, stopping at the first non-digit. So "$12$" skips the closing "$" and reads 12 after
// the first one. Eleven digits are more than an int holds, so that case gives no number, as does a
// "$" followed by no digits.
TEST(ReplyRules, NumberIsReadAfterTheLastUsefulDollar) {
    struct Case {
        std::string reply;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"$12", 12},  // runs to the very end
        {"place$7*", 7},
        {"$3 x $45abc", 45},     // the last "$" counts, digits stop at a letter
        {"$12$", 12},            // a final "$" is not a start
        {"$5$a", std::nullopt},  // no digits after the last "$"; the earlier one is not tried
        {"$-5", std::nullopt},   // only digits follow the "$"
        {"$99999999999", std::nullopt},
        {"$", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyNumber(c.reply), c.expected) << '"' << c.reply << '"';
}

// ReplyPoints takes the whole text from the first "$" to the next "$", or to the end, as one
// signed integer. "x$150$9$" gives 150 because only the first pair counts; "$1 5$" fails because
// of the inner space; "$$" fails because its text is empty.
TEST(ReplyRules, PointsRunFromTheFirstDollarToTheNext) {
    struct Case {
        std::string reply;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"$150$", 150},          {"x$150$9$", 150},    {"$150", 150},       {"$-20$", -20},
        {"$1 5$", std::nullopt}, {"$$", std::nullopt}, {"$", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyPoints(c.reply), c.expected) << '"' << c.reply << '"';
}

// SingleRecord splits the text after the first "$", up to the next "$" or the end, on the
// separator, which is a space unless given. "$a  b" holds two adjacent separators and so gives
// three fields, the middle one empty. "text$" is refused because nothing follows its "$".
TEST(ReplyRules, SingleRecordIsTheTextBetweenTheFirstDollars) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SingleRecord("junk$a bb c$d e"), (Fields{"a", "bb", "c"}));
    EXPECT_EQ(SingleRecord("$a"), (Fields{"a"}));
    EXPECT_EQ(SingleRecord("$a  b"), (Fields{"a", "", "b"}));
    // An empty profile field is two adjacent separators.
    EXPECT_EQ(SingleRecord("$Ann~~Me$", '~'), (Fields{"Ann", "", "Me"}));
    EXPECT_EQ(SingleRecord("$a b", '~'), (Fields{"a b"}));
    EXPECT_FALSE(SingleRecord("no record"));
    EXPECT_FALSE(SingleRecord("text$"));
    EXPECT_FALSE(SingleRecord(""));
}

TEST(ReplyRules, ListTakesAtMostTenRecordsEachEndingAtAStar) {
    // Twelve records, "$1 x*" through "$12 x*", so that the cut at ten is tested.
    std::string twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve += '$';
        twelve += std::to_string(i);
        twelve += " x*";
    }
    auto records = ListRecords(twelve);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records.front(), (std::vector<std::string>{"1", "x"}));
    EXPECT_EQ(records.back(), (std::vector<std::string>{"10", "x"}));

    // The second record has no "*", yet it still counts, running to the end of the reply.
    EXPECT_EQ(ListRecords("$a b*$c").size(), 2u);  // the last runs to the end
    EXPECT_EQ(ListRecords("$a b*$").size(), 1u);   // a final "$" starts nothing
    EXPECT_TRUE(ListRecords("no rows at all").empty());
    EXPECT_TRUE(ListRecords("").empty());
}

// ParseInteger is strict: an optional "-", then digits only, filling the whole text. "+1", a
// leading space and 2147483648, one past the int maximum, all give no value.
TEST(ReplyRules, FieldValues) {
    struct IntCase {
        const char* text;
        std::optional<int> expected;
    };
    const IntCase ints[] = {{"12", 12},
                            {"-3", -3},
                            {"0", 0},
                            {"", std::nullopt},
                            {"+1", std::nullopt},
                            {"1a", std::nullopt},
                            {" 1", std::nullopt},
                            {"2147483648", std::nullopt}};
    for (const auto& c : ints) EXPECT_EQ(ParseInteger(c.text), c.expected) << '"' << c.text << '"';

    struct RatingCase {
        const char* text;
        double expected;
    };
    // ParseRating never fails: it accepts either mark, skips spaces, stops the fraction at the
    // first non-digit, and gives 0 for empty or wordy text.
    const RatingCase ratings[] = {
        {"12.75", 12.75}, {"12,75", 12.75},                                       // either mark
        {"12", 12},       {"", 0},          {"-3.5", -3.5}, {"1 000.5", 1000.5},  // spaces are skipped
        {"7.5x9", 7.5},                                                           // the fraction stops at a non-digit
        {"abc", 0},
    };
    for (const auto& c : ratings) EXPECT_DOUBLE_EQ(ParseRating(c.text), c.expected) << '"' << c.text << '"';
}

// The services read a sent rating strictly: the game's form and nothing else.
TEST(ReplyRules, ServicesReadSentDecimalsStrictly) {
    // Unlike ParseRating, ParseDecimal refuses anything beyond digits, one sign and one mark, so
    // "1.2.3", "nan", "1e5" and a lone "." give no value.
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const auto& c : std::initializer_list<Case>{{"12.75", 12.75},
                                                     {"12,75", 12.75},
                                                     {"-3", -3.0},
                                                     {"1.2.3", std::nullopt},
                                                     {"nan", std::nullopt},
                                                     {"1e5", std::nullopt},
                                                     {".", std::nullopt}}) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    }
}

TEST(ReplyRules, SentDecimalsAreShortWithAPoint) {
    struct Case {
        double value;
        const char* expected;
    };
    // Five decimal places is the finest FormatDecimal writes: 0.00001 survives, 0.0000099 prints
    // "0", and so does its negative, with no minus sign.
    const Case cases[] = {{12.75, "12.75"},     {100, "100"},     {-2.5, "-2.5"},    {0.1, "0.1"},
                          {0.00001, "0.00001"}, {0.0000099, "0"}, {-0.0000099, "0"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value), c.expected) << c.value;
    // Every text FormatDecimal writes must be accepted by the strict reader and give the same
    // value the lenient reader takes from the expected text.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(*ParseDecimal(FormatDecimal(c.value)), ParseRating(c.expected));
}

TEST(ReplyWriting, RecordsAndNumbersAsTheServicesWriteThem) {
    // RecordWriter(n) holds n fields numbered from 1. Single frames them as "$...$" and ListRecord
    // as "$...*".
    RecordWriter account(3);
    account.Text(1, "New York");  // a space would split the field
    account.Letter(2, 'F');
    account.Integer(3, -40);
    EXPECT_EQ(account.Single(), "$New_York F -40$");
    EXPECT_EQ(account.ListRecord(), "$New_York F -40*");

    // With the profile separator, spaces stay as they are, and field 2, never set, is written
    // empty.
    RecordWriter profile(3, kProfileSeparator);
    profile.Text(1, "Ann Lee");
    profile.Text(3, "me");
    EXPECT_EQ(profile.Single(), "$Ann Lee~~me$");  // an empty field is two adjacent separators

    RecordWriter rating(1);
    rating.Rating(1, 12.75);
    EXPECT_EQ(rating.Single(), "$12.75$");

    // NumberReply ends with "*" like a list record, while PointsReply closes with "$", each
    // matching the reader tested above.
    EXPECT_EQ(NumberReply(7), "$7*");
    EXPECT_EQ(PointsReply(150), "$150$");
}

TEST(ReplyWriting, WhatIsWrittenReadsBack) {
    RecordWriter w(4);
    // Windows-1251 bytes written here read back below as the UTF-8 text.
    w.Text(1, "\xCC\xEE\xF1\xEA\xE2\xE0");
    w.Integer(2, 2147483647);
    w.Rating(3, -0.5);
    w.Text(4, "");
    const std::string reply = w.Single();
    const auto fields = SingleRecord(reply);
    ASSERT_TRUE(fields);
    FieldReader r(*fields);
    std::string city;
    int number = 0;
    double value = 0;
    // It starts as "#", so the check proves that an empty field overwrites the target rather than
    // leaving it unchanged.
    std::string empty = "#";
    r.Text(1, city);
    r.Integer(2, number);
    r.Rating(3, value);
    r.Text(4, empty);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(city, "Москва");
    EXPECT_EQ(number, 2147483647);
    EXPECT_DOUBLE_EQ(value, -0.5);
    EXPECT_EQ(empty, "");

    std::string list;
    // Three list records are glued end to end, as a list reply carries them, and must split back
    // into three.
    for (int i = 1; i <= 3; ++i) {
        RecordWriter row(2);
        row.Integer(1, i);
        row.Text(2, "x");
        list += row.ListRecord();
    }
    EXPECT_EQ(ListRecords(list).size(), 3u);
    EXPECT_EQ(ReplyNumber(NumberReply(42)), 42);
    EXPECT_EQ(ReplyPoints(PointsReply(-5)), -5);
}

}  // namespace
}  // namespace kavra::protocol::web
