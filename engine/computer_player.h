#pragma once
// The computer player: estimates by simulation its chance of holding a hand at least as good as one
// unknown opponent hand, then picks fold, check/call or bet/raise from a fixed table of thresholds.
// It reads only what a player at its seat could see.
#include <array>
#include <optional>

#include "cards.h"
#include "random.h"
#include "table_state.h"

namespace kavra {

// What the seat sees.
struct SeatView {
    std::array<CardText, kHoleCards> hole{};
    std::array<CardText, kBoardCards> board{};  // places 1..street are dealt; the rest are ignored
    int street = 0;                             // 0, 3, 4 or 5 community cards dealt
    int opponents = 1;                          // other seats still in the hand, 1..3
    bool facingBet = false;                     // RoundBet[seat] < CurBet
};

// Which evaluator rates the simulated deals; both give the same results, the reference only slower.
enum class HandRater { kFast, kReference };

// Simulation sizes: imagined opponent hands, boards per opponent hand.
struct SimulationSize {
    int opponentHands;
    int boardsPerOpponent;
};
SimulationSize SimulationSizeOf(int street);

// The seat's view, or nothing for a seat that has folded.
std::optional<SeatView> ViewOfSeat(const TableState& table, int seat);

// True when the four hole cards and the dealt board cards are distinct real cards and the street is
// 0, 3, 4 or 5: the only views the simulation can run on.
bool IsPlayableView(const SeatView& view);

// The share of simulated deals (outer x inner counts of the street) in which the imagined opponent's
// hand is not better than the seat's. Draws from `random` as it stands; the caller reseeds.
// Cards that do not make a playable view give 0 without drawing.
double ComputerWinEstimate(const std::array<CardText, kHoleCards>& hole, const CardText* dealtBoard, int dealtCount,
                           Random& random, HandRater rater = HandRater::kFast);

// The threshold tables: facing a bet it folds, calls or raises; free to check it checks or bets.
int ChooseAction(double winEstimate, int street, int opponents, bool facingBet);

struct ComputerChoice {
    double winEstimate = 0;
    int code = kActionCheckCall;
};

// Reseeds `random` from its clock, estimates and chooses. A view that is not playable (unknown or
// repeated cards, which normal play never produces) gets check/call without a simulation.
ComputerChoice DecideForView(const SeatView& view, Random& random, HandRater rater = HandRater::kFast);

// The action code for `seat`: 1 for a seat that has folded, otherwise the simulated choice.
int ComputerDecision(const TableState& table, int seat, Random& random);

}  // namespace kavra
