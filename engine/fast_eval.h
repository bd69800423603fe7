#pragma once
// Table-driven rating of hands under the 2+3 rule, for the computer player's simulation (thousands
// of hands per decision) and the showdown. It gives exactly the results of the straightforward
// evaluator in hand_eval.h, which stays the reference; the tests compare the two on every five-card
// hand and on millions of random deals.
//
// How it works:
// - Every distinct hand value gets a strength 1..7462, increasing with the value, so a best hand is a
//   maximum of small integers.
// - Ignoring suits, the best hand a hole pair makes with any three of five board cards depends only
//   on the two ranks and on the rank multiset of the board. One table row per board multiset
//   (6,175 rows) holds that strength for all 91 rank pairs; a hand's rank-only best is the maximum of
//   its six pairs' entries in the row of its board. Additive rank keys give every five-rank multiset
//   its own sum, and a small perfect hash (a displacement per bucket) turns the sum into the row's
//   slot, so finding a row touches only a few kilobytes besides the row itself.
// - A flush needs two hole cards and three board cards of one suit; five board cards hold at most one
//   suit three times, so a rare side path handles that suit from 13-bit rank masks.
// A board's row and flush suit are shared by every hand rated against it (the simulation rates two).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "cards.h"
#include "hand_eval.h"

namespace kavra {

// Cards inside the evaluator: card number - 1, so 0..51 with rank index / 4 (0 = two .. 12 = ace)
// and suit index % 4 (hearts, diamonds, clubs, spades).
using CardIndex = std::uint8_t;
inline constexpr CardIndex kNoCardIndex = 0xFF;

// 0..51 for one of the 52 codes, kNoCardIndex otherwise.
inline CardIndex CardIndexOf(CardText text) {
    const int number = CardNumberOfText(text);
    return number == 0 ? kNoCardIndex : static_cast<CardIndex>(number - 1);
}
inline CardText CardTextOf(CardIndex card) { return CardTextOfNumber(card + 1); }

// A hand's place in the order of all hand values: equal values, equal strengths; 0 = no hand.
using HandStrength = std::uint16_t;
inline constexpr int kDistinctHandValues = 7462;

class FastEvaluator {
public:
    static constexpr int kRankCount = 13;
    static constexpr int kBoardMultisets = 6175;  // five ranks, at most four of one rank
    static constexpr int kRankPairs = 91;
    static constexpr int kRowStride = 96;  // 91 pairs padded to three whole cache lines

    // Additive rank keys: the sum of five keys is distinct for every five-rank multiset (found by a
    // greedy search; the constructor checks it).
    static constexpr std::array<std::uint32_t, kRankCount> kRankKeys{0,    1,    5,     22,    94,    312,  992,
                                                                     2422, 5624, 12522, 19998, 43258, 79415};
    static constexpr std::uint32_t kMaxKeySum = 4 * 79415 + 43258;
    // The perfect hash from key sums to row slots.
    static constexpr int kSlotBits = 14;
    static constexpr int kSlots = 1 << kSlotBits;
    static constexpr int kBucketBits = 11;
    static constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

    static std::uint32_t BucketOf(std::uint32_t keySum) {
        return static_cast<std::uint32_t>((keySum * kHashMultiplier) >> (64 - kBucketBits));
    }
    static std::uint32_t HomeSlotOf(std::uint32_t keySum) {
        return static_cast<std::uint32_t>((keySum * kHashMultiplier) >> 20) & (kSlots - 1);
    }
    // Suit counts sit in one nibble per suit; adding 5 (or 6) to every nibble sets a nibble's top bit
    // exactly when its count is at least 3 (or 2).
    static constexpr std::uint32_t kAddForThree = 0x5555;
    static constexpr std::uint32_t kAddForTwo = 0x6666;
    static constexpr std::uint32_t kNibbleTops = 0x8888;

    // The row slot of a five-rank multiset, from its key sum.
    std::uint32_t SlotOfKeySum(std::uint32_t keySum) const {
        return HomeSlotOf(keySum) ^ displacement_[BucketOf(keySum)];
    }

    // The shared tables, built on first use (about 3.2 MB, of which some 1.2 MB are ever read; a few
    // milliseconds).
    static const FastEvaluator& Instance();

