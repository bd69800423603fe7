#include "service_directory.h"

#include "cipher.h"
#include "codec1251.h"
#include "services_address.h"
#include "settings.h"

namespace kavra {

namespace {

constexpr char kEntryEnd = '#';
constexpr char kWrittenSeparator = '=';

}  // namespace

std::optional<std::string> DirectoryEntry(std::string_view text, std::string_view key) {
    const auto at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size() + 1;  // one separator character is skipped
    if (start >= text.size()) return std::string();
    const auto end = text.find(kEntryEnd, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string DirectoryLine(std::string_view key, std::optional<std::string_view> value) {
    std::string line(key);
    if (value) {
        line += kWrittenSeparator;
        line += *value;
    }
    line += kEntryEnd;
    line += '\n';
    return line;
}

void FetchServiceDirectory(Settings& settings, DirectoryTransport& transport) {
    // One request serves every entry: asking the same directory three times, as the older clients
    // did, only triples the wait when the service is down.
    const std::optional<std::string> text = transport.Get(ServiceDirectoryUrl(settings));

    // The world top ten: "pause" closes it, "old" keeps the address, anything else is a new address.
    // An empty value would leave the service without an address, so it counts as "old".
    std::optional<std::string> newTopTenAddress;
    bool topTenPaused = false;
    if (text) {
        settings.OnlineTournamentOpen = text->find(kDirectoryTournamentPaused) == std::string::npos;
        if (text->find(kDirectoryWorldPaused) != std::string::npos) {
            topTenPaused = true;
        } else if (auto value = DirectoryEntry(*text, kDirectoryWorldTopTen);
                   value && !value->empty() && *value != kDirectoryKeepAddress) {
            newTopTenAddress = std::move(value);
        }
    } else {
        settings.OnlineTournamentOpen = true;
    }
    settings.WorldTopTenOpen = !topTenPaused;
    if (newTopTenAddress) {
        settings.WorldTopTenAddress = *newTopTenAddress;
        settings.WorldTopTenUrl = Cp1251ToUtf8(DecipherText(*newTopTenAddress));
    }

    settings.AccountAddress = DefaultAccountAddress();
    ResetDirectoryServices(settings);
    settings.PictureUploadUrl.clear();
    settings.PicturePostUrl.clear();
    settings.PointsPageUrl.clear();
    if (!text) return;
    if (auto value = DirectoryEntry(*text, kDirectoryStatistics); value && !value->empty()) {
        settings.StatisticsAddress = *value;
        settings.StatisticsUrl = Cp1251ToUtf8(DecipherText(*value));
    }
    if (auto value = DirectoryEntry(*text, kDirectoryAccount); value && !value->empty())
        settings.AccountAddress = *value;
    // Our own entries, in the same enciphered form (the tournament with its own key).
    const auto url = [&](std::string_view key, std::string& target, std::uint16_t startKey) {
        if (auto value = DirectoryEntry(*text, key); value && !value->empty())
            target = Cp1251ToUtf8(DecipherText(*value, startKey));
    };
    url(kDirectoryPictureStore, settings.PictureStoreUrl, kPasswordKey);
    url(kDirectoryAddressEcho, settings.AddressEchoUrl, kPasswordKey);
    url(kDirectoryTournament, settings.OnlineTournamentUrl, kTournamentKey);
    url(kDirectoryPictureUpload, settings.PictureUploadUrl, kPasswordKey);
    url(kDirectoryPicturePost, settings.PicturePostUrl, kPasswordKey);
    url(kDirectoryNews, settings.NewsUrl, kPasswordKey);
    url(kDirectoryPointsPage, settings.PointsPageUrl, kPasswordKey);
}

}  // namespace kavra
