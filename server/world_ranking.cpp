#include "world_ranking.h"

namespace kavra::server::ranking {

std::array<Siblings, kSplitLevels> SiblingsAbove(std::int32_t score) {
    std::array<Siblings, kSplitLevels> ranges{};
    for (int level = 0; level < kSplitLevels; ++level) {
        const std::int64_t own = Prefix(score, level);
        const std::int64_t lastChild = (Prefix(score, level + 1) << kDigitBits) + (kDigits - 1);
        ranges[static_cast<std::size_t>(level)] = {own + 1, lastChild};
    }
    return ranges;
}

std::string CountAboveSql(char placeholder) {
    const auto parameter = [placeholder](int n) { return std::string(1, placeholder) + std::to_string(n); };
    std::string sql = "SELECT 0";
    for (int level = 0; level < kSplitLevels; ++level) {
        sql += " + (SELECT COALESCE(SUM(n), 0) FROM world_rank_count WHERE gid = " + parameter(1) +
               " AND level = " + std::to_string(level) + " AND prefix BETWEEN " + parameter(2 + 2 * level) + " AND " +
               parameter(3 + 2 * level) + ")";
    }
    return sql;
}

std::string PrefixSql(const std::string& scoreExpression, int level) {
    return "((" + scoreExpression + " + " + std::to_string(kKeyOffset) + ") >> " + std::to_string(kDigitBits * level) +
           ")";
}

}  // namespace kavra::server::ranking
