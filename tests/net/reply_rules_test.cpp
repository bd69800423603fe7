// The reply rules on their own: what each finds, and where it gives up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/web/reply.h"

namespace kavra::web {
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

    EXPECT_EQ(ListRecords("$a b*$c").size(), 2u);  // the last runs to the end
    EXPECT_EQ(ListRecords("$a b*$").size(), 1u);   // a final "$" starts nothing
    EXPECT_TRUE(ListRecords("no rows at all").empty());
    EXPECT_TRUE(ListRecords("").empty());
}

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
    const RatingCase ratings[] = {
        {"12.75", 12.75}, {"12,75", 12.75},                                       // either mark
        {"12", 12},       {"", 0},          {"-3.5", -3.5}, {"1 000.5", 1000.5},  // spaces are skipped
        {"7.5x9", 7.5},                                                           // the fraction stops at a non-digit
        {"abc", 0},
    };
    for (const auto& c : ratings) EXPECT_DOUBLE_EQ(ParseRating(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReplyRules, SentDecimalsAreShortWithAPoint) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {{12.75, "12.75"},     {100, "100"},     {-2.5, "-2.5"},    {0.1, "0.1"},
                          {0.00001, "0.00001"}, {0.0000099, "0"}, {-0.0000099, "0"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace kavra::web
