#pragma once
// The public web front: readable pages of the world top tens, the tournament's tables and top ten,
// the statistics and the news, in the game's ten languages, built from the same store the services
// read. Pure functions of the request and the store, so any HTTP layer serves them with a few
// lines: hand over the path, the query and the Accept-Language header, send back what Serve says.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/store.h"

namespace kavra::server::web_front {

// Every path the web front answers matches this (the root redirects to the front's own root).
inline constexpr std::string_view kRoutePattern = R"(/|/web(/.*)?)";

// Where Debian's famfamfam-flag-png keeps its 16 x 11 flags, "ru.png" and so on.
inline constexpr std::string_view kDefaultFlagFolder = "/usr/share/flags/countries/16x11";

struct Settings {
    // Flags are shown where this folder has the country's picture; elsewhere its name is.
    std::filesystem::path flagFolder{kDefaultFlagFolder};
    // Whether the tournament's table server runs beside the services.
    bool tablesOn = false;
};

struct Request {
    std::string path;   // decoded, "/web/top/3"
    std::string query;  // as sent, without the "?": "lang=de&by=rating"
    std::string acceptLanguage;
};

struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Whether the page at `path` (decoded, matching kRoutePattern) is built from the store; the root's
// redirect, the style sheet, the icon and the flags are not.
bool NeedsStore(std::string_view path);

// A request from a request target ("/web/top/3?lang=de") and the Accept-Language header.
Request RequestOf(std::string_view target, std::string_view acceptLanguage);

// The answer to a GET (or HEAD) of a path matching kRoutePattern. Unknown paths get a 404 page,
// unknown query values are ignored; a store that fails gets a 503 page.
Reply Serve(const Request& request, ServiceStore& store, const Settings& settings);

}  // namespace kavra::server::web_front
