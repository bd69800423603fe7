#pragma once
// The one place that converts between UTF-8 (in memory) and Windows-1251 (files and wire texts).
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

// Characters that have no Windows-1251 form become '?'; so does every byte of malformed UTF-8.
std::string Utf8To1251(std::string_view utf8);

// The same conversion for text that must not be damaged: nothing when a character has no
// Windows-1251 form or the UTF-8 is malformed.
std::optional<std::string> Utf8To1251Exactly(std::string_view utf8);

// Every byte has a mapping, so this never fails.
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace kavra
