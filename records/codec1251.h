#pragma once
// The one place that converts between UTF-8 (in memory) and Windows-1251 (files and wire texts).
#include <string>
#include <string_view>

namespace kavra {

// Characters that have no Windows-1251 form become '?'; so does every byte of malformed UTF-8.
std::string Utf8To1251(std::string_view utf8);

// Every byte has a mapping, so this never fails.
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace kavra
