// kavra-server behind a real nginx on loopback, set up as the hosting guide says. Players reach
// nginx from different loopback addresses (127.0.0.2, .3, ...), so nginx forwards them all from
// 127.0.0.1 and names each in X-Forwarded-For, as a proxy on the internet does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/web_wait.h"
#include "tests/server/child_process.h"
#include "tests/server/free_port.h"
#include "tests/server/nginx_proxy.h"
#include "tests/server/server_process.h"

namespace kavra::server {
namespace {

using namespace std::chrono_literals;
using test_support::NginxProxy;
using test_support::ServerProcess;

std::string ReadAccountBody(const std::string& nick, const std::string& password) {
    return "nick=" + nick + "&pw=" + password + "&label0=0";
}

void Register(const ServerProcess& server, const std::string& nick) {
    web::CurlTransport net;
    web::TZuZUser user;
    user.Nick = nick, user.Pw = "pw-" + nick, user.City = "Omsk", user.DateR = "01.02.2026";
    ASSERT_EQ(web::RegisterAccount(net, "http://127.0.0.1:" + std::to_string(server.port()) + "/account", user),
              web::TokenReply::Done);
}

// Wrong passwords for Vera through the proxy from `from` until its next attempt must wait at least
// `atLeast` seconds (each wait is sat out, so the count goes on growing); the last reply.
std::string GuessUntilHeldBack(const NginxProxy& proxy, const char* from, int atLeast) {
    std::string reply;
    for (int i = 0; i < 20; ++i) {
        reply = proxy.Post("/account", ReadAccountBody("Vera", "guess" + std::to_string(i)), from);
        const auto wait = protocol::web::ReplyWaitSeconds(reply);
        if (wait && *wait >= atLeast) return reply;
        if (wait) std::this_thread::sleep_for(std::chrono::seconds(*wait));
    }
    return reply;
}

// Before: every player comes from the proxy's address, so one guesser holds back every log-in and
// the echo names the proxy. With the proxy trusted: only the guesser waits.
TEST(BehindTheProxy, OneClientsWrongPasswordsHoldBackThatClientOnlyWhenTheProxyIsTrusted) {
    if (!test_support::NginxInstalled()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps.sh)";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool trusted;
    } const cases[] = {
        {"untrusted", {}, false},
        {"trusted", {"--trusted-proxy", "127.0.0.1"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerProcess server(std::string("proxy-") + c.what, c.options);
        ASSERT_TRUE(server.started());
        NginxProxy proxy(server.dir() / "nginx", server.port());
        ASSERT_TRUE(proxy.started()) << proxy.ErrorLog();
        Register(server, "Vera");
        Register(server, "Ivan");

        const std::string guesser = GuessUntilHeldBack(proxy, "127.0.0.2", 4);
        ASSERT_TRUE(protocol::web::ReplyWaitSeconds(guesser)) << guesser;
        const std::string owner = proxy.Post("/account", ReadAccountBody("Vera", "pw-Vera"), "127.0.0.3");
        const std::string other = proxy.Post("/account", ReadAccountBody("Ivan", "pw-Ivan"), "127.0.0.4");
        const std::string echo = proxy.Get("/get_ip.php", "127.0.0.3");
        if (c.trusted) {
            EXPECT_TRUE(owner.starts_with("$")) << owner;
            EXPECT_TRUE(other.starts_with("$")) << other;
            EXPECT_EQ(echo, "127.0.0.3");
            // The guesser itself still waits.
            EXPECT_TRUE(protocol::web::ReplyWaitSeconds(
                proxy.Post("/account", ReadAccountBody("Vera", "pw-Vera"), "127.0.0.2")));
        } else {
            EXPECT_TRUE(protocol::web::ReplyWaitSeconds(owner)) << owner;
            EXPECT_TRUE(protocol::web::ReplyWaitSeconds(other)) << other;
            EXPECT_EQ(echo, "127.0.0.1");
        }
    }
}

// The header counts only from the trusted proxy: a client that writes one itself, directly or
// through the proxy, is still known by its own address.
TEST(BehindTheProxy, AForwardedForHeaderCountsOnlyFromTheTrustedProxy) {
    if (!test_support::NginxInstalled()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps.sh)";
    ServerProcess server("proxy-forged", {"--trusted-proxy", "127.0.0.1"});
    ASSERT_TRUE(server.started());
    NginxProxy proxy(server.dir() / "nginx", server.port());
    ASSERT_TRUE(proxy.started()) << proxy.ErrorLog();
    const std::string forged = "X-Forwarded-For: 203.0.113.9\r\n";
    const auto echo = [&](const std::optional<test_support::RawReply>& reply) {
        return reply && reply->status == 200 ? reply->body : std::string("no reply");
    };
    EXPECT_EQ(echo(server.Ask(test_support::GetRequest("/get_ip.php", forged), 2000, "127.0.0.5")), "127.0.0.5");
    EXPECT_EQ(echo(proxy.Ask(test_support::GetRequest("/svc/get_ip.php", forged), "127.0.0.6")), "127.0.0.6");
    // The proxy itself is believed.
    EXPECT_EQ(echo(server.Ask(test_support::GetRequest("/get_ip.php", forged), 2000, "127.0.0.1")), "203.0.113.9");
}

// A trusted proxy carries every player over its own connections: the per-address cap does not
// hold it back, while any other address keeps its share.
TEST(BehindTheProxy, TheTrustedProxysConnectionsAreNotCappedPerAddress) {
    ServerProcess server("proxy-connections", {"--trusted-proxy", "127.0.0.1", "--connections-per-address", "2"});
    ASSERT_TRUE(server.started());
    for (const char* source : {"127.0.0.1", "127.0.0.7"}) {
        SCOPED_TRACE(source);
        const bool trusted = std::string(source) == "127.0.0.1";
        std::vector<test_support::RawConnection> held(4);
        int served = 0;
        for (auto& connection : held) {
            ASSERT_TRUE(connection.Connect(server.port(), source));
            ASSERT_TRUE(connection.Send(test_support::PostRequest("/world", "rgid=815")));
            const auto reply = connection.ReadReply(5000);
            served += reply && reply->status == 200 ? 1 : 0;
        }
        EXPECT_EQ(served, trusted ? 4 : 2);
    }
}

#ifdef KAVRA_TOOL
// The guide's split: web services and tables on 127.0.0.1, the web behind the HTTP proxy and the
// tables behind nginx's stream forward at the announced address (127.0.0.2 here). A copy that
// reads the lobby through the proxy and plays at the forwarded table plays a whole game.
TEST(BehindTheProxy, AGameIsPlayedThroughTheTablesStreamForward) {
    if (!test_support::NginxInstalled() || !std::filesystem::exists(test_support::kStreamModule))
        GTEST_SKIP() << "nginx with its stream module is not installed (scripts/install-deps.sh)";
    // The server binds free table ports itself and names them in its port file.
    auto server = std::make_unique<ServerProcess>(
        "proxy-stream", std::vector<std::string>{"--table-port", "0", "--table-address", "127.0.0.2",
                                                 "--bots-after", "1", "--bot-pause", "20"});
    ASSERT_TRUE(server->started());
    const int base = server->tableBase();
    ASSERT_GT(base, 0);
    NginxProxy proxy(server->dir() / "nginx", server->port(), base, "127.0.0.2");
    ASSERT_TRUE(proxy.started()) << proxy.ErrorLog();
    Register(*server, "Anna");
    const std::string services = "http://127.0.0.1:" + std::to_string(proxy.port()) + "/svc";
    test_support::ChildProcess copy(KAVRA_TOOL,
                                    {"online-play", "--services", services, "--nick", "Anna", "--pw", "pw-Anna",
                                     "--table", "1", "--seed", "1"},
                                    server->dir() / "copy.out", server->dir() / "copy.err");
    EXPECT_EQ(copy.WaitExit(90s), 0) << copy.err();
    EXPECT_NE(copy.err().find("seat 1 at table 1"), std::string::npos) << copy.err();
    std::size_t hands = 0;
    for (std::size_t at = 0; (at = copy.out().find("{\"hand\":", at)) != std::string::npos; ++at) ++hands;
    EXPECT_EQ(hands, 10u) << copy.out();
}
#endif

}  // namespace
}  // namespace kavra::server
