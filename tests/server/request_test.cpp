// The services' checks of request values.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavra::server
