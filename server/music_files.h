#pragma once
// The music folder under "/musik/": the playlist page and the mp3 files, with byte ranges so that a
// player can seek and resume.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace kavra::server {

inline constexpr std::string_view kMusicPrefix = "/musik/";
inline constexpr std::string_view kPlaylistName = "_playlist.html";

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

// Whether `name` may be served from the folder: letters, digits, "_", "~", "-", "." only, not
// hidden, ending in ".mp3" or being the playlist page.
bool IsMusicFileName(std::string_view name);

// Answers a GET or HEAD for the file `name` of `folder`: 200 with the whole file, 206 with
// Content-Range for one range, 416 with "bytes */SIZE" for a range past the end, 404 for anything
// that is not an offered file.
void ServeMusicFile(const std::filesystem::path& folder, const std::string& name, const httplib::Request& req,
                    httplib::Response& res);

}  // namespace kavra::server
