/*
 * Answers HTTP requests for the web front under "/web/". `RequestOf` splits a target into a
 * percent-decoded path and the raw query, and `NeedsStore` tells the caller whether a path needs
 * the store at all. `Serve` handles the request in order: it redirects the bare root, serves the
 * style sheet, icon and flag files, and otherwise builds a page through `PageContext` and the page
 * functions. Every reply passes through `WithHeaders`. Pages are sent with no-cache and files may
 * be kept for a day. An exception thrown while a page is being built becomes a 503 page.
 */
#include "server/web_front/web_front.h"

#include <fstream>
#include <iterator>

#include "server/web_front/files.h"
#include "server/web_front/pages.h"
#include "server/web_front/texts.h"

namespace kavra::server::web_front {

namespace {

constexpr std::string_view kRoot = "/web/";
constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
// Nothing from elsewhere and no script at all: the pages need only their own style and pictures.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";
// Flags larger than 16 KiB (16384 bytes) are not served.
constexpr std::uintmax_t kMaxFlagBytes = 16 * 1024;

// -1 marks a character that is not a hex digit; callers check for it before combining two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes percent escapes only, so "a%20b" becomes "a b". A '%' that is not followed by two hex
// digits is copied unchanged, and '+' stays '+'.
std::string DecodePath(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2])));
            i += 2;
        } else {
            out.push_back(path[i]);
        }
    }
    return out;
}

Reply WithHeaders(Reply reply) {
    reply.headers.emplace_back("Content-Security-Policy", std::string(kContentSecurityPolicy));
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply.headers.emplace_back("Referrer-Policy", "no-referrer");
    return reply;
}

// Pages are built fresh on each request. Their language goes out in Content-Language, and Vary
// tells caches that the reply depends on Accept-Language.
Reply Document(int status, const PageContext& page, Section section, std::string_view title, std::string body) {
    Reply reply{status, std::string(kHtmlType), page.Document(section, title, body), {}};
    // The figures change with every result; the language follows the browser's list.
    reply.headers.emplace_back("Cache-Control", "no-cache");
    reply.headers.emplace_back("Vary", "Accept-Language");
    reply.headers.emplace_back("Content-Language", std::string(LanguageCode(page.Language())));
    return WithHeaders(std::move(reply));
}

Reply File(std::string contentType, std::string body) {
    Reply reply{200, std::move(contentType), std::move(body), {}};
    // 86400 seconds is one day; these files are the same for every language and every request.
    reply.headers.emplace_back("Cache-Control", "max-age=86400");
    return WithHeaders(std::move(reply));
}

Reply Redirect(std::string location) {
    // The redirect has an empty body; the target travels only in Location.
    Reply reply{302, "text/plain; charset=utf-8", {}, {}};
    reply.headers.emplace_back("Location", std::move(location));
    return WithHeaders(std::move(reply));
}

// Exactly two lowercase letters followed by ".png", as in "ab.png". Such a name holds no '/' and
// no "..", so the path built from it stays a direct child of the flag folder.
bool IsFlagName(std::string_view name) {
    return name.size() == 6 && name[0] >= 'a' && name[0] <= 'z' && name[1] >= 'a' && name[1] <= 'z' &&
           name.substr(2) == ".png";
}

// A table number "1" to "7"; nothing for anything else ("07", "8", "x").
std::optional<int> TableNumber(std::string_view text) {
    // '0' + kTopTables is '7', so only the single characters '1' to '7' pass.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kTopTables) return std::nullopt;
    return text[0] - '0';
}

}  // namespace

// Follows `Serve`'s own order. The root redirects, paths outside "/web/", the style sheet, the
// icon and anything under "flags/" are all answered without the store.
bool NeedsStore(std::string_view path) {
    if (path == "/" || path == "/web" || !path.starts_with(kRoot)) return false;
    const std::string_view rest = path.substr(kRoot.size());
    return rest != "style.css" && rest != "icon.svg" && !rest.starts_with("flags/");
}

