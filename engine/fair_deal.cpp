/*
 * Builds what the dealer's game sends each copy at a fair table and lets a copy apply it. The
 * dealer side reads the full deck and table and reports hole cards, the board after a round
 * closes, the hands still in play and the chips and winners, all by player number;
 * LocalSeatOfPlayer maps player numbers to the seats of a given game. The copy side first checks
 * each message against the cards it already sees, then writes them into its deck or table and runs
 * the engine step, NewHand or CloseBettingRound. So a copy's hand goes: a deal, a board for each
 * closing street, the shown hands at the river, then the dealer's result.
 */
#include "fair_deal.h"

#include <bitset>

#include "seat_numbering.h"

namespace kavra {
namespace {

constexpr int kFlopCards = 3;
// Street counts the board places dealt so far (0 before the flop, 3, 4, 5), so at 5 no board card
// is left to deal.
constexpr int kRiverStreet = 5;

// Player 1 and place 1 both land on index 0.
std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

// The deck place of community place 1..5: 17, 18, 19 (the flop), 20 (the turn), 21 (the river).
constexpr int DeckPlaceOfBoard(int place) { return DealPositions::kFlopFirst + place - 1; }

// The community places dealt once the round under way at `street` has closed.
constexpr int BoardCardsAfter(int street) { return street == 0 ? kFlopCards : street + 1; }

// The real cards a copy sees, each once.
class SeenCards {
public:
    // False when the card is not a real card or was seen already.
    bool Add(CardText card) {
        const int number = CardNumberOfText(card);
        // Number 0 marks text that is no real card, such as a hidden or empty place, so those are
        // refused rather than counted.
        if (number == 0 || seen_.test(static_cast<std::size_t>(number - 1))) return false;
        seen_.set(static_cast<std::size_t>(number - 1));
        return true;
    }
    // Every real card of the table this copy sees: the own cards (kept after a fold), every known
    // hole card and the board.
    void AddTable(const TableState& t) {
        // The own cards may also sit in the own seat's HoleText; the second Add then returns
        // false, which is ignored here.
        for (int place = 1; place <= kHoleCards; ++place) Add(t.OwnCardsCopy[place]);
        for (int seat = 1; seat <= kSeats; ++seat)
            for (int place = 1; place <= kHoleCards; ++place) Add(t.HoleText[seat][place]);
        for (int place = 1; place <= kBoardCards; ++place) Add(t.BoardText[place]);
    }

private:
    // Bit n-1 stands for card number n.
    std::bitset<kDeckSize> seen_;
};

// A round is complete but not yet closed: the table runs, bets, and its Turn holds
// kTurnRoundComplete.
bool WaitsForRoundClose(const TableState& t) {
    return t.TableActive && t.Phase == HandPhase::kBetting && t.Turn == kTurnRoundComplete;
}

}  // namespace

// A player with no seat in the dealer's game gets four kNoCard; otherwise the seat's cards are
// read from consecutive deck places beginning at its hole start.
HoleCards HoleCardsOfPlayer(const Game& dealer, int dealerPlayer, int player) {
    HoleCards cards;
    cards.fill(kNoCard);
    const int seat = LocalSeatOfPlayer(dealerPlayer, player);
    if (seat == 0) return cards;
    const int start = dealer.setup().orders.holeStartOfSeat[seat];
    for (int i = 0; i < kHoleCards; ++i) cards[static_cast<std::size_t>(i)] = dealer.deck.DeckText[start + i];
    return cards;
}

BoardCards BoardAfterClose(const Game& dealer) {
    const TableState& t = dealer.table;
    BoardCards board;
    for (int place = 1; place <= kBoardCards; ++place) board[Index(place)] = t.BoardText[place];
    // Example: Street 0 fills places 1..3 from deck places 17..19; Street 3 fills place 4 only;
    // Street 4 fills place 5.
    if (!WaitsForRoundClose(t) || t.Street >= kRiverStreet) return board;
    for (int place = t.Street + 1; place <= BoardCardsAfter(t.Street); ++place)
        board[Index(place)] = dealer.deck.DeckText[DeckPlaceOfBoard(place)];
    return board;
}

HandsByPlayer HandsInPlay(const Game& dealer, int dealerPlayer) {
    HandsByPlayer hands;
    for (int player = 1; player <= kSeats; ++player) {
        HoleCards& hand = hands[Index(player)];
        hand.fill(kNoCard);
        const int seat = LocalSeatOfPlayer(dealerPlayer, player);
        // Folded and unseated players keep kNoCard in every place.
        if (seat == 0 || dealer.table.InHand[seat] != 1) continue;
        for (int place = 1; place <= kHoleCards; ++place) hand[Index(place)] = dealer.table.HoleText[seat][place];
    }
    return hands;
}

HandResult ResultOfHand(const Game& game, int ownPlayer) {
    HandResult result;
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        // A player without a seat keeps 0 chips and no win.
        if (seat == 0) continue;
        result.chips[Index(player)] = game.table.Chips[seat];
        result.winners[Index(player)] = game.winners[seat];
    }
    return result;
}

// A fresh SeenCards checks the four only against each other, not against the table.
bool AreFourCards(const HoleCards& cards) {
    SeenCards seen;
    for (const CardText card : cards)
        if (!seen.Add(card)) return false;
    return true;
}

