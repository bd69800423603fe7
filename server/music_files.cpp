#include "music_files.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>

namespace kavra::server {
namespace {

constexpr std::string_view kPlaylistName = "_playlist.html";

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

ByteRange RangeOf(std::string_view header, std::uint64_t size) {
    ByteRange whole;
    header = Trim(header);
    constexpr std::string_view kUnit = "bytes=";
    if (header.substr(0, kUnit.size()) != kUnit) return whole;
    const std::string_view spec = Trim(header.substr(kUnit.size()));
    const auto dash = spec.find('-');
    if (spec.find(',') != std::string_view::npos || dash == std::string_view::npos) return whole;
    const std::string_view from = Trim(spec.substr(0, dash)), to = Trim(spec.substr(dash + 1));
    ByteRange part{ByteRange::Kind::Part};
    if (from.empty()) {
        // The last N bytes.
        const auto count = Number(to);
        if (!count) return whole;
        if (*count == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable};
        part.first = size - std::min(*count, size);
        part.last = size - 1;
        return part;
    }
    const auto first = Number(from);
    const auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Number(to);
    if (!first || !last || *last < *first) return whole;
    if (*first >= size) return {ByteRange::Kind::Unsatisfiable};
    part.first = *first;
    part.last = std::min(*last, size - 1);
    return part;
}

bool IsMusicFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '~' || c == '-' || c == '.';
        if (!plain) return false;
    }
    constexpr std::string_view kMp3 = ".mp3";
    return name == kPlaylistName ||
           (name.size() > kMp3.size() && name.substr(name.size() - kMp3.size()) == kMp3);
}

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
