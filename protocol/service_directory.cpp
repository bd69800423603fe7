/*
 * Reads the service directory text the server answers with, writes it back out, and merges an
 * answer into the settings. Each entry is a key found anywhere in the text, one separator
 * character, and a value up to "#". The kEntries table ties each key to its ServiceDirectory
 * member, so reading and writing walk the same list. Values are kept as received; PlainAddress
 * deciphers one with the start key that DirectoryStartKey picks and converts it from Windows-1251
 * to UTF-8 only when it is merged into settings.
 */
#include "protocol/service_directory.h"

#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/settings.h"

namespace kavra {

namespace {

constexpr char kEntryEnd = '#';
constexpr char kWrittenSeparator = '=';

struct EntryField {
    std::string_view key;
    std::optional<std::string> ServiceDirectory::*value;
};

// In the order kavra-server has always written them.
constexpr EntryField kEntries[] = {
    {kDirectoryWorldTopTen, &ServiceDirectory::worldTopTen},
    {kDirectoryStatistics, &ServiceDirectory::statistics},
    {kDirectoryAccount, &ServiceDirectory::account},
    {kDirectoryPictureStore, &ServiceDirectory::pictureStore},
    {kDirectoryAddressEcho, &ServiceDirectory::addressEcho},
    {kDirectoryTournament, &ServiceDirectory::tournament},
    {kDirectoryNews, &ServiceDirectory::news},
    {kDirectoryPicturePost, &ServiceDirectory::picturePost},
    {kDirectoryPictureUpload, &ServiceDirectory::pictureUpload},
    {kDirectoryPointsPage, &ServiceDirectory::pointsPage},
};

// An empty value counts as absent, so it never overwrites an address in the settings.
bool Named(const std::optional<std::string>& value) { return value && !value->empty(); }

std::string PlainAddress(const std::string& value, std::string_view key) {
    return Cp1251ToUtf8(DecipherText(value, DirectoryStartKey(key)));
}

}  // namespace

std::optional<std::string> DirectoryEntry(std::string_view text, std::string_view key) {
    // The first occurrence of the key anywhere in the text counts, not only one at a line start.
    const auto at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    // With text "k=abc#" and key "k", start is 2 and the value is "abc".
    const std::size_t start = at + key.size() + 1;  // one separator character is skipped
    // A key at the very end of the text gives an empty value rather than nothing.
    if (start >= text.size()) return std::string();
    const auto end = text.find(kEntryEnd, start);
    // Without a closing "#" the value runs to the end of the text.
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Without a value the line is the key and "#", as for the pause markers; otherwise it is key, "=",
// value and "#", each followed by a line feed.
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

std::uint16_t DirectoryStartKey(std::string_view key) {
    // Only the tournament entry has its own start key; every other entry uses the password key.
    return key == kDirectoryTournament ? kTournamentKey : kPasswordKey;
}

ServiceDirectory ReadServiceDirectory(std::string_view text) {
    ServiceDirectory directory;
    // A pause marker counts as set wherever it appears in the text.
    directory.worldTopTenPaused = text.find(kDirectoryWorldPaused) != std::string_view::npos;
    directory.tournamentPaused = text.find(kDirectoryTournamentPaused) != std::string_view::npos;
    for (const EntryField& entry : kEntries) directory.*entry.value = DirectoryEntry(text, entry.key);
    return directory;
}

std::string WriteServiceDirectory(const ServiceDirectory& directory) {
    std::string text;
    if (directory.worldTopTenPaused) text += DirectoryLine(kDirectoryWorldPaused);
    if (directory.tournamentPaused) text += DirectoryLine(kDirectoryTournamentPaused);
    // Entries follow the pause markers in kEntries order; absent ones are left out, while an empty
    // value is still written as the key and "=".
    for (const EntryField& entry : kEntries)
        if (const auto& value = directory.*entry.value) text += DirectoryLine(entry.key, *value);
    return text;
}

void MergeServiceDirectory(Settings& settings, const std::optional<std::string>& answer) {
    std::optional<ServiceDirectory> directory;
    // With no answer both services stay open and the steps below clear or reset the other
    // addresses.
    if (answer) directory = ReadServiceDirectory(*answer);

    // The world top ten: "pause" closes it, "old" keeps the address, anything else is a new address.
    // An empty value would leave the service without an address, so it counts as "old".
    settings.OnlineTournamentOpen = !directory || !directory->tournamentPaused;
    settings.WorldTopTenOpen = !directory || !directory->worldTopTenPaused;
    // A new address is stored as received and its plain form beside it; "old", an empty value or a
    // paused service keeps the previous address.
    if (directory && !directory->worldTopTenPaused && Named(directory->worldTopTen) &&
        *directory->worldTopTen != kDirectoryKeepAddress) {
        settings.WorldTopTenAddress = *directory->worldTopTen;
        settings.WorldTopTenUrl = PlainAddress(settings.WorldTopTenAddress, kDirectoryWorldTopTen);
    }

    // What an earlier answer named goes first, so a community left behind leaves nothing behind.
    settings.AccountAddress = DefaultAccountAddress();
    ResetDirectoryServices(settings);
    settings.PictureUploadUrl.clear();
    settings.PicturePostUrl.clear();
    settings.PointsPageUrl.clear();
    // Without an answer the defaults and cleared values just set stand.
    if (!directory) return;
    if (Named(directory->statistics)) {
        settings.StatisticsAddress = *directory->statistics;
        settings.StatisticsUrl = PlainAddress(settings.StatisticsAddress, kDirectoryStatistics);
    }
    if (Named(directory->account)) settings.AccountAddress = *directory->account;
    // An absent or empty entry leaves its target as the steps above set it.
    const auto url = [](const std::optional<std::string>& value, std::string_view key, std::string& target) {
        if (Named(value)) target = PlainAddress(*value, key);
    };
    url(directory->pictureStore, kDirectoryPictureStore, settings.PictureStoreUrl);
    url(directory->addressEcho, kDirectoryAddressEcho, settings.AddressEchoUrl);
    // The tournament value is deciphered with its own start key, chosen through DirectoryStartKey.
    url(directory->tournament, kDirectoryTournament, settings.OnlineTournamentUrl);
    url(directory->pictureUpload, kDirectoryPictureUpload, settings.PictureUploadUrl);
    url(directory->picturePost, kDirectoryPicturePost, settings.PicturePostUrl);
    url(directory->news, kDirectoryNews, settings.NewsUrl);
    url(directory->pointsPage, kDirectoryPointsPage, settings.PointsPageUrl);
}

}  // namespace kavra
