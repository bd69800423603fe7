#pragma once
// The header fields every reply carries, so that a browser never guesses a reply's type, never
// sends its address on as a referrer, and runs nothing and shows it in no frame. Pages that need
// more (the web front's style sheet and pictures, the inline style of the news and points pages)
// carry a policy of their own, which these do not replace.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavra::server {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// Adds the fields `headers` does not carry yet (names compared without regard to case).
void AddSecurityHeaders(HeaderFields& headers);

// The policy of an HTML page whose only style is its own <style> element: that style, named by its
// hash, and nothing else.
std::string InlineStylePolicy(std::string_view html);

}  // namespace kavra::server
