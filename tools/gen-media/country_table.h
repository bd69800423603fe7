#pragma once
// Reads the country tables by continent (assets/countries.tsv) for the flag generator and its tests.

#include <string>
#include <vector>

namespace kavra::media {

struct Country {
    int continent = 0;      // 1..6
    int number = 0;         // 0 is "Unknown"
    std::string name;       // English name, UTF-8
    std::string shortName;  // name without blanks; may be empty
    std::string flagCode;   // two-letter code of the flag picture; empty: no flag
};

inline constexpr int kContinentCount = 6;

struct CountryTable {
    // countries[c - 1] holds continent c in number order, entry 0 first.
    std::vector<std::vector<Country>> continents;
};

// Parses the table text. Lines starting with '#' and the header row are skipped. On failure
// returns false and puts a message naming the line into error.
bool ParseCountryTable(const std::string& text, CountryTable& table, std::string& error);
bool ReadCountryTable(const std::string& path, CountryTable& table, std::string& error);

// Resource name of the flag list of a continent (1..6): "ILEuro", "ILAsia", ...
std::string FlagListName(int continent);

}  // namespace kavra::media
