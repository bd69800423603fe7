#pragma once
// Which of the game's ten languages a page is written in: the "lang" query value when it names
// one, else the best of the browser's Accept-Language list, else English. Nothing is remembered
// between requests; the pages carry an explicit choice along in their links instead.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavra::server::web_front {

// The two-letter code of a language index 0..9 ("en", "ru", ... "ko"), as used in "lang=" and in
// the pages' lang attribute.
std::string_view LanguageCode(int language);
// The language index of a code, in any letter case; nothing for any other text.
std::optional<int> LanguageOfCode(std::string_view code);

// The language an Accept-Language header asks for most: the entry with the highest q-value whose
// primary tag is one of ours ("de-AT" is German), earlier entries first on equal values; entries
// with q=0 are refused. Nothing when none fits. Reads at most the first few dozen entries.
std::optional<int> LanguageOfAcceptLanguage(std::string_view header);

// A query string ("a=1&b=%20x") as name and value pairs, percent-decoded, "+" read as a space.
// Malformed escapes are kept as written; pairs beyond a sane count are dropped.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);

// The first value of `name` in a parsed query.
std::optional<std::string> QueryValue(const std::vector<std::pair<std::string, std::string>>& query,
                                      std::string_view name);

// The language of a page and whether it was chosen explicitly (then links carry it along).
struct PageLanguage {
    int language = 0;
    bool chosen = false;
};
PageLanguage ChooseLanguage(const std::optional<std::string>& langValue, std::string_view acceptLanguage);

}  // namespace kavra::server::web_front
