/*
 * Checks the operator's points-page setting, and renders the served page when the setting is given
 * as text.
 */
#include "points_page.h"

#include "service_urls.h"
#include "services.h"
#include "web_front/page.h"

namespace kavra::server {

std::optional<PointsPage> CheckPointsPage(std::string_view given) {
    if (given.starts_with("http://") || given.starts_with("https://")) {
        const auto address = CheckPublicUrl(given);
        if (!address) return std::nullopt;
        return PointsPage{*address, {}};
    }
    const auto text = CheckNewsText(given);
    if (!text) return std::nullopt;
    return PointsPage{{}, *text};
}

std::string PointsPageHtml(std::string_view text) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kavra points</title>\n"
        "<style>body{font-family:sans-serif;max-width:44em;margin:2em auto;padding:0 1em;background:#fdfaf3;"
        "color:#222}h1{color:#7a1010}</style>\n</head>\n<body>\n<h1>How to earn points on this server</h1>\n<p>";
    // Escaping comes first so that the <br> tags added for line breaks stay markup.
    for (const char c : web_front::Escape(text)) {
        if (c == '\n') page += "<br>\n";
        else page.push_back(c);
    }
    page += "</p>\n</body>\n</html>\n";
    return page;
}

}  // namespace kavra::server
