// Whole LAN tables in one process over 127.0.0.1: a host and its clients as separate game contexts,
// and raw peers that send what another program (or a cheating one) might.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/driver.h"
#include "engine/seat_numbering.h"
#include "engine/shuffle.h"
#include "lan_test_support.h"
#include "net/lan/headless_copy.h"
#include "net/lan/lan_client.h"
#include "net/lan/lan_host.h"
#include "net/lan/lan_seating.h"
#include "tests/protocol/wire_samples.h"
#include "tests/support/closed_port.h"

namespace kavra::lan {
namespace {

using protocol::lan::kGameMessageLength;
using protocol::lan::kJoinRequestLength;
using protocol::lan::kMaxClients;
using test::EnsureApplication;
// The raw peers speak the messages as written out in the tests, not through the protocol's builders.
using test::RawPeer;
using test::WaitFor;
using wire_samples::DealOf;
using wire_samples::lan::ChatOf;
using wire_samples::lan::JoinOf;

Deck ShuffledTestDeck() {
    SteppingClock clock(12);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

std::unique_ptr<HeadlessCopy> JoinedCopy(quint16 port, const std::string& name, std::uint64_t seed, int stepDelayMs = 0,
                                         TableDeal plays = TableDeal::kFair) {
    HeadlessOptions options;
    options.name = name;
    options.seed = seed;
    options.stepDelayMs = stepDelayMs;
    options.plays = plays;
    auto copy = std::make_unique<HeadlessCopy>(options);
    EXPECT_EQ(copy->Join("127.0.0.1", QString::number(port)), JoinCheck::kOk);
    return copy;
}

// A host and its clients, each a whole headless copy with its own game.
struct Table {
    std::unique_ptr<HeadlessCopy> host;
    std::vector<std::unique_ptr<HeadlessCopy>> clients;
    quint16 port = 0;

    // Received steps wait `stepDelayMs` (times the copy's number) behind one another, as behind the
    // frames of a window. The clients offer the fair protocol unless they `play` only the classic.
    Table(int clientCount, int hands, int stepDelayMs = 0, TableDeal play = TableDeal::kFair) {
        EnsureApplication();
        HeadlessOptions hostOptions;
        hostOptions.stepDelayMs = stepDelayMs;
        hostOptions.name = "Host";
        hostOptions.seed = 100;
        hostOptions.hands = hands;
        hostOptions.clients = clientCount;
        host = std::make_unique<HeadlessCopy>(hostOptions);
        EXPECT_EQ(host->Host(0, QHostAddress::LocalHost), QString());
        port = host->host()->port();
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(JoinedCopy(port, "Cli" + std::to_string(i + 2), 200 + static_cast<std::uint64_t>(i),
                                         stepDelayMs * (i + 2), play));
        }
    }

    std::vector<HeadlessCopy*> Copies() {
        std::vector<HeadlessCopy*> all;
        if (host) all.push_back(host.get());
        for (auto& client : clients) {
            if (client) all.push_back(client.get());
        }
        return all;
    }

    bool AllFinished() {
        return WaitFor([this] {
            for (HeadlessCopy* copy : Copies()) {
                if (!copy->isFinished()) return false;
            }
            return true;
        });
    }

    // Waits until the host is inside a hand (after `hands` whole ones).
    bool HostInsideHand(int hands) {
        return WaitFor([&] {
            const TableState& t = host->game().table;
            return host->handsPlayed() >= hands && t.Phase == HandPhase::kBetting && t.Turn >= 1 && t.Turn <= kSeats;
        });
    }
};

void ExpectSameSession(Table& table, int hands) {
    for (HeadlessCopy* copy : table.Copies()) {
        EXPECT_EQ(copy->exitCode(), kSessionFinished) << "player " << copy->ownPlayer();
        EXPECT_EQ(copy->handsPlayed(), hands);
        // The first deal did not count the client's first hand twice.
        EXPECT_EQ(copy->game().table.HandsInSession, hands);
        if (table.host->host()->deal() == TableDeal::kClassic) {
            EXPECT_EQ(copy->game().deck, table.host->game().deck);
        } else if (copy != table.host.get()) {
            // A fair table's client knows of the last deck its own cards and the board it was shown.
            int known = 0;
            for (int place = 1; place <= kDeckSize; ++place) {
                const CardText card = copy->game().deck.DeckText[place];
                if (!IsRealCard(card)) continue;
                ++known;
                EXPECT_EQ(card, table.host->game().deck.DeckText[place]) << "place " << place;
            }
            EXPECT_GE(known, kHoleCards);
            EXPECT_LE(known, kHoleCards + kBoardCards);
        }
        // Boards, actions, chips and names by player number, hand after hand.
        EXPECT_EQ(copy->lines(), table.host->lines()) << "player " << copy->ownPlayer();
    }
    std::int64_t sum = 0;
    for (int seat = 1; seat <= kSeats; ++seat) sum += table.host->game().table.Chips[seat];
    EXPECT_EQ(sum, 0);
}

TEST(LanSession, EveryCopySeesTheSameHandsForAWholeSession) {
    for (const TableDeal play : {TableDeal::kFair, TableDeal::kClassic}) {
        for (int clientCount = 1; clientCount <= kMaxClients; ++clientCount) {
            SCOPED_TRACE("clients: " + std::to_string(clientCount) +
                         (play == TableDeal::kFair ? ", fair" : ", older clients"));
            Table table(clientCount, kHandsPerNetworkGame, 0, play);
            ASSERT_TRUE(table.AllFinished());
            EXPECT_EQ(table.host->host()->deal(), play);
            ExpectSameSession(table, kHandsPerNetworkGame);
            EXPECT_TRUE(table.host->game().table.MayEndGame);
        }
    }
}

TEST(LanSession, CopiesAgreeWhenReceivedStepsWaitBehindFrames) {
    Table table(kMaxClients, kHandsPerNetworkGame, 1);
    ASSERT_TRUE(table.AllFinished());
    ExpectSameSession(table, kHandsPerNetworkGame);
}

// A host that plays fewer hands than a game says so before it closes: its clients end cleanly.
TEST(LanSession, AHostThatEndsBeforeAWholeGameAsPlannedEndsItsClientsCleanly) {
    Table table(2, 3);
    ASSERT_TRUE(table.AllFinished());
    EXPECT_EQ(table.host->exitCode(), kSessionFinished);
    for (auto& client : table.clients) {
        EXPECT_EQ(client->exitCode(), kSessionFinished) << client->reason();
        EXPECT_EQ(client->reason(), "the host ended the session after hand 3");
        EXPECT_EQ(client->handsPlayed(), 3);
        EXPECT_EQ(client->lines(), table.host->lines());
    }
}

// A scripted host plays one hand with a client's copy (player 2) and closes after it, once saying
// first that it ends the session as planned and once without a word, as an older or a killed host
// would. Only the first is a finished session.
TEST(LanSession, AHostThatClosesBetweenHandsEndedTheSessionOnlyIfItSaidSo) {
    struct Case {
        const char* what;
        std::string beforeClosing;
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"says it ends", "end!", kSessionFinished, "the host ended the session after hand 1"},
        {"closes without a word", "", kSessionAborted, "lost the connection to the host after hand 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnsureApplication();
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        auto client = JoinedCopy(server.serverPort(), "Bo", 5);
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        QTcpSocket* peer = server.nextPendingConnection();
        std::string received;
        QObject::connect(peer, &QTcpSocket::readyRead, [&] { received += peer->readAll().toStdString(); });
        const auto send = [peer](const std::string& bytes) {
            peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
            peer->flush();
        };
        // The fair offer and the join request; this host deals the classic way.
        ASSERT_TRUE(WaitFor([&] { return received.size() >= 2 * kJoinRequestLength; }));
        // Player 3 acts first in the first hand and folds; then it is the client's turn.
        send("connect2+2AnnaBo  PC  PC  " + DealOf(ShuffledTestDeck()) + "h1001" + "h2103");
        // The client offers to take the session's end, then acts.
        ASSERT_TRUE(WaitFor([&] { return received.size() >= 2 * kJoinRequestLength + 4 + kGameMessageLength; }));
        EXPECT_EQ(received.substr(2 * kJoinRequestLength, 4), "end?");
        // Players 4 and 1 fold (the host's fold is dropped when the client folded before), and the
        // last seat takes the pot.
        send("h2104h2101h4001" + c.beforeClosing);
        ASSERT_TRUE(WaitFor([&] { return client->handsPlayed() == 1; }));
        peer->disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { return client->isFinished(); }));
        EXPECT_EQ(client->exitCode(), c.exitCode);
        EXPECT_EQ(client->reason(), c.reason);
    }
}

