#include "fast_eval.h"

#include <stdexcept>

namespace kavra {
namespace {

// A card code of the given rank index and suit index, for rating synthetic hands with the reference.
CardText MakeCard(int rankIndex, int suit) { return CardTextOfNumber(rankIndex * 4 + suit + 1); }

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

std::uint16_t KeepHighest(std::uint16_t mask, int count) {
    while (std::popcount(mask) > count) mask = static_cast<std::uint16_t>(mask & (mask - 1));
    return mask;
}

}  // namespace

const FastEvaluator& FastEvaluator::Instance() {
    static const FastEvaluator instance;
    return instance;
}

FastEvaluator::FastEvaluator()
    : rowOfKeySum_(new std::uint16_t[kMaxKeySum + 1]()),
      pairTable_(new HandStrength[static_cast<std::size_t>(kBoardMultisets) * kRowStride]()),
      rankOnlyStrength_(new HandStrength[kBoardMultisets]()),
      flushStrength_(new HandStrength[1u << kRankCount]()) {
    for (int card = 0; card < kDeckSize; ++card) {
        cardPacked_[static_cast<std::size_t>(card)] =
            kRankKeys[static_cast<std::size_t>(card >> 2)] | (std::uint64_t{1} << (32 + 4 * (card & 3)));
    }
    int slot = 0;
    for (int low = 0; low < kRankCount; ++low) {
        for (int high = low; high < kRankCount; ++high, ++slot) {
            pairSlot_[static_cast<std::size_t>(low * kRankCount + high)] = static_cast<std::uint8_t>(slot);
            pairSlot_[static_cast<std::size_t>(high * kRankCount + low)] = static_cast<std::uint8_t>(slot);
        }
    }

    // Every five-rank multiset (ascending, at most four of a rank) becomes one row.
    std::vector<std::array<int, 5>> multisets;
    multisets.reserve(kBoardMultisets);
    std::vector<std::uint8_t> keySumUsed(kMaxKeySum + 1, 0);
    for (int a = 0; a < kRankCount; ++a)
        for (int b = a; b < kRankCount; ++b)
            for (int c = b; c < kRankCount; ++c)
                for (int d = c; d < kRankCount; ++d)
                    for (int e = d; e < kRankCount; ++e) {
                        if (a == e) continue;  // five of one rank
                        const std::uint32_t sum = kRankKeys[a] + kRankKeys[b] + kRankKeys[c] + kRankKeys[d] + kRankKeys[e];
                        if (keySumUsed[sum]) throw std::logic_error("rank keys do not separate the multisets");
                        keySumUsed[sum] = 1;
                        rowOfKeySum_[sum] = static_cast<std::uint16_t>(multisets.size());
                        multisets.push_back({a, b, c, d, e});
                    }
    if (static_cast<int>(multisets.size()) != kBoardMultisets) throw std::logic_error("unexpected multiset count");

    // Strengths: all distinct values of five ranks of mixed suits and of five ranks of one suit, in order.
    std::vector<HandValue> rankOnlyValues(multisets.size());
    for (std::size_t row = 0; row < multisets.size(); ++row) rankOnlyValues[row] = ReferenceValue(multisets[row].data(), false);
    std::vector<std::pair<std::uint16_t, HandValue>> flushValues;
    for (std::uint32_t mask = 0; mask < (1u << kRankCount); ++mask) {
        if (std::popcount(mask) != 5) continue;
        int ranks[5];
        int n = 0;
        for (int r = 0; r < kRankCount; ++r)
            if (mask & (1u << r)) ranks[n++] = r;
        flushValues.emplace_back(static_cast<std::uint16_t>(mask), ReferenceValue(ranks, true));
    }
    valueOfStrength_.assign(1, kNoHand);
    valueOfStrength_.insert(valueOfStrength_.end(), rankOnlyValues.begin(), rankOnlyValues.end());
    for (const auto& entry : flushValues) valueOfStrength_.push_back(entry.second);
    std::sort(valueOfStrength_.begin(), valueOfStrength_.end());
    valueOfStrength_.erase(std::unique(valueOfStrength_.begin(), valueOfStrength_.end()), valueOfStrength_.end());
    if (static_cast<int>(valueOfStrength_.size()) != kDistinctHandValues + 1) throw std::logic_error("unexpected value count");
    auto strengthOf = [this](const HandValue& value) {
        return static_cast<HandStrength>(std::lower_bound(valueOfStrength_.begin(), valueOfStrength_.end(), value) -
                                         valueOfStrength_.begin());
    };
    for (std::size_t row = 0; row < multisets.size(); ++row) rankOnlyStrength_[row] = strengthOf(rankOnlyValues[row]);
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
        HandStrength* out = pairTable_.get() + row * kRowStride;
        for (int low = 0; low < kRankCount; ++low) {
            for (int high = low; high < kRankCount; ++high) {
                if (count[low] + 1 + (low == high ? 1 : 0) > 4 || count[high] + 1 + (low == high ? 1 : 0) > 4) continue;
                const std::uint32_t pairSum = kRankKeys[static_cast<std::size_t>(low)] + kRankKeys[static_cast<std::size_t>(high)];
                HandStrength best = 0;
                for (std::uint32_t sum : tripleSum) best = std::max(best, rankOnlyStrength_[rowOfKeySum_[pairSum + sum]]);
                out[pairSlot_[static_cast<std::size_t>(low * kRankCount + high)]] = best;
            }
        }
    }
}

