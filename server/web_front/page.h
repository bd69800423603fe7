#pragma once
// The frame every page shares: head, the site's links, the language chooser and the footer, with
// links that carry an explicitly chosen language along. Everything from the store goes through
// Escape or StoreText before it reaches a page.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/web_front/language.h"
#include "words/words.h"

namespace kavra::server::web_front {

// The sections of the site, for marking the current one in the site's links.
enum class Section { Home, TopTen, Tournament, Statistics, News, None };

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

class PageContext {
public:
    // `path` is the page's path below the web front's root ("", "top/3", "tables"); `keep` holds
    // the page's own query values, which its language links keep.
    PageContext(PageLanguage language, std::string path, QueryPairs keep = {});
    // A page at a path the front does not know: its links lead back to the root, and its language
    // links to the root's page in that language.
    static PageContext Unknown(PageLanguage language, std::string_view path);

    const std::string& Word(std::string_view key) const { return words_.Word(key); }
    int Language() const { return language_.language; }

    // A link to `path` below the root (relative, so the site also works behind a proxy that
    // serves it under a prefix), with `query` and the chosen language.
    std::string Href(std::string_view path, const QueryPairs& query = {}) const;
    // A file of the site (style, icon, flags): never carries the language, so one copy is cached.
    std::string Resource(std::string_view path) const;
    // The same page in another language.
    std::string LanguageHref(int language) const;

    // The whole HTML document around `body` (already HTML).
    std::string Document(Section section, std::string_view title, std::string_view body) const;

private:
    Words words_;
    PageLanguage language_;
    std::string path_;
    std::string root_;  // from this page back to the root: "" or "../"
    QueryPairs keep_;
};

// UTF-8 text made safe in HTML text and attribute values.
std::string Escape(std::string_view utf8);
// A text as the store keeps it (Windows-1251) made safe in HTML.
std::string StoreText(std::string_view cp1251);
// True for a city or country that says nothing: empty, or the game's placeholders "#" and "X".
bool IsPlaceholder(std::string_view text);

}  // namespace kavra::server::web_front
