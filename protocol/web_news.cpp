/*
 * Writes and finds the news marker: the number, clamped and zero-padded to five digits, follows
 * the marker text, and reading parses what follows the first marker.
 */
#include "protocol/web_news.h"

#include <algorithm>
#include <charconv>

namespace kavra::protocol::web {

std::string NewsMarker(int number) {
    // Clamping keeps the digits at five or fewer, so the pad count cannot wrap; 42 becomes
    // "00042".
    std::string digits = std::to_string(std::clamp(number, 0, kMaxNewsNumber));
    digits.insert(0, kNewsNumberDigits - digits.size(), '0');
    return std::string(kNewsMarker) + digits;
}

int NewsNumberOf(std::string_view page) {
    const auto at = page.find(kNewsMarker);
    if (at == std::string_view::npos) return 0;
    const std::string_view digits = page.substr(at + kNewsMarker.size(), kNewsNumberDigits);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A page ending with "ZuZNews12" parses as 12; "-0042" parses but is negative and gives 0.
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0) return 0;
    return number;
}

}  // namespace kavra::protocol::web
