#pragma once
// One seat's copy at a tournament table as a copy of the game plays it, without a window: our
// engine with the computer player on the own chair, over a loopback socket. It announces with the
// seat's secret, takes every deal and step it receives, acts on its own turn, and on seat 1 starts
// the hands, closes the rounds (at a classic table) and asks for the next deal. A copy that plays
// fair tables says so in its announce and takes a fair table's own cards, boards, shown hands and
// results as the game does. Tests pump several on one thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/fair_deal.h"
#include "engine/game.h"
#include "engine/random.h"
#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/table_configuration.h"
#include "protocol/table_frames.h"
#include "tests/server/raw_seat.h"

namespace kavra::server::test_support {

class EngineSeat : private NetworkPeer {
public:
    EngineSeat(int port, int seat, const std::string& secret, std::uint64_t seed = 1,
               TableDeal plays = TableDeal::kClassic)
        : socket_(port), seat_(seat), clock_(seed), game_(clock_), driver_(game_) {
        ConfigureOnlineSeat(game_, seat, OwnChair::kComputer);
        game_.network = this;
        Write(protocol::table::AnnounceFrame(seat, secret, plays));
    }

    // What this seat had of each hand that ended: its own cards, the board, and whether it was
    // still in the hand at the end.
    struct HandSeen {
        HoleCards own{};
        BoardCards board{};
        bool inAtEnd = false;
    };
    const std::vector<HandSeen>& hands() const { return hands_; }
    // Every byte the server sent this seat.
    const std::string& received() const { return socket_.received(); }
    // The server's result of a hand differed from this copy's (never, between our copies).
    int resultsDiffering() const { return resultsDiffering_; }

    // Takes a frame if one arrives within `waitMs`, then the own step that is due. False once the
    // server has closed the connection.
    bool Pump(int waitMs) {
        if (closed_) return false;
        if (const auto frame = socket_.Poll(waitMs)) {
            if (frame->empty()) {
                closed_ = true;
                return false;
            }
            Handle(*frame);
        }
        Advance();
        return true;
    }
    void Send(const std::string& bytes) { Write(bytes); }
    void Close() {
        socket_.Close();
        closed_ = true;
    }

    // Seat 1 asks for the next deal after each hand unless told not to.
    bool asksForNextDeal = true;
    // A copy that stops acting but keeps its connection.
    bool silent = false;
    // From this deal on (0: never) the copy no longer acts on its own turn, so the table comes to
    // wait for it there, however fast or slow the copies are.
    int holdTurnFromDeal = 0;

    int seat() const { return seat_; }
    // The table waits for this seat's action.
    bool OwnTurn() const {
        const TableState& t = game_.table;
        return deals_ > 0 && t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat;
    }
    int deals() const { return deals_; }
    int handsOver() const { return handsOver_; }
    bool ended() const { return ended_; }
    bool closed() const { return closed_; }
    // The seat named by a leave or time-out notice, 0 when none came.
    int interruptedBy() const { return interruptedBy_; }
    char interruption() const { return interruption_; }
    const std::vector<std::string>& chat() const { return chat_; }
    // The chips as the last hand that ended left them.
    const protocol::table::Chips& chipsAtHandEnd() const { return chipsAtHandEnd_; }
    // The chips of online seats 1..4 as this copy's game has them.
    protocol::table::Chips ChipsBySeat() const {
        protocol::table::Chips chips{};
        for (int s = 1; s <= kSeats; ++s)
            chips[static_cast<std::size_t>(s - 1)] = game_.table.Chips[LocalSeatOfPlayer(seat_, s)];
        return chips;
    }

private:
    void Handle(const std::string& raw) {
        namespace table = protocol::table;
        const table::Frame f = table::ParseFrame(raw);
        switch (f.kind) {
            case table::Frame::Kind::kDeal:
                if (!f.deck) return;
                game_.deck = *f.deck;
                for (int s = 1; s <= kSeats; ++s) {
                    game_.table.HoleText[s].fill(kNoCard);
                    game_.table.HoleRank[s].fill(kNoCardRank);
                }
                game_.NewHand(deals_ > 0);
                ++deals_;
                handNoted_ = false;
                askedNext_ = false;
                return;
            case table::Frame::Kind::kFairHole:
                if (!f.hole) return;
                // A fair table: the server closes the rounds.
                if (deals_ == 0) ConfigureOnlineSeat(game_, seat_, OwnChair::kComputer, TableDeal::kFair);
                ApplyFairDeal(game_, *f.hole, deals_ > 0);
                ++deals_;
                handNoted_ = false;
                askedNext_ = false;
                return;
            case table::Frame::Kind::kFairBoard:
                if (f.board) ApplyFairBoard(game_, *f.board);
                return;
            case table::Frame::Kind::kShownHands:
                if (f.shown) ApplyShownHands(game_, seat_, *f.shown);
                return;
            case table::Frame::Kind::kHandResult:
                if (f.result && TakeDealerResult(game_, seat_, *f.result)) {
                    ++resultsDiffering_;
                    chipsAtHandEnd_ = ChipsBySeat();
                }
                return;
            case table::Frame::Kind::kGame:
                if (const auto step = protocol::lan::TableStepOf(static_cast<char>(f.step)))
                    ApplyReceivedStep(game_, *step, f.code);
                return;
            case table::Frame::Kind::kEnd:
                ended_ = true;
                return;
            case table::Frame::Kind::kLeft:
            case table::Frame::Kind::kTimeOut:
                interruptedBy_ = f.kind == table::Frame::Kind::kLeft ? f.namedSeat : f.seat;
                interruption_ = raw[0];
                return;
            case table::Frame::Kind::kChat:
                chat_.push_back(f.text);
                return;
            default:
                return;
        }
    }

