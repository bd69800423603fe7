#pragma once
// A plain file of a served folder (pictures, downloads, music), opened so that nothing else can be
// reached through its name: one path component, no hidden name, no symbolic link, no device or
// pipe. The file stays open while its reply is written, so a rename or replacement in between
// changes nothing that is sent.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kavra::server {

class ServedFile {
public:
    // Nothing when `name` is not a plain name (empty, "/" or NUL inside, starting with "."), when
    // it is not a regular file of `folder` (a symbolic link is refused, not followed), or when it is
    // larger than `maxBytes`.
    static std::shared_ptr<const ServedFile> Open(const std::filesystem::path& folder, std::string_view name,
                                                  std::uint64_t maxBytes);
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    std::uint64_t size() const { return size_; }
    // Reads up to `length` bytes at `offset`; fewer at the end of the file, 0 on an error.
    std::size_t Read(std::uint64_t offset, char* buffer, std::size_t length) const;

private:
    ServedFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
    int descriptor_;
    std::uint64_t size_;
};

// Whether `name` can name a file of a folder: not empty, no "/", "\" or NUL, not starting with ".".
bool IsPlainFileName(std::string_view name);

}  // namespace kavra::server
