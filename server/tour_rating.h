#pragma once
// The tournament's figures of a player, the same in every store.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kavra::server {

// Chips per game of ten deals, plus a point for every hundred deals, so that steady play counts as
// well as a lucky evening.
inline std::int32_t TourRating(std::int64_t score, std::int64_t kon) {
    if (kon <= 0) return 0;
    const double rating =
        static_cast<double>(score) * 10.0 / static_cast<double>(kon) + static_cast<double>(kon) / 100.0;
    return static_cast<std::int32_t>(std::clamp(std::lround(rating), -1000000000L, 1000000000L));
}

// Sums of chips and deals stay within what a reply can carry.
inline std::int32_t ClampTourFigure(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -1000000000, 1000000000));
}

}  // namespace kavra::server
