// Any bytes as a web front request's query string and Accept-Language header (cut where the first
// byte says): parsing never crashes, keeps a bounded number of pairs, and the page language is
// always one of the game's ten.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "server/web_front/language.h"
#include "tests/support/fuzz_target.h"

using namespace kavra::server::web_front;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = std::min<std::size_t>(data[0] * 8u, rest.size());
    const std::string_view query = rest.substr(0, cut);
    const std::string_view header = rest.substr(cut);

    const auto pairs = ParseQuery(query);
    if (pairs.size() > query.size() + 1) std::abort();
    const auto lang = QueryValue(pairs, "lang");
    if (const auto code = lang ? LanguageOfCode(*lang) : std::nullopt; code && (*code < 0 || *code > 9)) std::abort();
    if (const auto asked = LanguageOfAcceptLanguage(header); asked && (*asked < 0 || *asked > 9)) std::abort();
    const PageLanguage page = ChooseLanguage(lang, header);
    if (page.language < 0 || page.language > 9) std::abort();
    if (LanguageCode(page.language).size() != 2) std::abort();
    return 0;
}
