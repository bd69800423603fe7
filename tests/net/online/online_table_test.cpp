// Copies at an online table against a small table server written here: it deals, passes frames on
// and ends the game, as any table server does, over 127.0.0.1.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <vector>

#include "engine/driver.h"
#include "engine/shuffle.h"
#include "net/online/headless_online.h"
#include "net/online/online_table.h"
#include "tests/net/lan/lan_test_support.h"
#include "tests/protocol/wire_samples.h"
#include "tests/support/closed_port.h"

using namespace kavra;
using namespace kavra::online;
using kavra::lan::test::EnsureApplication;
using kavra::lan::test::WaitFor;

namespace {

// The table number. The server listens on basePort + kTable, so basePort() subtracts it, and each
// copy connects with the base port and kTable and so reaches the listening port.
constexpr int kTable = 3;
// The length of every frame a seat sends; the end and deal frames that the server sends are not
// cut by this length.
constexpr std::size_t kSeatFrameBytes = 50;

// The seat digit in the last byte of a seat's frame.
int SenderSeat(const std::string& frame) { return frame.back() - '0'; }

// The chips of seats 1..4 in a result frame: "o" and four numbers right-aligned in 7 columns.
Chips4 ResultChips(const std::string& frame) {
    Chips4 chips{};
    // Field i starts at byte 1 + 7 × i, so seat 1 is read from bytes 1–7 and seat 4 from bytes
    // 22–28. stoi skips the leading spaces of each right-aligned number.
    for (std::size_t i = 0; i < chips.size(); ++i) chips[i] = std::stoi(frame.substr(1 + 7 * i, 7));
    return chips;
}

// Deals `hands` hands to four announced seats, passes each seat's steps and chat to the others,
// and ends the game with "e" after the last hand; a closed seat is reported to the others with "a".
// It speaks the frames as written out in wire_samples.h, not through the protocol's codec: a seat's
// frames are 50 bytes, the first letters tell their kind and the last byte the seat.
class TestTableServer : public QObject {
public:
    // Port 0 lets the system pick a free loopback port. Each connection is added with seat 0,
    // meaning not yet announced, and its index is captured by its handlers. conns_ only ever
    // grows, so these indexes stay valid.
    explicit TestTableServer(int hands, std::uint64_t seed) : hands_(hands), clock_(seed), random_(clock_) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Turns off send batching so that each small frame goes out at once.
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                conns_.push_back({s, 0, {}});
                const std::size_t index = conns_.size() - 1;
                connect(s, &QTcpSocket::readyRead, this, [this, index] { Read(index); });
                connect(s, &QTcpSocket::disconnected, this, [this, index] { Gone(index); });
            }
        });
    }
    // conns_ is destroyed before server_, and the sockets are owned by server_. Disconnecting here
    // keeps a late disconnected or readyRead signal from indexing a vector that no longer exists.
    ~TestTableServer() override {
        for (Conn& c : conns_) c.socket->disconnect(this);
    }
    quint16 basePort() const { return static_cast<quint16>(server_.serverPort() - kTable); }
    std::vector<std::string> received;  // every frame, in arrival order
    // Counts every deal made, including those not sent because of dropDeals.
    int dealt = 0;
    bool dropDeals = false;
    // After the last hand the game's end is not announced (a server that is slow to say it).
    bool silentAtEnd = false;

    // Seat 0 marks connections that have not announced or that have gone, so these never receive
    // anything. The default exceptSeat of 0 therefore excludes no real seat.
    void SendToAll(const std::string& bytes, int exceptSeat = 0) {
        for (Conn& c : conns_) {
            if (c.seat != exceptSeat && c.seat != 0 && c.socket->state() == QAbstractSocket::ConnectedState) {
                c.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
            }
        }
    }

