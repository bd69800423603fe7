/*
 * Turns the secret's bytes into lowercase hex text and checks that received text has exactly that
 * shape.
 */
#include "protocol/seat_secret.h"

namespace kavra::protocol {

namespace {
constexpr std::string_view kDigits = "0123456789abcdef";
}

std::string SeatSecretText(const SeatSecretBytes& bytes) {
    std::string text;
    text.reserve(kSeatSecretLength);
    for (const std::uint8_t b : bytes) {
        // The high half of each byte comes first: 0x3a gives "3" then "a".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

bool IsSeatSecret(std::string_view text) {
    return text.size() == kSeatSecretLength && text.find_first_not_of(kDigits) == std::string_view::npos;
}

}  // namespace kavra::protocol
