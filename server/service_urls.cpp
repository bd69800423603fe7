#include "service_urls.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace kavra::server {

namespace {

// Longer addresses are no use to anyone and would only bloat the directory.
constexpr std::size_t kMaxPublicUrlBytes = 200;

bool IsHostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool IsPathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
           c == '%';
}

bool IsValidHost(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner(host.substr(1, host.size() - 2));
        in6_addr address{};
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1;
    }
    return !host.empty() && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), IsHostNameChar);
}

bool IsValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

bool IsValidPath(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsPathChar(path[i])) return false;
        if (path[i] == '%' && (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1])) ||
                               !std::isxdigit(static_cast<unsigned char>(path[i + 2]))))
            return false;
    }
    return true;
}

bool IsUserInfoChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-._~!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsValidUserInfo(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsUserInfoChar(text[i])) return false;
        if (text[i] == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                               !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> CheckPublicUrl(std::string_view url) {
    if (url.size() > kMaxPublicUrlBytes) return std::nullopt;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string scheme;
    if (lower.starts_with("http://")) scheme = "http://";
    else if (lower.starts_with("https://")) scheme = "https://";
    else return std::nullopt;

    const std::string_view rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    // The port follows the last ":" unless that ":" is inside an IPv6 address in brackets.
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsValidPort(authority.substr(colon + 1))) return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!IsValidHost(host) || !IsValidPath(path)) return std::nullopt;
    while (path.ends_with('/')) path.remove_suffix(1);
    std::string result = scheme;
    result.append(authority);
    result.append(path);
    return result;
}

std::optional<std::string> CheckFtpUrl(std::string_view url) {
    if (url.size() > kMaxPublicUrlBytes) return std::nullopt;
    std::string lower(url.substr(0, 6));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "ftp://") return std::nullopt;
    const std::string_view rest = url.substr(6);
    const auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    std::string_view userInfo;
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const auto colon = userInfo.find(':');
        const std::string_view user = userInfo.substr(0, colon);
        const std::string_view password =
            colon == std::string_view::npos ? std::string_view() : userInfo.substr(colon + 1);
        if (user.empty() || !IsValidUserInfo(user) || !IsValidUserInfo(password)) return std::nullopt;
    }
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsValidPort(authority.substr(colon + 1))) return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!IsValidHost(host) || !IsValidPath(path)) return std::nullopt;
    std::string result = "ftp://";
    result.append(rest.substr(0, slash));
    result.append(path);
    if (!result.ends_with('/')) result.push_back('/');
    return result;
}

bool IsAnyAddress(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return v4.s_addr == INADDR_ANY;
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6);
}

std::string DefaultBaseUrl(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    std::string shown = host;
    if (IsAnyAddress(host)) shown = v6 ? "::1" : "127.0.0.1";
    std::string url = "http://";
    if (v6) {
        url.push_back('[');
        url.append(shown);
        url.push_back(']');
    } else {
        url.append(shown);
    }
    url.push_back(':');
    url.append(std::to_string(port));
    return url;
}

}  // namespace kavra::server
