/*
 * Walks the RIFF chunks after the 12-byte header, takes the byte rate from the "fmt " chunk and
 * turns the data chunk's size into milliseconds.
 */
#include "ui/media/wav_info.h"

#include <cstdint>

namespace kavra {
namespace {

std::uint32_t ReadLittle32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The last byte is shifted in first, so the first byte ends lowest.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

int WavDurationMs(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return -1;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    // Chunks follow each other, each padded to an even length; the data chunk may be cut short.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadLittle32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            byteRate = ReadLittle32(bytes, body + 8);
        } else if (id == "data") {
            // A data chunk before any fmt chunk gives -1.
            if (byteRate == 0) return -1;
            const std::uint64_t present = std::min<std::uint64_t>(size, bytes.size() - body);
            // E.g. 44101 bytes at 88200 bytes/s: 44189199 / 88200 = 501 ms, rounded up.
            return static_cast<int>((present * 1000 + byteRate - 1) / byteRate);
        }
        // An odd size skips the pad byte.
        at = body + size + (size & 1u);
    }
    return -1;
}

}  // namespace kavra
