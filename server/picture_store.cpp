#include "picture_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace kavra::server {

namespace {

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

bool StorePictureFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view bytes) {
    // A unique name per upload, so two uploads of one picture at once never write into one file.
    std::string name(".");
    name.append(fileName).append(".XXXXXX");
    std::string temporary = (folder / name).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return false;
    // Readable by whoever serves the folder, as an upload by FTP would be.
    bool done = ::fchmod(descriptor, 0644) == 0 && WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    done = ::close(descriptor) == 0 && done;
    if (done) done = std::rename(temporary.c_str(), (folder / std::string(fileName)).c_str()) == 0;
    if (!done) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace kavra::server
