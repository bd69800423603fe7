/*
 * Turns arbitrary bytes into terminal text, JSON string literals, CSV fields and padded tables. A
 * shared walker splits input into well-formed UTF-8 characters and single stray bytes, and each
 * output form decides per character whether to copy or escape it. CsvField also marks parts a
 * spreadsheet could run as formulas before escaping and quoting, and table widths are counted in
 * characters after escaping.
 */
#include "text_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "command_registry.h"
#include "words/utf8.h"

namespace kavra::tool {

namespace {

// Only called with decoded code points, so 0x80..0x9F here means U+0080..U+009F, not raw bytes;
// tab and line feed count as controls.
bool IsControl(std::uint32_t codePoint) {
    return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F);
}

std::string HexEscape(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        char hex[8];
        // Each byte becomes four characters, e.g. byte 0x1B gives \x1B; eight bytes hold them plus
        // the terminator.
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        text += hex;
    }
    return text;
}

// Calls `valid(codePoint, sequence)` for each well-formed character and `malformed(byte)` for
// each byte that is not part of one.
template <typename Valid, typename Malformed>
void ForEachCharacter(std::string_view bytes, Valid valid, Malformed malformed) {
    while (!bytes.empty()) {
        const auto character = DecodeUtf8At(bytes, 0);
        // A byte that starts no well-formed sequence is reported alone and skipped, so the loop
        // always advances.
        if (!character) {
            malformed(bytes.substr(0, 1));
            bytes.remove_prefix(1);
        } else {
            valid(static_cast<std::uint32_t>(character->code), bytes.substr(0, character->length));
            bytes.remove_prefix(character->length);
        }
    }
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    ForEachCharacter(
        text, [&](std::uint32_t, std::string_view) { ++count; }, [&](std::string_view) { ++count; });
    return count;
}

}  // namespace

std::string Escaped(std::string_view bytes) {
    std::string text;
    ForEachCharacter(
        bytes,
        [&](std::uint32_t codePoint, std::string_view sequence) {
            // A control character has every byte of its sequence hex-escaped, e.g. U+0085 encoded
            // as C2 85 prints as \xC2\x85.
            text += IsControl(codePoint) ? HexEscape(sequence) : std::string(sequence);
        },
        [&](std::string_view byte) { text += HexEscape(byte); });
    return text;
}

std::string JsonString(std::string_view bytes) {
    std::string text = "\"";
    ForEachCharacter(
        bytes,
        [&](std::uint32_t codePoint, std::string_view sequence) {
            if (codePoint == '"') text += "\\\"";
            else if (codePoint == '\\') text += "\\\\";
            else if (IsControl(codePoint)) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(codePoint));
                text += escape;
            } else {
                text += sequence;
            }
        },
        [&](std::string_view byte) {
            // A JSON backslash goes before the \xNN text so the literal holds a literal backslash
            // rather than an invalid escape.
            text += '\\';
            text += HexEscape(byte);
        });
    return text + "\"";
}

namespace {

bool IsPlainDecimal(std::string_view bytes) {
    // One leading minus is allowed, then digits, optionally a point and more digits: '-12.25'
    // passes, '-.5', '1.' and '+3' do not.
    if (!bytes.empty() && bytes.front() == '-') bytes.remove_prefix(1);
    const std::size_t point = bytes.find('.');
    const std::string_view whole = bytes.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : bytes.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(whole) && (point == std::string_view::npos || digits(fraction));
}

// A spreadsheet may split a text at a comma, as CSV does, or at a semicolon, as it does in many
// locales; a tab or a line break never reaches it unescaped.
constexpr std::string_view kCellSeparators = ",;";

bool IsFormulaStart(char c) { return std::string_view("=+-@\t\r").find(c) != std::string_view::npos; }

// Where an apostrophe goes: before a formula start that begins the text or a part of it after a
// separator (spaces before it count for nothing), unless that part is a plain decimal number.
std::vector<std::size_t> FormulaStarts(std::string_view bytes) {
    std::vector<std::size_t> starts;
    std::size_t partStart = 0;
    // Uses <= so a separator at the very end still yields an empty final part; the break below
    // ends the loop.
    while (partStart <= bytes.size()) {
        const std::size_t separator = bytes.find_first_of(kCellSeparators, partStart);
        const std::size_t partEnd = separator == std::string_view::npos ? bytes.size() : separator;
        const std::string_view part = bytes.substr(partStart, partEnd - partStart);
        const std::size_t first = part.find_first_not_of(' ');
        // Example: 'a, =1' gives parts 'a' and ' =1'; the second part starts at 2 and its first
        // non-space is at offset 1, so the apostrophe goes at 3.
        if (first != std::string_view::npos && IsFormulaStart(part[first]) && !IsPlainDecimal(part.substr(first)))
            starts.push_back(partStart + first);
        if (separator == std::string_view::npos) break;
        partStart = separator + 1;
    }
    return starts;
}

}  // namespace

std::string CsvField(std::string_view bytes) {
    std::string text;
    std::size_t from = 0;
    for (const std::size_t start : FormulaStarts(bytes)) {
        // Formula starts and separators are ASCII: never inside a character, however malformed.
        text += Escaped(bytes.substr(from, start - from)) + "'";
        from = start;
    }
    text += Escaped(bytes.substr(from));
    // Example: '1,-2' gets no apostrophe because '-2' is a plain decimal, but the comma makes it
    // quoted as "1,-2".
    const bool quote = text.find_first_of(",;\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string TextTable::Render() const {
    std::vector<std::vector<std::string>> cells;
    cells.push_back(heading);
    for (const auto& row : rows) cells.push_back(row);
    std::vector<std::size_t> widths(heading.size(), 0);
    for (auto& row : cells) {
        // Every row is cut or padded with empty cells to the heading's column count, so widths and
        // alignRight index by heading column.
        row.resize(heading.size());
        for (std::size_t column = 0; column < row.size(); ++column) {
            row[column] = Escaped(row[column]);
            // Widths are measured on escaped text, so a control byte counts as its four-character
            // escape.
            widths[column] = std::max(widths[column], CharacterCount(row[column]));
        }
    }
    std::string text;
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string padding(widths[column] - CharacterCount(row[column]), ' ');
            const bool right = column < alignRight.size() && alignRight[column];
            if (column > 0) line += "  ";
            line += right ? padding + row[column] : row[column] + padding;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + '\n';
    }
    return text;
}

std::optional<std::string> PointDecimal(std::string_view column) {
    const std::size_t first = column.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::string text(column.substr(first, column.find_last_not_of(' ') - first + 1));
    const std::size_t mark = text.find_first_of(",.");
    // Only the first comma or point becomes the decimal point; a second mark fails the digit check
    // on the fraction.
    if (mark != std::string::npos) text[mark] = '.';
    const std::size_t digitsFrom = text[0] == '-' ? 1 : 0;
    const std::string whole =
        text.substr(digitsFrom, mark == std::string::npos ? std::string::npos : mark - digitsFrom);
    const std::string fraction = mark == std::string::npos ? "" : text.substr(mark + 1);
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    // Example: '  -1,50' trims to '-1,50', becomes '-1.50' with whole '1' and fraction '50', and
    // is returned; '1,' fails on its empty fraction.
    if (!digits(whole) || (mark != std::string::npos && !digits(fraction))) return std::nullopt;
    return text;
}

int FileFault(std::string_view command, std::string_view file, std::string_view message) {
    std::cerr << "kavra-tool: " << Escaped(command) << ": " << Escaped(file) << ": " << Escaped(message) << '\n';
    return kExitFault;
}

}  // namespace kavra::tool