TEST(LanSession, HostWithOneClientPlaysTwoComputerSeats) {
    Table table(1, 1);
    ASSERT_TRUE(table.AllFinished());
    const TableState& host = table.host->game().table;
    EXPECT_EQ(host.SeatName[1], "PC  ");
    EXPECT_EQ(host.SeatName[2], "Cli2");
    EXPECT_EQ(host.SeatName[3], "PC  ");
    EXPECT_EQ(host.SeatName[4], "Host");
    const TableState& client = table.clients[0]->game().table;
    EXPECT_EQ(client.SeatName[2], "Host");  // opposite
    EXPECT_EQ(client.SeatName[4], "Cli2");
}

TEST(LanSession, ClientLeavingWhileTheHostAdmitsFreesItsPlace) {
    EnsureApplication();
    HeadlessOptions options;
    options.clients = 2;
    options.hands = 3;
    HeadlessCopy host(options);
    ASSERT_EQ(host.Host(0, QHostAddress::LocalHost), QString());
    const quint16 port = host.host()->port();
    {
        RawPeer leaving(port);
        ASSERT_TRUE(leaving.Connected());
        leaving.Send(JoinOf("Gone"));
        ASSERT_TRUE(leaving.Receives("connect2+2"));
        EXPECT_EQ(host.host()->clientsSeated(), 1);
    }
    ASSERT_TRUE(WaitFor([&] { return host.host()->clientsSeated() == 0; }));
    EXPECT_EQ(host.host()->names()[2], "PC  ");

    auto second = JoinedCopy(port, "Cli2", 7);
    auto third = JoinedCopy(port, "Cli3", 8);
    ASSERT_TRUE(WaitFor([&] { return host.isFinished() && second->isFinished() && third->isFinished(); }));
    EXPECT_EQ(host.exitCode(), kSessionFinished);
    EXPECT_EQ(second->lines(), host.lines());
    EXPECT_EQ(third->lines(), host.lines());
    EXPECT_EQ(second->ownPlayer() + third->ownPlayer(), 2 + 3);
}

