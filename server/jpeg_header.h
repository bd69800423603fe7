#pragma once
// The size of a JPEG picture from its header alone: the start-of-image marker, then marker segments
// up to the first start-of-frame, which holds the height and width. Nothing is decoded beyond it.
#include <optional>
#include <string_view>

namespace kavra::server {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Nothing when the bytes do not start with a JPEG's start-of-image marker, or no frame header comes
// before the scan, the end of the picture or the end of the bytes.
std::optional<PictureSize> JpegSize(std::string_view bytes);

}  // namespace kavra::server
