// The length of a WAV sound read from its own header. A blocking effect waits exactly this long:
// the player's "is playing" flag never clears on a machine without an audio device.
#pragma once

#include <string_view>

namespace kavra {

// Milliseconds of sound in a RIFF/WAVE file, rounded up; -1 when the bytes are not a usable WAV.
int WavDurationMs(std::string_view bytes);

}  // namespace kavra