HandStrength FastEvaluator::FlushStrength(std::uint16_t holeMask, std::uint16_t boardMask) const {
    // A straight flush needs exactly two of its ranks in the hole and three on the board; the
    // highest such run wins, the ace-to-five run (ranks A,2,3,4,5) last.
    const std::uint16_t either = holeMask | boardMask;
    for (int top = kRankCount - 1; top >= 3; --top) {
        const std::uint16_t run = top == 3 ? std::uint16_t{0x100F} : static_cast<std::uint16_t>(0x1Fu << (top - 4));
        if ((run & either) == run && std::popcount(static_cast<unsigned>(run & boardMask)) == 3) return flushStrength_[run];
    }
    // Otherwise higher cards always make a better flush: the two highest hole and three highest board ranks.
    return flushStrength_[KeepHighest(holeMask, 2) | KeepHighest(boardMask, 3)];
}

HandStrength FastEvaluator::FiveStrength(const CardIndex cards[5]) const {
    const int suit = cards[0] & 3;
    const bool oneSuit = (cards[1] & 3) == suit && (cards[2] & 3) == suit && (cards[3] & 3) == suit && (cards[4] & 3) == suit;
    if (oneSuit) {
        std::uint16_t mask = 0;
        for (int i = 0; i < 5; ++i) mask = static_cast<std::uint16_t>(mask | (1u << (cards[i] >> 2)));
        return flushStrength_[mask];
    }
    std::uint32_t sum = 0;
    for (int i = 0; i < 5; ++i) sum += static_cast<std::uint32_t>(cardPacked_[cards[i]]);
    return rankOnlyStrength_[rowOfKeySum_[sum]];
}

BestHandResult FastEvaluator::BestHand(const CardIndex hole[4], const CardIndex board[5]) const {
    const HandStrength best = BestStrength(hole, board);
    BestHandResult result;
    result.value = ValueOf(best);
    for (const auto& pair : kHolePairs) {
        for (const auto& triple : kBoardTriples) {
            const CardIndex five[5] = {hole[pair[0]], hole[pair[1]], board[triple[0]], board[triple[1]], board[triple[2]]};
            if (FiveStrength(five) != best) continue;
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

std::size_t FastEvaluator::TableBytes() const {
    return sizeof(std::uint16_t) * (kMaxKeySum + 1) + sizeof(HandStrength) * kBoardMultisets * kRowStride +
           sizeof(HandStrength) * kBoardMultisets + sizeof(HandStrength) * (1u << kRankCount) +
           sizeof(HandValue) * valueOfStrength_.size() + sizeof(cardPacked_) + sizeof(pairSlot_);
}

}  // namespace kavra