TEST(LanSession, ClientKilledMidHandAbortsEveryCopy) {
    Table table(3, 1000);
    ASSERT_TRUE(table.HostInsideHand(2));
    table.clients[1].reset();
    ASSERT_TRUE(table.AllFinished());
    for (HeadlessCopy* copy : table.Copies())
        EXPECT_EQ(copy->exitCode(), kSessionAborted) << "player " << copy->ownPlayer();
}

TEST(LanSession, HostKilledMidHandEndsEveryClient) {
    Table table(2, 1000);
    ASSERT_TRUE(table.HostInsideHand(2));
    // Wait until a client, too, is inside the hand: the host's steps are in flight.
    ASSERT_TRUE(WaitFor([&] { return table.clients[0]->game().table.Turn != kTurnHandOver; }));
    table.host.reset();
    ASSERT_TRUE(table.AllFinished());
    // Also a client that had just finished the hand: the game of ten hands was not over.
    for (HeadlessCopy* copy : table.Copies())
        EXPECT_EQ(copy->exitCode(), kSessionAborted) << "player " << copy->ownPlayer() << ": " << copy->reason();
}

TEST(LanSession, AStalledTableEndsOnEveryCopyThroughTheAbort) {
    // The host stops answering in the middle of a hand: it is alive and connected, but sends nothing.
    Table table(2, 1000);
    ASSERT_TRUE(table.HostInsideHand(2));
    table.host->host()->SetStallTimeout(600'000);
    table.host->game().table.TableActive = false;  // its driver takes no step any more
    // The short limit only from now on: on a busy machine the whole table, one thread, may pause
    // for longer than that between two hands while the host still plays.
    for (auto& client : table.clients) client->client()->SetStallTimeout(1000);
    ASSERT_TRUE(WaitFor([&] { return table.clients[0]->isFinished() && table.clients[1]->isFinished(); }, 10000));
    for (auto& client : table.clients) {
        EXPECT_EQ(client->exitCode(), kSessionAborted);
        EXPECT_TRUE(client->client()->stalled());
        EXPECT_NE(client->reason().find("no step from the host"), std::string::npos) << client->reason();
        EXPECT_FALSE(client->game().table.TableActive);
    }
}

// The host's admission, seen from raw peers.
struct AdmittingHost {
    SteppingClock clock{3};
    Game game{clock};
    LanHost host{game};

    AdmittingHost() {
        EnsureApplication();
        game.player.name = "Anna";
        host.SetOwnName("Anna");
        EXPECT_EQ(host.Start(0, QHostAddress::LocalHost), QString());
    }
    quint16 port() const { return host.port(); }
};

TEST(LanAdmission, GrantsAndNameUpdatesInOrderAndNoFourthClient) {
    AdmittingHost h;
    std::vector<std::unique_ptr<RawPeer>> peers;
    const char* names[] = {"Bo", "Carl", "Dina", "Ed"};
    for (const char* name : names) {
        peers.push_back(std::make_unique<RawPeer>(h.port()));
        ASSERT_TRUE(peers.back()->Connected());
        peers.back()->Send(JoinOf(name));
        if (peers.size() <= 3) {
            ASSERT_TRUE(WaitFor([&] { return h.host.clientsSeated() == static_cast<int>(peers.size()); }));
        }
    }
    ASSERT_TRUE(peers[0]->Receives("connect4+"));
    ASSERT_TRUE(peers[1]->Receives("connect4+"));
    ASSERT_TRUE(peers[2]->Receives("connect2+4"));
    EXPECT_EQ(peers[0]->received,
              "connect2+2Anna"
              "Bo  PC  PC  "
              "connect3+AnnaBo  CarlPC  "
              "connect4+AnnaBo  CarlDina");
    EXPECT_EQ(peers[1]->received,
              "connect2+3AnnaBo  CarlPC  "
              "connect4+AnnaBo  CarlDina");
    EXPECT_EQ(peers[2]->received, "connect2+4AnnaBo  CarlDina");
    // The fourth is connected but hears nothing; its chat line after the join, relayed to the
    // others, shows that the host has read the join.
    peers[3]->Send(ChatOf('0', "probe"));
    ASSERT_TRUE(peers[1]->Receives("probe"));
    EXPECT_EQ(peers[3]->received, "");
    EXPECT_EQ(h.host.clientsSeated(), 3);
    EXPECT_EQ(h.host.netClientMax(), 2);
    // The host's own seats follow the circle.
    EXPECT_EQ(h.game.table.SeatName[4], "Anna");
    EXPECT_EQ(h.game.table.SeatName[2], "Bo  ");
    EXPECT_EQ(h.game.table.SeatName[1], "Carl");
    EXPECT_EQ(h.game.table.SeatName[3], "Dina");
}

TEST(LanAdmission, JoinsThatGetNoAnswer) {
    struct Case {
        const char* what;
        std::string join;
        bool afterFirstDeal;
    };
    const Case cases[] = {
        {"another game number", "zuz9425connect1Eve ", false},
        {"another protocol number", "zuz9524connect1Eve ", false},
        {"a join after the first deal", JoinOf("Eve"), true},
    };
    for (const Case& c : cases) {
        AdmittingHost h;
        RawPeer seated(h.port());
        ASSERT_TRUE(seated.Connected());
        seated.Send(JoinOf("Bo"));
        ASSERT_TRUE(seated.Receives("connect2+2")) << c.what;
        if (c.afterFirstDeal) {
            Driver driver(h.game);
            driver.StartSession();
            ASSERT_TRUE(seated.Receives(std::string(1, 'b'))) << c.what;
        }
        RawPeer late(h.port());
        ASSERT_TRUE(late.Connected());
        late.Send(c.join);
        late.Send(ChatOf('0', "probe"));  // read after the join: once it is relayed, the join was handled
        ASSERT_TRUE(seated.Receives("probe")) << c.what;
        EXPECT_EQ(late.received, "") << c.what;
        EXPECT_EQ(h.host.clientsSeated(), 1) << c.what;
    }
}

TEST(LanAdmission, PortInUseGivesAClearMessage) {
    AdmittingHost first;
    SteppingClock clock(1);
    Game game(clock);
    LanHost second(game);
    const QString error = second.Start(first.port(), QHostAddress::LocalHost);
    EXPECT_TRUE(error.contains("already in use")) << error.toStdString();
    EXPECT_FALSE(second.listening());
}

// Two raw clients (players 2 and 3) at a host that plays player 4's seat; hand 1 starts with player 3.
struct RawTable {
    AdmittingHost h;
    std::unique_ptr<RawPeer> two;
    std::unique_ptr<RawPeer> three;
    std::unique_ptr<Driver> driver;

    void SetUp() {
        two = std::make_unique<RawPeer>(h.port());
        ASSERT_TRUE(two->Connected());
        two->Send(JoinOf("Bo"));
        ASSERT_TRUE(two->Receives("connect2+2"));
        three = std::make_unique<RawPeer>(h.port());
        ASSERT_TRUE(three->Connected());
        three->Send(JoinOf("Carl"));
        ASSERT_TRUE(three->Receives("connect2+3"));
        driver = std::make_unique<Driver>(h.game);
        driver->StartSession();
        h.game.StartHand();
        ASSERT_TRUE(three->Receives("h1001"));
        ASSERT_EQ(PlayerAtLocalSeat(kHostPlayer, h.game.table.Turn), 3);
    }
    // A chat line from `from` that the other raw client sees once the host has read what came before.
    void Probe(RawPeer& from, RawPeer& other, const std::string& word) {
        from.Send(ChatOf('0', word));
        ASSERT_TRUE(other.Receives(word));
    }
};

TEST(LanRelay, HostTakesAnActionOnlyFromThePlayerWhoseTurnItIs) {
    RawTable t;
    t.SetUp();
    if (HasFatalFailure()) return;
    const TableState& table = t.h.game.table;
    const int turnBefore = table.Turn;
    const auto chipsBefore = table.Chips;

    t.two->Send("h2302");  // player 2 out of turn
    t.two->Send("h2303");  // player 2 acting for player 3
    t.Probe(*t.two, *t.three, "probe-one");
    EXPECT_EQ(table.Turn, turnBefore);
    EXPECT_EQ(table.Chips, chipsBefore);
    EXPECT_EQ(t.three->received.find("h230"), std::string::npos);

    t.three->Send("h2304");  // player 3 with another sender digit
    t.three->Send("h2003");  // a code no copy can apply the same way (the computer would decide)
    t.Probe(*t.three, *t.two, "probe-two");
    EXPECT_EQ(table.Turn, turnBefore);
    EXPECT_EQ(t.two->received.find("h230"), std::string::npos);
    EXPECT_EQ(t.two->received.find("h200"), std::string::npos);

    t.three->Send("h2203");  // player 3 calls: applied and relayed to player 2 only
    ASSERT_TRUE(t.two->Receives("h2203"));
    EXPECT_EQ(PlayerAtLocalSeat(kHostPlayer, table.Turn), 2);
    EXPECT_EQ(t.three->received.find("h2203"), std::string::npos);
}

TEST(LanRelay, ChatReachesTheOthersButNotItsSender) {
    RawTable t;
    t.SetUp();
    if (HasFatalFailure()) return;
    std::vector<std::pair<int, QString>> hostStrip;
    QObject::connect(&t.h.host, &LanHost::stripLine,
                     [&](int sender, const QString& text) { hostStrip.emplace_back(sender, text); });
    t.two->Send(ChatOf('2', "hello there"));
    ASSERT_TRUE(t.three->Receives(ChatOf('2', "hello there")));
    t.h.host.SendChat("from the host");
    ASSERT_TRUE(t.two->Receives(ChatOf('1', "from the host")));
    ASSERT_TRUE(t.three->Receives(ChatOf('1', "from the host")));
    EXPECT_EQ(t.two->received.find("hello there"), std::string::npos);
    ASSERT_EQ(hostStrip.size(), 2u);
    EXPECT_EQ(hostStrip[0], std::make_pair(2, QString("hello there")));
    EXPECT_EQ(hostStrip[1], std::make_pair(1, QString("from the host")));
}

// A real client against a raw host on 127.0.0.1 that writes whole scripted reads, as a host that
// knows only the classic protocol: it deals the whole deck.
struct RawHost {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    std::string received;
    SteppingClock clock{4};
    Game game{clock};
    Driver driver{game};
    LanClient client{game};
    std::vector<std::pair<int, QString>> strip;
    bool aborted = false;

    RawHost() {
        EnsureApplication();
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&client, &LanClient::seated, [this] { driver.StartSession(); });
        QObject::connect(&client, &LanClient::stripLine,
                         [this](int sender, const QString& text) { strip.emplace_back(sender, text); });
        QObject::connect(&client, &LanClient::aborted, [this] { aborted = true; });
        EXPECT_EQ(client.Join("127.0.0.1", QString::number(server.serverPort()), "Bo"), JoinCheck::kOk);
        EXPECT_TRUE(WaitFor([this] { return server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll().toStdString(); });
        // The fair offer, then the join request.
        EXPECT_TRUE(WaitFor([this] { return received.size() >= 2 * kJoinRequestLength; }));
    }
    void Send(const std::string& bytes) {
        peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
        peer->flush();
    }
};

TEST(LanClientReading, SeatGrantForPlayerThreePlacesTheNamesByTheCircle) {
    RawHost h;
    // The offer of the fair protocol comes first, a join with another protocol number, which an
    // older host leaves unanswered; then the join.
    EXPECT_EQ(h.received, "zuz9526connect1Bo  zuz9525connect1Bo  ");
    h.Send("connect2+3AnnaEd  Bo  PC  ");
    ASSERT_TRUE(WaitFor([&] { return h.client.isSeated(); }));
    EXPECT_EQ(h.client.ownPlayer(), 3);
    EXPECT_EQ(h.client.netClientMax(), 1);
    const TableState& t = h.game.table;
    EXPECT_EQ(t.SeatName[3], "Anna");
    EXPECT_EQ(t.SeatName[1], "Ed  ");
    EXPECT_EQ(t.SeatName[4], "Bo  ");
    EXPECT_EQ(t.SeatName[2], "PC  ");
    // The fourth player's arrival reaches player 3; a "connect3+" is only for player 2.
    h.Send("connect3+AnnaEd  Bo  Zed " + ChatOf('1', "probe"));
    ASSERT_TRUE(WaitFor([&] { return !h.strip.empty(); }));
    EXPECT_EQ(t.SeatName[2], "PC  ");
    h.Send("connect4+AnnaEd  Bo  Dina");
    ASSERT_TRUE(WaitFor([&] { return t.SeatName[2] == "Dina"; }));
    EXPECT_EQ(h.client.netClientMax(), 2);
}

TEST(LanClientReading, JoinedReadsAreTakenMessageByMessage) {
    RawHost h;
    SteppingClock clock(12);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    // Grant, first deal, hand start, a chat line and player 3's call, all in one read.
    h.Send("connect2+2AnnaBo  PC  PC  " + DealOf(deck) + "h1001" + ChatOf('1', "good luck") + "h2201");
    ASSERT_TRUE(WaitFor([&] { return !h.strip.empty() && h.game.table.Turn != h.game.table.FirstToAct; }));
    const TableState& t = h.game.table;
    EXPECT_EQ(h.game.deck, deck);
    EXPECT_EQ(t.HandsInSession, 1);  // the first deal does not count the hand again
    EXPECT_EQ(t.Phase, HandPhase::kBetting);
    EXPECT_EQ(h.strip[0], std::make_pair(1, QString("good luck")));
    // Player 2's hole cards are deck places 5 to 8, at its own seat 4.
    EXPECT_EQ(t.HoleText[kOwnSeat][1], deck.DeckText[5]);
    EXPECT_EQ(t.HoleText[kOwnSeat][4], deck.DeckText[8]);
    // Hand 1 starts with player 3, at seat 3 on player 2's copy; its call moved the turn on.
    EXPECT_EQ(PlayerAtLocalSeat(2, t.FirstToAct), 3);
    EXPECT_EQ(t.Turn, kOwnSeat);
    // An action for the own seat never comes from the wire: the client makes it itself.
    const auto chips = t.Chips;
    h.Send("h2301");
    h.Send(ChatOf('1', "probe"));
    ASSERT_TRUE(WaitFor([&] { return h.strip.size() == 2; }));
    EXPECT_EQ(t.Turn, kOwnSeat);
    EXPECT_EQ(t.Chips, chips);
    // The own action goes to the host with the own sender number.
    h.game.ApplyAction(kActionCheckCall, true);
    ASSERT_TRUE(WaitFor([&] { return h.received.size() >= 2 * kJoinRequestLength + 4 + kGameMessageLength; }));
    // After the offer to take the session's end, which it made when it got its seat.
    EXPECT_EQ(h.received.substr(2 * kJoinRequestLength), "end?h2202");
    // A later deal counts its hand; abort ends the game.
    h.Send(DealOf(deck));
    ASSERT_TRUE(WaitFor([&] { return t.HandsInSession == 2; }));
    h.Send("abort");
    ASSERT_TRUE(WaitFor([&] { return h.aborted; }));
    EXPECT_FALSE(t.TableActive);
}

// Holds received steps until the test lets them run, as a window does while frames play.
struct HoldingRunner : StepRunner {
    std::vector<std::function<void()>> held;
    void Run(std::function<void()> step) override { held.push_back(std::move(step)); }
    void RunAll() {
        for (std::size_t i = 0; i < held.size(); ++i) held[i]();
        held.clear();
    }
};

TEST(LanClientReading, ReceivedStepsTouchTheGameOnlyThroughTheRunnerAndInOrder) {
    RawHost h;
    HoldingRunner runner;
    h.game.runner = &runner;
    SteppingClock clock(12);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    h.Send("connect2+2AnnaBo  PC  PC  " + DealOf(deck) + "h1001" + "abort");
    ASSERT_TRUE(WaitFor([&] { return runner.held.size() == 4; }));
    // Nothing has reached the game yet, and the abort waits behind the deal.
    EXPECT_FALSE(h.game.table.TableActive);
    EXPECT_EQ(h.game.table.SeatName[4], "");
    EXPECT_FALSE(h.aborted);
    runner.RunAll();
    EXPECT_EQ(h.game.deck, deck);
    EXPECT_EQ(h.game.table.Phase, HandPhase::kBetting);
    EXPECT_TRUE(h.aborted);
    EXPECT_FALSE(h.game.table.TableActive);
}

TEST(LanClientChecks, AddressAndPort) {
    struct Case {
        const char* address;
        const char* port;
        JoinCheck expected;
    };
    const Case cases[] = {
        {"192.168.1.20", "25666", JoinCheck::kOk},
        {"127.0.0.1", "1", JoinCheck::kOk},
        {"1.2.3", "25666", JoinCheck::kBadAddress},
        {"1..2.3", "25666", JoinCheck::kBadAddress},
        {"1.2.3.4.", "25666", JoinCheck::kBadAddress},
        {"1.2.3.", "25666", JoinCheck::kBadAddress},
        {"1.2.3.4444", "25666", JoinCheck::kBadAddress},
        {"1.2.3.4.5", "25666", JoinCheck::kBadAddress},
        {"a.b.c.d", "25666", JoinCheck::kBadAddress},
        {"", "25666", JoinCheck::kBadAddress},
        {"1.2.3.4", "", JoinCheck::kBadPort},
        {"1.2.3.4", "25a66", JoinCheck::kBadPort},
        {"1.2.3.4", "65536", JoinCheck::kBadPort},
        {"1.2.3.4", "0", JoinCheck::kBadPort},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAddressAndPort(c.address, c.port), c.expected) << c.address << " " << c.port;
    }
    EXPECT_STREQ(JoinCheckMessage(JoinCheck::kBadAddress), "Incorrect IP-address!");
    EXPECT_STREQ(JoinCheckMessage(JoinCheck::kBadPort), "Incorrect Port!");
}

TEST(LanClientChecks, NobodyListeningMeansNoAccessibleGames) {
    EnsureApplication();
    SteppingClock clock(1);
    Game game(clock);
    LanClient client(game);
    bool failed = false;
    QObject::connect(&client, &LanClient::connectionFailed, [&] { failed = true; });
    const test_support::ClosedPort closed;
    ASSERT_EQ(client.Join("127.0.0.1", QString::number(closed.port()), "Bo"), JoinCheck::kOk);
    EXPECT_EQ(client.waitLine(), WaitLine::kExpectingGame);
    ASSERT_TRUE(WaitFor([&] { return failed; }));
    EXPECT_TRUE(client.noGame());
    ASSERT_TRUE(WaitFor([&] { return client.waitLine() == WaitLine::kNoAccessibleGames; }, 3000));
    EXPECT_FALSE(client.isSeated());
}

}  // namespace
}  // namespace kavra::lan
