#pragma once
// A safe rewrite that is killed between writing its temporary file and the rename leaves
// "NAME.tmp-XXXXXX" behind (a recording "NAME.gif.XXXXXX"). The game removes such leftovers of its
// own files at start.
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

namespace kavra {

class RecordsContext;

// A temporary file younger than this may belong to another copy of the game writing right now.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};

// Whether `fileName` (no folder) is a final name that `owned` accepts + `suffix` + six letters or
// digits, the name a rewrite of that file uses for its temporary file.
bool IsTemporaryName(std::string_view fileName, std::string_view suffix,
                     const std::function<bool(std::string_view finalName)>& owned);

// Whether `fileName` (no folder) is exactly one of `ownedNames` + kTemporarySuffix + six letters or
// digits.
bool IsTemporaryFileOf(std::string_view fileName, const std::set<std::string, std::less<>>& ownedNames);

// Removes the regular files in `folder` that IsTemporaryFileOf one of `ownedNames` and were last
// written at least kStaleTemporaryAge before `nowSeconds` (seconds since 1970). Nothing else is
// touched: no other name, no folder, no link. Returns the paths removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   const std::set<std::string, std::less<>>& ownedNames,
                                                   std::int64_t nowSeconds);
// The same for the files whose names `isTemporary` accepts.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   const std::function<bool(std::string_view fileName)>& isTemporary,
                                                   std::int64_t nowSeconds);

// The names of the files the game rewrites in the application folder and in the history folder.
std::set<std::string, std::less<>> OwnedApplicationFileNames();
std::set<std::string, std::less<>> OwnedHistoryFileNames();
// The files the game writes in the parent of the application folder: the user file, the radio's
// state, the news and chat marks, and the libraries and radio list that downloads put there.
std::set<std::string, std::less<>> OwnedParentFileNames();
// The folder of the GIF recordings, in the application folder.
inline constexpr std::string_view kRecordingFolderName = "GIFGame";

// Sweeps the application folder, its history and recording folders, and its parent folder.
std::vector<std::string> RemoveStaleTemporaryFiles(const RecordsContext& context, std::int64_t nowSeconds);

}  // namespace kavra