    // Builds a private set of tables; public so that the build can be timed.
    FastEvaluator();

    // Per-hand data reused across boards: the row slot of each of the six hole pairs (in the fixed
    // pair order), which suits could make a flush, and the cards for the rare flush path.
    struct Hole {
        std::uint8_t pairSlot[6];
        std::uint16_t flushCapableSuits;  // bit 3 of nibble s: two or more hole cards of suit s
        CardIndex cards[4];
    };
    // Per-board data shared by every hand rated against the board.
    struct Board {
        const HandStrength* row;
        std::uint32_t threeOfSuit;  // bit 3 of nibble s: three or more board cards of suit s
        CardIndex cards[5];
    };

    Hole PrepareHole(const CardIndex hole[4]) const {
        const CardIndex a = hole[0], b = hole[1], c = hole[2], d = hole[3];
        const std::uint32_t* pairs = cardPair_.get();
        const unsigned rowA = a * unsigned{kDeckSize}, rowB = b * unsigned{kDeckSize}, rowC = c * unsigned{kDeckSize};
        // Pair order (1,2) (1,3) (1,4) (2,3) (2,4) (3,4), as the mixes are tried.
        const std::uint32_t ab = pairs[rowA + b], cd = pairs[rowC + d];
        Hole result;
        result.pairSlot[0] = static_cast<std::uint8_t>(ab);
        result.pairSlot[1] = static_cast<std::uint8_t>(pairs[rowA + c]);
        result.pairSlot[2] = static_cast<std::uint8_t>(pairs[rowA + d]);
        result.pairSlot[3] = static_cast<std::uint8_t>(pairs[rowB + c]);
        result.pairSlot[4] = static_cast<std::uint8_t>(pairs[rowB + d]);
        result.pairSlot[5] = static_cast<std::uint8_t>(cd);
        const std::uint32_t nibbles = (ab >> 16) + (cd >> 16);
        result.flushCapableSuits = static_cast<std::uint16_t>((nibbles + kAddForTwo) & kNibbleTops);
        result.cards[0] = a, result.cards[1] = b, result.cards[2] = c, result.cards[3] = d;
        return result;
    }

    Board PrepareBoard(const CardIndex board[5]) const {
        const std::uint64_t packed = cardPacked_[board[0]] + cardPacked_[board[1]] + cardPacked_[board[2]] +
                                     cardPacked_[board[3]] + cardPacked_[board[4]];
        Board result;
        result.row =
            pairTable_.get() + static_cast<std::size_t>(SlotOfKeySum(static_cast<std::uint32_t>(packed))) * kRowStride;
        result.threeOfSuit = (static_cast<std::uint32_t>(packed >> 32) + kAddForThree) & kNibbleTops;
        std::memcpy(result.cards, board, sizeof result.cards);
        return result;
    }

    [[gnu::always_inline]] HandStrength BestStrength(const Hole& hole, const Board& board) const {
        const HandStrength* row = board.row;
        const HandStrength a = std::max(row[hole.pairSlot[0]], row[hole.pairSlot[1]]);
        const HandStrength b = std::max(row[hole.pairSlot[2]], row[hole.pairSlot[3]]);
        const HandStrength c = std::max(row[hole.pairSlot[4]], row[hole.pairSlot[5]]);
        const HandStrength best = std::max(a, std::max(b, c));
        if (board.threeOfSuit & hole.flushCapableSuits) [[unlikely]] {
            const int suit = std::countr_zero(board.threeOfSuit) >> 2;
            return std::max(best, FlushStrength(SuitMask(hole.cards, 4, suit), SuitMask(board.cards, 5, suit)));
        }
        return best;
    }

