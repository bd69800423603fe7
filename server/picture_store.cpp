/*
 * Stores a picture so that readers see either the old file or the new one. StorePictureFile writes
 * the bytes into a dot-named temporary file that mkostemp makes unique, makes it durable with
 * fsync, and renames it over the target. It then syncs the folder so the rename itself survives a
 * crash. RemoveLeftoverPictureFiles later deletes the temporaries a crash left, recognising them
 * through IsLeftover by the same name pattern StorePictureFile builds.
 */
#include "picture_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace kavra::server {

namespace {

constexpr std::string_view kTemporaryHead = ".";
constexpr std::string_view kTemporaryTail = ".jpg.";
// mkostemp's six letters and digits.
constexpr std::size_t kUniqueLetters = 6;

// True only for names shaped like StorePictureFile's temporaries: a leading dot, then ".jpg.",
// then six letters or digits. The floor of 5 + 6 + 2 = 13 characters leaves room for at least one
// name character. For example, ".NICK.jpg.a1B2c3" passes, while ".NICK.jpg.part" fails because
// ".NICK.jp" does not end in ".jpg.".
bool IsLeftover(std::string_view name) {
    if (!name.starts_with(kTemporaryHead) || name.size() < kTemporaryTail.size() + kUniqueLetters + 2) return false;
    const std::string_view unique = name.substr(name.size() - kUniqueLetters);
    const std::string_view before = name.substr(0, name.size() - kUniqueLetters);
    if (!before.ends_with(kTemporaryTail)) return false;
    for (const char c : unique)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Loops because write may take only part of the bytes. An interrupted call is retried, and an
// error or a zero-byte write gives false.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Failures to open or sync the folder are ignored, since the picture is already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

bool StorePictureFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view bytes) {
    // A unique name per upload, so two uploads of one picture at once never write into one file.
    std::string name(kTemporaryHead);
    name.append(fileName).append(".").append(kUniqueLetters, 'X');
    std::string temporary = (folder / name).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return false;
    // Readable by whoever serves the folder, as an upload by FTP would be.
    bool done = ::fchmod(descriptor, 0644) == 0 && WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // close runs even when an earlier step failed, so the descriptor is never left open, and its
    // own failure also fails the store.
    done = ::close(descriptor) == 0 && done;
    if (done) done = std::rename(temporary.c_str(), (folder / std::string(fileName)).c_str()) == 0;
    if (!done) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

void RemoveLeftoverPictureFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop just stops
    // at the first error.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (IsLeftover(it->path().filename().string()) && it->is_regular_file(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace kavra::server
