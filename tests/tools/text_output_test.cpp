#include <gtest/gtest.h>

#include "text_output.h"

namespace kavra::tool {
namespace {

// One input with the exact text expected from each of the three outputs.
struct Case {
    const char* input;
    const char* escaped;
    const char* json;
    const char* csv;
};

TEST(TextOutput, BytesFromFilesAreEscapedForEachOutput) {
    const Case cases[] = {
        {"Ann", "Ann", "\"Ann\"", "Ann"},
        {"\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA", "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA", "\"\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA\"",
         "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA"},  // valid UTF-8 stays
        {"\xE4\xB8\xAD\xF0\x9F\x82\xA1", "\xE4\xB8\xAD\xF0\x9F\x82\xA1", "\"\xE4\xB8\xAD\xF0\x9F\x82\xA1\"",
         "\xE4\xB8\xAD\xF0\x9F\x82\xA1"},                               // three and four bytes
        {"a\x1B[2Jb", "a\\x1B[2Jb", "\"a\\u001B[2Jb\"", "a\\x1B[2Jb"},  // ESC
        {"\t\r\n\x7F", "\\x09\\x0D\\x0A\\x7F", "\"\\u0009\\u000D\\u000A\\u007F\"", "'\\x09\\x0D\\x0A\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m", "\"\\u009B31m\"", "\\xC2\\x9B31m"},                                 // C1 control as UTF-8
        {"\xFF\xC3", "\\xFF\\xC3", "\"\\\\xFF\\\\xC3\"", "\\xFF\\xC3"},                       // malformed, cut short
        {"\xC0\xAF", "\\xC0\\xAF", "\"\\\\xC0\\\\xAF\"", "\\xC0\\xAF"},                       // overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\"\\\\xED\\\\xA0\\\\x80\"", "\\xED\\xA0\\x80"},  // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\"\\\\xF4\\\\x90\\\\x80\\\\x80\"", "\\xF4\\x90\\x80\\x80"},
        {"say \"hi\", \\o/", "say \"hi\", \\o/", "\"say \\\"hi\\\", \\\\o/\"", "\"say \"\"hi\"\", \\o/\""},
        {" padded ", " padded ", "\" padded \"", "\" padded \""},
        {"", "", "\"\"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Escaped(c.input), c.escaped) << c.input;
        EXPECT_EQ(JsonString(c.input), c.json) << c.input;
        EXPECT_EQ(CsvField(c.input), c.csv) << c.input;
    }
    // The length is given so the string keeps its embedded NUL, which would end a C string;
    // Escaped writes it as \x00 like any other control.
    EXPECT_EQ(Escaped(std::string("a\0b", 3)), "a\\x00b");
}

// A cell, or any part of it after a semicolon or comma, that starts with =, +, -, @, a tab or a
// carriage return gets an apostrophe unless it is a plain number such as -35; leading spaces are
// passed over before that check, and a field holding quotes, separators or edge spaces is quoted
// with its quotes doubled.
TEST(TextOutput, CsvTextThatASpreadsheetWouldRunStartsWithAnApostrophe) {
    const std::pair<const char*, const char*> cells[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\\x09x"},
        {"\r=1", "'\\x0D=1"},
        {"-", "'-"},
        {"-35", "-35"},
        {"-12.250000", "-12.250000"},
        {"7", "7"},
        {"Ann=1", "Ann=1"},
        {" =1+1", "\" '=1+1\""},
        // A spreadsheet that splits at semicolons or commas sees each part as a cell of its own.
        {"x;=1+1", "\"x;'=1+1\""},
        {"a,-2+3", "\"a,'-2+3\""},
        {"Ann; @SUM(A1)", "\"Ann; '@SUM(A1)\""},
        {"=a;=b,+c", "\"'=a;'=b,'+c\""},
        {"x;\t=1", "\"x;'\\x09=1\""},
        {"a;-35", "\"a;-35\""},
        {"a;b", "\"a;b\""},
        {"a;", "\"a;\""},
    };
    for (const auto& [cell, csv] : cells) EXPECT_EQ(CsvField(cell), csv) << cell;
}

// Leading spaces go and a single comma becomes a point; a plus sign, inner spaces, missing digits
// on either side of the comma, more than one comma, exponents and hex all give nullopt.
TEST(TextOutput, StoredDecimalsReadWithAPoint) {
    const std::pair<const char*, const char*> numbers[] = {
        {"      2,14", "2.14"}, {"  -12,250000", "-12.250000"}, {"7", "7"}, {" 0,00", "0.00"}, {"1.5", "1.5"}};
    for (const auto& [column, expected] : numbers) EXPECT_EQ(PointDecimal(column), expected) << column;
    for (const char* column : {"", "   ", "#", "-", ",5", "5,", "1,2,3", "+1,00", "1 ,00", "- 1,00", "1e5", "0x10"})
        EXPECT_EQ(PointDecimal(column), std::nullopt) << column;
}

// Widths count characters after escaping: the escaped a\x1B is five characters and sets the name
// column to five, while the four-byte, two-character name pads as two; columns are parted by two
// spaces and right-aligned ones pad on the left.
TEST(TextOutput, TableColumnsLineUpInCharactersNotBytes) {
    TextTable table;
    table.heading = {"n", "name", "points"};
    table.alignRight = {true, false, true};
    table.rows = {{"1", "\xD0\x81\xD0\xB6", "5"}, {"10", "a\x1B", "-35"}};
    EXPECT_EQ(table.Render(),
              " n  name   points\n"
              " 1  \xD0\x81\xD0\xB6          5\n"
              "10  a\\x1B     -35\n");
}

}  // namespace
}  // namespace kavra::tool
