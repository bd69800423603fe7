/*
 * Checks decoded request values. IsValidText bounds the length and refuses some bytes, and
 * IsValidNick adds its own rules on top of it. ParseInt reads a signed 32-bit decimal, returning
 * nothing rather than throwing on bad text.
 */
#include "request.h"

#include <charconv>

namespace kavra::server {

namespace {

constexpr std::size_t kMaxNickBytes = 20;
// Any text longer than this is refused before parsing, since the widest value, with its sign, has
// 11 characters.
constexpr std::size_t kMaxIntegerLength = 11;  // "-2147483648"

}  // namespace

bool IsValidText(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return false;
    for (const unsigned char c : text) {
        // Bytes are read as unsigned, so the high half of the byte range passes apart from the one
        // value listed here.
        if (c < 0x20 || c == 0x7F || c == 0x98) return false;
        if (c == '$' || c == '*' || c == '~' || c == '&') return false;
    }
    return true;
}

bool IsValidNick(std::string_view nick) {
    // Emptiness is tested first, because front() on an empty view is undefined.
    if (nick.empty() || nick.front() == '.' || !IsValidText(nick, kMaxNickBytes)) return false;
    for (const char c : nick)
        if (c == ' ' || c == '/' || c == '\\') return false;
    return true;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    if (text.empty() || text.size() > kMaxIntegerLength) return std::nullopt;
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // A lone "-" is refused here, since it leaves no digits.
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports an out-of-range error for "2147483648" or "99999999999", so those give
    // nothing instead of a wrapped value.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kavra::server
