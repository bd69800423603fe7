#include "stale_temporary_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "club.h"
#include "history.h"
#include "records_context.h"
#include "settings.h"

namespace kavra {

namespace fs = std::filesystem;

bool IsTemporaryFileOf(std::string_view fileName, const std::set<std::string, std::less<>>& ownedNames) {
    const std::size_t tail = kTemporarySuffix.size() + kTemporaryRandomLength;
    if (fileName.size() <= tail) return false;
    const std::string_view stem = fileName.substr(0, fileName.size() - tail);
    const std::string_view suffix = fileName.substr(stem.size(), kTemporarySuffix.size());
    const std::string_view random = fileName.substr(fileName.size() - kTemporaryRandomLength);
    // mkstemp fills its six places with letters and digits only.
    const bool randomShape = std::all_of(random.begin(), random.end(),
                                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    return suffix == kTemporarySuffix && randomShape && ownedNames.count(stem) > 0;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   const std::set<std::string, std::less<>>& ownedNames,
                                                   std::int64_t nowSeconds) {
    std::vector<std::string> removed;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return removed;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        if (!IsTemporaryFileOf(path.filename().string(), ownedNames)) continue;
        if (!fs::is_regular_file(fs::symlink_status(path, error)) || error) continue;
        const auto written = fs::last_write_time(path, error);
        if (error) continue;
        const auto writtenSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::file_clock::to_sys(written).time_since_epoch())
                                        .count();
        if (nowSeconds - writtenSeconds < kStaleTemporaryAge.count()) continue;
        if (fs::remove(path, error) && !error) removed.push_back(path.string());
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::set<std::string, std::less<>> OwnedApplicationFileNames() {
    return {kSettingsFileName, kClubFileName, kNetClubFileName};
}

std::set<std::string, std::less<>> OwnedHistoryFileNames() {
    std::set<std::string, std::less<>> names;
    for (int number = 1; number <= kHistoryFileCount; ++number) names.insert(HistoryFileName(number));
    return names;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const RecordsContext& context, std::int64_t nowSeconds) {
    std::vector<std::string> removed =
        RemoveStaleTemporaryFiles(context.AppFolder(), OwnedApplicationFileNames(), nowSeconds);
    const std::vector<std::string> history =
        RemoveStaleTemporaryFiles(context.HistoryFolder(), OwnedHistoryFileNames(), nowSeconds);
    removed.insert(removed.end(), history.begin(), history.end());
    return removed;
}

}  // namespace kavra
