#pragma once
// The account picture goes to the picture store by FTP (libcurl, passive mode), stored as the nick
// followed by ".jpg" in the folder the address names. Plain C++; one blocking call.
#include <string>
#include <string_view>

namespace kavra::web {

struct FtpLimits {
    long connectMs = 3000;  // reaching the server
    long totalMs = 10000;   // the whole session, log-in to the last reply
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