private:
    struct Conn {
        QTcpSocket* socket;
        int seat;
        std::string pending;
    };

    // Deals come from the server's own seeded Random, so a given seed gives the same sequence of
    // hands on every run.
    void Deal() {
        Deck deck;
        Shuffle(deck, random_);
        ++dealt;
        if (!dropDeals) SendToAll(wire_samples::DealOf(deck));
    }

    // Bytes are collected per connection, and each complete 50-byte frame is handled in order. A
    // remainder shorter than a frame waits for the next readyRead.
    void Read(std::size_t index) {
        Conn& c = conns_[index];
        const QByteArray bytes = c.socket->readAll();
        c.pending.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        while (conns_[index].pending.size() >= kSeatFrameBytes) {
            const std::string frame = conns_[index].pending.substr(0, kSeatFrameBytes);
            conns_[index].pending.erase(0, kSeatFrameBytes);
            received.push_back(frame);
            const int seat = SenderSeat(frame);
            // Byte 7 of "connect3" is the seat digit. The first hand is dealt when the fourth
            // connection announces.
            if (frame.starts_with("connect")) {
                conns_[index].seat = frame[7] - '0';
                int announced = 0;
                for (const Conn& other : conns_) announced += other.seat != 0 ? 1 : 0;
                if (announced == kSeats) Deal();
            } else if (frame[0] == 'h' || frame[0] == 's' || frame[0] == 'T') {
                SendToAll(frame, seat);
            } else if (frame.starts_with("bnext")) {
                if (dealt >= hands_) {
                    if (!silentAtEnd) SendToAll(std::string(wire_samples::table::kEnd));
                } else {
                    Deal();
                }
            }
        }
    }

    // The seat is cleared before the notice is sent, so SendToAll skips the closed socket. The
    // others receive "aleft" followed by the seat number, padded with '#'.
    void Gone(std::size_t index) {
        const int seat = conns_[index].seat;
        conns_[index].seat = 0;
        if (seat) SendToAll(wire_samples::table::Framed("aleft" + std::to_string(seat), '#'));
    }

    QTcpServer server_;
    std::vector<Conn> conns_;
    int hands_;
    SteppingClock clock_;
    Random random_;
};

// One copy with no window: the computer player on its own seat, seat 1's driver steps on seat 1.
class BotCopy : public QObject, public StepRunner {
public:
    // game_ sends every step through this object's Run. The handlers set the public flags that the
    // tests poll, and handRecorded_ is reset on each new deal so the next hand's chips get
    // recorded.
    BotCopy(int seat, std::uint64_t seed) : clock_(seed), game_(clock_), driver_(game_), table_(game_) {
        game_.runner = this;
        game_.player.name = "Bot" + std::to_string(seat);
        connect(&table_, &OnlineTable::dealApplied, this, [this] { handRecorded_ = false; });
        connect(&table_, &OnlineTable::gameEnded, this, [this] { ended = true; });
        connect(&table_, &OnlineTable::playerLeft, this, [this](int who, const QString&) { leftSeat = who; });
        connect(&table_, &OnlineTable::connectionLost, this, [this] { lost = true; });
        seat_ = seat;
    }
    void Connect(quint16 basePort) { table_.Connect(QHostAddress::LocalHost, basePort, kTable, seat_); }
    // The hand-over is noted before the next Advance, because a deal that arrives in the same read
    // could otherwise replace the finished hand before its chips are taken.
    void Run(std::function<void()> step) override {
        step();
        // The next deal may wait in the same read: the hand is noted before it runs.
        NoteHandOver();
        Schedule();
    }
    OnlineTable& table() { return table_; }
    Game& game() { return game_; }

    // The ChipsBySeat() snapshot taken at the end of each hand, in order.
    std::vector<Chips4> chipsAfterHand;
    bool ended = false;
    bool lost = false;
    int leftSeat = 0;
    // Set by a test to freeze this copy's own moves while it keeps receiving frames.
    bool stopActing = false;

private:
    // At most one Advance is queued at a time. The zero-delay timer runs it from the event loop,
    // so moves never nest inside a read or inside another step.
    void Schedule() {
        if (queued_) return;
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            Advance();
        });
    }
    // Only one record is made per hand, and only while a game is on, the hand is over and the seat
    // is announced. Only seat 1 asks for the next hand, so the server sees one request per hand.
    void NoteHandOver() {
        if (handRecorded_ || !table_.gameOn() || game_.table.Turn != kTurnHandOver ||
            table_.state() != ConnectionState::kAnnounced) {
            return;
        }
        handRecorded_ = true;
        chipsAfterHand.push_back(table_.ChipsBySeat());
        if (seat_ == 1) table_.RequestNextHand();
    }
    // Makes at most one move per call. Seat 1 starts a dealt hand. Any copy lets the computer act
    // when its own seat has the turn and is still in the hand. Seat 1 also ticks the driver and
    // schedules again while the driver still has something to do. Other copies otherwise just wait
    // for relayed frames.
    void Advance() {
        TableState& t = game_.table;
        if (!table_.gameOn() || !t.TableActive || table_.state() != ConnectionState::kAnnounced) return;
        if (t.Turn == kTurnHandOver) {
            NoteHandOver();
            return;
        }
        if (stopActing) return;
        if (seat_ == 1 && t.Phase == HandPhase::kDealt) {
            game_.StartHand();
            Schedule();
            return;
        }
        if (t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1) {
            game_.ApplyAction(kActionComputer, true);
            Schedule();
            return;
        }
        if (seat_ == 1 && driver_.Tick() != TickStep::kNothing) Schedule();
    }

    int seat_;
    SteppingClock clock_;
    Game game_;
    Driver driver_;
    OnlineTable table_;
    bool queued_ = false;
    bool handRecorded_ = false;
};

