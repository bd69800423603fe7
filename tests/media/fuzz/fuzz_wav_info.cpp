// Any bytes as a sound of a voice library: the WAV header reader never reads outside the bytes and
// answers a length only for a whole RIFF/WAVE header with a format chunk.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/media/wav_info.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int ms = kavra::WavDurationMs(bytes);
    if (ms < -1) std::abort();
    if (ms >= 0 && (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")) std::abort();
    return 0;
}