    // The strength of the best admissible mix of four hole and five board cards (all nine distinct).
    HandStrength BestStrength(const CardIndex hole[4], const CardIndex board[5]) const {
        // The same steps as PrepareHole, PrepareBoard and BestStrength above, without keeping what a
        // later board could reuse.
        const CardIndex a = hole[0], b = hole[1], c = hole[2], d = hole[3];
        const std::uint32_t* pairs = cardPair_.get();
        const unsigned rowA = a * unsigned{kDeckSize}, rowB = b * unsigned{kDeckSize}, rowC = c * unsigned{kDeckSize};
        const std::uint32_t ab = pairs[rowA + b], cd = pairs[rowC + d];
        const std::uint64_t packed = cardPacked_[board[0]] + cardPacked_[board[1]] + cardPacked_[board[2]] +
                                     cardPacked_[board[3]] + cardPacked_[board[4]];
        const HandStrength* row =
            pairTable_.get() + static_cast<std::size_t>(SlotOfKeySum(static_cast<std::uint32_t>(packed))) * kRowStride;
        const HandStrength s0 = std::max(row[ab & 0xFF], row[pairs[rowA + c] & 0xFF]);
        const HandStrength s1 = std::max(row[pairs[rowA + d] & 0xFF], row[pairs[rowB + c] & 0xFF]);
        const HandStrength s2 = std::max(row[pairs[rowB + d] & 0xFF], row[cd & 0xFF]);
        const HandStrength best = std::max(s0, std::max(s1, s2));
        const std::uint32_t threeOfSuit = (static_cast<std::uint32_t>(packed >> 32) + kAddForThree) & kNibbleTops;
        const std::uint32_t flushCapable = ((ab >> 16) + (cd >> 16) + kAddForTwo) & kNibbleTops;
        if (threeOfSuit & flushCapable) [[unlikely]] {
            const int suit = std::countr_zero(threeOfSuit) >> 2;
            return std::max(best, FlushStrength(SuitMask(hole, 4, suit), SuitMask(board, 5, suit)));
        }
        return best;
    }

    // The strength of exactly these five distinct cards.
    HandStrength FiveStrength(const CardIndex cards[5]) const;

    // The best hand with the mix that the reference reports: the earliest mix in the fixed order that
    // reaches the best value.
    BestHandResult BestHand(const CardIndex hole[4], const CardIndex board[5]) const;
    // The same from card codes, as the showdown holds them; codes that are not nine distinct cards
    // are rated by the reference.
    BestHandResult BestHand(const CardText holeText[4], const CardText boardText[5]) const;

    const HandValue& ValueOf(HandStrength strength) const { return valueOfStrength_[strength]; }

    // Best flush or straight flush from two of the hole ranks and three of the board ranks of one suit
    // (hole mask with two or more ranks, board mask with three or more).
    HandStrength FlushStrength(std::uint16_t holeMask, std::uint16_t boardMask) const;

    // Bytes held by the tables.
    std::size_t TableBytes() const;

private:
    static std::uint16_t SuitMask(const CardIndex* cards, int count, int suit) {
        unsigned mask = 0;
        for (int i = 0; i < count; ++i) mask |= ((cards[i] & 3) == suit ? 1u : 0u) << (cards[i] >> 2);
        return static_cast<std::uint16_t>(mask);
    }

    void BuildDisplacements(const std::vector<std::uint32_t>& keySums);

    // Per card: its rank key in the low 32 bits and a count of one in its suit's nibble above.
    std::array<std::uint64_t, kDeckSize> cardPacked_{};
    std::array<std::uint8_t, kRankCount * kRankCount> pairSlot_{};
    // Per two cards (first * 52 + second): the row slot of their ranks in the low byte and the suit
    // counts of the two cards (a nibble per suit) in the high 16 bits.
    std::unique_ptr<std::uint32_t[]> cardPair_;
    std::array<std::uint16_t, 1u << kBucketBits> displacement_{};
    // Rows start on cache-line boundaries, so a row is exactly three lines.
    struct LineAlignedDelete {
        void operator()(HandStrength* table) const { ::operator delete[](table, std::align_val_t{64}); }
    };
    std::unique_ptr<HandStrength[], LineAlignedDelete> pairTable_;  // slot * kRowStride + pair slot
    std::unique_ptr<HandStrength[]> rankOnlyStrength_;              // slot -> strength of those five ranks
    std::unique_ptr<HandStrength[]> flushStrength_;  // 13-bit mask of five ranks -> strength, all of one suit
    // Per 13-bit rank mask: which of the ten five-rank runs it holds (bit 0 = ace-to-five .. bit 9 = ten-to-ace).
    std::unique_ptr<std::uint16_t[]> runsInMask_;
    std::vector<HandValue> valueOfStrength_;
};

}  // namespace kavra
