/*
 * Checks ParseDateRule and ParseHolidayTable, the reader of the tab-separated holiday list. Date
 * fields come in three forms: a fixed day and month with an optional event year, the nth or last
 * weekday of a month, and an offset from either Easter. Each form is checked for the fields it
 * fills and for the malformed or impossible values it refuses. Table cases start from a good
 * 13-field row, change one field, and expect a message naming the line and the fault, with no row
 * kept.
 */
#include "calendar/holiday_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavra::calendar {
namespace {

using Kind = DateRule::Kind;

TEST(HolidayTable, ReadsEveryDateForm) {
    struct Case {
        const char* field;
        Kind kind;
        int day, month, eventYear, week, weekday, offset;
    };
    // Year 0000 reads as event year 0. The weekday form gives week, weekday and month, with l for
    // the last week, and the Easter form takes p or k followed by 000 or a sign and two digits.
    const Case cases[] = {
        {"01.01.0000", Kind::kFixed, 1, 1, 0, 0, 0, 0},
        {"09.05.1945", Kind::kFixed, 9, 5, 1945, 0, 0, 0},
        {"****3.2.01", Kind::kNthWeekday, 0, 1, 0, 3, 2, 0},
        {"****4.5.11", Kind::kNthWeekday, 0, 11, 0, 4, 5, 0},
        {"****l.1.07", Kind::kLastWeekday, 0, 7, 0, 0, 1, 0},
        {"pasha.p000", Kind::kOrthodoxEaster, 0, 0, 0, 0, 0, 0},
        {"pasha.p-07", Kind::kOrthodoxEaster, 0, 0, 0, 0, 0, -7},
        {"pasha.p+40", Kind::kOrthodoxEaster, 0, 0, 0, 0, 0, 40},
        {"pasha.k000", Kind::kCatholicEaster, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto rule = ParseDateRule(c.field);
        ASSERT_TRUE(rule) << c.field;
        EXPECT_EQ(rule->kind, c.kind) << c.field;
        EXPECT_EQ(rule->day, c.day) << c.field;
        EXPECT_EQ(rule->month, c.month) << c.field;
        EXPECT_EQ(rule->eventYear, c.eventYear) << c.field;
        EXPECT_EQ(rule->week, c.week) << c.field;
        EXPECT_EQ(rule->weekday, c.weekday) << c.field;
        EXPECT_EQ(rule->offset, c.offset) << c.field;
    }
}

TEST(HolidayTable, RefusesDatesThatCannotBe) {
    // Refused are a one-digit day, days a month cannot have, 29 February with year 0000 or 1945,
    // zero or too-large parts, wrong separators, a trailing space, week 0 or 6, weekday 0 or 8, an
    // unknown Easter letter, and offsets that are not a single sign with two digits.
    for (const char* field : {"",           "1.1.0000",   "31.04.0000", "29.02.0000",  "29.02.1945", "00.01.0000",
                              "01.13.0000", "0a.01.0000", "01-01-0000", "01.01.0000 ", "****6.2.01", "****0.2.01",
                              "****3.8.01", "****3.0.01", "****3.2.13", "****x.2.01",  "****3-2-01", "pasha.p+4",
                              "pasha.p 40", "pasha.px40", "pasha.q000", "pasha.p+-1"}) {
        EXPECT_FALSE(ParseDateRule(field)) << '"' << field << '"';
    }
}

// Joins fields into one table line.
std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    // Fields are separated by tabs, with none before the first.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line + "\n";
}

// Date, group and picture come first, then ten names; a row's names[i] comes from field 3 + i, so
// field 4 becomes names[1] and field 12 becomes names[9].
std::vector<std::string> GoodRow(const std::string& picture = "R_NEWYEAR") {
    return {"01.01.0000", "ALL",  picture,     "New Year", "Новый год", "Neujahr", "Nouvel An",
            "Año Nuevo",  "元旦", "Capodanno", "Nový rok", "元日",      "신정"};
}

std::vector<std::string> With(std::vector<std::string> fields, std::size_t index, std::string value) {
    fields[index] = std::move(value);
    return fields;
}

TEST(HolidayTable, ReadsCommentsByteOrderMarkAndCrLf) {
    std::vector<std::string> commented = GoodRow("R_SECOND0");
    commented.push_back("a comment nothing reads");
    // A UTF-8 byte order mark and a CRLF comment line come first, and an empty line separates the
    // rows; the second row carries a fourteenth field that must be ignored.
    const std::string source = "\xEF\xBB\xBF# heading\r\n" + Line(GoodRow()) + "\n" + Line(commented);
    const HolidayTable table = ParseHolidayTable(source);
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].names[1], "Новый год");
    EXPECT_EQ(table.rows[0].line, 2);
    EXPECT_EQ(table.rows[1].picture, "R_SECOND0");
    EXPECT_EQ(table.rows[1].names[9], "신정");
}

TEST(HolidayTable, NamesEveryFaultyLine) {
    struct Case {
        const char* what;
        std::vector<std::string> row;
        const char* message;
    };
    std::vector<std::string> shortRow = GoodRow();
    shortRow.pop_back();
    // Field 4 holds the ru name, 5 the de name and 6 the fr name. R_VOSKRIS is refused because the
    // calendar already uses it as a year card.
    const Case cases[] = {
        {"a missing name", shortRow, "found 12 fields"},
        {"an unknown date form", With(GoodRow(), 0, "31.02.0000"), "unknown date form"},
        {"an unknown group", With(GoodRow(), 1, "ITA"), "unknown group"},
        {"a short picture name", With(GoodRow(), 2, "R_NEW"), "picture"},
        {"a small letter in the picture", With(GoodRow(), 2, "R_NewYear"), "picture"},
        {"a picture of the calendar itself", With(GoodRow(), 2, "R_VOSKRIS"), "picture"},
        {"an empty name", With(GoodRow(), 5, ""), "de name"},
        {"a # in a name", With(GoodRow(), 6, "Nouvel#An"), "fr name"},
        {"an English copy in Russian", With(GoodRow(), 4, "New Year"), "ru name is the English one"},
        {"an English copy in Korean", With(GoodRow(), 12, "New Year"), "ko name is the English one"},
        {"malformed UTF-8", With(GoodRow(), 4, "\xD0"), "UTF-8"},
    };
    for (const Case& c : cases) {
        const HolidayTable table = ParseHolidayTable("# one faulty row\n" + Line(c.row));
        ASSERT_FALSE(table.errors.empty()) << c.what;
        EXPECT_NE(table.errors.front().find("line 2: "), std::string::npos) << c.what << ": " << table.errors.front();
        EXPECT_NE(table.errors.front().find(c.message), std::string::npos) << c.what << ": " << table.errors.front();
        EXPECT_TRUE(table.rows.empty()) << c.what;
    }

    std::vector<std::string> latinCopies = GoodRow();
    // English copied into the de, fr, es, it and cs columns is also an error; which message it
    // gives is not checked.
    for (const std::size_t column : {5u, 6u, 7u, 9u, 10u}) latinCopies[column] = "New Year";
    EXPECT_FALSE(ParseHolidayTable(Line(latinCopies)).errors.empty());

    // A picture used in two rows gives a single error, reported at the second of them.
    const HolidayTable twice = ParseHolidayTable(Line(GoodRow()) + Line(GoodRow()));
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_NE(twice.errors.front().find("line 2: picture \"R_NEWYEAR\" is used twice"), std::string::npos);
}

}  // namespace
}  // namespace kavra::calendar
