// Limits on what one client may try: wrong passwords per account and address, and writes that need
// no account per address. The counting on a fixed clock, then a server on loopback spoken to from
// several loopback addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/picture_upload.h"
#include "protocol/web_wait.h"
#include "server/login_attempts.h"
#include "server/owners.h"
#include "server/write_limits.h"
#include "tests/server/loopback_server.h"

namespace kavra::server {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackServer;

struct FakeClock {
    LoginAttempts::Clock::time_point now{};
    auto Function() {
        return [this] { return now; };
    }
};

TEST(LoginAttemptsCount, WaitsGrowForTheFailingAddressOnly) {
    FakeClock clock;
    LoginAttempts attempts({}, clock.Function());
    const std::string stranger = "192.0.2.7", owner = "198.51.100.3";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(attempts.Wait("Vera", stranger), 0ms) << i;
        attempts.Failed("Vera", stranger);
    }
    // Doubling from a second after the fifth, capped at a minute.
    EXPECT_EQ(attempts.Wait("Vera", stranger), 1000ms);
    for (const auto expected : {2000ms, 4000ms, 8000ms, 16000ms, 32000ms, 60000ms, 60000ms}) {
        clock.now += attempts.Wait("Vera", stranger);
        attempts.Failed("Vera", stranger);
        EXPECT_EQ(attempts.Wait("Vera", stranger), expected);
    }
    // The account's count holds no address back that has not failed: the owner is checked at once.
    EXPECT_EQ(attempts.Wait("Vera", owner), 0ms);
    EXPECT_EQ(attempts.Wait("Ivan", "192.0.2.8"), 0ms);
    // An address that has failed too waits for the account, whoever it is.
    attempts.Failed("Ivan", owner);
    EXPECT_EQ(attempts.Wait("Vera", owner), 60000ms);
    // A whole IPv6 /64 counts as one address.
    for (int i = 0; i < 5; ++i) attempts.Failed("Ivan", "2001:db8:1:2::" + std::to_string(i + 1));
    EXPECT_GT(attempts.Wait("Ivan", "2001:db8:1:2:ffff::9"), 0ms);
    EXPECT_EQ(attempts.Wait("Ivan", "2001:db8:1:3::1"), 0ms);
}

TEST(LoginAttemptsCount, ARightPasswordAndTimeEndTheWait) {
    FakeClock clock;
    LoginAttempts attempts({}, clock.Function());
    for (int i = 0; i < 6; ++i) attempts.Failed("Vera", "192.0.2.7");
    EXPECT_EQ(attempts.Wait("Vera", "192.0.2.7"), 2000ms);
    attempts.Succeeded("Vera", "192.0.2.7");
    EXPECT_EQ(attempts.Wait("Vera", "192.0.2.7"), 0ms);
    // Counts decay one a minute: after five quiet minutes six failures are one.
    for (int i = 0; i < 6; ++i) attempts.Failed("Ivan", "192.0.2.9");
    clock.now += 5min;
    EXPECT_EQ(attempts.Wait("Ivan", "192.0.2.9"), 0ms);
    attempts.Failed("Ivan", "192.0.2.9");
    EXPECT_EQ(attempts.Wait("Ivan", "192.0.2.9"), 0ms);  // two now, not seven
}

TEST(LoginAttemptsCount, AFloodOfNamesStaysWithinItsCapacity) {
    FakeClock clock;
    LoginLimits limits;
    limits.capacity = 100;
    LoginAttempts attempts(limits, clock.Function());
    for (int i = 0; i < 5; ++i) attempts.Failed("Vera", "192.0.2.7");
    clock.now += 1ms;
    for (int i = 0; i < 1000; ++i) attempts.Failed("Nick" + std::to_string(i), "192.0.2.8");
    // Vera's count and the flooding address's both survive; the ones that block nobody went.
    attempts.Failed("Vera", "192.0.2.7");
    EXPECT_EQ(attempts.Wait("Vera", "192.0.2.7"), 2000ms);
    EXPECT_GT(attempts.Wait("Nick999", "192.0.2.8"), 0ms);
}

