#pragma once
// The service directory read at start-up: where the world top ten, statistics and account services
// live today, and whether the world top ten and the online tournament are open.
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

struct Settings;

// One blocking HTTP GET. The real transport belongs to the network layer.
class DirectoryTransport {
public:
    virtual ~DirectoryTransport() = default;
    // The body as text, or nothing when the request failed.
    virtual std::optional<std::string> Get(const std::string& url) = 0;
};

// Until the HTTP transport exists every request fails, and the failure rules apply.
class UnavailableTransport : public DirectoryTransport {
public:
    std::optional<std::string> Get(const std::string&) override { return std::nullopt; }
};

// The value of `key`: the text from one character after the key up to the next "#" (or the end),
// or nothing when the key does not occur.
std::optional<std::string> DirectoryEntry(std::string_view text, std::string_view key);

void FetchServiceDirectory(Settings& settings, DirectoryTransport& transport);

}  // namespace kavra
