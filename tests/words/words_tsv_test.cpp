/*
 * Feeds hand-built sources to words_tsv::Parse and checks the Table it returns. Each row carries a
 * key, per-language texts with escapes decoded, flags, and its 1-based source line. The errors
 * list holds one message per damaged line, each starting with "line N". The helpers build a line
 * as a key followed by one field per language, with an optional flags field after them, and With
 * replaces one field by index.
 */
#include "words/words_tsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavra::words_tsv {
namespace {

// Joins a key and ten slots (and optional flags) into one table line.
std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line + "\n";
}

// fields[0] is the key and the slots follow, so in these tests With index 1 is English, 2 is
// Russian and 11 is the flags field.
std::vector<std::string> Word(const std::string& key, const std::string& text) {
    std::vector<std::string> fields = {key};
    for (int language = 0; language < kLanguageCount; ++language) fields.push_back(text);
    return fields;
}

std::vector<std::string> With(std::vector<std::string> fields, std::size_t index, std::string value) {
    // Growing the vector lets an index past the last slot add the flags field.
    if (index >= fields.size()) fields.resize(index + 1);
    fields[index] = std::move(value);
    return fields;
}

TEST(WordsTsv, ReadsEscapesMarkersVariantsAndTwoRowEntries) {
    const std::string source = "\xEF\xBB\xBF# comment\r\n" + Line(Word("Ok", "Ok")) +
                               Line(With(With(Word("is gone!#2", "is gone!"), 2, "ушла!"), 10, "<empty>")) +
                               Line(With(Word("Two\\n\\rlines", "Two\\n\\rlines"), 3, "Zwei\\tTab\\\\")) +
                               Line(With(Word("\\sRow one\\s", "\\sRow one\\s"), 11, "")) +
                               Line(With(Word("\\sRow two\\s", "\\sRow two\\s"), 11, "row2")) +
                               Line(With(With(Word("HEADING", "<empty>"), 2, "HEADING"), 11, "fixed-ru")) +
                               Line(With(Word("Can`t go", "Can't go"), 11, "mended-en"));
    const Table table = Parse(source);
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_EQ(table.rows.size(), 7u);
    EXPECT_EQ(table.rows[1].key, "is gone!#2");
    EXPECT_EQ(table.rows[1].texts[0], "is gone!");
    EXPECT_EQ(table.rows[1].texts[1], "ушла!");
    // "<empty>" marks a slot as deliberately empty and decodes to "".
    EXPECT_EQ(table.rows[1].texts[9], "");
    EXPECT_EQ(table.rows[2].texts[0], "Two\n\rlines");
    EXPECT_EQ(table.rows[2].texts[2], "Zwei\tTab\\");
    // \s decodes to a space in the key as well as in the texts.
    EXPECT_EQ(table.rows[3].key, " Row one ");
    // The row2 flag marks the second row of the entry on the line before it.
    EXPECT_TRUE(table.rows[4].secondRow);
    EXPECT_TRUE(table.rows[5].fixedRussian);
    // With fixed-ru, English is "<empty>" and the heading sits only in the Russian slot.
    EXPECT_EQ(table.rows[5].texts[0], "");
    EXPECT_EQ(table.rows[2].line, 4);
    // The mended-en flag lets the English text differ from the key, which stays as written.
    EXPECT_EQ(table.rows[6].key, "Can`t go");
    EXPECT_EQ(table.rows[6].texts[0], "Can't go");
}

struct BadCase {
    const char* what;
    std::string source;
    const char* message;  // part of the expected error
};

TEST(WordsTsv, DamagedTablesAreRefusedWithTheLineNamed) {
    const std::string ok = Line(Word("Ok", "Ok"));
    // Each source holds a single fault, so the first error must name it. Field index n is reported
    // as column n+1, so index 4 gives column 5.
    const std::vector<BadCase> cases = {
        {"short line", "Ok\tOk\tOk\n", "found 3 fields"},
        {"empty slot without marker", Line(With(Word("Ok", "Ok"), 4, "")), "column 5 is empty"},
        {"unknown escape", Line(With(Word("Ok", "Ok"), 2, "\\q")), "unknown escape \\q"},
        {"backslash at the end", Line(With(Word("Ok", "Ok"), 2, "a\\")), "backslash at the end"},
        {"raw control character", Line(With(Word("Ok", "Ok"), 2, "a\x01")), "raw control character"},
        {"broken UTF-8", Line(With(Word("Ok", "Ok"), 2, "\xC3\x28")), "not valid UTF-8"},
        {"overlong UTF-8", Line(With(Word("Ok", "Ok"), 2, "\xC0\xAF")), "not valid UTF-8"},
        {"duplicate key", ok + ok, "duplicate key \"Ok\""},
        {"English differs from key", Line(With(Word("Ok", "Ok"), 1, "OK")), "English column differs"},
        {"unknown flag", Line(With(Word("Ok", "Ok"), 11, "fixed-de")), "unknown flag"},
        {"row2 without a first row", Line(With(Word("Ok", "Ok"), 11, "row2")), "row2 line must"},
        {"row2 after a comment", ok + "# note\n" + Line(With(Word("Ok2", "Ok2"), 11, "row2")), "row2 line must"},
        {"fixed-ru with English text", Line(With(Word("H", "H"), 11, "fixed-ru")), "Russian slot only"},
        {"empty key", Line(With(Word("", "<empty>"), 11, "")), "empty key"},
    };
    for (const BadCase& c : cases) {
        const Table table = Parse(c.source);
        ASSERT_FALSE(table.errors.empty()) << c.what;
        EXPECT_NE(table.errors.front().find(c.message), std::string::npos) << c.what << ": " << table.errors.front();
        // rfind at position 0 tests that the message starts with "line ".
        EXPECT_EQ(table.errors.front().rfind("line ", 0), 0u) << c.what;
    }
}

TEST(WordsTsv, EveryDamagedLineIsReportedAndGoodLinesAreKept) {
    const std::string source =
        Line(Word("Ok", "Ok")) + "broken\n" + Line(Word("Yes", "Yes")) + Line(With(Word("No", "No"), 3, ""));
    const Table table = Parse(source);
    ASSERT_EQ(table.errors.size(), 2u);
    EXPECT_EQ(table.errors[0].rfind("line 2:", 0), 0u);
    EXPECT_EQ(table.errors[1].rfind("line 4:", 0), 0u);
    // Parsing goes on past damaged lines and keeps "Ok" and "Yes".
    EXPECT_EQ(table.rows.size(), 2u);
}

}  // namespace
}  // namespace kavra::words_tsv
