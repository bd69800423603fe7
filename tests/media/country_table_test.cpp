// The country tables by continent that the flag lists and the passport share.

#include <gtest/gtest.h>

#include "country_table.h"

using namespace kavra::media;

namespace {

// Reads the shipped countries.tsv; a failed read becomes a test failure carrying the parser's
// error text, and the table is still returned, so the size assertions that follow stop the test.
CountryTable LoadAssets() {
    CountryTable table;
    std::string error;
    EXPECT_TRUE(ReadCountryTable(std::string(KAVRA_ASSETS_DIR) + "/countries.tsv", table, error)) << error;
    return table;
}

// Each continent list is indexed by country number, so entry 0 is the Unknown placeholder without
// a flag and real countries start at 1.
TEST(CountryTable, ContinentsHoldTheirCountriesWithUnknownFirst) {
    const CountryTable table = LoadAssets();
    ASSERT_EQ(table.continents.size(), 6u);
    // counts[c - 1] is the size of continent c's list with Unknown included; for example,
    // continent 1 holds 48 countries plus Unknown.
    const std::size_t counts[] = {49, 52, 36, 15, 24, 55};
    for (int c = 1; c <= 6; ++c) {
        const auto& list = table.continents[c - 1];
        EXPECT_EQ(list.size(), counts[c - 1]) << FlagListName(c);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0].name, "Unknown");
        EXPECT_EQ(list[0].shortName, "Unknown");
        EXPECT_TRUE(list[0].flagCode.empty()) << "Unknown has an empty picture";
        for (std::size_t n = 1; n < list.size(); ++n) {
            EXPECT_EQ(list[n].flagCode.size(), 2u) << list[n].name;
            // Short names may not contain a blank, which is why the names below use underscores or
            // abbreviations.
            EXPECT_EQ(list[n].shortName.find(' '), std::string::npos) << list[n].name;
        }
    }
}

TEST(CountryTable, EntriesUsedElsewhereSitAtTheirNumbers) {
    const CountryTable table = LoadAssets();
    const struct {
        int continent, number;
        const char* name;
        const char* shortName;
        const char* flag;
    } cases[] = {
        // The language list's flags.
        {1, 48, "United Kingdom", "United_Kingdom", "gb"},
        {1, 1, "Russia", "Russia", "ru"},
        {1, 16, "Germany", "Germany", "de"},
        {1, 15, "France", "France", "fr"},
        {1, 43, "Spain", "Spain", "es"},
        {2, 10, "China", "China", "cn"},
        {1, 24, "Italy", "Italy", "it"},
        {1, 10, "Czech Republic", "Czech_Republic", "cz"},
        {2, 20, "Japan", "Japan", "jp"},
        {2, 40, "South Korea", "South_Korea", "kr"},
        // Short names that are not simply the name without blanks.
        {1, 7, "Bosnia & Herzegovina", "Bosnia_Herz.", "ba"},
        {2, 48, "United Arab Emirates", "UAE", "ae"},
        {3, 8, "British Virgin Islands", "BVI", "vg"},
        {6, 12, "Congo Republic", "", "cg"},
        {6, 24, "Ivory Coast (Cote Divoire)", "Cote_Divoire", "ci"},
        {5, 23, "Wallis and Futuna", "Wallis-Futuna", "wf"},
        {4, 14, "Venezuela", "Venezuela", "ve"},
        {3, 35, "Virgin Islands", "Virgin_Islands", "vi"},
        {6, 54, "Zimbabwe", "Zimbabwe", "zw"},
    };
    for (const auto& c : cases) {
        const auto& list = table.continents[c.continent - 1];
        // An ASSERT rather than an EXPECT, so a number beyond the list stops this test before
        // list[c.number] would read past the end.
        ASSERT_LT(static_cast<std::size_t>(c.number), list.size());
        const Country& country = list[c.number];
        EXPECT_EQ(country.name, c.name);
        EXPECT_EQ(country.shortName, c.shortName) << c.name;
        EXPECT_EQ(country.flagCode, c.flag) << c.name;
    }
}

TEST(CountryTable, MalformedTablesAreRefusedWithTheLine) {
    const std::string header = "continent\tnumber\tname\tshort_name\tflag\n";
    std::string full;
    // full is the smallest table the parser accepts: each of the six continents with only its
    // Unknown row at number 0.
    for (int c = 1; c <= 6; ++c) full += std::to_string(c) + "\t0\tUnknown\tUnknown\t\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {header + "1\t0\tUnknown\tUnknown\n", "line 2: expected 5"},
        {header + "7\t0\tUnknown\tUnknown\t\n", "continent must be 1..6"},
        {header + "1\t1\tRussia\tRussia\tru\n", "numbers must run"},
        {header + "1\t0\tUnknown\tUnknown\t\n1\t0\tUnknown\tUnknown\t\n", "line 3: country numbers"},
        {header + "1\tx\tUnknown\tUnknown\t\n", "numbers must run"},
        {header + "1\t0\t\tUnknown\t\n", "empty name"},
        {header + "1\t0\tUnknown\tUnknown\t\n", "continent 2 has no countries"},
    };
    for (const auto& c : cases) {
        CountryTable table;
        std::string error;
        EXPECT_FALSE(ParseCountryTable(c.text, table, error)) << c.text;
        // Matched as a substring, so only the key part of each message is fixed and not its whole
        // wording.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    CountryTable table;
    std::string error;
    EXPECT_TRUE(ParseCountryTable(header + full, table, error)) << error;
    // Checks that a leading comment line, CR LF line ends and a missing header row are all
    // accepted.
    EXPECT_TRUE(ParseCountryTable("# comment\r\n" + full, table, error)) << "CR LF and no header: " << error;
}

TEST(CountryTable, FlagListNames) {
    // Continents 1 to 6 map to their list names, and 0 and 7, just outside that range, give an
    // empty string.
    const char* names[] = {"", "ILEuro", "ILAsia", "ILNAme", "ILSAme", "ILOcea", "ILAfri", ""};
    for (int c = 0; c <= 7; ++c) EXPECT_EQ(FlagListName(c), names[c]) << c;
}

}  // namespace
