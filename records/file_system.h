#pragma once
// File access of the records, behind an interface so that tests can make a write fail.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

// A safe rewrite of NAME writes "NAME" + kTemporarySuffix + six random letters or digits first.
inline constexpr std::string_view kTemporarySuffix = ".tmp-";
inline constexpr std::size_t kTemporaryRandomLength = 6;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file as bytes; nothing when it cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;

    // Writes `contents` to a temporary file in the same folder and renames it over `path`, so a
    // failure at any point leaves the old file as it was. Returns false on any failure.
    virtual bool ReplaceFile(const std::string& path, std::string_view contents) = 0;
    // The same for a file that holds a secret (the stored account password): afterwards only its
    // owner may read or write it, whatever it allowed before.
    virtual bool ReplacePrivateFile(const std::string& path, std::string_view contents) {
        return ReplaceFile(path, contents);
    }

    virtual bool Exists(const std::string& path) = 0;

    // The file exists but this process may not write it (the Windows read-only attribute).
    virtual bool IsReadOnly(const std::string& path) = 0;

    virtual bool CreateDirectories(const std::string& path) = 0;

    // Renames `from` to `to` unless `to` already exists; false when it exists or the rename failed.
    virtual bool RenameWithoutReplacing(const std::string& from, const std::string& to) = 0;

    // Modification time in seconds since 1970, UTC.
    virtual std::optional<std::int64_t> ModifiedTime(const std::string& path) = 0;

    // Deletes the file; true when it is gone afterwards (also when it never existed).
    virtual bool RemoveFile(const std::string& path) = 0;
};

// The real file system.
class LocalFileSystem : public FileSystem {
public:
    std::optional<std::string> ReadFile(const std::string& path) override;
    bool ReplaceFile(const std::string& path, std::string_view contents) override;
    bool ReplacePrivateFile(const std::string& path, std::string_view contents) override;
    bool Exists(const std::string& path) override;
    bool IsReadOnly(const std::string& path) override;
    bool CreateDirectories(const std::string& path) override;
    bool RenameWithoutReplacing(const std::string& from, const std::string& to) override;
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;

private:
    bool Replace(const std::string& path, std::string_view contents, bool ownerOnly);
};

}  // namespace kavra