    void Advance() {
        const TableState& t = game_.table;
        if (deals_ > 0 && t.Turn == kTurnHandOver && !handNoted_) {
            handNoted_ = true;
            ++handsOver_;
            chipsAtHandEnd_ = ChipsBySeat();
            HandSeen seen;
            for (int place = 1; place <= kHoleCards; ++place)
                seen.own[static_cast<std::size_t>(place - 1)] = t.OwnCardsCopy[place];
            for (int place = 1; place <= kBoardCards; ++place)
                seen.board[static_cast<std::size_t>(place - 1)] = t.BoardText[place];
            seen.inAtEnd = t.InHand[kOwnSeat] == 1;
            hands_.push_back(seen);
        }
        if (deals_ == 0 || ended_ || silent || interruptedBy_ != 0 || !t.TableActive) return;
        if (t.Turn == kTurnHandOver) {
            if (seat_ == 1 && asksForNextDeal && !askedNext_) {
                askedNext_ = true;
                Write(protocol::table::NextHandFrame(seat_));
            }
            return;
        }
        if (game_.role().startsHands && t.Phase == HandPhase::kDealt) {
            game_.StartHand();
            return;
        }
        if (holdTurnFromDeal > 0 && deals_ >= holdTurnFromDeal && OwnTurn()) return;
        driver_.Tick();
    }

    void SendHandStart() override { SendStep(protocol::lan::GameStep::kHandStart, 0); }
    void SendAction(int code) override { SendStep(protocol::lan::GameStep::kAction, code); }
    void SendRoundComplete() override { SendStep(protocol::lan::GameStep::kRoundComplete, 0); }
    void SendLastSeat() override { SendStep(protocol::lan::GameStep::kLastSeat, 0); }
    void SendStep(protocol::lan::GameStep step, int code) {
        Write(protocol::table::GameFrame(seat_, step, code, seat_));
    }
    void Write(const std::string& bytes) {
        if (!closed_ && !socket_.TrySend(bytes)) closed_ = true;
    }

    RawSeat socket_;
    int seat_;
    SteppingClock clock_;
    Game game_;
    Driver driver_;
    int deals_ = 0;
    int handsOver_ = 0;
    bool handNoted_ = false;
    bool askedNext_ = false;
    bool ended_ = false;
    bool closed_ = false;
    int interruptedBy_ = 0;
    char interruption_ = 0;
    std::vector<std::string> chat_;
    protocol::table::Chips chipsAtHandEnd_{};
    std::vector<HandSeen> hands_;
    int resultsDiffering_ = 0;
};

// Pumps `seats` in turn until `done` holds; false when `limit` passed first.
inline bool PlayUntil(const std::vector<EngineSeat*>& seats, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        for (EngineSeat* s : seats) s->Pump(1);
    }
    return true;
}

}  // namespace kavra::server::test_support
