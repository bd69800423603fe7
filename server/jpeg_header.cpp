#include "jpeg_header.h"

#include <cstddef>

namespace kavra::server {

namespace {

constexpr unsigned char kMarkerStart = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kTemporary = 0x01;

// Start-of-frame markers: C0 to CF but for the Huffman table (C4), the arithmetic coding
// conditioning (CC) and the JPEG extension (C8).
bool IsFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: restarts and the temporary marker.
bool IsStandalone(unsigned char marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == kTemporary; }

}  // namespace

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != kMarkerStart || at(1) != kStartOfImage) return std::nullopt;
    std::size_t i = 2;
    while (i < bytes.size()) {
        if (at(i) != kMarkerStart) return std::nullopt;
        // Any number of fill bytes may precede a marker.
        while (i < bytes.size() && at(i) == kMarkerStart) ++i;
        if (i >= bytes.size()) return std::nullopt;
        const unsigned char marker = at(i++);
        if (marker == kEndOfImage || marker == kStartOfScan || marker == kStartOfImage || marker == 0)
            return std::nullopt;
        if (IsStandalone(marker)) continue;
        if (i + 2 > bytes.size()) return std::nullopt;
        const std::size_t length = (static_cast<std::size_t>(at(i)) << 8) | at(i + 1);
        if (length < 2 || i + length > bytes.size()) return std::nullopt;
        if (IsFrame(marker)) {
            // Length, sample precision, height, width, components.
            if (length < 8) return std::nullopt;
            PictureSize size;
            size.height = (at(i + 3) << 8) | at(i + 4);
            size.width = (at(i + 5) << 8) | at(i + 6);
            if (size.width == 0 || size.height == 0) return std::nullopt;
            return size;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace kavra::server
