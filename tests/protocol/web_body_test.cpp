// The body of a request: the text body the game writes, and how the services split and decode
// either body form.
#include <gtest/gtest.h>

#include "protocol/web_body.h"

namespace kavra::protocol::web {
namespace {

TEST(TextBody, FieldsJoinedInWindows1251WithTheFourEscapes) {
    EXPECT_EQ(TextBody({{"nick", "Ann Lee"}, {"pw", "p%20&=+"}, {"city", "Москва"}}),
              "nick=Ann Lee&pw=p%2520%26%3D%2B&city=\xCC\xEE\xF1\xEA\xE2\xE0");
    EXPECT_EQ(TextBody({}), "");
    // What the game writes, the services split back into the same fields.
    const auto parsed = ParseBody(TextBody({{"gid", "815"}, {"nick", "ann"}, {"city", "Oslo"}}));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->fields.size(), 3u);
    EXPECT_EQ(parsed->fields[2].name, "city");
    EXPECT_EQ(parsed->fields[2].value, "Oslo");
}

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
    // Fields of distinct names up to the bound, but not one more.
    std::string fields = "f0=";
    for (std::size_t i = 1; i < kMaxBodyFields; ++i) fields += "&f" + std::to_string(i) + "=";
    EXPECT_TRUE(ParseBody(fields));
    EXPECT_FALSE(ParseBody(fields + "&last="));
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
    EXPECT_EQ(text->get("city"), std::string("New+York%2C+NY"));
    EXPECT_EQ(text->get("pw"), std::string("100%"));
    for (const char* bad : {"a=%4", "a=%zz", "a=%0A", "a=%98"})
        EXPECT_FALSE(Request::Decode(*ParseBody(bad), BodyForm::FormList)) << bad;
    EXPECT_FALSE(Request::Decode(*ParseBody("a=x\ty"), BodyForm::Text));
}

// Whatever the game writes comes back whole; what a copy that escapes nothing writes comes back as
// it was sent, but for the four escapes written as literal text.
TEST(RequestDecode, TextBodiesLoseOnlyTheFourEscapes) {
    for (const std::string value : {"a&b", "x=y", "100%", "1+1", "%26", "%%2B+", "&pw=z&", "%", "%4", "50%+x"}) {
        const auto parsed = ParseBody(TextBody({{"nick", "ann"}, {"pw", value}}));
        ASSERT_TRUE(parsed) << value;
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        ASSERT_TRUE(request) << value;
        EXPECT_EQ(request->get("pw"), value);
    }
    const std::pair<const char*, const char*> older[] = {
        {"50%+x%zz%41", "50%+x%zz%41"}, {"a+b", "a+b"}, {"%", "%"}, {"%2", "%2"},
        {"%26%3d%2b%25", "&=+%"},  // the ambiguity: literal escapes read as the bytes
    };
    for (const auto& [sent, read] : older) {
        const auto request = Request::Decode(*ParseBody(std::string("pw=") + sent), BodyForm::Text);
        ASSERT_TRUE(request) << sent;
        EXPECT_EQ(request->get("pw"), std::string(read)) << sent;
    }
}

}  // namespace
}  // namespace kavra::protocol::web