// Starts the server and four copies with seeds 101 to 104, each connecting to its own seat at
// table kTable.
struct Table4 {
    explicit Table4(int hands, std::uint64_t seed = 7) : server(hands, seed) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            copies.push_back(std::make_unique<BotCopy>(seat, 100 + static_cast<std::uint64_t>(seat)));
        }
        for (auto& c : copies) c->Connect(server.basePort());
    }
    TestTableServer server;
    std::vector<std::unique_ptr<BotCopy>> copies;
};

// Builds a line per copy (phase, turn, hands recorded, connection state, table active) plus the
// server's deal count. It is printed when a wait fails.
std::string Describe(Table4& table) {
    std::string out;
    for (auto& c : table.copies) {
        const TableState& t = c->game().table;
        out += " [phase " + std::to_string(static_cast<int>(t.Phase)) + " turn " + std::to_string(t.Turn) + " hands " +
               std::to_string(c->chipsAfterHand.size()) + " state " +
               std::to_string(static_cast<int>(c->table().state())) + " active " + std::to_string(t.TableActive) + "]";
    }
    return out + " dealt " + std::to_string(table.server.dealt);
}

}  // namespace

// For each of three deal seeds, all copies must record identical chips after every hand. Each
// snapshot must sum to zero, since chips only move between seats. At the end every copy must be
// over, allowed to end the game, and have its clock stopped.
TEST(OnlineTable, FourCopiesPlayWholeGameWithTheSameChips) {
    EnsureApplication();
    for (const std::uint64_t seed : {7u, 8u, 9u}) {
        Table4 table(kHandsPerOnlineGame, seed);
        ASSERT_TRUE(WaitFor([&] {
            for (auto& c : table.copies) {
                if (!c->ended) return false;
            }
            return true;
        })) << "seed "
            << seed << Describe(table);
        const std::vector<Chips4>& first = table.copies[0]->chipsAfterHand;
        ASSERT_EQ(first.size(), static_cast<std::size_t>(kHandsPerOnlineGame));
        for (const Chips4& chips : first) EXPECT_EQ(chips[0] + chips[1] + chips[2] + chips[3], 0);
        for (auto& c : table.copies) {
            EXPECT_EQ(c->chipsAfterHand, first) << "seed " << seed;
            EXPECT_EQ(c->table().state(), ConnectionState::kOver);
            EXPECT_TRUE(c->game().table.MayEndGame);
            EXPECT_FALSE(c->table().clockRunning());
        }
    }
}

TEST(OnlineTable, AnnouncesItsSeatAndSendsSeatOnesResultInSevenColumns) {
    EnsureApplication();
    Table4 table(1);
    ASSERT_TRUE(WaitFor([&] { return table.copies[0]->ended; }));
    std::map<int, bool> announced;
    for (const std::string& raw : table.server.received) {
        if (raw.starts_with("connect")) announced[raw[7] - '0'] = true;
        // Every frame a copy sends must be exactly 50 bytes, announcements included.
        EXPECT_EQ(raw.size(), kSeatFrameBytes);
    }
    EXPECT_EQ(announced.size(), 4u);
    // Seat 1's copy sends its result by hand; its chips are taken just after, for the comparison
    // below.
    table.copies[0]->table().SendResult();
    const Chips4 chips = table.copies[0]->table().ChipsBySeat();
    ASSERT_TRUE(WaitFor([&] { return table.server.received.back()[0] == 'o'; }));
    const std::string result = table.server.received.back();
    EXPECT_EQ(ResultChips(result), chips);
    EXPECT_EQ(SenderSeat(result), 1);
}