bool IsKnownHand(const OneBased<CardText, kHoleCards>& cards) {
    for (int place = 1; place <= kHoleCards; ++place)
        if (!IsRealCard(cards[place])) return false;
    return true;
}

bool ApplyFairDeal(Game& game, const HoleCards& own, bool continuing, bool advanceCounters) {
    // Nothing is written before this check, so a refusal leaves the game as it was.
    if (!AreFourCards(own)) return false;
    Deck deck;
    deck.DeckText.fill(kHiddenCard);
    deck.DeckRank.fill(kUnknownRank);
    // Only the own seat's hole places get real cards and ranks; every other deck place stays
    // hidden with an unknown rank.
    const int start = game.setup().orders.holeStartOfSeat[kOwnSeat];
    for (int i = 0; i < kHoleCards; ++i) {
        deck.DeckText[start + i] = own[static_cast<std::size_t>(i)];
        deck.DeckRank[start + i] = RankOfText(own[static_cast<std::size_t>(i)]);
    }
    game.deck = deck;
    // The hole cards of the last hand are cleared, so the new hand cannot show them.
    for (int seat = 1; seat <= kSeats; ++seat) {
        game.table.HoleText[seat].fill(kNoCard);
        game.table.HoleRank[seat].fill(kNoCardRank);
    }
    game.NewHand(continuing, advanceCounters);
    return true;
}

bool ApplyFairBoard(Game& game, const BoardCards& board) {
    TableState& t = game.table;
    if (!WaitsForRoundClose(t) || t.Street >= kRiverStreet) return false;
    const int dealt = BoardCardsAfter(t.Street);
    SeenCards seen;
    seen.AddTable(t);
    // All checks come before any write. Example at Street 3: places 1..3 must equal the board
    // shown, place 4 must be a real card not yet seen, place 5 must be kNoCard.
    for (int place = 1; place <= kBoardCards; ++place) {
        const CardText card = board[Index(place)];
        if (place <= t.Street) {
            if (card != t.BoardText[place]) return false;
        } else if (place <= dealt) {
            if (!seen.Add(card)) return false;
        } else if (card != kNoCard) {
            return false;
        }
    }
    // The new cards go into the deck places the board is dealt from, and only then does the round
    // close.
    for (int place = t.Street + 1; place <= dealt; ++place) {
        game.deck.DeckText[DeckPlaceOfBoard(place)] = board[Index(place)];
        game.deck.DeckRank[DeckPlaceOfBoard(place)] = RankOfText(board[Index(place)]);
    }
    game.CloseBettingRound(false);
    return true;
}

bool ApplyShownHands(Game& game, int ownPlayer, const HandsByPlayer& hands) {
    TableState& t = game.table;
    if (!WaitsForRoundClose(t) || t.Street != kRiverStreet) return false;
    // Opponents' hole cards are hidden here, so only the own cards and the board are taken as
    // already seen.
    SeenCards seen;
    for (int place = 1; place <= kHoleCards; ++place) seen.Add(t.OwnCardsCopy[place]);
    for (int place = 1; place <= kBoardCards; ++place) seen.Add(t.BoardText[place]);
    OneBased<int, kSeats> playerOfSeat{};
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        // Refused before any write when a player number has no seat.
        if (seat == 0) return false;
        playerOfSeat[seat] = player;
        // A seat that folded shows nothing, whatever the dealer sends for it.
        if (seat == kOwnSeat || t.InHand[seat] != 1) continue;
        for (const CardText card : hands[Index(player)])
            if (!seen.Add(card)) return false;
    }
    // Seats 1 up to kOwnSeat-1 are the opponents; playerOfSeat is complete here, because the first
    // loop returns false otherwise.
    for (int seat = 1; seat < kOwnSeat; ++seat) {
        if (t.InHand[seat] != 1) continue;
        const HoleCards& hand = hands[Index(playerOfSeat[seat])];
        for (int place = 1; place <= kHoleCards; ++place) {
            t.HoleText[seat][place] = hand[Index(place)];
            t.HoleRank[seat][place] = RankOfText(hand[Index(place)]);
        }
    }
    game.CloseBettingRound(false);
    return true;
}

std::optional<HandResult> TakeDealerResult(Game& game, int ownPlayer, const HandResult& dealer) {
    TableState& t = game.table;
    // The dealer's result only counts once the copy's hand is over.
    if (t.Turn != kTurnHandOver) return std::nullopt;
    const HandResult own = ResultOfHand(game, ownPlayer);
    if (own == dealer) return std::nullopt;
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        if (seat == 0) continue;
        // Each seat takes the dealer's chips and winner flag and is redrawn.
        t.Chips[seat] = dealer.chips[Index(player)];
        game.winners[seat] = dealer.winners[Index(player)];
        if (game.observer) game.observer->RedrawSeat(seat);
    }
    // The hand-end chips and score are taken again from the own seat's new chips.
    t.ChipsAtHandEnd = t.Chips[kOwnSeat];
    t.ScoreAtHandEnd = t.Score + t.Chips[kOwnSeat];
    return own;
}

std::string ChipsText(const HandResult& result) {
    std::string text;
    for (const std::int32_t chips : result.chips) {
        // A space goes before every number but the first, so there is no leading or trailing
        // space.
        if (!text.empty()) text += ' ';
        text += std::to_string(chips);
    }
    return text;
}

}  // namespace kavra
