#include "headless_online.h"

#include <QTimer>
#include <sstream>

#include "engine/hand_report.h"
#include "engine/seat_numbering.h"
#include "engine/simulation.h"

namespace kavra::online {

HeadlessOnlineCopy::HeadlessOnlineCopy(std::string name, std::uint64_t seed, QObject* parent)
    : QObject(parent),
      clock_(seed),
      game_(clock_),
      driver_(game_),
      table_(game_, OwnChair::kComputer),
      signature_(Fnv1a("")) {
    game_.player.name = std::move(name);
    game_.runner = this;
    chipsAtHandEnd_ = ChipsBySeat();
    connect(&table_, &OnlineTable::dealApplied, this, [this] {
        actions_.clear();
        handRecorded_ = false;
    });
    connect(&table_, &OnlineTable::actionApplied, this, &HeadlessOnlineCopy::NoteAction);
    // The server's result is the one that counts: the hand's line stays as this copy saw it, and a
    // line says what the server counted instead.
    connect(&table_, &OnlineTable::resultDiffers, this, [this](const QString& own, const QString& server) {
        chipsAtHandEnd_ = ChipsBySeat();
        Emit("{\"differs\":{\"own\":\"" + own.toStdString() + "\",\"server\":\"" + server.toStdString() + "\"}}");
    });
    connect(&table_, &OnlineTable::gameEnded, this, [this] {
        if (table_.onlineSeat() == 1) table_.SendResult();
        Finish(kOnlineFinished, "the game is over");
    });
    connect(&table_, &OnlineTable::playerLeft, this, [this](int seat) {
        Finish(kOnlineInterrupted, "the player at local seat " + std::to_string(seat) + " left");
    });
    connect(&table_, &OnlineTable::playerTimedOut, this, [this](int seat) {
        Finish(kOnlineInterrupted, "the time of the player at local seat " + std::to_string(seat) + " is up");
    });
    connect(&table_, &OnlineTable::ownTimeOut, this, [this] { Finish(kOnlineInterrupted, "own time is up"); });
    connect(&table_, &OnlineTable::connectionLost, this, [this] { Finish(kOnlineInterrupted, "lost connection"); });
    connect(&table_, &OnlineTable::connectionFailed, this, [this] {
        Finish(kOnlineInterrupted, table_.refusedAsClassic()
                                       ? "the table deals fair, and this copy plays only the classic way"
                                       : "no connection to the table");
    });
    // A server that closes after the result without a word: a finished game if it could end.
    connect(&table_, &OnlineTable::closed, this, [this] {
        Finish(game_.table.MayEndGame ? kOnlineFinished : kOnlineInterrupted, "the server closed the table");
    });
}

HeadlessOnlineCopy::~HeadlessOnlineCopy() = default;

void HeadlessOnlineCopy::Connect(const QHostAddress& address, quint16 basePort, int table, int seat,
                                 std::string secret) {
    table_.Connect(address, basePort, table, seat, std::move(secret));
}

void HeadlessOnlineCopy::Run(std::function<void()> step) {
    step();
    // The next deal may wait in the same read: the hand is written before it runs.
    NoteHandOver();
    Schedule();
}

void HeadlessOnlineCopy::Schedule() {
    if (queued_ || finished_) return;
    queued_ = true;
    // One step per turn of the event loop, so the socket is served between steps.
    QTimer::singleShot(stepDelayMs, this, [this] {
        queued_ = false;
        Advance();
    });
}

void HeadlessOnlineCopy::NoteAction(int seat, int code) {
    actions_.push_back({PlayerAtLocalSeat(table_.onlineSeat(), seat), code});
}

void HeadlessOnlineCopy::Advance() {
    TableState& t = game_.table;
    if (finished_ || silent || !table_.gameOn() || !t.TableActive || table_.state() != ConnectionState::kAnnounced)
        return;
    if (t.Turn == kTurnHandOver) {
        NoteHandOver();
        return;
    }
    if (game_.role().startsHands && t.Phase == HandPhase::kDealt) {
        game_.StartHand();
        Schedule();
        return;
    }
    // The own chair acts on the tick; seat 1's copy also closes the rounds.
    const int seat = t.Turn;
    const TickStep step = driver_.Tick();
    if (step == TickStep::kNothing) return;
    if (step == TickStep::kComputerAction) NoteAction(seat, game_.lastAppliedAction);
    // Seat 1's own step may end the hand: its line is written now, as the others write theirs on
    // receiving that step, so an end that comes next cannot leave it out.
    NoteHandOver();
    Schedule();
}

PlayerChips HeadlessOnlineCopy::ChipsBySeat() const {
    const Chips4 chips = table_.ChipsBySeat();
    PlayerChips out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = chips[i];
    return out;
}

void HeadlessOnlineCopy::NoteHandOver() {
    if (handRecorded_ || !table_.gameOn() || game_.table.Turn != kTurnHandOver) return;
    handRecorded_ = true;
    ++handsPlayed_;
    chipsAtHandEnd_ = ChipsBySeat();
    const std::string report = HandReport(handsPlayed_, game_.table, actions_, chipsAtHandEnd_);
    signature_ = SignHand(report, signature_);
    Emit(report + "}");
    // Seat 1 asks for the next deal after every hand; after the last one the server answers with
    // the end of the game, and seat 1 then sends the result.
    if (table_.onlineSeat() == 1 && table_.state() == ConnectionState::kAnnounced) table_.RequestNextHand();
}

void HeadlessOnlineCopy::Finish(int exitCode, const std::string& reason) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = exitCode;
    reason_ = reason;
    // The chips the last finished hand left, as the server records them: an own action taken just
    // before an end arrived reached no other copy, so a hand under way counts on none.
    Emit(SummaryReport(handsPlayed_, chipsAtHandEnd_, signature_));
    table_.Leave();
    emit finished(exitCode);
}

void HeadlessOnlineCopy::Emit(const std::string& line) {
    lines_.push_back(line);
    if (onLine) onLine(line);
}

}  // namespace kavra::online
