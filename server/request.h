#pragma once
// The services' checks of request values, after the protocol has split and decoded a body
// (protocol/web_body.h): what a stored text, a nick and a number may be.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavra::server {

// A text value is Windows-1251 without control characters, of at most `maxBytes` bytes, and
// without the characters that separate or close reply records ("$", "*", "~") or end a text-body
// field ("&").
bool IsValidText(std::string_view text, std::size_t maxBytes);
// A nick: 1 to 20 bytes of valid text, no space, no "/" or "\" (it names a picture file) and not
// starting with ".".
bool IsValidNick(std::string_view nick);
// A decimal integer that fits 32 bits, with an optional leading "-", at most 11 characters.
std::optional<std::int32_t> ParseInt(std::string_view text);

}  // namespace kavra::server
