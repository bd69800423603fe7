#pragma once
// The addresses the service directory announces: the public base URL, the picture upload address,
// and the default base URL when none is given.
#include <optional>
#include <string>
#include <string_view>

namespace kavra::server {

// The base URL a server announces in its service directory, given as --public-url: "http://" or
// "https://", a host name or address (IPv6 in brackets), an optional port and an optional path of
// plain characters. Returned without a trailing "/" and with the scheme in lower case, since the
// service paths are appended to it; nothing when it is not such a URL. No query, fragment, user
// or "#" (which ends a directory entry).
std::optional<std::string> CheckPublicUrl(std::string_view url);

// The picture upload address given as --ftp-url: "ftp://", optionally "user:password@" (letters,
// digits, "-._~!$&'()*+,;=" and %XX escapes, so "@", ":" and "/" in them must be escaped), a host,
// an optional port and a folder path of plain characters. Returned with a trailing "/" (it names
// a folder); nothing when it is not such a URL.
std::optional<std::string> CheckFtpUrl(std::string_view url);

// True for the addresses that listen on every interface ("0.0.0.0", "::").
bool IsAnyAddress(const std::string& host);

// What the directory announces without a public URL: http://host:port, where an any-address
// becomes the loopback address of its family, the only one sure to reach this machine.
std::string DefaultBaseUrl(const std::string& host, int port);

}  // namespace kavra::server
