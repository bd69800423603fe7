/*
 * Serves the playlist page and mp3 files of one folder, letting only narrowly spelled names reach
 * the file open and capping a file's size.
 */
#include "music_files.h"

#include <string>

namespace kavra::server {

namespace {

// Tracks are a few megabytes; the bound only keeps a stray huge file out.
constexpr std::uint64_t kMaxMusicBytes = 256ull * 1024 * 1024;

}  // namespace

// No slash is allowed, so a name cannot reach outside the folder; ".mp3" alone fails because the
// name must be longer than the suffix.
bool IsMusicFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '~' || c == '-' || c == '.';
        if (!plain) return false;
    }
    constexpr std::string_view kMp3 = ".mp3";
    return name == kPlaylistName || (name.size() > kMp3.size() && name.substr(name.size() - kMp3.size()) == kMp3);
}

HttpReply MusicReply(const std::filesystem::path& folder, std::string_view name, std::string_view rangeHeader) {
    // A disallowed name never reaches ServedFile::Open; a refused name and a null from Open both
    // give 404.
    auto file = IsMusicFileName(name) ? ServedFile::Open(folder, name, kMaxMusicBytes) : nullptr;
    if (!file) return Refusal(404);
    return FileReply(std::move(file), name == kPlaylistName ? "text/html; charset=utf-8" : "audio/mpeg", rangeHeader);
}

}  // namespace kavra::server
