#pragma once
// Every byte that kavra-tool prints from a file or an argument goes through these, so a damaged
// file can never send control sequences to the terminal or break a CSV or JSON line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::tool {

// Valid UTF-8 and printable ASCII as they are; control bytes (including tab, DEL and the C1
// controls U+0080..U+009F) and every byte of malformed UTF-8 as "\xNN".
std::string Escaped(std::string_view bytes);

// A JSON string literal with its quotes: control characters as \u00XX, malformed UTF-8 bytes as
// the text "\xNN" (its backslash escaped).
std::string JsonString(std::string_view bytes);

// One CSV field (RFC 4180): the escaped text, in double quotes with inner quotes doubled when it
// holds a comma, a semicolon, a quote, a line break or a space at either end. A text that a
// spreadsheet would run as a formula (one starting with "=", "+", "-", "@", a tab or a carriage
// return) gets an apostrophe before it, which spreadsheets read as "this is text"; so does each part
// after a comma or semicolon inside the text, in case a spreadsheet splits the cell there. A plain
// decimal number such as "-35" or "-12.25" stays a number.
std::string CsvField(std::string_view bytes);

// Columns of a plain text table: each cell is escaped, then padded to its column's width in
// characters; numbers are aligned on the right.
struct TextTable {
    std::vector<std::string> heading;
    std::vector<bool> alignRight;
    std::vector<std::vector<std::string>> rows;
    std::string Render() const;
};

// A stored decimal column ("  -1,50", "2,142857", "7") with a point instead of the comma and
// without the padding, when it is a plain number that JSON and spreadsheets read as one.
std::optional<std::string> PointDecimal(std::string_view column);

// Prints "kavra-tool: <command>: <file>: <message>" (escaped) on stderr; returns kExitFault.
int FileFault(std::string_view command, std::string_view file, std::string_view message);

}  // namespace kavra::tool
