#pragma once
// The countries of the passport, for showing a stored country: the tables keep it as a code
// ("1-001", the world table of local games), as the short name of an account ("Russia",
// "Bosnia_Herz.") or as free text from an older game, and a page shows the flag and English name
// of whichever it is.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kavra::server::web_front {

struct Country {
    int continent = 0;
    int number = 0;
    std::string_view name;       // English, as the passport lists it
    std::string_view shortName;  // an account's Country1
    std::string_view flag;       // two-letter name of the flag picture; empty when there is none
};

namespace detail {
extern const Country kCountries[];
extern const std::size_t kCountryCount;
}  // namespace detail

// The country a stored text names: a code "D-NNN", a short name or an English name; "Unknown"
// (number 0) is a country too. Nothing for any other text.
std::optional<Country> FindCountry(std::string_view text);

}  // namespace kavra::server::web_front
