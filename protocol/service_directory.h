#pragma once
// The service directory read at start-up: where the world top ten, statistics and account services
// live today, and whether the world top ten and the online tournament are open. The game reads it
// here, while loading its settings; kavra-server writes it with the same keys and line form.
//
// The text is a run of entries: a key, one separator character, the value (an address in the
// enciphered form of the settings), "#". A flag is its key alone. The keys may stand anywhere.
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

// The keys of the directory.
inline constexpr std::string_view kDirectoryWorldTopTen = "WTGamesPatt";  // "old" keeps the address
inline constexpr std::string_view kDirectoryWorldPaused = "WTGamesPause";
inline constexpr std::string_view kDirectoryTournamentPaused = "CTGamesPause";
inline constexpr std::string_view kDirectoryStatistics = "StatPath";
inline constexpr std::string_view kDirectoryAccount = "AccPath";
// Our own entries: every service of a self-hosted installation moves with the directory.
inline constexpr std::string_view kDirectoryPictureStore = "PicPath";
inline constexpr std::string_view kDirectoryAddressEcho = "EchoPath";
inline constexpr std::string_view kDirectoryTournament = "TourPath";  // enciphered with the tournament key
inline constexpr std::string_view kDirectoryPictureUpload = "FtpPath";
// The picture upload over HTTP with the account's password; preferred to FtpPath when announced.
inline constexpr std::string_view kDirectoryPicturePost = "PicUpPath";
inline constexpr std::string_view kDirectoryNews = "NewsPath";
// The page that tells how points are earned on this server; a server without one leaves it out.
inline constexpr std::string_view kDirectoryPointsPage = "PointsPath";
// The world top ten value that keeps the built-in address.
inline constexpr std::string_view kDirectoryKeepAddress = "old";

// The value of `key`: the text from one character after the key up to the next "#" (or the end),
// or nothing when the key does not occur.
std::optional<std::string> DirectoryEntry(std::string_view text, std::string_view key);

// One line of the directory as kavra-server writes it: "key=value#", or "key#" for a flag.
std::string DirectoryLine(std::string_view key, std::optional<std::string_view> value = std::nullopt);

void FetchServiceDirectory(Settings& settings, DirectoryTransport& transport);

}  // namespace kavra
