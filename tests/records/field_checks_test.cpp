/*
 * Table-driven checks of passport and account fields, each result being kFieldInvalid, kFieldValid
 * or kFieldValidRussian. The cases fix the length limits: a nick of 12 passes and one of 14 fails,
 * a city of 15 passes and one of 16 fails, and a password must have 4 to 12 characters. Russian
 * letters give kFieldValidRussian only where the field allows them. Spaces, "#" or characters with
 * no 1251 form make a field invalid.
 */
#include <gtest/gtest.h>

#include "records/field_checks.h"

namespace kavra {
namespace {

// The mode changes the minimum length: "A" is rejected as a nick but accepted as a typed
// character.
TEST(FieldChecks, PassportFields) {
    struct Case {
        const char* text;
        PassportField mode;
        int expected;
    };
    const Case cases[] = {
        {"", PassportField::Nick, kFieldInvalid},
        {"A", PassportField::Nick, kFieldInvalid},          // one character is no nick
        {"A", PassportField::TypedCharacter, kFieldValid},  // but a fine typed character
        {"Ann_1(x)", PassportField::Nick, kFieldValid},
        {"TwelveLetter", PassportField::Nick, kFieldValid},
        {"ThirteenLetter", PassportField::Nick, kFieldInvalid},
        {"\xD0\x90\xD0\xBD\xD1\x8F", PassportField::Nick, kFieldValidRussian},  // Аня
        {"\xD0\x81\xD0\xB6", PassportField::Nick, kFieldValidRussian},          // Ёж
        {"\xD0\x90\xD0\xBD\xD1\x8F ", PassportField::Nick, kFieldInvalid},      // the space wins
        {"Ann Lee", PassportField::Nick, kFieldInvalid},
        {"Sao Paulo", PassportField::City, kFieldInvalid},  // spaces are not allowed
        {"Fifteen-Letters", PassportField::City, kFieldValid},
        {"Sixteen--Letters", PassportField::City, kFieldInvalid},
        {"\xE4\xB8\xAD\xE6\x96\x87", PassportField::Nick, kFieldInvalid},  // no 1251 form
        {"ann#", PassportField::Nick, kFieldInvalid},
    };
    // On failure the text is printed, so Cyrillic cases show as UTF-8.
    for (const Case& c : cases) EXPECT_EQ(CheckPassportField(c.text, c.mode), c.expected) << c.text;
}

// For account fields only the city may hold Russian letters, so a Russian nick is plainly invalid
// rather than kFieldValidRussian.
TEST(FieldChecks, AccountFields) {
    struct Case {
        const char* text;
        AccountField mode;
        int expected;
    };
    // E-mail needs text on both sides of "@"; a local part of 25 characters is refused even though
    // the address is otherwise well-formed.
    const Case cases[] = {
        {"\xD0\x90\xD0\xBD\xD1\x8F", AccountField::Nick, kFieldInvalid},  // Russian only in the city
        {"\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA", AccountField::City, kFieldValidRussian},
        {"abc", AccountField::Password, kFieldInvalid},
        {"abcd", AccountField::Password, kFieldValid},
        {"abcdefghijklm", AccountField::Password, kFieldInvalid},
        {"a@b.c", AccountField::EMail, kFieldValid},
        {"@b.c", AccountField::EMail, kFieldInvalid},
        {"ab.c@", AccountField::EMail, kFieldInvalid},
        {"ab.c", AccountField::EMail, kFieldInvalid},
        {"a234567890123456789012345@b.com", AccountField::EMail, kFieldInvalid},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckAccountField(c.text, c.mode), c.expected) << c.text;
}

}  // namespace
}  // namespace kavra
