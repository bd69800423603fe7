#include "protocol/profile_links.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "protocol/web_fields.h"

namespace kavra::protocol::web {
namespace {

// Web site, OK, VK, Facebook, Twitter, Instagram and YouTube.
constexpr std::array<std::size_t, 7> kLinkFields = {5, 7, 8, 10, 11, 12, 13};

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// The scheme of an address ("HTTPS" of "HTTPS://x"), in lower case, or empty when the text names
// none. A name followed by a colon and a digit is a host and its port ("site.org:8080/x").
std::string SchemeOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(text[0])) == 0)
        return {};
    const std::string_view name = text.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsSchemeCharacter)) return {};
    if (colon + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[colon + 1])) != 0) return {};
    std::string scheme(name);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

bool IsProfileLinkField(std::size_t index) {
    static_assert(kLinkFields.back() < field::kProfileFields);
    return std::find(kLinkFields.begin(), kLinkFields.end(), index) != kLinkFields.end();
}

bool IsWebLink(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text == "#") return true;
    if (text.front() == '/' || text.front() == '\\') return false;
    const std::string scheme = SchemeOf(text);
    return scheme.empty() || scheme == "http" || scheme == "https";
}

std::string WebLinkAddress(std::string_view text) {
    text = Trimmed(text);
    return SchemeOf(text).empty() ? "http://" + std::string(text) : std::string(text);
}

}  // namespace kavra::protocol::web