Request RequestOf(std::string_view target, std::string_view acceptLanguage) {
    // When there is no '?', `mark` is npos and the whole target becomes the path. The query stays
    // raw and is parsed later by `ParseQuery`.
    const auto mark = target.find('?');
    Request request;
    request.path = DecodePath(target.substr(0, mark));
    if (mark != std::string_view::npos) request.query = std::string(target.substr(mark + 1));
    request.acceptLanguage = std::string(acceptLanguage);
    return request;
}

Reply Serve(const Request& request, ServiceStore& store, const Settings& settings) {
    const std::string_view path = request.path;
    // The front's links are relative to its root, so the root is always reached with its "/".
    if (path == "/" || path == "/web") return Redirect(request.query.empty() ? "web/" : "web/?" + request.query);
    // Paths outside the front get a bare 404, with no page or language.
    if (!path.starts_with(kRoot)) return WithHeaders({404, "text/plain; charset=utf-8", {}, {}});
    const std::string_view rest = path.substr(kRoot.size());

    if (rest == "style.css") return File("text/css; charset=utf-8", std::string(kStyleSheet));
    if (rest == "icon.svg") return File("image/svg+xml", std::string(kIcon));
    if (rest.starts_with("flags/")) {
        const std::string_view name = rest.substr(6);
        std::error_code error;
        const auto file = settings.flagFolder / std::string(name);
        // All four tests must pass. A flag that fails them falls through to the pages below,
        // matches none of them and ends as the 404 page.
        if (IsFlagName(name) && std::filesystem::is_regular_file(file, error) &&
            std::filesystem::file_size(file, error) <= kMaxFlagBytes && !error) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A read that reached the end of the file counts as complete; any other failure falls
            // through to the 404 page.
            if (in.good() || in.eof()) return File("image/png", std::move(bytes));
        }
    }

    const QueryPairs query = ParseQuery(request.query);
    // An explicit "lang" query value takes part in the choice along with the browser's
    // Accept-Language list.
    const PageLanguage language = ChooseLanguage(QueryValue(query, "lang"), request.acceptLanguage);
    try {
        if (rest.empty()) {
            const PageContext page(language, "");
            return Document(200, page, Section::Home, ProductName(page.Language()), HomePage(page, store, settings));
        }
        if (rest.starts_with("top/")) {
            // An invalid number such as "top/8" or "top/07" falls through to the 404 page.
            if (const auto table = TableNumber(rest.substr(4))) {
                const TourCriterion criterion = CriterionOfName(QueryValue(query, "by").value_or(""));
                QueryPairs keep;
                // "by" is kept only for table 5 and only when it differs from the default score.
                // That way the language links keep the chosen order, and a score-ordered page
                // keeps no query.
                if (*table == 5 && criterion != TourCriterion::Score)
                    keep.emplace_back("by", std::string(CriterionName(criterion)));
                const PageContext page(language, std::string(rest), keep);
                const std::string body = TopTenPage(page, store, settings, *table, criterion);
                return Document(200, page, Section::TopTen, page.Word(text::kWorldTopTen), body);
            }
        }
        if (rest == "tables") {
            const PageContext page(language, "tables");
            return Document(200, page, Section::Tournament, page.Word(text::kTournament),
                            TournamentPage(page, store, settings));
        }
        if (rest == "stats") {
            const PageContext page(language, "stats");
            return Document(200, page, Section::Statistics, page.Word(text::kStatistics), StatisticsPage(page, store));
        }
        if (rest == "news") {
            const PageContext page(language, "news");
            return Document(200, page, Section::News, page.Word(text::kNews), NewsPage(page, store));
        }
    } catch (const std::exception&) {
        // A store that cannot answer (a database server gone away) gets a page, not a broken reply.
        const PageContext page = PageContext::Unknown(language, rest);
        return Document(503, page, Section::None, page.Word(text::kNoConnect), UnavailablePage(page));
    }
    // Any path under the root that matched nothing above gets the not-found page.
    const PageContext page = PageContext::Unknown(language, rest);
    return Document(404, page, Section::None, page.Word(text::kPageNotFound), NotFoundPage(page));
}

}  // namespace kavra::server::web_front
