#pragma once
// The music folder under "/musik/": the playlist page and the mp3 files, with byte ranges so that a
// player can seek and resume.
#include <filesystem>
#include <string_view>

#include "file_reply.h"
#include "http_message.h"

namespace kavra::server {

inline constexpr std::string_view kMusicPrefix = "/musik/";
inline constexpr std::string_view kPlaylistName = "_playlist.html";

// Whether `name` may be served from the folder: letters, digits, "_", "~", "-", "." only, not
// hidden, ending in ".mp3" or being the playlist page.
bool IsMusicFileName(std::string_view name);

// The file `name` of `folder` as FileReply answers it; 404 for anything that is not an offered file.
HttpReply MusicReply(const std::filesystem::path& folder, std::string_view name, std::string_view rangeHeader);

}  // namespace kavra::server
