#pragma once
// The account picture goes to the picture store by FTP (libcurl, passive mode), stored as the nick
// followed by ".jpg" in the folder the address names. Plain C++; one blocking call, which the game
// makes on a worker thread.
#include <stop_token>
#include <string>
#include <string_view>

namespace kavra::web {

// A picture is at most a few tens of kilobytes: the whole session fits in the limit of a request.
inline constexpr long kUploadConnectMs = 3000;
inline constexpr long kUploadLimitMs = 10000;

struct FtpLimits {
    long connectMs = kUploadConnectMs;  // reaching the server
    long totalMs = kUploadLimitMs;      // the whole session, log-in to the last reply
    // Once requested, the session ends within about a second.
    std::stop_token stop;
};

// `folderUrl` is "ftp://host[:port]/folder/" and may carry "user:password@" itself; a non-empty
// `user` (with `password`) is used instead. The file is written under a name the picture store
// never serves and then renamed, so a reader never gets half a picture. True when the server
// confirmed both; on failure `error` (when given) says why. Bad arguments fail without traffic.
bool UploadAccountPicture(const std::string& folderUrl, const std::string& user, const std::string& password,
                          const std::string& nick, std::string_view jpeg, std::string* error = nullptr,
                          const FtpLimits& limits = {});

// The folder address with the nick (percent-encoded) and ".jpg" appended; empty when the nick
// cannot name a picture file (empty, "/", "\", a control character or a leading ".").
std::string FtpPictureUrl(const std::string& folderUrl, const std::string& nick);

}  // namespace kavra::web
