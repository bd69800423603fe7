#include "file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kavra {

std::optional<std::string> LocalFileSystem::ReadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

bool LocalFileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
    return Replace(path, contents, false);
}

bool LocalFileSystem::ReplacePrivateFile(const std::string& path, std::string_view contents) {
    return Replace(path, contents, true);
}

bool LocalFileSystem::Replace(const std::string& path, std::string_view contents, bool ownerOnly) {
    // Keep a read-only file read-only: the rename would otherwise replace it regardless.
    if (IsReadOnly(path)) return false;
    std::vector<char> temporaryName(path.begin(), path.end());
    // mkstemp fills the X places.
    const std::string suffix = std::string(kTemporarySuffix) + std::string(kTemporaryRandomLength, 'X');
    temporaryName.insert(temporaryName.end(), suffix.begin(), suffix.end());
    temporaryName.push_back('\0');
    const int fd = ::mkstemp(temporaryName.data());
    if (fd < 0) return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file 0600: keep the permissions of the file it replaces, or give a new
    // file the usual ones of a data file; a private file stays 0600.
    struct stat old {};
    const mode_t mode = ownerOnly ? 0600 : ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (ok && ::fchmod(fd, mode) != 0) ok = false;
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temporaryName.data(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temporaryName.data());
        return false;
    }
    // Make the rename itself durable; a failure here no longer risks the contents.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool LocalFileSystem::RemoveFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return !std::filesystem::exists(path, error);
}

bool LocalFileSystem::Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool LocalFileSystem::IsReadOnly(const std::string& path) {
    // No write permission bit counts as read-only even for a user whom access() would let write.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool LocalFileSystem::CreateDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

bool LocalFileSystem::RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: a hard link fails just as surely when `to` exists.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

std::optional<std::int64_t> LocalFileSystem::ModifiedTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

}  // namespace kavra
