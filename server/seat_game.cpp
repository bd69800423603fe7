/*
 * Runs one engine Game as one seat's view of a table and feeds it the frames that seat receives.
 * The constructor picks a seeded or system clock, configures the game as a computer player or as a
 * follower, and registers itself as the game's network peer. That way the engine's announced
 * actions land in SendAction. Receive dispatches each frame kind to the matching apply call; after
 * any step or result, NoteHandEnd stores the chips if the hand has ended. Act runs the computer
 * decision and returns the frame it captured. `clock_` is declared before `game_`, so `*clock_`
 * exists when `game_` is built.
 */
#include "seat_game.h"

#include <algorithm>

#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/table_configuration.h"
#include "protocol/deal.h"
#include "protocol/lan_messages.h"
#include "protocol/table_frames.h"

namespace kavra::server {

namespace {

// With a seed the SteppingClock repeats its decisions run after run; without one the system clock
// seeds them.
std::unique_ptr<SeedClock> ClockOf(std::optional<std::uint64_t> seed) {
    if (seed) return std::make_unique<SteppingClock>(*seed);
    return std::make_unique<SystemSeedClock>();
}

}  // namespace

SeatGame::SeatGame(int seat, Chair own, std::optional<std::uint64_t> seed)
    : seat_(std::clamp(seat, 1, kSeats)), clock_(ClockOf(seed)), game_(*clock_) {
    if (own == Chair::kComputerPlays) {
        ConfigureServerComputerPlayer(game_, seat_);
    } else {
        ConfigureTableFollower(game_, seat_);
    }
    // From here on, every action the engine announces goes to SendAction, which keeps the frame in
    // `sent_`.
    game_.network = this;
}

bool SeatGame::Deal(std::string_view frame) {
    const auto deck = protocol::DeckOfDeal(frame);
    // A bad deck returns before anything is touched, so a refused deal leaves the game unchanged.
    if (!deck) return false;
    game_.deck = *deck;
    // Every seat's hole cards and ranks are reset before the new hand.
    for (int s = 1; s <= kSeats; ++s) {
        game_.table.HoleText[s].fill(kNoCard);
        game_.table.HoleRank[s].fill(kNoCardRank);
    }
    // `dealt_` is false only at the first deal and is set true right after it.
    game_.NewHand(dealt_);
    dealt_ = true;
    return true;
}

bool SeatGame::Step(char step, int action) {
    const std::optional<TableStep> tableStep = protocol::lan::TableStepOf(step);
    // An action acts only for a remote chair: a computer player's own comes from itself.
    if (!tableStep || !ApplyReceivedStep(game_, *tableStep, action)) return false;
    // Runs only after a step was applied.
    NoteHandEnd();
    return true;
}

void SeatGame::NoteHandEnd() {
    if (HandOver()) chipsAtHandEnd_ = ChipsBySeat();
}

bool SeatGame::Receive(const protocol::table::Frame& f) {
    using Kind = protocol::table::Frame::Kind;
    bool applied = false;
    switch (f.kind) {
        case Kind::kDeal:
            // Deal, own cards and steps return directly; Step does its own hand-end check.
            return Deal(f.raw);
        case Kind::kFairHole:
            // Own cards count as a deal, so they too mark `dealt_`.
            if (!f.hole || !ApplyFairDeal(game_, *f.hole, dealt_)) return false;
            dealt_ = true;
            return true;
        case Kind::kGame:
            return Step(static_cast<char>(f.step), f.code);
        case Kind::kFairBoard:
            applied = f.board && ApplyFairBoard(game_, *f.board);
            break;
        case Kind::kShownHands:
            applied = f.shown && ApplyShownHands(game_, seat_, *f.shown);
            break;
        case Kind::kHandResult:
            // The server's result is the table's; a computer player takes it as a copy does.
            applied = f.result && TakeDealerResult(game_, seat_, *f.result).has_value();
            break;
        default:
            return false;
    }
    // Runs even when the frame was not applied.
    NoteHandEnd();
    return applied;
}

// Before any deal this is false, whatever `Turn` holds.
bool SeatGame::HandOver() const { return dealt_ && game_.table.Turn == kTurnHandOver; }

protocol::table::Chips SeatGame::ChipsBySeat() const {
    protocol::table::Chips chips{};
    for (int s = 1; s <= kSeats; ++s)
        chips[static_cast<std::size_t>(s - 1)] = game_.table.Chips[LocalSeatOfPlayer(seat_, s)];
    return chips;
}

int SeatGame::AwaitedSeat() const {
    const TableState& t = game_.table;
    // Outside a betting round, or with a `Turn` outside 1..kSeats, the answer is seat 1.
    if (t.TableActive && t.Phase == HandPhase::kBetting && t.Turn >= 1 && t.Turn <= kSeats)
        return PlayerAtLocalSeat(seat_, t.Turn);
    return 1;
}

bool SeatGame::OwnTurn() const {
    const TableState& t = game_.table;
    // An own chair that is no longer in the hand never has a turn.
    return t.TableActive && t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1;
}

std::optional<std::string> SeatGame::Act() {
    if (!OwnTurn()) return std::nullopt;
    // `sent_` is cleared first, so a decision that sends nothing gives nothing, not the previous
    // frame.
    sent_.clear();
    // The computer seat decides, the engine applies and announces it through SendAction.
    game_.ApplyAction(kActionComputer, true);
    if (sent_.empty()) return std::nullopt;
    return sent_;
}

void SeatGame::SendAction(int code) {
    sent_ = protocol::table::GameFrame(seat_, protocol::lan::GameStep::kAction, code, seat_);
}

}  // namespace kavra::server
