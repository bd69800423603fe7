// Writes a recorded hand as an animated GIF: one shared palette of 255 colours made by median cut
// over all frames; frames after the first are stored as the rectangle that changed, its unchanged
// pixels transparent. Plain C++ and giflib, so it runs on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavra {

// One frame: a rectangle of 0xAARRGGBB pixels placed on the picture (the first frame covers it all).
// The pixels belong to the caller and must live until the write returns.
struct GifPatch {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one line to the next
    const std::uint32_t* pixels = nullptr;
    int delayMs = 0;
};

// Writes the frames to `path` through a temporary file in the same folder that is renamed over it
// at the end, so a failure never leaves a partial file. Returns false with a message on failure.
bool WriteAnimatedGif(const std::string& path, int width, int height, const std::vector<GifPatch>& frames,
                      std::string* error);

// GIF delays count hundredths of a second.
int GifDelayCentiseconds(int delayMs);

}  // namespace kavra
