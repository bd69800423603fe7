#pragma once
// The enciphered text form of service addresses and the stored account password: Base64 of a
// running-key cipher over the 8-bit text. The network layer uses the same routines.
#include <cstdint>
#include <string>
#include <string_view>

namespace kavra {

// Start value of the key for the service addresses, the stored password and the upload access.
inline constexpr std::uint16_t kPasswordKey = 0x4B2D;

// `plain` is 8-bit text (Windows-1251); the result is Base64 text.
std::string EncipherText(std::string_view plain, std::uint16_t startKey = kPasswordKey);

// The reverse. Characters outside the Base64 alphabet are skipped, so a damaged value deciphers to
// garbage rather than failing.
std::string DecipherText(std::string_view base64, std::uint16_t startKey = kPasswordKey);

}  // namespace kavra
