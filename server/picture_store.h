#pragma once
// Writing an account picture into the folder the picture route serves, so that a reader gets the
// old picture or the new one, never a part, and a crash leaves one of the two.
#include <filesystem>
#include <string_view>

namespace kavra::server {

// Writes `bytes` to a temporary file in `folder` whose name starts with "." (never served), syncs
// it, renames it over `fileName` and syncs the folder. False, with the old file untouched and no
// temporary file left, when any step fails.
bool StorePictureFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view bytes);

// Removes the temporary files that a crash between writing and renaming left in `folder`. Other
// files are never touched (an FTP server's ".NICK.jpg.part" included).
void RemoveLeftoverPictureFiles(const std::filesystem::path& folder);

}  // namespace kavra::server