// Many addresses guessing a few times each: once the account has failed ten times, addresses that
// have not logged in to it share one check a second; its owner's addresses are not held back.
TEST(LoginAttemptsCount, StrangersShareTheChecksOfAnAccountUnderAttack) {
    FakeClock clock;
    LoginAttempts attempts({}, clock.Function());
    attempts.Succeeded("Vera", "198.51.100.3");
    for (int i = 0; i < 9; ++i) attempts.Failed("Vera", "192.0.2." + std::to_string(i + 1));
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.1"), 0ms);  // nine: not yet under attack
    attempts.Failed("Vera", "192.0.2.10");
    // Only a check that is made takes the turn; looking leaves it.
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.1", false), 0ms);
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.1"), 0ms);
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.2"), 1000ms);
    EXPECT_EQ(attempts.Wait("Vera", "198.51.100.3"), 0ms);  // the owner's address
    EXPECT_TRUE(attempts.Known("Vera", "198.51.100.3"));
    EXPECT_FALSE(attempts.Known("Vera", "203.0.113.1"));
    clock.now += 500ms;
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.2"), 500ms);
    clock.now += 500ms;
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.2"), 0ms);
    // Another account is not affected, and the owner logging in does not end the attack's count.
    EXPECT_EQ(attempts.Wait("Ivan", "203.0.113.3"), 0ms);
    attempts.Succeeded("Vera", "198.51.100.3");
    EXPECT_EQ(attempts.Wait("Vera", "203.0.113.3"), 1000ms);
    // A known address is forgotten a month after its last log-in.
    clock.now += 24h * 31;
    EXPECT_FALSE(attempts.Known("Vera", "198.51.100.3"));
}

TEST(WriteLimitsCount, ABurstThenTheSteadyRatePerAddress) {
    FakeClock clock;
    WriteLimits limits(WriteRate{60, 3}, clock.Function());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limits.Take("192.0.2.7"), 0ms) << i;
    EXPECT_EQ(limits.Take("192.0.2.7"), 1000ms);
    EXPECT_EQ(limits.Take("192.0.2.8"), 0ms);
    clock.now += 1s;
    EXPECT_EQ(limits.Take("192.0.2.7"), 0ms);
    EXPECT_EQ(limits.Take("192.0.2.7"), 1000ms);
    // A quiet while fills the bucket up to the burst, never beyond.
    clock.now += 1h;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limits.Take("192.0.2.7"), 0ms) << i;
    EXPECT_GT(limits.Take("192.0.2.7"), 0ms);
}

// Where hashing is deferred (the database's threads), what needs no hash is answered there and the
// rest is deferred to the hashing threads before it has counted or changed anything; an unknown nick
// is deferred like a known one, and checked in full like a wrong password.
TEST(OwnersDeferHashing, AnswersWhatNeedsNoHashAndDefersTheRest) {
    const auto dir = std::filesystem::temp_directory_path() / ("kavra-defer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        testing::TestDatabase database(dir);
        const auto store = database.Open();
        Account vera;
        vera.nick = "Vera", vera.passwordHash = HashPassword("vera-pw");
        ASSERT_TRUE(store->CreateAccount(vera));
        Owners owners(*store);
        const auto deferred = [&](const char* nick, const char* password, const char* from) -> std::optional<bool> {
            const DeferHashing deferring;
            try {
                owners.CheckOwner(nick, password, from);
            } catch (const HashingDeferred& hashing) {
                return hashing.knownOwner;
            }
            return std::nullopt;
        };
        EXPECT_EQ(deferred("Vera", "vera-pw", "192.0.2.1"), false);
        EXPECT_EQ(deferred("Ghost", "any", "192.0.2.1"), false);
        EXPECT_EQ(owners.CheckOwner("Vera", "vera-pw", "192.0.2.1").result, Owners::Check::Right);
        // Found right a moment ago: answered without a hash. A wrong one from the owner's address
        // goes before strangers'.
        {
            const DeferHashing deferring;
            EXPECT_EQ(owners.CheckOwner("Vera", "vera-pw", "192.0.2.1").result, Owners::Check::Right);
        }
        EXPECT_EQ(deferred("Vera", "wrong", "192.0.2.1"), true);
        EXPECT_EQ(deferred("Vera", "wrong", "192.0.2.2"), false);
        // An unknown nick is a wrong password; the wait it earns is answered without a hash.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(owners.CheckOwner("Ghost", "any", "192.0.2.3").result, Owners::Check::Wrong) << i;
        EXPECT_FALSE(deferred("Ghost", "any", "192.0.2.3").has_value());
        const DeferHashing deferring;
        EXPECT_EQ(owners.CheckOwner("Ghost", "any", "192.0.2.3").result, Owners::Check::Waiting);
    }
    std::filesystem::remove_all(dir);
}

