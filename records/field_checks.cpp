#include "field_checks.h"

#include <optional>
#include <string>

#include "codec1251.h"

namespace kavra {

namespace {

bool IsRussianLetter(unsigned char c) { return c >= 0xC0 || c == 0xA8 || c == 0xB8; }  // А..я, Ё, ё

bool IsAllowedOther(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!(),-.@_").find(static_cast<char>(c)) != std::string_view::npos;
}

// The character rule: 3, or 2 with Russian letters, or 1 when any character is not allowed.
int CharacterRule(const std::string& text) {
    int result = kFieldValid;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsRussianLetter(c)) {
            result = kFieldValidRussian;
        } else if (!IsAllowedOther(c)) {
            return kFieldInvalid;
        }
    }
    return result;
}

}  // namespace

std::string ReplaceDisallowed(std::string_view text1251) {
    // A free text also keeps "?": it separates nothing in a request or a reply, and a chat without
    // questions loses half its lines.
    constexpr unsigned char kQuestionMark = '?';
    std::string out(text1251);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsRussianLetter(c) && !IsAllowedOther(c) && c != kQuestionMark) ch = '_';
    }
    return out;
}

int CheckPassportField(std::string_view utf8, PassportField mode) {
    // A character without a Windows-1251 form is not allowed anywhere.
    const std::optional<std::string> text = Utf8To1251Exactly(utf8);
    if (!text || text->empty()) return kFieldInvalid;
    const auto length = text->size();
    if (mode == PassportField::Nick && length > kNickLength) return kFieldInvalid;
    if (mode == PassportField::City && length > kCityLength) return kFieldInvalid;
    if (mode != PassportField::TypedCharacter && length == 1) return kFieldInvalid;
    return CharacterRule(*text);
}

int CheckAccountField(std::string_view utf8, AccountField mode) {
    const std::optional<std::string> text = Utf8To1251Exactly(utf8);
    if (!text || text->empty()) return kFieldInvalid;
    const auto length = text->size();
    switch (mode) {
        case AccountField::Nick:
            if (length > kNickLength) return kFieldInvalid;
            break;
        case AccountField::City:
            if (length > kCityLength) return kFieldInvalid;
            break;
        case AccountField::Password:
            if (length > 12 || length < 4) return kFieldInvalid;
            break;
        case AccountField::EMail:
            if (length > 30) return kFieldInvalid;
            break;
        case AccountField::TypedCharacter:
            break;
    }
    if (mode != AccountField::TypedCharacter && length == 1) return kFieldInvalid;
    int result = CharacterRule(*text);
    // Russian letters are for the city only.
    if (result == kFieldValidRussian && mode != AccountField::City && mode != AccountField::TypedCharacter)
        result = kFieldInvalid;
    if (result == kFieldValid && mode == AccountField::EMail) {
        const auto at = text->find('@');
        if (at == std::string::npos || at == 0 || at + 1 == length) result = kFieldInvalid;
    }
    return result;
}

}  // namespace kavra
