#include "served_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kavra::server {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::shared_ptr<const ServedFile> ServedFile::Open(const std::filesystem::path& folder, std::string_view name,
                                                   std::uint64_t maxBytes) {
    if (!IsPlainFileName(name)) return nullptr;
    const std::string path = (folder / std::string(name)).string();
    // O_NOFOLLOW refuses a link as the last component, the only one the name supplies; O_NONBLOCK
    // keeps a pipe placed in the folder from blocking the open until a writer comes.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        ::close(descriptor);
        return nullptr;
    }
    return std::shared_ptr<const ServedFile>(new ServedFile(descriptor, static_cast<std::uint64_t>(status.st_size)));
}

ServedFile::~ServedFile() { ::close(descriptor_); }

std::size_t ServedFile::Read(std::uint64_t offset, char* buffer, std::size_t length) const {
    for (;;) {
        const ssize_t got = ::pread(descriptor_, buffer, length, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

}  // namespace kavra::server
