#pragma once
// Line handling of the fixed-position text files.
#include <string>
#include <string_view>
#include <vector>

namespace kavra {

// Splits at CR LF, a lone LF or a lone CR. A last line without a line end still counts; an empty
// input has no lines.
std::vector<std::string> SplitLines(std::string_view bytes);

// Each line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Characters `first`..`last` (1-based, inclusive) of `line`; shorter when the line is shorter.
std::string Columns(std::string_view line, std::size_t first, std::size_t last);

// Strict decimal integer: optional sign, then digits only, no spaces. Leading and trailing spaces
// are allowed when `trimSpaces` is set (right-aligned columns).
bool ParseDecimal(std::string_view text, long long& value, bool trimSpaces = false);

std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');

// Without the spaces at either end.
std::string TrimSpaces(std::string_view text);

}  // namespace kavra
