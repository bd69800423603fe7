/*
 * Turns a Range header into a ByteRange. Only a single "bytes=" spec is read: either a suffix "-N"
 * or "first-last", where the end may be left open. Numbers are parsed with from_chars. Anything it
 * cannot read falls back to the whole file rather than an error.
 */
#include "byte_range.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kavra::server {
namespace {

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars must consume every character, so "5x" or "+5" give nothing; empty text is refused
    // here as well.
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
        // A suffix longer than the file takes all of it: with size 100, "-30" gives 70-99 and
        // "-500" gives 0-99.
        part.first = size - std::min(*count, size);
        part.last = size - 1;
        return part;
    }
    const auto first = Number(from);
    // An open end ("500-") becomes UINT64_MAX, which is cut to the file's last byte below.
    const auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Number(to);
    if (!first || !last || *last < *first) return whole;
    // With size 0 every start is past the end, so this also keeps size - 1 from wrapping below.
    if (*first >= size) return {ByteRange::Kind::Unsatisfiable};
    part.first = *first;
    part.last = std::min(*last, size - 1);
    return part;
}

}  // namespace kavra::server
