/*
 * Finds, reads, writes and removes the user file through FileSystem, and recovers the password
 * from it. The file holds three CR LF lines: the fixed first line, the nick in Windows-1251 and
 * the enciphered password. WriteUserFile stores that password and ReadUserFile returns it
 * unchanged.
 */
#include "records/user_file.h"

#include <vector>

#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/file_system.h"
#include "records/text_lines.h"

namespace kavra {

std::string UserFilePath(const std::string& appFolder) {
    std::string folder = appFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const auto slash = folder.rfind('/');
    // The application folder is the root itself, or sits directly in it.
    std::string path = slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
    path.append(kUserFileName);
    return path;
}

std::optional<UserFile> ReadUserFile(FileSystem& files, const std::string& path) {
    if (!files.Exists(path)) return std::nullopt;
    auto bytes = files.ReadFile(path);
    if (!bytes) bytes = files.ReadFile(path);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines = SplitLines(*bytes);
    if (lines.empty() || lines[0] != kUserFileFirstLine) return std::nullopt;
    UserFile file;
    // Lines after the first are optional: a missing nick or password leaves that field empty.
    if (lines.size() > 1) file.nick = Cp1251ToUtf8(lines[1]);
    if (lines.size() > 2) file.PwC = lines[2];
    return file;
}

bool WriteUserFile(FileSystem& files, const std::string& path, const std::string& nick, const std::string& PwC) {
    // It holds the account's password, enciphered but not protected by that.
    return files.ReplacePrivateFile(path, JoinLines({kUserFileFirstLine, Utf8To1251(nick), PwC}));
}

bool DeleteUserFile(FileSystem& files, const std::string& path) { return files.RemoveFile(path); }

std::string PasswordFromStored(const std::string& PwC) {
    // The text is deciphered first and then converted from Windows-1251, so the replacement below
    // works on UTF-8 text.
    std::string password = Cp1251ToUtf8(DecipherText(PwC));
    for (char& c : password)
        if (c == ' ' || c == '#' || c == '$') c = '-';
    return password;
}

}  // namespace kavra
