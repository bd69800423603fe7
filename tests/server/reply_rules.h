#pragma once
// A small local copy of the game's reply rules, enough to read what the server answers the way the
// game does. Nothing on failure.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::server::testing {

// Overlapping matches count; the token may sit inside a word.
inline bool HasToken(std::string_view reply, std::string_view token) {
    return reply.find(token) != std::string_view::npos;
}

inline std::optional<long long> DigitsAt(std::string_view reply, std::size_t at, char stop = '\0') {
    std::size_t end = at;
    while (end < reply.size() && reply[end] >= '0' && reply[end] <= '9') ++end;
    if (end == at) return std::nullopt;
    if (stop != '\0' && end < reply.size() && reply[end] != stop) return std::nullopt;
    long long value = 0;
    std::from_chars(reply.data() + at, reply.data() + end, value);
    return value;
}

// The last "$" that is not the last character, then its digits.
inline std::optional<long long> NumberRule(std::string_view reply) {
    if (reply.size() < 2) return std::nullopt;
    const auto at = reply.rfind('$', reply.size() - 2);
    if (at == std::string_view::npos) return std::nullopt;
    return DigitsAt(reply, at + 1);
}

// The first "$", digits up to the next "$".
inline std::optional<long long> PointsRule(std::string_view reply) {
    const auto at = reply.find('$');
    if (at == std::string_view::npos || at + 1 >= reply.size()) return std::nullopt;
    return DigitsAt(reply, at + 1, '$');
}

inline std::vector<std::string> SplitFields(std::string_view text, char separator) {
    // Field 1 is the first after the marker, as the game numbers them; index 0 is the empty piece.
    std::vector<std::string> fields{""};
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return fields;
}

inline std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator = ' ') {
    const auto at = reply.find('$');
    if (at == std::string_view::npos || at + 1 >= reply.size()) return std::nullopt;
    const auto end = reply.find('$', at + 1);
    return SplitFields(reply.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1),
                       separator);
}

inline std::vector<std::vector<std::string>> ListRule(std::string_view reply) {
    std::vector<std::vector<std::string>> records;
    for (std::size_t at = reply.find('$'); at != std::string_view::npos && at + 1 < reply.size() && records.size() < 10;
         at = reply.find('$', at + 1)) {
        const auto end = reply.find('*', at + 1);
        records.push_back(
            SplitFields(reply.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1), ' '));
    }
    return records;
}

// A reply the game reads as a failure of every rule: no "$" and none of the tokens.
inline bool ReadsAsFailure(std::string_view reply) {
    return reply.find('$') == std::string_view::npos && !HasToken(reply, "ok") && !HasToken(reply, "is");
}

}  // namespace kavra::server::testing
