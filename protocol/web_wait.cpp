/*
 * Builds and reads the wait refusal: WaitRefusal appends the marker and a whole number of seconds
 * to the usual refusal. ReplyWaitSeconds takes the last marker in a reply and accepts only a plain
 * number from 1 to kMaxWaitSeconds that runs to the end.
 */
#include "protocol/web_wait.h"

#include <algorithm>
#include <charconv>

namespace kavra::protocol::web {

namespace {

// A wait is at most about a minute; anything much longer is not ours.
constexpr int kMaxWaitSeconds = 3600;

}  // namespace

std::string WaitRefusal(std::string_view refusal, std::chrono::milliseconds wait) {
    // Rounded up and never below one, so 1500 ms gives 2 and 0 ms gives 1.
    const auto seconds = std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(wait).count());
    std::string reply(refusal);
    reply.append(kWaitMarker);
    reply.append(std::to_string(seconds));
    return reply;
}

std::optional<int> ReplyWaitSeconds(std::string_view reply) {
    const auto at = reply.rfind(kWaitMarker);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = reply.substr(at + kWaitMarker.size());
    int seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (error != std::errc() || end != digits.data() + digits.size() || seconds < 1 || seconds > kMaxWaitSeconds)
        return std::nullopt;
    return seconds;
}

}  // namespace kavra::protocol::web
