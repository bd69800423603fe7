/*
 * Looks up a stored country text in detail::kCountries, by code when it has the code's shape and
 * by name otherwise.
 */
#include "server/web_front/countries.h"

namespace kavra::server::web_front {

namespace {

// "D-NNN": continent digit, "-", three digits.
std::optional<std::pair<int, int>> ParseCode(std::string_view text) {
    if (text.size() != 5 || text[1] != '-') return std::nullopt;
    for (const std::size_t i : {0u, 2u, 3u, 4u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Example: "2-015" gives continent 2 and number 0*100 + 1*10 + 5 = 15. Any other length, or no
    // '-' at index 1, is not a code.
    return std::pair{text[0] - '0', (text[2] - '0') * 100 + (text[3] - '0') * 10 + (text[4] - '0')};
}

}  // namespace

std::optional<Country> FindCountry(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto code = ParseCode(text);
    for (std::size_t i = 0; i < detail::kCountryCount; ++i) {
        const Country& country = detail::kCountries[i];
        // A text that parses as a code matches by continent and number only; any other text must
        // equal the short or English name exactly. The first match in table order is returned.
        const bool match = code ? country.continent == code->first && country.number == code->second
                                : country.shortName == text || country.name == text;
        if (match) return country;
    }
    return std::nullopt;
}

}  // namespace kavra::server::web_front