// --- On a server ---------------------------------------------------------------------------------

std::string ReadAccountBody(const std::string& nick, const std::string& password) {
    return "nick=" + nick + "&pw=" + password + "&label0=0";
}

class AccountLimits : public ::testing::Test {
protected:
    void Register(LoopbackServer& server, const std::string& nick, const std::string& password) {
        web::TZuZUser user;
        user.Nick = nick, user.Pw = password, user.City = "Omsk", user.DateR = "01.02.2026";
        ASSERT_EQ(web::RegisterAccount(net, server.Url("/account"), user), web::TokenReply::Done);
    }
    web::CurlTransport net;
};

// Wrong passwords from one address are soon refused without a check; the owner from another
// address still logs in; the wait ends; every request that names a password counts.
TEST_F(AccountLimits, WrongPasswordsWaitWhileTheOwnerStillLogsIn) {
    LoopbackServer server("login-limits");
    ASSERT_GT(server.port(), 0);
    Register(server, "Vera", "vera-pw");
    const auto reply = [&](const std::string& password, const char* from) {
        return server.Post("/account", ReadAccountBody("Vera", password), from).body;
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reply("guess" + std::to_string(i), "127.0.0.1"), "no") << i;
    const std::string refused = reply("guess5", "127.0.0.1");
    EXPECT_EQ(protocol::web::ReplyWaitSeconds(refused), 1) << refused;
    EXPECT_TRUE(protocol::web::HasToken(refused, protocol::web::kRefusedToken));
    // Even the right password waits on that address: a guess must not be checked there.
    EXPECT_TRUE(protocol::web::ReplyWaitSeconds(reply("vera-pw", "127.0.0.1")));
    // The owner elsewhere logs in, and the account starts afresh.
    EXPECT_EQ(reply("vera-pw", "127.0.0.2").find('$'), 0u);

    // The wait ends by itself.
    std::string after;
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!(after = reply("vera-pw", "127.0.0.1")).starts_with("$") && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(after.starts_with("$")) << after;
    EXPECT_EQ(reply("guess6", "127.0.0.1"), "no");  // counted afresh
    EXPECT_EQ(reply("vera-pw", "127.0.0.1").find('$'), 0u);

    // Every kind of request that names a password counts toward the limits.
    const std::string wrong = "nope";
    const std::string bodies[] = {
        "nick=Vera&pw=" + wrong + "&egfmssch" + "best=0",
        "nick=Vera&pw=" + wrong + "&egfmsschkon=1&best=0&rating=0&ses=0&konl=0&score=0&R1=0&R2=x",
        "nick=Vera&labelinfosave=0&pw=" + wrong + "&namei=A",
        "nick=Ivan&labelzuzsave=0&R04=5&from=Vera&frompw=" + wrong,
    };
    for (const auto& body : bodies)
        EXPECT_FALSE(protocol::web::ReplyWaitSeconds(server.Post("/account", body, "127.0.0.3").body)) << body;
    // A picture whose header reads 200 x 250, so that its password is checked.
    const std::string frame =
        std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\xFA\x00\xC8\x03", 12) + std::string(15, '\x01');
    const std::string upload = protocol::web::PictureUploadBody("Vera", wrong, frame);
    const std::string request =
        "POST /picture HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(upload.size()) + "\r\n\r\n" +
        upload;
    EXPECT_EQ(server.Send(request, "127.0.0.3").status, 403);
    const auto waiting = server.Post("/account", ReadAccountBody("Vera", wrong), "127.0.0.3").body;
    EXPECT_TRUE(protocol::web::ReplyWaitSeconds(waiting)) << waiting;
    const auto picture = server.Send(request, "127.0.0.3");
    EXPECT_EQ(picture.status, 429);
    EXPECT_FALSE(test_support::HeaderOf(picture, "retry-after").empty());
}

