#pragma once
// The log-in of the online account kept between runs: the user file beside the application folder
// and the account states the game moves through. Plain C++; the log-in itself is the network's.
#include <optional>
#include <string>

namespace kavra {

class FileSystem;

inline constexpr const char* kUserFileName = "ZuZUser.zuz";
inline constexpr const char* kUserFileFirstLine = "ZuZ User File";

// AccountState values.
inline constexpr int kNotLoggedIn = 1;
inline constexpr int kLoggedIn = 2;
inline constexpr int kRatedGameChosen = 3;

// "ZuZUser.zuz" in the folder that holds the application folder; a root folder holds it itself.
std::string UserFilePath(const std::string& appFolder);

struct UserFile {
    std::string nick;
    std::string PwC;
};
// Nothing when the file is missing, cannot be read twice in a row, or has another first line (the
// letter case counts).
std::optional<UserFile> ReadUserFile(FileSystem& files, const std::string& path);
// The three lines, written safely; true on success.
bool WriteUserFile(FileSystem& files, const std::string& path, const std::string& nick, const std::string& PwC);
// True when the file is gone.
bool DeleteUserFile(FileSystem& files, const std::string& path);

// The stored password deciphered, with every space, "#" and "$" made "-" (the reply rules could
// not carry them).
std::string PasswordFromStored(const std::string& PwC);

}  // namespace kavra
