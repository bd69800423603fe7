#pragma once
// The HTTP exchange behind every web request, kept behind an interface so the request layer can
// be tested without a network and the real transport can be swapped.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavra::web {

// Sent before every request.
inline constexpr const char* kUserAgent = "RuzaviDidarod";

// The limits every request gets, whatever the service: a dead address must not hang the game.
inline constexpr long kConnectTimeoutMs = 3000;
inline constexpr long kRequestLimitMs = 10000;
// The read time-out of the requests that ask for it: the reply must come within this.
inline constexpr long kReadTimeoutMs = 3000;
// Transfers of files (downloads, the picture upload) also end when they stall: fewer bytes than
// this per second for this long.
inline constexpr long kStallBytesPerSecond = 1024;
inline constexpr long kStallSeconds = 10;

// Whether a request sets the short read time-out. It applies to that request only, so a slow
// service cannot fail a later request that did not ask for it.
enum class ReadTimeout { Default, Short };

using FormEntry = std::pair<std::string, std::string>;  // name, value; joined as name=value

class WebTransport {
public:
    virtual ~WebTransport() = default;
    // POST `body` exactly as given (already Windows-1251, not percent-encoded) with Content-Type
    // application/x-www-form-urlencoded. The reply as 8-bit text, or nothing on any failure
    // (no connection, time-out, an HTTP error status).
    virtual std::optional<std::string> PostText(const std::string& url, const std::string& body,
                                                ReadTimeout timeout) = 0;
    // POST the entries as an HTML form: names and values percent-encoded from their UTF-8 bytes.
    virtual std::optional<std::string> PostForm(const std::string& url, const std::vector<FormEntry>& entries,
                                                ReadTimeout timeout) = 0;
    // GET; the reply's bytes.
    virtual std::optional<std::string> GetBytes(const std::string& url, ReadTimeout timeout) = 0;
};

}  // namespace kavra::web
