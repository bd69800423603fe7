/*
 * A table-driven rating of four hole cards and five board cards, where a hand is two hole cards
 * and three board cards, built once (Instance) from the slower reference EvaluateFive. Every
 * reference value becomes a HandStrength, its position in a sorted list, so strengths compare like
 * values. A non-flush five is found by summing per-rank keys, and a displacement hash maps each
 * sum to its own slot. A flush is indexed by its rank mask. Each board multiset has a row giving,
 * for each hole rank pair, the best strength of its ten board triples. BestHand takes the best
 * strength and then searches for the places that reach it. Unknown or repeated cards go to the
 * reference BestHand.
 */
#include "fast_eval.h"

#include <stdexcept>

namespace kavra {
namespace {

// A card code of the given rank index and suit index, for rating synthetic hands with the reference.
CardText MakeCard(int rankIndex, int suit) { return CardTextOfNumber(rankIndex * 4 + suit + 1); }

// The card is number rankIndex*4+suit+1 and its rank byte is rankIndex+1, so index 0 is rank 1.
HandValue ReferenceValue(const int ranks[5], bool oneSuit) {
    CardText text[5];
    std::uint8_t rank[5];
    for (int i = 0; i < 5; ++i) {
        // Suits 0,1,2,3,0 are never all equal; a rank may repeat since only suits are compared.
        text[i] = MakeCard(ranks[i], oneSuit ? 0 : i % 4);
        rank[i] = static_cast<std::uint8_t>(ranks[i] + 1);
    }
    return EvaluateFive(text, rank);
}

// The five ranks of run 0 (ace to five) .. run 9 (ten to ace).
constexpr std::uint16_t RunMask(int run) {
    // Example: run 1 is 0x1F, bits 0..4; run 9 is bits 8..12; run 0 is bits 0..3 with bit 12, the
    // wheel.
    return run == 0 ? std::uint16_t{0x100F} : static_cast<std::uint16_t>(0x1Fu << (run - 1));
}

}  // namespace

// A function-local static, so the tables are built once, on the first call.
const FastEvaluator& FastEvaluator::Instance() {
    static const FastEvaluator instance;
    return instance;
}

// The () value-initializes every array to zero, so entries the constructor never fills read as
// strength 0.
FastEvaluator::FastEvaluator()
    : cardPair_(new std::uint32_t[kDeckSize * kDeckSize]()),
      pairTable_(new (std::align_val_t{64}) HandStrength[static_cast<std::size_t>(kSlots) * kRowStride]()),
      rankOnlyStrength_(new HandStrength[kSlots]()),
      flushStrength_(new HandStrength[1u << kRankCount]()),
      runsInMask_(new std::uint16_t[1u << kRankCount]()) {
    for (int card = 0; card < kDeckSize; ++card) {
        // Card index c has rank index c>>2 and suit c&3. The low 32 bits hold the rank key and the
        // high bits a one in the suit's nibble at 32+4*suit, so the low halves of five cards sum
        // to the rank key sum.
        cardPacked_[static_cast<std::size_t>(card)] =
            kRankKeys[static_cast<std::size_t>(card >> 2)] | (std::uint64_t{1} << (32 + 4 * (card & 3)));
    }
    // Bit r of runsInMask_[mask] is set when the mask holds all five ranks of run r.
    for (std::uint32_t mask = 0; mask < (1u << kRankCount); ++mask) {
        for (int run = 0; run < 10; ++run) {
            if ((mask & RunMask(run)) == RunMask(run))
                runsInMask_[mask] = static_cast<std::uint16_t>(runsInMask_[mask] | (1u << run));
        }
    }
    // Unordered rank pairs get one slot each, the same from either order: (0,0) is 0, (0,1) is 1,
    // and (1,0) is 1 too.
    int slot = 0;
    for (int low = 0; low < kRankCount; ++low) {
        for (int high = low; high < kRankCount; ++high, ++slot) {
            pairSlot_[static_cast<std::size_t>(low * kRankCount + high)] = static_cast<std::uint8_t>(slot);
            pairSlot_[static_cast<std::size_t>(high * kRankCount + low)] = static_cast<std::uint8_t>(slot);
        }
    }

    for (int first = 0; first < kDeckSize; ++first) {
        for (int second = 0; second < kDeckSize; ++second) {
            // Example: cards 5 (rank 1, suit 1) and 2 (rank 0, suit 2) give suits 0x10+0x100;
            // their pair slot goes in the low 16 bits and the suit counts above them.
            const std::uint32_t suits = (1u << 4 * (first & 3)) + (1u << 4 * (second & 3));
            cardPair_[static_cast<std::size_t>(first * kDeckSize + second)] =
                pairSlot_[static_cast<std::size_t>((first >> 2) * kRankCount + (second >> 2))] | suits << 16;
        }
    }

    // Every five-rank multiset (ascending, at most four of a rank) becomes one row.
    std::vector<std::array<int, 5>> multisets;
    std::vector<std::uint32_t> keySums;
    multisets.reserve(kBoardMultisets);
    keySums.reserve(kBoardMultisets);
    std::vector<std::uint8_t> keySumUsed(kMaxKeySum + 1, 0);
    for (int a = 0; a < kRankCount; ++a)
        for (int b = a; b < kRankCount; ++b)
            for (int c = b; c < kRankCount; ++c)
                for (int d = c; d < kRankCount; ++d)
                    for (int e = d; e < kRankCount; ++e) {
                        // When a equals e, all five ranks are equal; every other multiset has at
                        // most four of a rank.
                        if (a == e) continue;  // five of one rank
                        const std::uint32_t sum =
                            kRankKeys[a] + kRankKeys[b] + kRankKeys[c] + kRankKeys[d] + kRankKeys[e];
                        // Each key sum must name one multiset, or a slot could hold two hands.
                        if (keySumUsed[sum]) throw std::logic_error("rank keys do not separate the multisets");
                        keySumUsed[sum] = 1;
                        keySums.push_back(sum);
                        multisets.push_back({a, b, c, d, e});
                    }
    if (static_cast<int>(multisets.size()) != kBoardMultisets) throw std::logic_error("unexpected multiset count");
    // After this, SlotOfKeySum sends each board key sum to its own slot.
    BuildDisplacements(keySums);

    // Strengths: all distinct values of five ranks of mixed suits and of five ranks of one suit, in order.
    std::vector<HandValue> rankOnlyValues(multisets.size());
    for (std::size_t row = 0; row < multisets.size(); ++row)
        rankOnlyValues[row] = ReferenceValue(multisets[row].data(), false);
    std::vector<std::pair<std::uint16_t, HandValue>> flushValues;
    // Only masks of exactly five ranks are flushes; other masks keep strength 0.
    for (std::uint32_t mask = 0; mask < (1u << kRankCount); ++mask) {
        if (std::popcount(mask) != 5) continue;
        int ranks[5];
        int n = 0;
        for (int r = 0; r < kRankCount; ++r)
            if (mask & (1u << r)) ranks[n++] = r;
        flushValues.emplace_back(static_cast<std::uint16_t>(mask), ReferenceValue(ranks, true));
    }
    // Duplicates are removed, so equal values share one strength and the index order follows the
    // value order.
    valueOfStrength_.assign(1, kNoHand);
    valueOfStrength_.insert(valueOfStrength_.end(), rankOnlyValues.begin(), rankOnlyValues.end());
    for (const auto& entry : flushValues) valueOfStrength_.push_back(entry.second);
    std::sort(valueOfStrength_.begin(), valueOfStrength_.end());
    valueOfStrength_.erase(std::unique(valueOfStrength_.begin(), valueOfStrength_.end()), valueOfStrength_.end());
    if (static_cast<int>(valueOfStrength_.size()) != kDistinctHandValues + 1)
        throw std::logic_error("unexpected value count");
    // Every value looked up is in the list, so lower_bound lands on it exactly.
    auto strengthOf = [this](const HandValue& value) {
        return static_cast<HandStrength>(std::lower_bound(valueOfStrength_.begin(), valueOfStrength_.end(), value) -
                                         valueOfStrength_.begin());
    };
    for (std::size_t row = 0; row < multisets.size(); ++row)
        rankOnlyStrength_[SlotOfKeySum(keySums[row])] = strengthOf(rankOnlyValues[row]);
    for (const auto& [mask, value] : flushValues) flushStrength_[mask] = strengthOf(value);

    // Per board multiset and rank pair: the best of the ten triples, ignoring suits. Pairs that the
    // board leaves no cards for (a fifth card of a rank) stay 0.
    for (std::size_t row = 0; row < multisets.size(); ++row) {
        const auto& board = multisets[row];
        int count[kRankCount] = {};
        for (int r : board) ++count[r];
        std::uint32_t tripleSum[10];
        for (int t = 0; t < 10; ++t) {
            tripleSum[t] = kRankKeys[static_cast<std::size_t>(board[kBoardTriples[t][0]])] +
                           kRankKeys[static_cast<std::size_t>(board[kBoardTriples[t][1]])] +
                           kRankKeys[static_cast<std::size_t>(board[kBoardTriples[t][2]])];
        }
        // The row of this board multiset starts at its slot times kRowStride.
        HandStrength* out = pairTable_.get() + static_cast<std::size_t>(SlotOfKeySum(keySums[row])) * kRowStride;
        for (int low = 0; low < kRankCount; ++low) {
            for (int high = low; high < kRankCount; ++high) {
                // Skipped when the pair would make a fifth card of one rank. Example: with three
                // kings on the board, kings with a queen pass (4 kings), but a pair of kings would
                // make 5.
                if (count[low] + 1 + (low == high ? 1 : 0) > 4 || count[high] + 1 + (low == high ? 1 : 0) > 4) continue;
                const std::uint32_t pairSum =
                    kRankKeys[static_cast<std::size_t>(low)] + kRankKeys[static_cast<std::size_t>(high)];
                HandStrength best = 0;
                for (std::uint32_t sum : tripleSum)
                    best = std::max(best, rankOnlyStrength_[SlotOfKeySum(pairSum + sum)]);
                out[pairSlot_[static_cast<std::size_t>(low * kRankCount + high)]] = best;
            }
        }
    }
}

// Each bucket of key sums gets an XOR shift for its home slots, so that in the end every sum has
// its own slot.
void FastEvaluator::BuildDisplacements(const std::vector<std::uint32_t>& keySums) {
    // Largest buckets first; each takes the first displacement that puts all its sums on free slots.
    std::vector<std::vector<std::uint32_t>> buckets(displacement_.size());
    for (std::uint32_t sum : keySums) buckets[BucketOf(sum)].push_back(sum);
    std::vector<std::uint32_t> order(buckets.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
    std::vector<bool> taken(kSlots, false);
    for (std::uint32_t bucket : order) {
        const auto& sums = buckets[bucket];
        // Buckets are ordered by size, largest first, so once one is empty all the rest are too.
        if (sums.empty()) break;
        bool placed = false;
        for (std::uint32_t shift = 0; shift < static_cast<std::uint32_t>(kSlots) && !placed; ++shift) {
            placed = true;
            for (std::size_t i = 0; i < sums.size() && placed; ++i) {
                const std::uint32_t slot = HomeSlotOf(sums[i]) ^ shift;
                if (taken[slot]) placed = false;
                // Two sums of the same bucket must not land on the same slot either.
                for (std::size_t j = 0; j < i && placed; ++j) placed = (HomeSlotOf(sums[j]) ^ shift) != slot;
            }
            if (placed) {
                displacement_[bucket] = static_cast<std::uint16_t>(shift);
                for (std::uint32_t sum : sums) taken[HomeSlotOf(sum) ^ shift] = true;
            }
        }
        if (!placed) throw std::logic_error("no displacement places a bucket of key sums");
    }
}

// Both masks hold the ranks of one suit. A straight flush's five ranks need three on the board, so
// the other two come from the hole.
HandStrength FastEvaluator::FlushStrength(std::uint16_t holeMask, std::uint16_t boardMask) const {
    // A straight flush needs exactly two of its ranks in the hole and three on the board; the
    // highest such run wins.
    for (std::uint32_t runs = runsInMask_[holeMask | boardMask]; runs != 0; runs &= ~std::bit_floor(runs)) {
        const std::uint16_t run = RunMask(std::bit_width(runs) - 1);
        if (std::popcount(static_cast<unsigned>(run & boardMask)) == 3) return flushStrength_[run];
    }
    // Otherwise higher cards always make a better flush: the two highest hole and three highest board ranks.
    const std::uint16_t hole1 = std::bit_floor(holeMask);
    const std::uint16_t hole2 = std::bit_floor(static_cast<std::uint16_t>(holeMask ^ hole1));
    const std::uint16_t board1 = std::bit_floor(boardMask);
    const std::uint16_t board2 = std::bit_floor(static_cast<std::uint16_t>(boardMask ^ board1));
    const std::uint16_t board3 = std::bit_floor(static_cast<std::uint16_t>(boardMask ^ board1 ^ board2));
    return flushStrength_[hole1 | hole2 | board1 | board2 | board3];
}

HandStrength FastEvaluator::FiveStrength(const CardIndex cards[5]) const {
    // All five in one suit reads the flush table by rank mask; otherwise the rank key sum reads
    // the rank-only table.
    const int suit = cards[0] & 3;
    const bool oneSuit =
        (cards[1] & 3) == suit && (cards[2] & 3) == suit && (cards[3] & 3) == suit && (cards[4] & 3) == suit;
    if (oneSuit) {
        std::uint16_t mask = 0;
        for (int i = 0; i < 5; ++i) mask = static_cast<std::uint16_t>(mask | (1u << (cards[i] >> 2)));
        return flushStrength_[mask];
    }
    std::uint32_t sum = 0;
    for (int i = 0; i < 5; ++i) sum += static_cast<std::uint32_t>(cardPacked_[cards[i]]);
    return rankOnlyStrength_[SlotOfKeySum(sum)];
}

BestHandResult FastEvaluator::BestHand(const CardIndex hole[4], const CardIndex board[5]) const {
    const Hole preparedHole = PrepareHole(hole);
    const Board preparedBoard = PrepareBoard(board);
    const HandStrength best = BestStrength(preparedHole, preparedBoard);
    BestHandResult result;
    result.value = ValueOf(best);
    // A pair can reach the best value only through its row entry (the best of its mixes ignoring
    // suits) or through a flush, with both cards in the board's three-card suit.
    const int flushSuit = preparedBoard.threeOfSuit == 0 ? -1 : std::countr_zero(preparedBoard.threeOfSuit) >> 2;
    for (int p = 0; p < 6; ++p) {
        const auto& pair = kHolePairs[p];
        const bool suited = (hole[pair[0]] & 3) == flushSuit && (hole[pair[1]] & 3) == flushSuit;
        // Pairs that can reach the best neither by ranks nor as a suited flush are skipped.
        if (preparedBoard.row[preparedHole.pairSlot[p]] != best && !suited) continue;
        for (const auto& triple : kBoardTriples) {
            const CardIndex five[5] = {hole[pair[0]], hole[pair[1]], board[triple[0]], board[triple[1]],
                                       board[triple[2]]};
            if (FiveStrength(five) != best) continue;
            // Places are reported from 1.
            result.holePlaces[0] = static_cast<std::uint8_t>(pair[0] + 1);
            result.holePlaces[1] = static_cast<std::uint8_t>(pair[1] + 1);
            for (int i = 0; i < 3; ++i) result.boardPlaces[i] = static_cast<std::uint8_t>(triple[i] + 1);
            return result;
        }
    }
    // Unreachable for nine distinct cards; repeated cards still get an answer rather than a failure.
    CardText holeText[4], boardText[5];
    std::uint8_t holeRank[4], boardRank[5];
    for (int i = 0; i < 4; ++i) holeText[i] = CardTextOf(hole[i]), holeRank[i] = RankOfText(holeText[i]);
    for (int i = 0; i < 5; ++i) boardText[i] = CardTextOf(board[i]), boardRank[i] = RankOfText(boardText[i]);
    return kavra::BestHand(holeText, holeRank, boardText, boardRank);
}

// The 64-bit mask catches a card index that comes twice among the nine.
BestHandResult FastEvaluator::BestHand(const CardText holeText[4], const CardText boardText[5]) const {
    CardIndex hole[4], board[5];
    std::uint64_t seen = 0;
    bool usable = true;
    for (int i = 0; i < 9; ++i) {
        const CardIndex card = CardIndexOf(i < 4 ? holeText[i] : boardText[i - 4]);
        if (card == kNoCardIndex || (seen >> card & 1)) {
            usable = false;
            break;
        }
        seen |= std::uint64_t{1} << card;
        (i < 4 ? hole[i] : board[i - 4]) = card;
    }
    if (usable) return BestHand(hole, board);
    // Unknown or repeated codes are outside the tables' domain: rate them the straightforward way.
    std::uint8_t holeRank[4], boardRank[5];
    for (int i = 0; i < 4; ++i) holeRank[i] = RankOfText(holeText[i]);
    for (int i = 0; i < 5; ++i) boardRank[i] = RankOfText(boardText[i]);
    return kavra::BestHand(holeText, holeRank, boardText, boardRank);
}

// The sum of the sizes of the lookup tables, for reporting memory use.
std::size_t FastEvaluator::TableBytes() const {
    return sizeof(displacement_) + sizeof(HandStrength) * kSlots * kRowStride + sizeof(HandStrength) * kSlots +
           sizeof(HandStrength) * (1u << kRankCount) + sizeof(HandValue) * valueOfStrength_.size() +
           sizeof(cardPacked_) + sizeof(std::uint32_t) * kDeckSize * kDeckSize +
           sizeof(std::uint16_t) * (1u << kRankCount) + sizeof(pairSlot_);
}

}  // namespace kavra
