// A LAN table that deals fair, over 127.0.0.1: it does when every client offers the fair protocol,
// and then a client receives its own cards instead of the deck, the board as each round closes and
// the hands in play at the showdown; one older client keeps the whole table classic.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/seat_numbering.h"
#include "lan_test_support.h"
#include "net/lan/headless_copy.h"
#include "net/lan/lan_host.h"
#include "protocol/lan_messages.h"
#include "tests/net/fault_proxy.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::lan {
namespace {

using test::EnsureApplication;
using test::RawPeer;
using test::WaitFor;
namespace samples = wire_samples::lan;

std::unique_ptr<HeadlessCopy> Client(quint16 port, const std::string& name, std::uint64_t seed, TableDeal plays) {
    HeadlessOptions options;
    options.name = name;
    options.seed = seed;
    options.plays = plays;
    auto copy = std::make_unique<HeadlessCopy>(options);
    EXPECT_EQ(copy->Join("127.0.0.1", QString::number(port)), JoinCheck::kOk);
    return copy;
}

std::unique_ptr<HeadlessCopy> Host(int clients, int hands) {
    EnsureApplication();
    HeadlessOptions options;
    options.name = "Host";
    options.seed = 100;
    options.clients = clients;
    options.hands = hands;
    auto host = std::make_unique<HeadlessCopy>(options);
    EXPECT_EQ(host->Host(0, QHostAddress::LocalHost), QString());
    return host;
}

// The cards whose two bytes stand in a message: a rank letter followed by a suit letter.
std::set<int> CardsIn(std::string_view bytes) {
    std::set<int> cards;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const CardText card{static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])};
        if (IsRealCard(card)) cards.insert(CardNumberOfText(card));
    }
    return cards;
}

// Every byte the host sent one client, a whole game through a proxy that only passes it on: each
// hand holds the client's own four cards, at most the five of the board, the hands shown at a
// showdown, and no card in any other message; the host deals fair and every copy plays the same
// hands.
TEST(LanFair, AClientIsSentOnlyWhatItsPlayerMaySee) {
    auto host = Host(3, kHandsPerNetworkGame);
    const quint16 port = host->host()->port();
    kavra::test::FaultProxy proxy(port, {}, {});
    ASSERT_NE(proxy.port(), 0);
    std::vector<std::unique_ptr<HeadlessCopy>> clients;
    clients.push_back(Client(static_cast<quint16>(proxy.port()), "Cli2", 201, TableDeal::kFair));
    ASSERT_TRUE(WaitFor([&] { return host->host()->clientsSeated() == 1; }));
    clients.push_back(Client(port, "Cli3", 202, TableDeal::kFair));
    clients.push_back(Client(port, "Cli4", 203, TableDeal::kFair));
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& c : clients)
            if (!c->isFinished()) return false;
        return host->isFinished();
    }));
    EXPECT_EQ(host->host()->deal(), TableDeal::kFair);
    for (const auto& c : clients) EXPECT_EQ(c->lines(), host->lines()) << "player " << c->ownPlayer();

    protocol::lan::Reader reader;
    const auto messages = reader.Feed(proxy.Read(kavra::test::FaultProxy::Way::kToClient));
    EXPECT_EQ(reader.skipped(), 0u);
    int hands = 0, showdowns = 0;
    std::set<int> own, board;
    for (const auto& m : messages) {
        const std::set<int> cards = CardsIn(m.raw);
        SCOPED_TRACE("hand " + std::to_string(hands) + ": " + m.raw.substr(0, 2));
        switch (m.kind) {
            case protocol::lan::Message::Kind::kFairHole:
                ++hands;
                own = cards;
                board.clear();
                EXPECT_EQ(own.size(), 4u);
                break;
            case protocol::lan::Message::Kind::kFairBoard:
                for (const int card : cards) EXPECT_FALSE(own.contains(card));
                board.insert(cards.begin(), cards.end());
                EXPECT_LE(board.size(), 5u);
                break;
            case protocol::lan::Message::Kind::kShownHands:
                ++showdowns;
                EXPECT_EQ(board.size(), 5u) << "hands are shown only after the river";
                for (const int card : cards) EXPECT_FALSE(board.contains(card));
                break;
            default:
                EXPECT_TRUE(cards.empty()) << "a card in a message that shows none";
                EXPECT_NE(m.kind, protocol::lan::Message::Kind::kDeal);
        }
    }
    EXPECT_EQ(hands, kHandsPerNetworkGame);
    EXPECT_GT(showdowns, 0);
}

// One client that does not offer the fair protocol: the whole table deals the classic way, and
// every copy holds the host's deck.
TEST(LanFair, OneOlderClientKeepsTheTableClassic) {
    auto host = Host(2, 2);
    const quint16 port = host->host()->port();
    auto fair = Client(port, "Cli2", 201, TableDeal::kFair);
    ASSERT_TRUE(WaitFor([&] { return host->host()->clientsSeated() == 1; }));
    EXPECT_EQ(host->host()->deal(), TableDeal::kFair) << "so far every client offered it";
    auto older = Client(port, "Old3", 202, TableDeal::kClassic);
    ASSERT_TRUE(WaitFor([&] { return host->isFinished() && fair->isFinished() && older->isFinished(); }));
    EXPECT_EQ(host->host()->deal(), TableDeal::kClassic);
    EXPECT_EQ(fair->client()->deal(), TableDeal::kClassic);
    EXPECT_EQ(fair->game().deck, host->game().deck);
    EXPECT_EQ(older->lines(), host->lines());
}

// The bytes of the fair offer and of the first fair deal as a peer sees them.
TEST(LanFair, TheFairOfferIsAnsweredWithTheOwnCardsAlone) {
    auto host = Host(1, 1);
    RawPeer peer(host->host()->port());
    ASSERT_TRUE(peer.Connected());
    peer.Send(std::string(samples::kFairOfferAl) + std::string(samples::kJoinAl));
    // The grant, then (the host starts with one client) nine bytes: "f" and four cards.
    ASSERT_TRUE(WaitFor([&] { return peer.received.size() >= protocol::lan::kSeatGrantLength + 9; }));
    EXPECT_EQ(peer.received.substr(0, 10), "connect2+2");
    const std::string deal = peer.received.substr(protocol::lan::kSeatGrantLength, 9);
    const auto hole = protocol::ReadFairHole(deal);
    ASSERT_TRUE(hole) << deal;
    for (int place = 1; place <= kHoleCards; ++place)
        EXPECT_EQ((*hole)[static_cast<std::size_t>(place - 1)], host->game().deck.DeckText[LanHoleStart(2) + place - 1])
            << "player 2's cards lie at deck places 5 to 8";
    EXPECT_EQ(peer.received.find('b'), std::string::npos) << "no deck";
}

}  // namespace
}  // namespace kavra::lan
