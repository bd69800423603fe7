#pragma once
// The country tables of the passport and the account: by continent, the English name shown in the
// lists and the short name (no blanks) sent as an account's country. Country codes have the form
// "D-NNN": the continent digit 1..6, "-", the number within the continent with leading zeros.
// Number 0 is "Unknown" on every continent; any number outside a table reads as entry 0.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::account {

inline constexpr int kContinentCount = 6;
inline constexpr const char* kDefaultCountryCode = "1-001";
// The interface languages after English (words table order); a country's name in each, where the
// tables have one.
inline constexpr int kOtherLanguages = 9;

struct CountryEntry {
    const char* name;
    const char* shortName;
    const char* other[kOtherLanguages];  // empty where the English name is shown
};

struct ContinentTable {
    const CountryEntry* entries;
    int count;
};

namespace detail {
// The generated tables, continent 1 first.
extern const ContinentTable kContinentTables[kContinentCount];
}  // namespace detail

// The three texts of a country: the English name, the short name and the code.
struct CountryTexts {
    std::string name;
    std::string shortName;
    std::string code;
};

// Countries of a continent, "Unknown" included; 0 for a continent outside 1..6.
int CountryCount(int continent);
// Entry 0 for a number outside the table; a continent outside 1..6 gives the default country.
CountryTexts CountryName(int continent, int number);
// The English names of a continent in number order (the passport's country list).
std::vector<std::string> CountryNames(int continent);
// The names of a continent in interface language `language` (0 English .. 9), in number order;
// the English name stands where the tables have none in that language.
std::vector<std::string> CountryNamesIn(int continent, int language);
// The name of a country in interface language `language`, as above; numbers as in CountryName.
std::string CountryNameIn(int continent, int number, int language);

// "D-NNN" for a continent 1..9 and a number 0..999; empty otherwise.
std::string CountryCode(int continent, int number);
// Reads a code of the form above; false (and both left 0) for anything else.
bool ParseCountryCode(std::string_view code, int& continent, int& number);

// The country of a stored code: a code that does not parse, or names no continent, reads as the
// default country; a number outside its continent reads as entry 0 of that continent.
CountryTexts CountryOfCode(std::string_view code);

// The country whose short name or English name is `name` (an account's country, as the services
// show it); nothing for "Unknown", an empty or a foreign name.
std::optional<CountryTexts> CountryOfName(std::string_view name);

}  // namespace kavra::account
