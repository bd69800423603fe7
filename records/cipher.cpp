/*
 * Enciphers and deciphers text with a 16-bit running key and carries the cipher bytes as standard
 * Base64. Each byte is XORed with the key's high byte, and the key then moves on from the cipher
 * byte. Both directions feed NextKey the cipher byte, which keeps the decipherer's key in step
 * with the encipherer's.
 */
#include "cipher.h"

namespace kavra {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::uint16_t NextKey(std::uint16_t key, std::uint8_t cipherByte) {
    // The sum is taken in 32 bits and cut back to 16, so the key stays within 0..0xFFFF.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(cipherByte + key) * 52845u + 22719u) & 0xFFFFu);
}

std::string ToBase64(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    while (i + 3 <= bytes.size()) {
        const std::uint32_t n =
            (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
        i += 3;
    }
    // One or two leftover bytes give four characters ending in "==" or "=".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (rest == 2) n |= std::uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string FromBase64(std::string_view text) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // The first "=" ends the data and fewer than eight leftover bits are dropped, so padding
        // adds no byte.
        if (c == '=') break;
        const auto index = kAlphabet.find(c);
        if (index == std::string_view::npos) continue;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::string EncipherText(std::string_view plain, std::uint16_t startKey) {
    std::string bytes;
    bytes.reserve(plain.size());
    std::uint16_t key = startKey;
    for (char p : plain) {
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(p) ^ (key >> 8));
        bytes += static_cast<char>(c);
        key = NextKey(key, c);
    }
    return ToBase64(bytes);
}

std::string DecipherText(std::string_view base64, std::uint16_t startKey) {
    const std::string bytes = FromBase64(base64);
    std::string plain;
    plain.reserve(bytes.size());
    std::uint16_t key = startKey;
    for (char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(ch);
        plain += static_cast<char>(c ^ (key >> 8));
        key = NextKey(key, c);
    }
    return plain;
}

}  // namespace kavra
