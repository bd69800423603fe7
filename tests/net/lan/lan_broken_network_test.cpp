// LAN tables over a broken network: one client reaches the host through a loopback proxy that
// splits, joins, delays, damages, cuts or stalls the bytes. A game carries on over what only slows
// it; a connection that breaks or stalls ends the game on every copy within a bounded time, through
// the abort path, and no copy ends with chips that do not add up.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "lan_test_support.h"
#include "net/lan/headless_copy.h"
#include "tests/net/fault_proxy.h"

namespace kavra::lan {
namespace {

using test::EnsureApplication;
using test::WaitFor;
using Fault = kavra::test::FaultProxy::Fault;
using Plan = kavra::test::FaultProxy::Plan;

// Short, so a stalled table ends within the test's time; every step here takes milliseconds. Where
// the game must carry on, a slow machine gets more time.
constexpr int kStallMs = 3000;
constexpr int kPatientStallMs = 20000;
// Every copy has ended within this after the fault, or the test fails.
constexpr int kEndWithinMs = 4 * kStallMs + 5000;
// Past the seat grants and the first deal: the faults strike in the middle of the game.
constexpr std::size_t kToClientBytes = 700;
constexpr std::size_t kToHostBytes = 60;

bool ChipsAddUp(const TableState& t) {
    std::int64_t sum = t.Pot;
    for (int seat = 1; seat <= kSeats; ++seat) sum += t.Chips[seat] + t.RoundBet[seat];
    return sum == 0;
}

// A host, two clients that reach it directly and one (player 3 unless said) through the proxy.
struct ProxiedTable {
    std::unique_ptr<HeadlessCopy> host;
    std::unique_ptr<kavra::test::FaultProxy> proxy;
    std::vector<std::unique_ptr<HeadlessCopy>> clients;

    ProxiedTable(const Plan& toHost, const Plan& toClient, int stallMs, int proxiedPlayer = 3) {
        EnsureApplication();
        HeadlessOptions options;
        options.name = "Host";
        options.seed = 100;
        options.clients = 3;
        options.stallTimeoutMs = stallMs;
        host = std::make_unique<HeadlessCopy>(options);
        EXPECT_EQ(host->Host(0, QHostAddress::LocalHost), QString());
        const quint16 port = host->host()->port();
        proxy = std::make_unique<kavra::test::FaultProxy>(port, toHost, toClient);
        EXPECT_NE(proxy->port(), 0);
        for (int player = 2; player <= kSeats; ++player) {
            HeadlessOptions client;
            client.name = "Cli" + std::to_string(player);
            client.seed = 200 + static_cast<std::uint64_t>(player);
            client.stallTimeoutMs = stallMs;
            clients.push_back(std::make_unique<HeadlessCopy>(client));
            const quint16 target = player == proxiedPlayer ? static_cast<quint16>(proxy->port()) : port;
            EXPECT_EQ(clients.back()->Join("127.0.0.1", QString::number(target)), JoinCheck::kOk);
            // Players join in order, so the proxied client is the player meant.
            EXPECT_TRUE(WaitFor([&] { return clients.back()->client()->isSeated(); }, 10000));
        }
    }

