#include "lan_seating.h"

#include "records/codec1251.h"

namespace kavra::lan {

using protocol::lan::GameStep;
using protocol::lan::kHostPlayer;
using protocol::lan::NameTable;
using protocol::lan::WireName;

void ConfigureLanGame(Game& game, int ownPlayer) {
    game.settings.kind = GameKind::kLan;
    game.settings.lanHost = ownPlayer == kHostPlayer;
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        game.holeStartOfSeat[seat] = 1 + (player - 1) * kHoleCards;
        game.oddChipSeats[player] = seat;
    }
    for (int hand = 1; hand <= kSeats; ++hand) {
        game.firstToActOfHand[hand] = LocalSeatOfPlayer(ownPlayer, kFirstPlayerOfHand[hand]);
    }
}

void PlaceNames(Game& game, int ownPlayer, const NameTable& names) {
    for (int player = 1; player <= kSeats; ++player) {
        game.table.SeatName[LocalSeatOfPlayer(ownPlayer, player)] = Cp1251ToUtf8(WireName(names[player]));
    }
}

}  // namespace kavra::lan

namespace kavra::lan {

bool ApplyReceivedStep(Game& game, GameStep step, int code, int* actedSeat) {
    TableState& t = game.table;
    if (!t.TableActive) return false;
    switch (step) {
        case GameStep::kHandStart:
            if (t.Phase != HandPhase::kDealt) return false;
            game.StartHand();
            return true;
        case GameStep::kAction: {
            if (t.Phase != HandPhase::kBetting || t.Turn < 1 || t.Turn > kSeats || !IsSharedActionCode(code))
                return false;
            const int seat = t.Turn;
            game.ApplyAction(code, false);
            if (actedSeat) *actedSeat = seat;
            return true;
        }
        case GameStep::kRoundComplete:
            if (t.Phase != HandPhase::kBetting || t.Turn != kTurnRoundComplete) return false;
            game.CloseBettingRound(false);
            return true;
        case GameStep::kLastSeat:
            if (t.Phase != HandPhase::kBetting || t.Turn != kTurnOneSeatLeft) return false;
            game.SettleLastSeat(false);
            return true;
    }
    return false;
}

void ConfigureOnlineGame(Game& game, int seat) {
    ConfigureLanGame(game, seat);
    game.settings.kind = GameKind::kOnline;
    game.settings.lanHost = false;
    game.settings.holdsOnlineSeat1 = seat == 1;
    for (int player = 1; player <= kSeats; ++player) {
        game.holeStartOfSeat[LocalSeatOfPlayer(seat, player)] = 1 + (kSeats - player) * kHoleCards;
    }
}

}  // namespace kavra::lan
