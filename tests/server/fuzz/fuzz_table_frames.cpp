// Any bytes, cut into reads at the positions the first byte picks: the reader never holds a whole
// frame back, every frame it gives is 50 bytes, and a frame judged well formed has a seat.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/table_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavra::server::table;
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    FrameReader reader;
    std::size_t total = 0;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        for (const auto& f : reader.Feed(bytes.substr(at, step))) {
            if (f.raw.size() != kFrameLength) std::abort();
            if (f.wellFormed && (f.seat < 1 || f.seat > kSeats)) std::abort();
            total += f.raw.size();
        }
        if (reader.pending() >= kFrameLength) std::abort();
    }
    if (total + reader.pending() != bytes.size()) std::abort();
    (void)CardsOfDeal(bytes);
    return 0;
}
