#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace kavra::tool {

// A whole decimal number in [min, max]; nothing else (no sign tricks, no trailing text).
inline std::optional<std::int64_t> ParseNumber(const std::string& text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty() || value < min || value > max) return std::nullopt;
    return value;
}

inline std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace kavra::tool
