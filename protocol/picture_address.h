#pragma once
// Where an account's picture is: its nick followed by ".jpg", under the picture store's address (the
// game reads it there), in an upload folder (FTP) or in the server's picture folder.
#include <optional>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

inline constexpr std::string_view kPictureSuffix = ".jpg";

// The file name: the nick as it is, and ".jpg".
std::string PictureFileName(std::string_view nick);
// The address: `folderUrl`, the nick percent-encoded, ".jpg".
std::string PictureAddress(std::string_view folderUrl, std::string_view nick);
// The nick of a picture's file name or address tail, or nothing when it names no picture ("x.png",
// ".jpg").
std::optional<std::string_view> PictureNick(std::string_view fileName);

}  // namespace kavra::protocol::web
