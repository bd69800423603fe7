#pragma once
// The seat secret: what proves that a table connection belongs to the account that took the seat.
// The tournament service makes one for every seat taken with the account's password and gives it
// in the take-seat reply; the table connection presents it in its announce frame, and the table
// server lets in only a connection that presents the seat's secret, whatever its address.
//
// Where it travels, so that every existing reader keeps working:
//   take-seat reply  "ok", then a single record whose field 1 is the secret: "ok$<secret>$". The
//                    token rule still finds "ok" (the secret's letters can form none of "ok", "is"
//                    or "no"), and an older game ignores the record.
//   announce frame   "connect", the seat digit, the secret in bytes 9 to 40, "#" fill, the seat
//                    digit in byte 50: still 50 bytes, still read by an older server, which looks
//                    only at "connect" and the two seat digits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavra::protocol {

// 128 random bits as 32 lowercase hexadecimal digits: no "#" (the frame fill), no record marks and
// no letter of the reply tokens.
inline constexpr std::size_t kSeatSecretBytes = 16;
inline constexpr std::size_t kSeatSecretLength = 2 * kSeatSecretBytes;

using SeatSecretBytes = std::array<std::uint8_t, kSeatSecretBytes>;

std::string SeatSecretText(const SeatSecretBytes& bytes);
bool IsSeatSecret(std::string_view text);

}  // namespace kavra::protocol
