#pragma once
// The news page carries the number of its latest item in a marker the game looks for: "ZuZNews"
// and the number in five digits. The rest of the page is for people.
#include <cstddef>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

inline constexpr std::string_view kNewsMarker = "ZuZNews";
inline constexpr std::size_t kNewsNumberDigits = 5;
// The largest number five digits hold.
inline constexpr int kMaxNewsNumber = 99999;

// "ZuZNews" and `number` (0..kMaxNewsNumber) in five digits.
std::string NewsMarker(int number);

// The number after the first marker of a page; 0 when the marker is missing or its digits are not
// a number.
int NewsNumberOf(std::string_view page);

}  // namespace kavra::protocol::web