// Results and chat lines without an account: a flood from one address is refused, while another
// address still writes and the flooding one still reads.
TEST_F(AccountLimits, AFloodOfResultsIsRefusedPerAddress) {
    LoopbackServer server("write-limits", WriteRate{60, 5});
    ASSERT_GT(server.port(), 0);
    const auto result = [](int score, const std::string& nick) {
        return "gid=815&nick=" + nick + "&city=Oslo&country=3-066&score=" + std::to_string(score) +
               "&R7=M&R8=5.7f&R9=%23&R10=%23*";
    };
    int placed = 0, refused = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string reply = server.Post("/world", result(100 + i, "Flood"), "127.0.0.1").body;
        if (reply.starts_with("$")) ++placed;
        else if (protocol::web::ReplyWaitSeconds(reply)) ++refused;
    }
    // The burst, and perhaps one more that the rate allowed meanwhile.
    EXPECT_GE(placed, 5);
    EXPECT_LE(placed, 7);
    EXPECT_EQ(placed + refused, 20);
    const std::string chat = "gid=100&nick=Flood&city=Oslo&country=3-066&score=1&R7=M&R8=5.7f&R9=hello&R10=today*";
    EXPECT_TRUE(protocol::web::ReplyWaitSeconds(server.Post("/world", chat, "127.0.0.1").body));

    EXPECT_TRUE(server.Post("/world", result(5000, "Calm"), "127.0.0.2").body.starts_with("$"));
    EXPECT_TRUE(server.Post("/world", chat, "127.0.0.2").body.starts_with("$"));
    web::Rows<web::TZuZRecord> rows;
    ASSERT_TRUE(web::WorldTopTen(net, server.Url("/world"), 815, rows));
    EXPECT_EQ(rows[0].Nick, "Calm");
    EXPECT_EQ(rows[static_cast<std::size_t>(placed)].Nick, "Flood");
}

// Passwords with the bytes that join and escape body fields, through the game's own requests.
TEST_F(AccountLimits, PasswordsWithFormBytesLogIn) {
    LoopbackServer server("escapes");
    ASSERT_GT(server.port(), 0);
    const std::string passwords[] = {"a&b", "x=y", "100%", "1+1", "%26", "&pw=z&", "%%2B+"};
    int n = 0;
    for (const auto& password : passwords) {
        const std::string nick = "User" + std::to_string(n++);
        Register(server, nick, password);
        web::TZuZUser read;
        EXPECT_TRUE(web::ReadAccount(net, server.Url("/account"), nick, password, read)) << password;
        // A text body with the password: the game record's save.
        web::TZuZGame game;
        game.Kon = 3;
        EXPECT_TRUE(web::SaveGameRecord(net, server.Url("/account"), nick, password, game)) << password;
        EXPECT_FALSE(web::ReadAccount(net, server.Url("/account"), nick, password + "x", read)) << password;
    }
    // A copy that escapes nothing still registers and logs in with "%" and "+" in its password.
    const std::string raw =
        "nick=Old&pw=50%+x%zz&city=Oslo&country1=&country2=&sex=M&email=&dater=01.02.2026"
        "&R01=&R02=&R03=&R04=0&R05=0&R06=0";
    EXPECT_EQ(server.Post("/account", raw).body, "ok");
    web::TZuZUser read;
    EXPECT_TRUE(web::ReadAccount(net, server.Url("/account"), "Old", "50%+x%zz", read));
}

}  // namespace
}  // namespace kavra::server
