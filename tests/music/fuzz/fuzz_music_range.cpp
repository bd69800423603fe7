// Any Range header and file name: the part asked for always lies inside the file, and an offered
// name never leaves the folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "server/music_files.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavra::server;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint64_t fileSize = 0;
    if (size >= 8) std::memcpy(&fileSize, data, 8);
    for (const std::uint64_t length : {fileSize, fileSize % 5000, std::uint64_t{0}, std::uint64_t{1}}) {
        const ByteRange range = RangeOf(text, length);
        if (range.kind == ByteRange::Kind::Part && (range.first > range.last || range.last >= length)) std::abort();
    }
    if (IsMusicFileName(text) && (text.find('/') != std::string_view::npos || text.front() == '.')) std::abort();
    return 0;
}
