#pragma once
// The checks of the passport and account fields. Texts are UTF-8 in memory and checked as the
// Windows-1251 text they become; lengths count those characters.
#include <string>
#include <string_view>

namespace kavra {

inline constexpr int kFieldInvalid = 1;
inline constexpr int kFieldValidRussian = 2;  // valid, holds Russian letters
inline constexpr int kFieldValid = 3;

enum class PassportField { TypedCharacter = 0, Nick = 1, City = 2 };
enum class AccountField { TypedCharacter = 0, Nick = 1, City = 2, Password = 3, EMail = 4 };

inline constexpr int kNickLength = 12;
inline constexpr int kCityLength = 15;

int CheckPassportField(std::string_view text, PassportField mode);
// Windows-1251 text with every character outside the allowed set of the fields (and "?") replaced
// by "_": what a free text (a chat line) becomes before it is sent or stored.
std::string ReplaceDisallowed(std::string_view text1251);
int CheckAccountField(std::string_view text, AccountField mode);

}  // namespace kavra
