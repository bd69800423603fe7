#pragma once
// Numbers in web requests and replies: decimal integers, and ratings written with "." as the decimal
// mark and read with either mark.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

// A decimal integer with an optional leading "-", within 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// How the game reads a rating in a reply: digits, spaces and "-" up to the first other character,
// which is the decimal mark; digits after it are the fraction. Never fails; empty text is 0.
double ParseRating(std::string_view text);

// How the services read a rating in a request, strictly: digits, an optional "-" in front and one
// "." or "," mark, at most 24 characters. Nothing for anything else.
std::optional<double> ParseDecimal(std::string_view text);

// A decimal as both sides send it: the shortest plain form with "." as the mark; magnitudes below
// 0.00001 are "0".
std::string FormatDecimal(double value);

}  // namespace kavra::protocol::web
