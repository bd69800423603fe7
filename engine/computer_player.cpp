#include "computer_player.h"

#include <algorithm>
#include <cstdint>

#include "computer_simulation.h"
#include "fast_eval.h"
#include "hand_eval.h"

namespace kavra {
namespace {

constexpr int kRiverOpponentHands = 300;
constexpr int kOpponentHands = 40;
constexpr int kBoardsPerOpponent = 40;

// Facing a bet: fold while the estimate is at most foldUpTo, call while at most callUpTo, raise above.
struct FacingBetBounds {
    double foldUpTo;
    double callUpTo;
};
constexpr FacingBetBounds kFacingBetBeforeFlop{0.4, 0.8};
constexpr FacingBetBounds kFacingBetAfterFlop[4] = {{}, {0.5, 0.75}, {0.5, 0.8}, {0.5, 0.85}};  // by opponents
// Free to check: check while the estimate is at most this, bet above (by opponents, any street).
constexpr double kCheckUpTo[4] = {0, 0.75, 0.7, 0.8};

// Rates the simulated deals with the table-driven evaluator. What only depends on the seat (its
// hole pairs; on the river also the board and its strength) is prepared once per decision, what
// depends on the imagined opponent once per opponent hand. The boards of one opponent hand are
// prepared first; each board's table row is then requested a few boards before it is rated, so the
// memory waits overlap instead of stalling one per board.
class FastDealRater {
public:
    FastDealRater(const CardIndex hole[4], const CardIndex* dealt, int dealtCount)
        : evaluator_(FastEvaluator::Instance()),
          riverDealt_(dealtCount == kBoardCards),
          seat_(evaluator_.PrepareHole(hole)) {
        if (riverDealt_) {
            riverBoard_ = evaluator_.PrepareBoard(dealt);
            riverSeatStrength_ = evaluator_.BestStrength(seat_, riverBoard_);
        }
    }

    void Opponent(const CardIndex opponent[4]) { opponent_ = evaluator_.PrepareHole(opponent); }

    void Boards(const CardIndex (*boards)[kBoardCards], int count) {
        if (riverDealt_) {
            held_ += count * (evaluator_.BestStrength(opponent_, riverBoard_) <= riverSeatStrength_ ? 1 : 0);
            return;
        }
        FastEvaluator::Board prepared[kMaxBoardsPerOpponent];
        for (int i = 0; i < count; ++i) prepared[i] = evaluator_.PrepareBoard(boards[i]);
        for (int i = 0; i < std::min(count, kPrefetchDistance); ++i) RequestRow(prepared[i]);
        int held = 0;
        for (int i = 0; i < count; ++i) {
            if (i + kPrefetchDistance < count) RequestRow(prepared[i + kPrefetchDistance]);
            held +=
                evaluator_.BestStrength(opponent_, prepared[i]) <= evaluator_.BestStrength(seat_, prepared[i]) ? 1 : 0;
        }
        held_ += held;
    }

    int Held() const { return held_; }

private:
    // Rows are requested this many boards before they are read: enough to cover a trip to the
    // outer caches, few enough not to flood the outstanding-miss slots.
    static constexpr int kPrefetchDistance = 8;

    static void RequestRow(const FastEvaluator::Board& board) {
        for (int offset = 0; offset < FastEvaluator::kRowStride; offset += 32) __builtin_prefetch(board.row + offset);
    }

    const FastEvaluator& evaluator_;
    bool riverDealt_;
    FastEvaluator::Hole seat_;
    FastEvaluator::Hole opponent_{};
    FastEvaluator::Board riverBoard_{};
    HandStrength riverSeatStrength_ = 0;
    int held_ = 0;
};

// Rates the simulated deals with the straightforward 60-mix search.
class ReferenceDealRater {
public:
    explicit ReferenceDealRater(const CardIndex hole[4]) {
        for (int i = 0; i < kHoleCards; ++i) Set(seatText_[i], seatRank_[i], hole[i]);
    }

    void Opponent(const CardIndex opponent[4]) {
        for (int i = 0; i < kHoleCards; ++i) Set(opponentText_[i], opponentRank_[i], opponent[i]);
    }

    void Boards(const CardIndex (*boards)[kBoardCards], int count) {
        for (int i = 0; i < count; ++i) {
            for (int place = 0; place < kBoardCards; ++place)
                Set(boardText_[place], boardRank_[place], boards[i][place]);
            const HandValue opponent = BestHand(opponentText_, opponentRank_, boardText_, boardRank_).value;
            const HandValue seat = BestHand(seatText_, seatRank_, boardText_, boardRank_).value;
            held_ += CompareHands(opponent, seat) != HandOrder::kFirstBetter ? 1 : 0;
        }
    }

