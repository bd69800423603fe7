/*
 * Parses and formats the numbers of web requests and replies: a strict 32-bit integer parser, the
 * game's lenient rating reader that never fails, a strict decimal reader that rewrites "," as "."
 * before handing the text to from_chars, and a fixed-notation formatter that collapses tiny and
 * non-finite values to "0".
 */
#include "protocol/web_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kavra::protocol::web {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseDecimal refuses longer text before copying anything.
constexpr std::size_t kMaxDecimalLength = 24;

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading "-" but not "+", which is what both sides send.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text such as "12a"; a value beyond 32 bits such as
    // "3000000000" sets an error code and also gives nothing.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

double ParseRating(std::string_view text) {
    double whole = 0;
    bool negative = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // A "-" anywhere in the leading run sets the sign and spaces are skipped, so " 1 2-" reads
        // as -12.
        if (IsDigit(c)) whole = whole * 10 + (c - '0');
        else if (c == '-') negative = true;
        else if (c != ' ') break;
    }
    double fraction = 0, scale = 1;
    // Digits beyond double precision change nothing; stopping keeps the scale finite.
    for (++i; i < text.size() && IsDigit(text[i]) && scale < 1e300; ++i) {
        scale *= 10;
        fraction += (text[i] - '0') / scale;
    }
    double value = whole + fraction;
    // Hundreds of whole digits overflow to infinity, which is returned as the largest finite
    // double with the sign applied.
    if (!std::isfinite(value)) value = std::numeric_limits<double>::max();
    return negative ? -value : value;
}

std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > kMaxDecimalLength) return std::nullopt;
    std::string normal;
    bool mark = false;
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "-" counts only in first place; one anywhere else falls to the last branch and fails,
        // and "-" or "." alone fails for want of a digit.
        if (c == '-' && i == 0) {
            normal.push_back(c);
        } else if (c == '.' || c == ',') {
            if (mark) return std::nullopt;
            mark = true;
            normal.push_back('.');
        } else if (IsDigit(c)) {
            digit = true;
            normal.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec != std::errc() || ptr != normal.data() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatDecimal(double value) {
    // NaN, infinities and magnitudes under 0.00001 all give "0".
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    // Fixed notation of the largest double takes 309 digits.
    char buffer[400];
    // Fixed notation without a precision writes the shortest digits that read back as the same
    // double, so 0.1 gives "0.1" and 1e20 gives twenty-one digits with no mark.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

}  // namespace kavra::protocol::web