// Online seat s's hole cards must start at deck place 1 + (4 − s) × kHoleCards. Seat 4 starts at
// place 1 and seat 1 at 1 + 3 × kHoleCards. LocalSeat maps an online seat to this copy's own seat
// numbering.
TEST(OnlineTable, DealGivesDeckPlacesInReverseSeatOrder) {
    EnsureApplication();
    Table4 table(1);
    table.copies[0]->stopActing = true;  // the hand stays dealt, not started
    ASSERT_TRUE(WaitFor([&] {
        for (auto& c : table.copies) {
            if (!c->table().gameOn()) return false;
        }
        return true;
    }));
    for (auto& c : table.copies) {
        Game& g = c->game();
        for (int onlineSeat = 1; onlineSeat <= kSeats; ++onlineSeat) {
            EXPECT_EQ(g.setup().orders.holeStartOfSeat[c->table().LocalSeat(onlineSeat)],
                      1 + (kSeats - onlineSeat) * kHoleCards);
            EXPECT_EQ(g.setup().orders.oddChipSeats[onlineSeat], c->table().LocalSeat(onlineSeat));
        }
        // The clock runs for the holder of seat 1, who starts the hand.
        EXPECT_EQ(c->table().clockSeat(), c->table().LocalSeat(1));
        EXPECT_EQ(c->table().clockValue(), kClockStart);
        EXPECT_TRUE(c->table().clockRunning());
    }
}

TEST(OnlineTable, OwnClockWarnsThenTimesOut) {
    EnsureApplication();
    Table4 table(1);
    BotCopy& seat1 = *table.copies[0];
    seat1.stopActing = true;  // seat 1's copy never starts the hand: its own clock runs down
    ASSERT_TRUE(WaitFor([&] { return seat1.table().gameOn(); }));
    ASSERT_EQ(seat1.table().clockSeat(), kOwnSeat);
    std::vector<std::pair<int, QString>> heard;
    QObject::connect(&seat1.table(), &OnlineTable::sound,
                     [&](const QString& name) { heard.emplace_back(seat1.table().clockValue(), name); });
    bool timedOut = false;
    QObject::connect(&seat1.table(), &OnlineTable::ownTimeOut, [&] { timedOut = true; });
    // Ticks by hand to run the clock out without waiting for its timer.
    for (int i = 0; i < kClockStart; ++i) seat1.table().TickClock();
    // Expects one sound per tick. Values 25 down to 1 give "STimerA" above kClockWarningFrom and
    // "STimerB" at or below it, and the last tick gives "WWrongs" with the time-out.
    ASSERT_EQ(heard.size(), 26u);
    for (int value = 25; value >= 1; --value) {
        EXPECT_EQ(heard[static_cast<std::size_t>(25 - value)],
                  std::make_pair(value, QString(value > kClockWarningFrom ? "STimerA" : "STimerB")));
    }
    EXPECT_EQ(heard.back().second, "WWrongs");
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(seat1.table().state(), ConnectionState::kOver);
    EXPECT_EQ(seat1.game().table.Turn, kTurnHandOver);
    // The others hear of it through the server's relay.
    ASSERT_TRUE(WaitFor([&] {
        for (std::size_t i = 1; i < table.copies.size(); ++i) {
            if (table.copies[i]->table().state() != ConnectionState::kOver) return false;
        }
        return true;
    }));
    bool sawTimeOut = false;
    for (const std::string& raw : table.server.received) sawTimeOut |= raw.rfind("TOut", 0) == 0;
    EXPECT_TRUE(sawTimeOut);
}

// After the last hand seat 1 may end the game: no step is due from anyone, so its own clock stops
// and idling never turns the finished game into a time-out.
TEST(OnlineTable, TheOwnClockStopsWhenTheGameMayEnd) {
    EnsureApplication();
    Table4 table(kHandsPerOnlineGame);
    // The end frame never comes, so the copies stay announced with the game finished.
    table.server.silentAtEnd = true;
    BotCopy& seat1 = *table.copies[0];
    bool timedOut = false;
    QObject::connect(&seat1.table(), &OnlineTable::ownTimeOut, [&] { timedOut = true; });
    ASSERT_TRUE(WaitFor([&] {
        return seat1.chipsAfterHand.size() == static_cast<std::size_t>(kHandsPerOnlineGame) &&
               seat1.game().table.MayEndGame && !seat1.table().clockRunning();
    })) << Describe(table);
    // Ticks twice the clock's start value. A clock that was still running would certainly time out
    // here.
    for (int i = 0; i < 2 * kClockStart; ++i) seat1.table().TickClock();
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(seat1.table().clockRunning());
    EXPECT_EQ(seat1.table().state(), ConnectionState::kAnnounced) << "still at the table, the result to send";
    for (const std::string& raw : table.server.received) EXPECT_FALSE(raw.starts_with("TOut")) << raw;
}