    int Held() const { return held_; }

private:
    static void Set(CardText& text, std::uint8_t& rank, CardIndex card) {
        text = CardTextOf(card);
        rank = RankOfText(text);
    }

    int held_ = 0;
    CardText seatText_[kHoleCards], opponentText_[kHoleCards], boardText_[kBoardCards];
    std::uint8_t seatRank_[kHoleCards]{}, opponentRank_[kHoleCards]{}, boardRank_[kBoardCards]{};
};

}  // namespace

SimulationSize SimulationSizeOf(int street) {
    if (street >= kBoardCards) return {kRiverOpponentHands, 1};
    return {kOpponentHands, kBoardsPerOpponent};
}

std::optional<SeatView> ViewOfSeat(const TableState& table, int seat) {
    if (seat < 1 || seat > kSeats || table.InHand[seat] != 1) return std::nullopt;
    SeatView view;
    for (int i = 1; i <= kHoleCards; ++i) view.hole[static_cast<std::size_t>(i - 1)] = table.HoleText[seat][i];
    for (int i = 1; i <= kBoardCards; ++i) view.board[static_cast<std::size_t>(i - 1)] = table.BoardText[i];
    view.street = table.Street;
    view.opponents = 0;
    for (int other = 1; other <= kSeats; ++other) {
        if (other != seat && table.InHand[other] == 1) ++view.opponents;
    }
    view.facingBet = table.RoundBet[seat] < table.CurBet;
    return view;
}

bool IsPlayableView(const SeatView& view) {
    if (view.street != 0 && view.street != 3 && view.street != 4 && view.street != 5) return false;
    std::uint64_t seen = 0;
    for (int i = 0; i < kHoleCards + view.street; ++i) {
        const CardIndex card = CardIndexOf(i < kHoleCards ? view.hole[static_cast<std::size_t>(i)]
                                                          : view.board[static_cast<std::size_t>(i - kHoleCards)]);
        if (card == kNoCardIndex || (seen >> card & 1)) return false;
        seen |= std::uint64_t{1} << card;
    }
    return true;
}

double ComputerWinEstimate(const std::array<CardText, kHoleCards>& hole, const CardText* dealtBoard, int dealtCount,
                           Random& random, HandRater rater) {
    SeatView view;
    view.hole = hole;
    view.street = dealtCount;
    if (dealtCount > 0 && dealtCount <= kBoardCards) std::copy(dealtBoard, dealtBoard + dealtCount, view.board.begin());
    if (!IsPlayableView(view)) return 0;

    CardIndex holeCards[kHoleCards];
    CardIndex dealt[kBoardCards] = {};
    for (int i = 0; i < kHoleCards; ++i) holeCards[i] = CardIndexOf(hole[static_cast<std::size_t>(i)]);
    for (int i = 0; i < dealtCount; ++i) dealt[i] = CardIndexOf(dealtBoard[i]);
    CardIndex pool[kDeckSize];
    const int poolSize = BuildUnknownPool(holeCards, dealt, dealtCount, pool);

    const SimulationSize size = SimulationSizeOf(dealtCount);
    const int cardsToDraw = kBoardCards - dealtCount;
    int held;
    if (rater == HandRater::kFast) {
        FastDealRater judge(holeCards, dealt, dealtCount);
        held = CountHeldDeals(pool, poolSize, size, dealt, cardsToDraw, random, judge);
    } else {
        ReferenceDealRater judge(holeCards);
        held = CountHeldDeals(pool, poolSize, size, dealt, cardsToDraw, random, judge);
    }
    return static_cast<double>(held) / static_cast<double>(size.opponentHands * size.boardsPerOpponent);
}

int ChooseAction(double winEstimate, int street, int opponents, bool facingBet) {
    const int others = std::clamp(opponents, 1, 3);
    if (!facingBet) return winEstimate <= kCheckUpTo[others] ? kActionCheckCall : kActionBetRaise;
    const FacingBetBounds& bounds = street == 0 ? kFacingBetBeforeFlop : kFacingBetAfterFlop[others];
    if (winEstimate <= bounds.foldUpTo) return kActionFold;
    return winEstimate <= bounds.callUpTo ? kActionCheckCall : kActionBetRaise;
}

ComputerChoice DecideForView(const SeatView& view, Random& random, HandRater rater) {
    if (!IsPlayableView(view)) return {};
    random.ReseedFromClock();
    ComputerChoice choice;
    choice.winEstimate = ComputerWinEstimate(view.hole, view.board.data(), view.street, random, rater);
    choice.code = ChooseAction(choice.winEstimate, view.street, view.opponents, view.facingBet);
    return choice;
}

int ComputerDecision(const TableState& table, int seat, Random& random) {
    const std::optional<SeatView> view = ViewOfSeat(table, seat);
    if (!view) return kActionFold;
    return DecideForView(*view, random).code;
}

}  // namespace kavra
