#pragma once
// The protocol's reply rules, as the game reads them, with fields numbered the way the server tests
// number them: element 0 is the empty piece before the marker, so field 1 is element 1. Nothing on
// failure.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/web_reply.h"

namespace kavra::server::testing {

using protocol::web::HasToken;

inline std::optional<long long> NumberRule(std::string_view reply) {
    const auto number = protocol::web::ReplyNumber(reply);
    return number ? std::optional<long long>(*number) : std::nullopt;
}

inline std::optional<long long> PointsRule(std::string_view reply) {
    const auto points = protocol::web::ReplyPoints(reply);
    return points ? std::optional<long long>(*points) : std::nullopt;
}

inline std::vector<std::string> NumberedFromOne(std::vector<std::string> fields) {
    fields.insert(fields.begin(), std::string());
    return fields;
}

inline std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator = ' ') {
    auto fields = protocol::web::SingleRecord(reply, separator);
    if (!fields) return std::nullopt;
    return NumberedFromOne(std::move(*fields));
}

inline std::vector<std::vector<std::string>> ListRule(std::string_view reply) {
    std::vector<std::vector<std::string>> records;
    for (auto& fields : protocol::web::ListRecords(reply)) records.push_back(NumberedFromOne(std::move(fields)));
    return records;
}

// A reply the game reads as a failure of every rule: no "$" and none of the tokens.
inline bool ReadsAsFailure(std::string_view reply) {
    return reply.find('$') == std::string_view::npos && !HasToken(reply, "ok") && !HasToken(reply, "is");
}

}  // namespace kavra::server::testing
