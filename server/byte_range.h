#pragma once
// The part of a file a Range header asks for.
#include <cstdint>
#include <string_view>

namespace kavra::server {

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
    std::uint64_t first = 0;  // inclusive, for Part
    std::uint64_t last = 0;
};

// The part of a `size`-byte file that a Range header asks for. No header, another unit, several
// ranges or a malformed one give the whole file (a server may ignore a range it does not serve);
// a range that starts past the end, or a suffix of 0 bytes, cannot be served. An end past the
// file is cut to the file.
ByteRange RangeOf(std::string_view header, std::uint64_t size);

}  // namespace kavra::server
