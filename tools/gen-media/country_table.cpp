/*
 * Parses a tab-separated table of countries into one list per continent, and maps continent
 * numbers to flag list resource names. ReadCountryTable loads the whole file unchanged and hands
 * the text to ParseCountryTable. The parser checks each data row and appends it to its continent's
 * list, so a country's number is also its index in that list.
 */
#include "country_table.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace kavra::media {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // Consecutive tabs give empty fields, and a line with no tab gives one field: "a\t\tb"
        // splits into "a", "", "b".
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool ParseNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x", " 12" and the empty string are all rejected.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

bool ParseCountryTable(const std::string& text, CountryTable& table, std::string& error) {
    // Any earlier contents are discarded; on failure, the rows read before the bad line stay in
    // the table.
    table.continents.assign(kContinentCount, {});
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!headerSeen) {
            headerSeen = true;
            // Only the first non-comment line is checked as a header, and only if it starts with
            // "continent" and a tab; otherwise it is parsed as data.
            if (line.rfind("continent\t", 0) == 0) continue;
        }
        const auto fields = SplitTabs(line);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (fields.size() != 5) {
            error = where + "expected 5 tab-separated fields";
            return false;
        }
        Country country;
        if (!ParseNumber(fields[0], country.continent) || country.continent < 1 ||
            country.continent > kContinentCount) {
            error = where + "continent must be 1.." + std::to_string(kContinentCount);
            return false;
        }
        auto& list = table.continents[country.continent - 1];
        // The number must equal the count of rows already read for that continent, so the third
        // row of a continent needs number 2; gaps and repeats fail.
        if (!ParseNumber(fields[1], country.number) || country.number != static_cast<int>(list.size())) {
            error = where + "country numbers must run 0, 1, 2, ... within a continent";
            return false;
        }
        country.name = fields[2];
        country.shortName = fields[3];
        country.flagCode = fields[4];
        if (country.name.empty()) {
            error = where + "empty name";
            return false;
        }
        list.push_back(std::move(country));
    }
    for (int c = 1; c <= kContinentCount; ++c) {
        if (table.continents[c - 1].empty()) {
            error = "continent " + std::to_string(c) + " has no countries";
            return false;
        }
    }
    return true;
}

bool ReadCountryTable(const std::string& path, CountryTable& table, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseCountryTable(text.str(), table, error);
}

std::string FlagListName(int continent) {
    static const std::array<const char*, kContinentCount> names = {"ILEuro", "ILAsia", "ILNAme",
                                                                   "ILSAme", "ILOcea", "ILAfri"};
    if (continent < 1 || continent > kContinentCount) return {};
    return names[continent - 1];
}

}  // namespace kavra::media
