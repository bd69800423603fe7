#pragma once
// The refusal of a request that named a password while its client or account has to wait after
// too many wrong ones: the request's usual refusal ("no" or "error"), then " wait " and the seconds
// left. Every copy of the game reads it as its usual refusal; ours also tells the player how long.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

inline constexpr std::string_view kWaitMarker = " wait ";

// `refusal` followed by the wait, rounded up to whole seconds (at least one).
std::string WaitRefusal(std::string_view refusal, std::chrono::milliseconds wait);

// The seconds a reply asks to wait; nothing when it is no such refusal.
std::optional<int> ReplyWaitSeconds(std::string_view reply);

}  // namespace kavra::protocol::web
