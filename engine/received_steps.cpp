/*
 * Checks a step received from another copy against the table's phase and turn, then runs the same
 * Game method the sending copy ran, with announcing switched off.
 */
#include "received_steps.h"

namespace kavra {

bool ApplyReceivedStep(Game& game, TableStep step, int code, int* actedSeat) {
    TableState& t = game.table;
    if (!t.TableActive) return false;
    switch (step) {
        case TableStep::kHandStart:
            if (t.Phase != HandPhase::kDealt) return false;
            game.StartHand();
            return true;
        case TableStep::kAction: {
            if (t.Phase != HandPhase::kBetting || t.Turn < 1 || t.Turn > kSeats || !IsSharedActionCode(code))
                return false;
            // The seat is read before ApplyAction, which moves the turn on, so actedSeat names the
            // chair that acted.
            const int seat = t.Turn;
            if (!game.seat(seat).PlayedElsewhere()) return false;
            game.ApplyAction(code, false);
            if (actedSeat) *actedSeat = seat;
            return true;
        }
        case TableStep::kRoundComplete:
            if (t.Phase != HandPhase::kBetting || t.Turn != kTurnRoundComplete) return false;
            game.CloseBettingRound(false);
            return true;
        case TableStep::kLastSeat:
            if (t.Phase != HandPhase::kBetting || t.Turn != kTurnOneSeatLeft) return false;
            game.SettleLastSeat(false);
            return true;
    }
    // Reached only for a step value outside the enum.
    return false;
}

}  // namespace kavra
