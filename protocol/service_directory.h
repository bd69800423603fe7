#pragma once
// The service directory: where the world top ten, statistics and account services live today, and
// whether the world top ten and the online tournament are open. kavra-server writes it, the game
// reads it when the settings ask for it, kavra-tool reads it to find the services.
//
// The text is a run of entries: a key, one separator character, the value (an address in the
// enciphered form of the settings), "#". A flag is its key alone. The keys may stand anywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

struct Settings;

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

// What one directory says. Every value is kept as it stands in the text: an address enciphered
// with the start key that DirectoryStartKey names for its entry; an empty value is kept too.
struct ServiceDirectory {
    bool worldTopTenPaused = false;
    bool tournamentPaused = false;
    std::optional<std::string> worldTopTen;
    std::optional<std::string> statistics;
    std::optional<std::string> account;
    std::optional<std::string> pictureStore;
    std::optional<std::string> addressEcho;
    std::optional<std::string> tournament;
    std::optional<std::string> news;
    std::optional<std::string> picturePost;
    std::optional<std::string> pictureUpload;
    std::optional<std::string> pointsPage;

    bool operator==(const ServiceDirectory&) const = default;
};

// The value of `key`: the text from one character after the key up to the next "#" (or the end),
// or nothing when the key does not occur.
std::optional<std::string> DirectoryEntry(std::string_view text, std::string_view key);

// One line of the directory as kavra-server writes it: "key=value#", or "key#" for a flag.
std::string DirectoryLine(std::string_view key, std::optional<std::string_view> value = std::nullopt);

// The start key of the cipher an entry's address is enciphered with.
std::uint16_t DirectoryStartKey(std::string_view key);

ServiceDirectory ReadServiceDirectory(std::string_view text);
// The flags first, then the entries that hold a value, one line each.
std::string WriteServiceDirectory(const ServiceDirectory& directory);

// Sets the settings' run-time values from a directory's answer. No answer (a failed request)
// applies the failure rules: both services open, the built-in addresses, no upload or points page.
// The world top ten and statistics addresses of the settings file stay unless the directory
// names new ones.
void MergeServiceDirectory(Settings& settings, const std::optional<std::string>& answer);

}  // namespace kavra
