// Splitting and checking request bodies: the glued game key, both body forms, the value checks.
#include <gtest/gtest.h>

#include "server/request.h"

namespace kavra::server {
namespace {

TEST(ParseBody, SplitsFieldsAndStripsTheGluedGameKey) {
    const auto parsed = ParseBody("nick=Bob&pw=a=b&egfmsschkon=5&best=");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->gameKey);
    ASSERT_EQ(parsed->fields.size(), 4u);
    EXPECT_EQ(parsed->fields[1].value, "a=b");  // only the first "=" splits
    EXPECT_EQ(parsed->fields[2].name, "kon");
    EXPECT_EQ(parsed->fields[2].value, "5");
    EXPECT_EQ(parsed->fields[3].value, "");
}

TEST(ParseBody, RefusesMalformedBodies) {
    const std::string big(kMaxBodyBytes + 1, 'a');
    for (const std::string& body : {
             std::string("nick"),                          // no "="
             std::string("=x"),                            // empty name
             std::string("nick=a&"),                       // empty last field
             std::string("ni ck=a"),                       // name not letters and digits
             std::string("nick=a&nick=b"),                 // a name twice
             std::string("egfmsschkon=0&egfmsschbest=0"),  // the key twice
             std::string("kon=0&egfmsschkon=1"),           // same name once stripped
             "x=" + big.substr(2),                         // over the limit
         }) {
        EXPECT_FALSE(ParseBody(body)) << body.substr(0, 40);
    }
    EXPECT_TRUE(ParseBody("x=" + std::string(kMaxBodyBytes - 2, 'a')));
    EXPECT_TRUE(ParseBody("egfmssch=1"));  // the bare key is an ordinary name
}

TEST(RequestDecode, FormListsArePercentDecodedAndTextBodiesAreNot) {
    const auto parsed = ParseBody("city=New+York%2C+NY&pw=100%25");
    ASSERT_TRUE(parsed);
    const auto form = Request::Decode(*parsed, BodyForm::FormList);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->get("city"), std::string("New York, NY"));
    EXPECT_EQ(form->get("pw"), std::string("100%"));
    // "ã" has no Windows-1251 form, so the form list cannot be decoded.
    EXPECT_FALSE(Request::Decode(*ParseBody("city=S%C3%A3o"), BodyForm::FormList));
    const auto cyrillic = Request::Decode(*ParseBody("city=%D0%9C%D0%B8%D1%80+1"), BodyForm::FormList);
    ASSERT_TRUE(cyrillic);
    EXPECT_EQ(cyrillic->get("city"), std::string("\xCC\xE8\xF0 1"));
    // The same text percent-encoded as Windows-1251 bytes is taken as it is.
    const auto cp1251 = Request::Decode(*ParseBody("city=%CC%E8%F0"), BodyForm::FormList);
    ASSERT_TRUE(cp1251);
    EXPECT_EQ(cp1251->get("city"), std::string("\xCC\xE8\xF0"));
    const auto text = Request::Decode(*parsed, BodyForm::Text);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get("pw"), std::string("100%25"));
    for (const char* bad : {"a=%4", "a=%zz", "a=%0A", "a=%98"})
        EXPECT_FALSE(Request::Decode(*ParseBody(bad), BodyForm::FormList)) << bad;
    EXPECT_FALSE(Request::Decode(*ParseBody("a=x\ty"), BodyForm::Text));
}

TEST(ValueChecks, NumbersDecimalsAndNicks) {
    struct IntCase {
        const char* text;
        std::optional<std::int32_t> value;
    };
    for (const auto& c : std::initializer_list<IntCase>{{"0", 0},
                                                        {"-40", -40},
                                                        {"2147483647", 2147483647},
                                                        {"2147483648", std::nullopt},
                                                        {"", std::nullopt},
                                                        {"-", std::nullopt},
                                                        {"12a", std::nullopt},
                                                        {"+1", std::nullopt},
                                                        {" 1", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    }
    struct DecimalCase {
        const char* text;
        std::optional<double> value;
    };
    for (const auto& c : std::initializer_list<DecimalCase>{{"12.75", 12.75},
                                                            {"12,75", 12.75},
                                                            {"-3", -3.0},
                                                            {"1.2.3", std::nullopt},
                                                            {"nan", std::nullopt},
                                                            {"1e5", std::nullopt},
                                                            {".", std::nullopt}}) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    }
    for (const char* good : {"Bob", "a_b-1", "\xC8\xE2\xE0\xED"}) EXPECT_TRUE(IsValidNick(good)) << good;
    for (const char* bad : {"", "a b", "../x", "a/b", ".hidden", "a$b", "a*b", "a~b", "123456789012345678901"})
        EXPECT_FALSE(IsValidNick(bad)) << bad;
}

}  // namespace
}  // namespace kavra::server
