// The services' checks of request values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "server/http_routes.h"
#include "server/request.h"
#include "server/services.h"
#include "tests/server/test_store.h"

namespace kavra::server {
namespace {

// ParseInt accepts only plain decimal text that fits std::int32_t. A leading plus, a leading
// space, trailing letters, a bare minus or the empty string all give nothing. 2147483648, one past
// the int32 maximum, also gives nothing rather than wrapping to a negative value.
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
    // Bytes outside ASCII pass the nick check. The refused cases show an empty name, a space, a
    // slash, a leading dot, the signs $, * and ~, and a name of 21 characters all being rejected.
    for (const char* good : {"Bob", "a_b-1", "\xC8\xE2\xE0\xED"}) EXPECT_TRUE(IsValidNick(good)) << good;
    for (const char* bad : {"", "a b", "../x", "a/b", ".hidden", "a$b", "a*b", "a~b", "123456789012345678901"})
        EXPECT_FALSE(IsValidNick(bad)) << bad;
}

// What needs no database is answered on the connection's own thread; everything else goes to the
// database's threads, so a database that waits for a lock never holds up the directory or a file.
TEST(HttpRoutesTest, OnlyRequestsThatNeedNoDatabaseAreAnsweredAtOnce) {
    // The process id in the folder name keeps parallel test processes apart. remove_all first
    // clears anything left by an earlier run that had the same id.
    const auto dir = std::filesystem::temp_directory_path() / ("kavra-at-once-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "pictures");
    {
        // The inner block ends routes, services and the store before the folder is removed at the
        // end of the test.
        testing::TestDatabase database(dir);
        const auto store = database.Open();
        Services services(*store, "http://127.0.0.1:8095");
        const HttpRoutes routes(services, *store, {}, dir / "pictures", {}, {});
        struct Case {
            HttpMethod method;
            const char* target;
            const char* body;
            bool atOnce;
        } const cases[] = {
            {HttpMethod::Get, "/directory", "", true},
            {HttpMethod::Get, "/get_ip.php", "", true},
            {HttpMethod::Head, "/pic/Vera.jpg", "", true},
            {HttpMethod::Get, "/web/style.css", "", true},
            {HttpMethod::Get, "/web/flags/ru.png", "", true},
            {HttpMethod::Get, "/", "", true},
            {HttpMethod::Get, "/account", "", true},
            {HttpMethod::Get, "/nowhere", "", true},
            {HttpMethod::Get, "/%zz", "", true},
            {HttpMethod::Get, "/web/", "", false},
            {HttpMethod::Get, "/web/top/3?lang=de", "", false},
            {HttpMethod::Get, "/news/", "", false},
            {HttpMethod::Post, "/account", "nick=Vera&pw=secret&label0=0", false},
            {HttpMethod::Post, "/account", "egfmsschkon=0", false},
            {HttpMethod::Post, "/world", "gid=815", false},
            {HttpMethod::Post, "/stat", "gid=815", false},
            {HttpMethod::Post, "/tour", "gid=95", false},
            {HttpMethod::Post, "/picture", "", false},
        };
        // Only the presence of a reply from AnswerAtOnce is checked. A value means the request was
        // answered on the spot; nothing means it has to go through Handle.
        for (const Case& c : cases) {
            HttpRequest request;
            request.method = c.method, request.target = c.target, request.body = c.body;
            EXPECT_EQ(routes.AnswerAtOnce(request).has_value(), c.atOnce) << c.target << " " << c.body;
        }
        // A world top ten read a moment ago is answered from what was kept, until a world write.
        HttpRequest read;
        // This read is listed above as not answered at once. After Handle has served it once, the
        // same request is answered at once with the same body.
        read.method = HttpMethod::Post, read.target = "/world", read.body = "gid=815";
        const HttpReply first = routes.Handle(read);
        const auto kept = routes.AnswerAtOnce(read);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->body, first.body);
        HttpRequest write = read;
        // The body ends with "*", like every world write in these tests. A reply starting with "$"
        // is one that ReadsAsFailure would not take as a failure.
        write.body = "gid=815&nick=Vera&city=Oslo&country=3-066&score=10&R7=M&R8=5.7f&R9=%23&R10=%23*";
        EXPECT_TRUE(routes.Handle(write).body.starts_with("$"));
        // The write drops the kept reply, so the same read is no longer answered at once.
        EXPECT_FALSE(routes.AnswerAtOnce(read).has_value());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavra::server
