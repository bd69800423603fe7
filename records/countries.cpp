/*
 * Looks countries up in the generated per-continent tables by number, by code and by name. Every
 * lookup checks the continent against kContinentCount and the number against the table's count,
 * then falls back to entry 0 or to the default country, so no caller indexes past a table. Codes
 * are built and parsed as "D-NNN" text, and CountryOfCode and CountryOfName turn them back into
 * the three texts through CountryName.
 */
#include "records/countries.h"

namespace kavra::account {

int CountryCount(int continent) {
    if (continent < 1 || continent > kContinentCount) return 0;
    return detail::kContinentTables[continent - 1].count;
}

CountryTexts CountryName(int continent, int number) {
    // The default code parses to continent 1, number 1, so the call comes back here with a valid
    // continent and ends there.
    if (continent < 1 || continent > kContinentCount) return CountryOfCode(kDefaultCountryCode);
    const ContinentTable& table = detail::kContinentTables[continent - 1];
    if (number < 0 || number >= table.count) number = 0;
    const CountryEntry& entry = table.entries[number];
    return {entry.name, entry.shortName, CountryCode(continent, number)};
}

std::vector<std::string> CountryNames(int continent) {
    std::vector<std::string> names;
    const int count = CountryCount(continent);
    names.reserve(static_cast<std::size_t>(count));
    // CountryCount gives 0 for a continent outside the tables, so the indexing below never runs
    // for it.
    for (int n = 0; n < count; ++n) names.emplace_back(detail::kContinentTables[continent - 1].entries[n].name);
    return names;
}

std::string CountryNameIn(int continent, int number, int language) {
    if (continent < 1 || continent > kContinentCount) return CountryName(continent, number).name;
    const ContinentTable& table = detail::kContinentTables[continent - 1];
    if (number < 0 || number >= table.count) number = 0;
    const CountryEntry& entry = table.entries[number];
    if (language < 1 || language > kOtherLanguages) return entry.name;
    const char* other = entry.other[language - 1];
    // A null or empty name in that language falls back to the English name.
    return other && *other ? other : entry.name;
}

std::vector<std::string> CountryNamesIn(int continent, int language) {
    std::vector<std::string> names;
    const int count = CountryCount(continent);
    names.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) names.push_back(CountryNameIn(continent, n, language));
    return names;
}

std::string CountryCode(int continent, int number) {
    // Accepts continents up to 9, more than the tables hold, since one digit fits; for example (2,
    // 45) gives "2-045".
    if (continent < 1 || continent > 9 || number < 0 || number > 999) return {};
    std::string code(5, '-');
    code[0] = static_cast<char>('0' + continent);
    code[2] = static_cast<char>('0' + number / 100);
    code[3] = static_cast<char>('0' + number / 10 % 10);
    code[4] = static_cast<char>('0' + number % 10);
    return code;
}

bool ParseCountryCode(std::string_view code, int& continent, int& number) {
    continent = 0;
    number = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (code.size() != 5 || !digit(code[0]) || code[1] != '-' || !digit(code[2]) || !digit(code[3]) || !digit(code[4]))
        return false;
    continent = code[0] - '0';
    number = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
    return true;
}

CountryTexts CountryOfCode(std::string_view code) {
    int continent = 0;
    int number = 0;
    // A code such as "7-003" parses but names no table, so it reads as "1-001".
    if (!ParseCountryCode(code, continent, number) || continent < 1 || continent > kContinentCount) {
        continent = 1;
        number = 1;
    }
    return CountryName(continent, number);
}

std::optional<CountryTexts> CountryOfName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Number 0 ("Unknown") is no country.
    for (int continent = 1; continent <= kContinentCount; ++continent) {
        const ContinentTable& table = detail::kContinentTables[continent - 1];
        // Continents are searched in order, and the first exact match wins.
        for (int n = 1; n < table.count; ++n) {
            const CountryEntry& entry = table.entries[n];
            if (name == entry.shortName || name == entry.name) return CountryName(continent, n);
        }
    }
    return std::nullopt;
}

}  // namespace kavra::account
