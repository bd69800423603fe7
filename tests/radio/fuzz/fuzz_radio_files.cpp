// The station list and the state file over arbitrary bytes: both come from outside (a download,
// a hand-edited file) and must be read or ignored without a crash or a read outside the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/extras/radio.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const kavra::RadioStation& station : kavra::ParseStationList(bytes)) {
        if (station.name.empty() || station.address.empty() || station.id.size() != 7) __builtin_trap();
    }
    kavra::RadioState state = kavra::DefaultRadioState();
    kavra::ParseRadioState(bytes, state);
    if (state.volume < 0 || state.volume > kavra::kRadioMaxVolume || state.countryPosition < 0 ||
        state.countryPosition >= kavra::kRadioCountryCount)
        __builtin_trap();
    return 0;
}
