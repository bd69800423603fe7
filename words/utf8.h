#pragma once
// The one UTF-8 decoder of the tree: the words table reader and the 8-bit codec of the records both
// walk text with it, so they agree on what counts as a character and what is malformed.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kavra {

struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;  // bytes taken, 1..4
};

// The character that starts at byte `at`. Nothing when the bytes there are not well-made UTF-8: a
// byte that never starts a character, a cut sequence, an overlong form, a surrogate or a code point
// above U+10FFFF. A caller that goes on after malformed input skips one byte.
inline std::optional<Utf8Character> DecodeUtf8At(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (length > text.size() - at) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Character{code, length};
}

}  // namespace kavra
