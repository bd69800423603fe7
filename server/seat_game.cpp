#include "seat_game.h"

#include <algorithm>

#include "net/lan/lan_seating.h"
#include "protocol/deal.h"
#include "protocol/table_frames.h"

namespace kavra::server {

SeatGame::SeatGame(int seat, bool plays) : seat_(std::clamp(seat, 1, kSeats)), plays_(plays), game_(clock_) {
    // As a copy holding this online seat configures its game.
    lan::ConfigureOnlineGame(game_, seat_);
    game_.network = this;
}

bool SeatGame::Deal(std::string_view frame) {
    const auto deck = protocol::DeckOfDeal(frame);
    if (!deck) return false;
    game_.deck = *deck;
    for (int s = 1; s <= kSeats; ++s) {
        game_.table.HoleText[s].fill(kNoCard);
        game_.table.HoleRank[s].fill(kNoCardRank);
    }
    game_.NewHand(dealt_);
    dealt_ = true;
    return true;
}

bool SeatGame::Step(char step, int action) {
    if (step < '1' || step > '4') return false;
    if (plays_ && step == '2' && OwnTurn()) return false;
    return lan::ApplyReceivedStep(game_, static_cast<protocol::lan::GameStep>(step), action);
}

int SeatGame::AwaitedSeat() const {
    const TableState& t = game_.table;
    if (t.TableActive && t.Phase == HandPhase::kBetting && t.Turn >= 1 && t.Turn <= kSeats)
        return lan::PlayerAtLocalSeat(seat_, t.Turn);
    return 1;
}

bool SeatGame::OwnTurn() const {
    const TableState& t = game_.table;
    return t.TableActive && t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1;
}

std::optional<std::string> SeatGame::Act() {
    if (!OwnTurn()) return std::nullopt;
    sent_.clear();
    // The engine decides, applies and announces through SendAction.
    game_.ApplyAction(kActionComputer, true);
    if (sent_.empty()) return std::nullopt;
    return sent_;
}

void SeatGame::SendAction(int code) {
    sent_ = protocol::table::GameFrame(seat_, protocol::lan::GameStep::kAction, code, seat_);
}

}  // namespace kavra::server
