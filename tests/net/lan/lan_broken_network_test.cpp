// LAN tables over a broken network: one client reaches the host through a loopback proxy that
// splits, joins, delays, damages, cuts or stalls the bytes. A game carries on over what only slows
// it; a connection that breaks or stalls ends the game on every copy within a bounded time, through
// the abort path, and no copy ends with chips that do not add up.
#include <gtest/gtest.h>

#include <QElapsedTimer>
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

// A host, two clients that reach it directly and one (player 3) through the proxy.
struct ProxiedTable {
    std::unique_ptr<HeadlessCopy> host;
    std::unique_ptr<kavra::test::FaultProxy> proxy;
    std::vector<std::unique_ptr<HeadlessCopy>> clients;

    ProxiedTable(const Plan& toHost, const Plan& toClient, int stallMs) {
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
            const quint16 target = player == 3 ? static_cast<quint16>(proxy->port()) : port;
            EXPECT_EQ(clients.back()->Join("127.0.0.1", QString::number(target)), JoinCheck::kOk);
            // Players join in order, so the proxied client is player 3.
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

}  // namespace
}  // namespace kavra::lan