    std::vector<HeadlessCopy*> Copies() {
        std::vector<HeadlessCopy*> all{host.get()};
        for (auto& c : clients) all.push_back(c.get());
        return all;
    }
    bool AllFinished(int ms) {
        return WaitFor(
            [&] {
                for (HeadlessCopy* copy : Copies())
                    if (!copy->isFinished()) return false;
                return true;
            },
            ms);
    }
};

TEST(LanBrokenNetwork, AGameCarriesOnOverSplitJoinedDelayedAndDamagedBytes) {
    struct Case {
        const char* what;
        Plan toHost;
        Plan toClient;
    };
    const Case cases[] = {
        {"every byte in a write of its own", {Fault::kSplit, 0, 1, {}}, {Fault::kSplit, 0, 1, {}}},
        {"reads joined for 30 ms", {Fault::kJoin, 0, 30, {}}, {Fault::kJoin, 0, 30, {}}},
        {"every read 40 ms late", {Fault::kDelay, 0, 40, {}}, {Fault::kDelay, 0, 40, {}}},
        {"nine garbage bytes in the host's stream", {}, {Fault::kGarbage, kToClientBytes, 0, "\x01\xff#gArb@g"}},
        {"garbage in a client's stream",
         {Fault::kGarbage, kToHostBytes, 0,
          "zz\x7f"
          "b!s"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProxiedTable table(c.toHost, c.toClient, kPatientStallMs);
        ASSERT_TRUE(table.AllFinished(60000));
        for (HeadlessCopy* copy : table.Copies()) {
            EXPECT_EQ(copy->exitCode(), kSessionFinished) << "player " << copy->ownPlayer() << ": " << copy->reason();
            EXPECT_EQ(copy->handsPlayed(), kHandsPerNetworkGame);
            EXPECT_EQ(copy->lines(), table.host->lines()) << "player " << copy->ownPlayer();
            EXPECT_TRUE(ChipsAddUp(copy->game().table));
        }
        if (c.toClient.fault == Fault::kGarbage) {
            EXPECT_EQ(table.clients[1]->client()->bytesSkipped(), 9u);
        }
    }
}

TEST(LanBrokenNetwork, ACutOrStalledConnectionEndsTheGameOnEveryCopy) {
    struct Case {
        const char* what;
        Plan toHost;
        Plan toClient;
    };
    const Case cases[] = {
        {"cut in a message to the client", {}, {Fault::kCut, kToClientBytes, 0, {}}},
        {"cut in a message to the host", {Fault::kCut, kToHostBytes, 0, {}}, {}},
        {"stalled, never closed", {}, {Fault::kStall, kToClientBytes, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProxiedTable table(c.toHost, c.toClient, kStallMs);
        ASSERT_TRUE(WaitFor([&] { return table.proxy->faulted(); }, 30000));
        QElapsedTimer sinceFault;
        sinceFault.start();
        ASSERT_TRUE(table.AllFinished(kEndWithinMs));
        for (HeadlessCopy* copy : table.Copies()) {
            EXPECT_EQ(copy->exitCode(), kSessionAborted) << "player " << copy->ownPlayer() << ": " << copy->reason();
            EXPECT_FALSE(copy->game().table.TableActive);
            EXPECT_TRUE(ChipsAddUp(copy->game().table)) << "player " << copy->ownPlayer();
            EXPECT_LT(copy->handsPlayed(), kHandsPerNetworkGame);
            // The hands every copy finished are the same hands.
            const std::size_t common = std::min(copy->lines().size(), table.host->lines().size()) - 1;
            for (std::size_t hand = 0; hand < common; ++hand)
                EXPECT_EQ(copy->lines()[hand], table.host->lines()[hand]) << "player " << copy->ownPlayer();
        }
    }
}

// One step damaged on the way, with the copies' own time-out of five minutes: the table cannot go on
// without it, and ends on every copy within an online table's move clock, not five minutes later.
TEST(LanBrokenNetwork, ADamagedStepEndsTheGameWithinTheMoveClock) {
    struct Case {
        const char* what;
        Plan toHost;
        Plan toClient;
    };
    const Case cases[] = {
        {"a client's action on its way to the host", {Fault::kDamage, kToHostBytes, 0, "~"}, {}},
        {"the host's bytes on their way to a client", {}, {Fault::kDamage, kToClientBytes, 0, "~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProxiedTable table(c.toHost, c.toClient, kLanStallTimeoutMs);
        ASSERT_TRUE(WaitFor([&] { return table.proxy->faulted(); }, 30000));
        QElapsedTimer sinceFault;
        sinceFault.start();
        ASSERT_TRUE(table.AllFinished(kLanDamagedStallTimeoutMs + 20000));
        std::cout << "[ figure   ] " << c.what << ": every copy ended " << sinceFault.elapsed() / 1000.0
                  << " s after the damage\n";
        for (HeadlessCopy* copy : table.Copies()) {
            EXPECT_EQ(copy->exitCode(), kSessionAborted) << "player " << copy->ownPlayer() << ": " << copy->reason();
            EXPECT_TRUE(ChipsAddUp(copy->game().table)) << "player " << copy->ownPlayer();
        }
    }
}

// Chat lines as copies that do not pad send them ("s", the sender digit and five letters), put into
// one connection's bytes: joined to the next message in one write, or on their own with the next
// message a second later. The game plays on to its end on every copy, and every copy that the line
// passes shows it once.
TEST(LanBrokenNetwork, ShortChatLinesFromTheHostAndEveryClient) {
    struct Case {
        const char* what;
        int proxied;    // the client whose connection carries the line
        bool fromHost;  // in the host's bytes to that client, else in the client's to the host
        int gapMs;      // 0: joined to the next message; else that message follows this much later
    };
    const Case cases[] = {
        {"player 2's line joined to its action", 2, false, 0},   {"player 3's line joined to its action", 3, false, 0},
        {"player 4's line joined to its action", 4, false, 0},   {"player 4's line on its own", 4, false, 1000},
        {"the host's line joined to its next step", 2, true, 0}, {"the host's line on its own", 3, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sender = c.fromHost ? kHostPlayer : c.proxied;
        const Plan line{Fault::kGarbage, c.fromHost ? kToClientBytes : kToHostBytes, c.gapMs,
                        "s" + std::to_string(sender) + "abcde"};
        ProxiedTable table(c.fromHost ? Plan{} : line, c.fromHost ? line : Plan{}, kPatientStallMs, c.proxied);
        // The lines each copy shows, by its player number.
        std::map<int, std::vector<std::pair<int, QString>>> shown;
        const auto record = [&shown](int player) {
            return [&shown, player](int from, const QString& text) { shown[player].emplace_back(from, text); };
        };
        QObject::connect(table.host->host(), &LanHost::stripLine, record(kHostPlayer));
        for (auto& client : table.clients)
            QObject::connect(client->client(), &LanClient::stripLine, record(client->ownPlayer()));

        ASSERT_TRUE(table.AllFinished(60000));
        EXPECT_TRUE(table.proxy->faulted());
        for (HeadlessCopy* copy : table.Copies()) {
            const int player = copy->ownPlayer();
            EXPECT_EQ(copy->exitCode(), kSessionFinished) << "player " << player << ": " << copy->reason();
            EXPECT_EQ(copy->lines(), table.host->lines()) << "player " << player;
            EXPECT_TRUE(ChipsAddUp(copy->game().table));
            // The host's line reaches only the client it was put in front of; a client's line goes
            // to the host and through it to the other clients.
            const bool passes = c.fromHost ? player == c.proxied : player != sender;
            const std::vector<std::pair<int, QString>> expected =
                passes ? std::vector<std::pair<int, QString>>{{sender, "abcde"}}
                       : std::vector<std::pair<int, QString>>{};
            EXPECT_EQ(shown[player], expected) << "player " << player;
        }
    }
}

}  // namespace
}  // namespace kavra::lan
