/*
 * Builds the shared HTML frame of every page and the relative links inside it. The constructor
 * works out `root_`, the way back from the page's path to the web front's root. `Href`, `Resource`
 * and `LanguageHref` put `root_` in front of their targets. `Document` then uses all three to wrap
 * an already built body in head, site links, language chooser and footer. `Escape` replaces the
 * five HTML-special characters. `StoreText` first converts Windows-1251 store text to UTF-8 and
 * then escapes it.
 */
#include "server/web_front/page.h"

#include "records/codec1251.h"
#include "server/web_front/texts.h"

namespace kavra::server::web_front {

namespace {

// The first pair is preceded by '?' and each later one by '&'. No pairs give an empty string, so a
// link never ends in a bare '?'. For example {{"by","rating"},{"x","1"}} gives "?by=rating&x=1".
std::string QueryText(const QueryPairs& pairs) {
    std::string text;
    for (const auto& [name, value] : pairs) {
        text += text.empty() ? '?' : '&';
        // Only our own names and values of letters and digits are ever written here.
        text += name + "=" + value;
    }
    return text;
}

}  // namespace

PageContext::PageContext(PageLanguage language, std::string path, QueryPairs keep)
    : words_(language.language), language_(language), path_(std::move(path)), keep_(std::move(keep)) {
    // Each '/' in the path adds one "../". So "top/3" gives "../", which leads from /web/top/3
    // back to /web/, while "" and "tables" give "".
    for (const char c : path_)
        if (c == '/') root_ += "../";
}

// The page is first built with the real path so that `root_` counts its slashes and links still
// climb back to the root. Clearing `path_` afterwards makes `LanguageHref` point at the root page
// itself, and `keep_` stays empty.
PageContext PageContext::Unknown(PageLanguage language, std::string_view path) {
    PageContext page(language, std::string(path));
    page.path_.clear();
    return page;
}

std::string PageContext::Href(std::string_view path, const QueryPairs& query) const {
    QueryPairs pairs = query;
    // The language rides along only when `chosen` is set. Otherwise links carry no "lang" and the
    // next request picks its language again.
    if (language_.chosen) pairs.emplace_back("lang", std::string(LanguageCode(language_.language)));
    std::string target = root_ + std::string(path);
    // An empty target occurs for Href("") on a page at the root, and "./" keeps it a link to the
    // root directory. From "top/3" the same call gives "../".
    if (target.empty()) target = "./";
    // The whole link is escaped, so the '&' between pairs is written as "&amp;" inside the
    // attribute.
    return Escape(target + QueryText(pairs));
}

std::string PageContext::Resource(std::string_view path) const { return Escape(root_ + std::string(path)); }

std::string PageContext::LanguageHref(int language) const {
    // Unlike `Href`, this always adds "lang", since choosing is the point of the link. The page's
    // own kept values come first, so "top/5" by rating stays ordered by rating.
    QueryPairs pairs = keep_;
    pairs.emplace_back("lang", std::string(LanguageCode(language)));
    std::string target = root_ + path_;
    if (target.empty()) target = "./";
    return Escape(target + QueryText(pairs));
}

std::string PageContext::Document(Section section, std::string_view title, std::string_view body) const {
    const std::string code(LanguageCode(Language()));
    const std::string& product = ProductName(Language());
    std::string page = "<!DOCTYPE html>\n<html lang=\"" + code + "\">\n<head>\n<meta charset=\"utf-8\">\n" +
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                       Escape(title) + (title == product ? std::string() : " \xC2\xB7 " + Escape(product)) +
                       "</title>\n<link rel=\"stylesheet\" href=\"" + Resource("style.css") +
                       "\">\n<link rel=\"icon\" type=\"image/svg+xml\" href=\"" + Resource("icon.svg") +
                       "\">\n</head>\n<body>\n<header>\n";

    page += "<a class=\"brand\" href=\"" + Href("") + "\"" +
            (section == Section::Home ? " aria-current=\"page\"" : "") + ">" + Escape(product) + "</a>\n<nav>\n";
    const struct {
        Section section;
        std::string_view path, word;
    } links[] = {{Section::TopTen, "top/3", text::kWorldTopTen},
                 {Section::Tournament, "tables", text::kTournament},
                 {Section::Statistics, "stats", text::kStatistics},
                 {Section::News, "news", text::kNews}};
    for (const auto& link : links)
        page += "<a href=\"" + Href(link.path) + "\"" + (link.section == section ? " aria-current=\"page\"" : "") +
                ">" + Escape(Word(link.word)) + "</a>\n";
    page += "</nav>\n";

    // A list of plain links: choosing needs no script and nothing is stored on the server.
    page += "<details class=\"languages\">\n<summary>" + Escape(Word(text::kLanguage)) + ": " +
            Escape(NativeLanguageName(Language())) + "</summary>\n<ul>\n";
    // Every language index from 0 to kLanguageCount - 1 gets one entry, and only the current one
    // is marked with aria-current.
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string other(LanguageCode(language));
        page += "<li><a href=\"" + LanguageHref(language) + "\" hreflang=\"" + other + "\" lang=\"" + other + "\"" +
                (language == Language() ? " aria-current=\"true\"" : "") + ">" + Escape(NativeLanguageName(language)) +
                "</a></li>\n";
    }
    page += "</ul>\n</details>\n</header>\n<main>\n";
    // The body is pasted unescaped, so callers must hand in finished HTML.
    page += body;
    page += "</main>\n<footer>\n<p>" + Escape(Word(text::kFreeSoftware)) + "</p>\n</footer>\n</body>\n</html>\n";
    return page;
}

// Works byte by byte. UTF-8 continuation and lead bytes are all 0x80 or above and never match a
// case, so multibyte characters pass through unchanged. For example "a<b & c" becomes "a&lt;b
// &amp; c".
std::string Escape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string StoreText(std::string_view cp1251) { return Escape(Cp1251ToUtf8(cp1251)); }

bool IsPlaceholder(std::string_view text) { return text.empty() || text == "#" || text == "X"; }

}  // namespace kavra::server::web_front
