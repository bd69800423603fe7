#pragma once
// The page that tells players how points are earned on this server. There is no payment in a free
// game: the operator grants points (kavra-server --grant-points) for whatever the community agrees
// on, and says so here. The operator gives either the page's address elsewhere, or its text, which
// this server then serves at kPointsPath. The service directory announces the page, and the
// account window's "Add ZuZs" button opens it.
#include <optional>
#include <string>
#include <string_view>

namespace kavra::server {

inline constexpr std::string_view kPointsPath = "/points/";

struct PointsPage {
    std::string address;  // an http(s) address elsewhere; empty when the text is served here
    std::string text;     // UTF-8, line breaks kept
};

// --points-page as the operator gives it: an http:// or https:// address (checked like
// --public-url), or a text checked like a news item. Nothing when it is neither.
std::optional<PointsPage> CheckPointsPage(std::string_view given);

// The served page: the text HTML-escaped, its line breaks kept.
std::string PointsPageHtml(std::string_view text);

}  // namespace kavra::server
