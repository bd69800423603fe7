/*
 * Picks a page's language and reads query strings. A language index is a position in kCodes, and
 * LanguageOfCode maps a code to its index. ChooseLanguage tries an explicit lang value first, then
 * the best Accept-Language entry, then English. ParseQuery splits and percent-decodes a query into
 * pairs, and QueryValue finds a name among them. Headers and queries are both read only up to a
 * fixed number of entries.
 */
#include "server/web_front/language.h"

#include <array>
#include <cctype>

#include "words/words.h"

namespace kavra::server::web_front {

namespace {

// Each code's position is its language index, so the order matters: index 0 is "en", the kEnglish
// fallback.
constexpr std::array<std::string_view, kLanguageCount> kCodes = {"en", "ru", "de", "fr", "es",
                                                                 "zh", "it", "cs", "ja", "ko"};
// A browser sends a handful of entries; anything far longer is not worth reading.
constexpr std::size_t kMaxAcceptEntries = 32;
// The number of pairs kept from one query string; any further pairs are dropped.
constexpr std::size_t kMaxQueryPairs = 32;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips only spaces and tabs, the whitespace allowed around Accept-Language parts.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A q-value in thousandths ("1", "0.5", "0.125"); nothing when it is not one.
std::optional<int> QualityOf(std::string_view text) {
    // Example: "0.125" gives 0*1000 + 1*100 + 2*10 + 5*1 = 125, and "1" gives 1000. "1.5" sums to
    // 1500 and is refused, and more than three decimals fail the size test.
    text = Trim(text);
    if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    int value = (text[0] - '0') * 1000;
    if (text.size() == 1) return value;
    if (text[1] != '.' || text.size() > 5) return std::nullopt;
    int scale = 100;
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9') return std::nullopt;
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value <= 1000 ? std::optional<int>(value) : std::nullopt;
}

// Gives -1 for a character that is not a hex digit, which Decode tests before using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// '+' becomes a space, and '%' followed by two hex digits becomes that byte; any other '%' stays
// as written. Example: "a%20b+c" gives "a b c".
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

// The index passes through EffectiveLanguage before it indexes kCodes.
std::string_view LanguageCode(int language) { return kCodes[static_cast<std::size_t>(EffectiveLanguage(language))]; }

std::optional<int> LanguageOfCode(std::string_view code) {
    // The code is lowered first, so "DE" and "de" both give index 2.
    const std::string lower = Lower(code);
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == lower) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> LanguageOfAcceptLanguage(std::string_view header) {
    std::optional<int> best;
    int bestQuality = 0;
    std::size_t entries = 0;
    // Reads at most kMaxAcceptEntries comma-separated entries; each pass takes one entry and moves
    // header past its comma.
    while (!header.empty() && entries++ < kMaxAcceptEntries) {
        const auto comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);

        const auto semicolon = entry.find(';');
        const std::string_view tag = Trim(entry.substr(0, semicolon));
        int quality = 1000;
        if (semicolon != std::string_view::npos) {
            const std::string_view parameter = Trim(entry.substr(semicolon + 1));
            // A parameter that is not "q=", or a q-value that does not parse, drops the whole
            // entry.
            if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') || parameter[1] != '=') continue;
            const auto parsed = QualityOf(parameter.substr(2));
            if (!parsed) continue;
            quality = *parsed;
        }
        // Only the primary tag counts, so "de-AT" is looked up as "de".
        const auto language = LanguageOfCode(tag.substr(0, tag.find('-')));
        // Because the comparison is strict, a q of 0 never wins and an equal q keeps the earlier
        // entry. Example: "fr-CH, de;q=0.9" gives fr at 1000 over de at 900.
        if (language && quality > bestQuality) {
            best = language;
            bestQuality = quality;
        }
    }
    return best;
}

std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Empty pieces such as those from "&&" are skipped and do not count toward the limit. A piece
    // without '=' gets an empty value.
    while (!query.empty() && pairs.size() < kMaxQueryPairs) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        pairs.emplace_back(Decode(pair.substr(0, equals)),
                           equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1)));
    }
    return pairs;
}

std::optional<std::string> QueryValue(const std::vector<std::pair<std::string, std::string>>& query,
                                      std::string_view name) {
    // When a name repeats, the first pair with that name wins.
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return std::nullopt;
}

PageLanguage ChooseLanguage(const std::optional<std::string>& langValue, std::string_view acceptLanguage) {
    // A lang value that names no language is ignored and the header decides, with chosen left
    // false so links do not carry it along.
    if (langValue)
        if (const auto chosen = LanguageOfCode(*langValue)) return {*chosen, true};
    return {LanguageOfAcceptLanguage(acceptLanguage).value_or(kEnglish), false};
}

}  // namespace kavra::server::web_front
