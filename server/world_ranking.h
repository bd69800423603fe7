#pragma once
// Places in a world table in O(log n): beside the results, the database keeps how many results
// fall under each node of a tree over the score range, and database triggers keep those counts in
// step with every insert, delete and score change, the operator's own included. A node at level L
// covers the scores whose key shares all but the lowest L digits (4 bits each) with its prefix;
// level 0 counts one score, the top level the whole table.
//
// The place of a result is 1 + the results with a higher score + the earlier results with the
// same score. The first term is a sum over at most 15 sibling nodes on each level below the top;
// the second is the result's `tie`, its rank among equal scores, given when it is entered (the
// count of its score at that moment) and closed up when an earlier equal result goes.
#include <array>
#include <cstdint>
#include <string>

namespace kavra::server::ranking {

inline constexpr int kDigitBits = 4;
inline constexpr int kDigits = 1 << kDigitBits;
// Levels 0 to 7 split the 32-bit key; level 8 has one node per table, its size.
inline constexpr int kSplitLevels = 32 / kDigitBits;
inline constexpr int kTopLevel = kSplitLevels;
inline constexpr int kLevels = kSplitLevels + 1;

// The score as an unsigned key of the same order: -2147483648 is 0.
inline constexpr std::int64_t kKeyOffset = std::int64_t{1} << 31;
inline constexpr std::int64_t Key(std::int32_t score) { return std::int64_t{score} + kKeyOffset; }
inline constexpr std::int64_t Prefix(std::int32_t score, int level) { return Key(score) >> (kDigitBits * level); }

// The nodes of `level` whose scores are all higher than `score` and whose parent is the parent of
// the score's own node: prefixes first..last (empty when first > last).
struct Siblings {
    std::int64_t first = 0, last = -1;
};
std::array<Siblings, kSplitLevels> SiblingsAbove(std::int32_t score);

// SQL that sums the nodes of SiblingsAbove for one table: the table number is parameter 1, the
// ranges follow level by level as parameters 2 and 3, 4 and 5, and so on. `placeholder` is "?" for
// SQLite and "$" for PostgreSQL.
std::string CountAboveSql(char placeholder);

// The triggers' statements, spelled out for both dialects from the same constants: the node of
// `level` for the score `scoreExpression` (such as "NEW.score").
std::string PrefixSql(const std::string& scoreExpression, int level);

}  // namespace kavra::server::ranking
