#include "music_files.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace kavra::server {
void ServeMusicFile(const std::filesystem::path& folder, const std::string& name, const httplib::Request& req,
                    httplib::Response& res) {
    std::error_code ec;
    const auto file = folder / name;
    const bool offered = IsMusicFileName(name) && std::filesystem::is_regular_file(file, ec) && !ec;
    const std::uint64_t size = offered ? std::filesystem::file_size(file, ec) : 0;
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!offered || ec || !*in) {
        res.status = 404;
        return;
    }
    const ByteRange range = RangeOf(req.get_header_value("Range"), size);
    // The library would cut the body by the ranges it parsed, without checking them against the
    // length; the ranges are answered here instead, so it must not see them.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.set_header("Accept-Ranges", "bytes");
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    const std::string type = name == kPlaylistName ? "text/html; charset=utf-8" : "audio/mpeg";
    std::uint64_t first = 0, length = size;
    if (range.kind == ByteRange::Kind::Part) {
        first = range.first;
        length = range.last - range.first + 1;
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                                            "/" + std::to_string(size));
    } else {
        res.status = 200;
    }
    if (length == 0) {
        res.set_content(std::string(), type);
        return;
    }
    res.set_content_provider(static_cast<std::size_t>(length), type,
                             [in, first](std::size_t offset, std::size_t want, httplib::DataSink& sink) {
                                 std::array<char, 64 * 1024> buffer;
                                 in->seekg(static_cast<std::streamoff>(first + offset));
                                 in->read(buffer.data(), static_cast<std::streamsize>(std::min(want, buffer.size())));
                                 const auto got = in->gcount();
                                 // A file that shrank under us ends the reply short, never padded.
                                 return got > 0 && sink.write(buffer.data(), static_cast<std::size_t>(got));
                             });
}

}  // namespace kavra::server