TEST(OnlineTable, APlayerWhoLeavesEndsTheGameForTheOthersAtTheirLocalSeat) {
    EnsureApplication();
    Table4 table(kHandsPerOnlineGame);
    // Seat 1 never starts the hand, so the game stays on while seat 1 leaves.
    table.copies[0]->stopActing = true;
    ASSERT_TRUE(WaitFor([&] { return table.copies[2]->table().gameOn(); }));
    table.copies[0]->table().Leave();
    ASSERT_TRUE(WaitFor([&] {
        for (std::size_t i = 1; i < table.copies.size(); ++i) {
            if (!table.copies[i]->leftSeat) return false;
        }
        return true;
    }));
    for (std::size_t i = 1; i < table.copies.size(); ++i) {
        BotCopy& c = *table.copies[i];
        EXPECT_EQ(c.leftSeat, c.table().LocalSeat(1));
        EXPECT_EQ(c.table().state(), ConnectionState::kOver);
        EXPECT_EQ(c.game().table.Turn, kTurnHandOver);
        EXPECT_TRUE(c.game().table.MayEndGame);
        EXPECT_FALSE(c.lost);  // the closed socket after the result is no second notice
    }
    // Own seat 3 sees online seat 1 at local seat 3.
    EXPECT_EQ(table.copies[2]->leftSeat, 3);
}

// Seat 3 sends "ab#cd", and seat 2's copy must show only "ab", because chat text ends at the first
// '#'.
TEST(OnlineTable, ChatReachesTheOthersCutAtTheFill) {
    EnsureApplication();
    Table4 table(1);
    table.copies[0]->stopActing = true;
    ASSERT_TRUE(WaitFor([&] { return table.copies[1]->table().gameOn(); }));
    std::vector<std::pair<int, QString>> lines;
    QObject::connect(&table.copies[1]->table(), &OnlineTable::stripLine,
                     [&](int sender, const QString& text) { lines.emplace_back(sender, text); });
    table.copies[2]->table().SendChat("ab#cd");
    ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }));
    EXPECT_EQ(lines.front(), std::make_pair(3, QString("ab")));
}

// Three cases. A server that goes during a game gives a notice at the table. A port where nobody
// answers gives connectionFailed. A server that closes after the announcement but before any deal
// also gives connectionFailed, not connectionLost.
TEST(OnlineTable, LostServerIsANoticeAndNobodyAnswersIsAFailure) {
    EnsureApplication();
    {
        auto server = std::make_unique<Table4>(kHandsPerOnlineGame);
        server->copies[0]->stopActing = true;
        ASSERT_TRUE(WaitFor([&] { return server->copies[3]->table().gameOn(); }));
        // Releasing the fourth copy keeps it alive when server.reset() destroys the server and the
        // other three copies.
        BotCopy* last = server->copies[3].release();
        std::unique_ptr<BotCopy> keep(last);
        server.reset();  // the server and the other copies go
        ASSERT_TRUE(WaitFor([&] { return keep->lost || keep->leftSeat; }));
        EXPECT_EQ(keep->table().state(), ConnectionState::kOver);
    }
    {
        const test_support::ClosedPort closed;
        const quint16 port = closed.port();
        SteppingClock clock(1);
        Game game(clock);
        OnlineTable t(game);
        bool failed = false;
        QObject::connect(&t, &OnlineTable::connectionFailed, [&] { failed = true; });
        // Base port − 1 plus table 1 dials the closed port itself.
        t.Connect(QHostAddress::LocalHost, static_cast<quint16>(port - 1), 1, 2);
        EXPECT_EQ(t.state(), ConnectionState::kConnecting);
        ASSERT_TRUE(WaitFor([&] { return failed; }));
        EXPECT_EQ(t.state(), ConnectionState::kNoTable);
    }
    {
        // A server that closes before the first deal: the lobby's failure, not a notice at a table.
        auto server = std::make_unique<TestTableServer>(1, 3);
        SteppingClock clock(1);
        Game game(clock);
        OnlineTable t(game);
        bool failed = false;
        bool lost = false;
        QObject::connect(&t, &OnlineTable::connectionFailed, [&] { failed = true; });
        QObject::connect(&t, &OnlineTable::connectionLost, [&] { lost = true; });
        t.Connect(QHostAddress::LocalHost, server->basePort(), kTable, 2);
        // Waits until the announcement has actually reached the server before closing it.
        ASSERT_TRUE(WaitFor([&] { return t.state() == ConnectionState::kAnnounced && !server->received.empty(); }));
        server.reset();
        ASSERT_TRUE(WaitFor([&] { return failed; }));
        EXPECT_FALSE(lost);
        EXPECT_EQ(t.state(), ConnectionState::kNoTable);
    }
}

