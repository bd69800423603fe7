#pragma once
// What the write loop (write_loop.cpp) writes and how the kill harness (kill_test.cpp) recognises a
// version of each file: the journal's names, and the version's mark in each file.
#include <cstdio>
#include <string>

namespace kavra::files {

inline constexpr const char* kJournalName = "journal";
inline constexpr const char* kBegin = "begin";
inline constexpr const char* kDone = "done";

// The journal's names of what is written: each a file, but a session (the history record and the
// club's member line) and the recordings, which are a new file every time.
inline constexpr const char* kSettingsFile = "settings";
inline constexpr const char* kSessionFile = "session";
inline constexpr const char* kUserFile = "user";
inline constexpr const char* kRadioFile = "radio";
inline constexpr const char* kNewsFile = "news";
inline constexpr const char* kChatFile = "chat";
inline constexpr const char* kGifFile = "gif";
inline constexpr const char* kLibraryFile = "library";
inline constexpr const char* kSongFile = "song";

// The member whose sessions the loop plays; its deals, and the result of its history record, are the
// session's version.
inline constexpr const char* kMemberName = "Killer";
inline constexpr const char* kRecordingFolder = "GIFGame/";
inline constexpr const char* kLibraryName = "ZuZRadio.rad";
inline constexpr int kGifFrames = 3;

inline std::string UserNick(long version) { return "User" + std::to_string(version); }
inline std::string StationName(long version) { return "Station " + std::to_string(version); }
inline std::string GifName(long version) {
    char name[64];
    std::snprintf(name, sizeof name, "%shand-%07ld.gif", kRecordingFolder, version);
    return name;
}
// The library body of a version: large enough that a kill often finds the download under way.
inline std::string LibraryBody(long version) {
    std::string body = "version " + std::to_string(version) + "\n";
    body.reserve(256 * 1024);
    while (body.size() < 256 * 1024) body += static_cast<char>('a' + (body.size() * 31 + version) % 26);
    return body;
}

}  // namespace kavra::files
