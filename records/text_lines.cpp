/*
 * Reads and writes the line-based fixed-position text files. SplitLines breaks file bytes into
 * lines; Columns, ParseDecimal and TrimSpaces take fields out of a line; PadLeft and PadRight
 * build fields back; JoinLines ends every line with CR LF.
 */
#include "text_lines.h"

#include <limits>

namespace kavra {

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            // A CR directly followed by LF is one line end, so "a\r\n\r\nb" gives "a", "", "b". A
            // final line end adds no empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string Columns(std::string_view line, std::size_t first, std::size_t last) {
    // A zero start, a start beyond the line or a reversed range gives an empty string. substr cuts
    // an overlong end, so columns 2..9 of "ABCDE" give "BCDE".
    if (first < 1 || first > line.size() || last < first) return {};
    return std::string(line.substr(first - 1, last - first + 1));
}

bool ParseDecimal(std::string_view text, long long& value, bool trimSpaces) {
    if (trimSpaces) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // At most eighteen digits keep result * 10 + digit within long long. A lone sign or empty text
    // fails, and value is left untouched on any failure.
    if (text.empty() || text.size() > 18) return false;
    long long result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return true;
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
    // Text already at or over the width comes back whole, never cut.
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), fill) + std::string(text);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    if (text.size() >= width) return std::string(text);
    return std::string(text) + std::string(width - text.size(), fill);
}

std::string TrimSpaces(std::string_view text) {
    // Only the space character is trimmed; text of nothing but spaces yields an empty string.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace kavra