TEST(HeadlessOnline, CopiesPrintTheSameHandsAndSignatureAndALeaveInterruptsTheOthers) {
    EnsureApplication();
    // Runs once with a full game and once with seat 3 leaving during the second hand.
    for (const bool leave : {false, true}) {
        TestTableServer server(kHandsPerOnlineGame, 21);
        std::vector<std::unique_ptr<HeadlessOnlineCopy>> copies;
        for (int seat = 1; seat <= kSeats; ++seat) {
            copies.push_back(std::make_unique<HeadlessOnlineCopy>("Bot", 50 + static_cast<std::uint64_t>(seat)));
            copies.back()->Connect(QHostAddress::LocalHost, server.basePort(), kTable, seat);
        }
        if (leave) {
            // Seat 3 goes once the second hand is dealt.
            QObject::connect(&copies[2]->table(), &OnlineTable::dealApplied, copies[2].get(), [&] {
                // server.dealt is increased before the deal is sent, so it reads 2 exactly when
                // the second hand arrives.
                if (server.dealt == 2) copies[2]->table().Leave();
            });
        }
        ASSERT_TRUE(WaitFor([&] {
            for (std::size_t i = 0; i < copies.size(); ++i) {
                if (!(leave && i == 2) && !copies[i]->isFinished()) return false;
            }
            return true;
        })) << leave;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (leave && i == 2) continue;
            EXPECT_EQ(copies[i]->exitCode(), leave ? kOnlineInterrupted : kOnlineFinished);
            // Whole hands match; an interrupted hand may stop at different steps on each copy.
            EXPECT_EQ(copies[i]->signature(), copies[0]->signature());
            const std::vector<std::string>& a = copies[i]->lines();
            const std::vector<std::string>& b = copies[0]->lines();
            // The last printed line is left out of this comparison, because an interrupted hand
            // can stop at a different step on each copy.
            EXPECT_EQ(std::vector<std::string>(a.begin(), a.end() - 1),
                      std::vector<std::string>(b.begin(), b.end() - 1));
            if (!leave) {
                EXPECT_EQ(a.back(), b.back());
            }
        }
        if (!leave) {
            EXPECT_EQ(copies[0]->handsPlayed(), kHandsPerOnlineGame);
            // Seat 1 answers the end of the game with the final result, sent once.
            ASSERT_TRUE(WaitFor([&] { return server.received.back()[0] == 'o'; }));
            int results = 0;
            for (const std::string& raw : server.received) {
                if (raw[0] != 'o') continue;
                ++results;
                EXPECT_EQ(ResultChips(raw), copies[0]->table().ChipsBySeat());
            }
            EXPECT_EQ(results, 1);
        }
    }
}

TEST(HeadlessOnline, ACopyThatStopsAnsweringTimesOutAndTheOthersAreInterrupted) {
    EnsureApplication();
    TestTableServer server(kHandsPerOnlineGame, 5);
    std::vector<std::unique_ptr<HeadlessOnlineCopy>> copies;
    for (int seat = 1; seat <= kSeats; ++seat) {
        copies.push_back(std::make_unique<HeadlessOnlineCopy>("Bot", 70 + static_cast<std::uint64_t>(seat)));
        // A short clock interval makes the silent seat's clock run out quickly, within the test's
        // wait.
        copies.back()->table().SetClockInterval(10);
        copies.back()->Connect(QHostAddress::LocalHost, server.basePort(), kTable, seat);
    }
    copies[1]->silent = true;  // seat 2 never acts
    ASSERT_TRUE(WaitFor([&] {
        for (auto& c : copies) {
            if (!c->isFinished()) return false;
        }
        return true;
    }));
    // Seat 2's own clock runs out and it sends "TOut". Its time-out is relayed, so all four copies
    // end interrupted.
    for (auto& c : copies) EXPECT_EQ(c->exitCode(), kOnlineInterrupted);
    bool timeOutFromSeat2 = false;
    for (const std::string& raw : server.received) timeOutFromSeat2 |= raw.starts_with("TOut") && SenderSeat(raw) == 2;
    EXPECT_TRUE(timeOutFromSeat2);
}
