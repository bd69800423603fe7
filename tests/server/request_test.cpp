// The services' checks of request values.
#include <gtest/gtest.h>

#include "server/http_routes.h"
#include "server/request.h"

namespace kavra::server {
namespace {

TEST(ValueChecks, NumbersAndNicks) {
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
    for (const char* good : {"Bob", "a_b-1", "\xC8\xE2\xE0\xED"}) EXPECT_TRUE(IsValidNick(good)) << good;
    for (const char* bad : {"", "a b", "../x", "a/b", ".hidden", "a$b", "a*b", "a~b", "123456789012345678901"})
        EXPECT_FALSE(IsValidNick(bad)) << bad;
}

// Requests that may wait for a password hash go to the slow-work threads; the rest answer on the
// connection's own thread, so the account page's cheap reads never queue behind hashes.
TEST(HttpRoutesTest, OnlyRequestsThatMayCarryAPasswordWaitForTheSlowThreads) {
    struct Case {
        HttpMethod method;
        const char* target;
        const char* body;
        bool slow;
    } const cases[] = {
        {HttpMethod::Post, "/account", "nick=Vera&pw=secret&label0=0", true},
        {HttpMethod::Post, "/account", "nick=Vera&labelzuzsave=0&R04=5&from=Tom&frompw=x", true},
        {HttpMethod::Post, "/account", "nick=Vera&PW=secret", true},
        {HttpMethod::Post, "/account", "nick=Vera&%70w=secret", true},
        {HttpMethod::Post, "/tour", "gid=95&pw=x&nick=Vera", true},
        {HttpMethod::Post, "/picture", "", true},
        {HttpMethod::Post, "/account", "egfmsschkon=0", false},
        {HttpMethod::Post, "/account", "nick=Vera&labelinforead=0", false},
        {HttpMethod::Post, "/tour", "gid=95", false},
        {HttpMethod::Post, "/world", "gid=815&pw=x", false},
        {HttpMethod::Get, "/account", "pw=x", false},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.method = c.method, request.target = c.target, request.body = c.body;
        EXPECT_EQ(HttpRoutes::MayTakeLong(request), c.slow) << c.target << " " << c.body;
    }
}

}  // namespace
}  // namespace kavra::server
