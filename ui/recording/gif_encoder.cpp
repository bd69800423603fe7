#include "ui/recording/gif_encoder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace kavra {

namespace {

constexpr int kPaletteSize = 256;
// The last entry stands for "as the frame before": unchanged pixels inside a changed rectangle
// become long runs of it, which the LZW coding packs into a few bytes.
constexpr int kKeepIndex = kPaletteSize - 1;
constexpr int kColours = kPaletteSize - 1;
// The histogram keeps six bits of each channel: fine enough that the table's soft greens keep
// their steps apart, small enough (256 K cells) to build and search in a few milliseconds.
constexpr int kBits = 6;
constexpr int kLevels = 1 << kBits;
constexpr int kCells = kLevels * kLevels * kLevels;
// More samples than this add time but no better palette.
constexpr std::uint64_t kMostSamples = 4'000'000;

int CellOf(std::uint32_t pixel) {
    const int r = int((pixel >> 16) & 0xFF) >> (8 - kBits);
    const int g = int((pixel >> 8) & 0xFF) >> (8 - kBits);
    const int b = int(pixel & 0xFF) >> (8 - kBits);
    return (r << (2 * kBits)) | (g << kBits) | b;
}

int Channel(int cell, int channel) { return (cell >> (kBits * (2 - channel))) & (kLevels - 1); }

struct Histogram {
    std::vector<std::uint32_t> count = std::vector<std::uint32_t>(kCells);
    std::vector<std::array<std::uint64_t, 3>> sum = std::vector<std::array<std::uint64_t, 3>>(kCells);

    void Add(std::uint32_t pixel) {
        const int cell = CellOf(pixel);
        ++count[std::size_t(cell)];
        auto& s = sum[std::size_t(cell)];
        s[0] += (pixel >> 16) & 0xFF;
        s[1] += (pixel >> 8) & 0xFF;
        s[2] += pixel & 0xFF;
    }
};

struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;  // a range of the occupied cells
    std::uint64_t count = 0;
    int widestChannel = 0;
    int range = 0;
};

void Measure(Box& box, const std::vector<int>& cells, const Histogram& histogram) {
    std::array<int, 3> low{kLevels, kLevels, kLevels};
    std::array<int, 3> high{-1, -1, -1};
    box.count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const int cell = cells[i];
        box.count += histogram.count[std::size_t(cell)];
        for (int c = 0; c < 3; ++c) {
            low[std::size_t(c)] = std::min(low[std::size_t(c)], Channel(cell, c));
            high[std::size_t(c)] = std::max(high[std::size_t(c)], Channel(cell, c));
        }
    }
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
        const int range = high[std::size_t(c)] - low[std::size_t(c)];
        if (range > box.range) {
            box.range = range;
            box.widestChannel = c;
        }
    }
}

// Median cut: the box that holds many pixels over a wide span of colour is split at the median of
// its widest channel until the palette is full. Each colour is the mean of the real pixels it
// stands for, so flat areas come out exact.
std::vector<std::array<int, 3>> MakePalette(const Histogram& histogram) {
    std::vector<int> cells;
    for (int cell = 0; cell < kCells; ++cell)
        if (histogram.count[std::size_t(cell)] != 0) cells.push_back(cell);
    std::vector<Box> boxes;
    if (!cells.empty()) {
        Box all{0, cells.size()};
        Measure(all, cells, histogram);
        boxes.push_back(all);
    }
    while (int(boxes.size()) < kColours) {
        // The square root keeps small but distinct areas (card faces, texts) from being starved by the
        // large cloth.
        auto best = boxes.end();
        double bestScore = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->end - it->begin < 2 || it->range == 0) continue;
            const double score = std::sqrt(double(it->count)) * it->range;
            if (score > bestScore) {
                bestScore = score;
                best = it;
            }
        }
        if (best == boxes.end()) break;
        Box box = *best;
        const int channel = box.widestChannel;
        std::sort(cells.begin() + std::ptrdiff_t(box.begin), cells.begin() + std::ptrdiff_t(box.end),
                  [channel](int a, int b) { return Channel(a, channel) < Channel(b, channel); });
        std::uint64_t seen = 0;
        std::size_t split = box.begin + 1;
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            seen += histogram.count[std::size_t(cells[i])];
            split = i + 1;
            if (seen * 2 >= box.count) break;
        }
        // Never split between two cells of the same level, or the halves would overlap.
        while (split < box.end && split > box.begin + 1 &&
               Channel(cells[split], channel) == Channel(cells[split - 1], channel))
            ++split;
        if (split >= box.end) {
            split = box.begin + 1;
            while (split < box.end && Channel(cells[split], channel) == Channel(cells[box.begin], channel)) ++split;
        }
        Box first{box.begin, split};
        Box second{split, box.end};
        Measure(first, cells, histogram);
        Measure(second, cells, histogram);
        *best = first;
        boxes.push_back(second);
    }
    std::vector<std::array<int, 3>> palette;
    for (const Box& box : boxes) {
        std::array<std::uint64_t, 3> sum{};
        for (std::size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += histogram.sum[std::size_t(cells[i])][std::size_t(c)];
        std::array<int, 3> colour{};
        for (int c = 0; c < 3; ++c)
            colour[std::size_t(c)] = int((sum[std::size_t(c)] + box.count / 2) / std::max<std::uint64_t>(box.count, 1));
        palette.push_back(colour);
    }
    if (palette.empty()) palette.push_back({0, 0, 0});
    return palette;
}

// Nearest palette colour per histogram cell, looked up once per cell that occurs.
class ColourMap {
public:
    explicit ColourMap(std::vector<std::array<int, 3>> palette) : palette_(std::move(palette)) {}

    GifByteType IndexOf(std::uint32_t pixel) {
        const int cell = CellOf(pixel);
        std::int16_t& index = lookup_[std::size_t(cell)];
        if (index < 0) index = Nearest(pixel);
        return GifByteType(index);
    }

private:
    std::int16_t Nearest(std::uint32_t pixel) const {
        const int r = int((pixel >> 16) & 0xFF);
        const int g = int((pixel >> 8) & 0xFF);
        const int b = int(pixel & 0xFF);
        int best = 0;
        int bestDistance = 1 << 30;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const int dr = r - palette_[i][0];
            const int dg = g - palette_[i][1];
            const int db = b - palette_[i][2];
            // Eyes weigh green most and blue least.
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        return std::int16_t(best);
    }

    std::vector<std::array<int, 3>> palette_;
    std::vector<std::int16_t> lookup_ = std::vector<std::int16_t>(kCells, -1);
};

bool Valid(const GifPatch& frame, int width, int height) {
    return frame.pixels && frame.width > 0 && frame.height > 0 && frame.left >= 0 && frame.top >= 0 &&
           frame.left + frame.width <= width && frame.top + frame.height <= height && frame.stride >= frame.width;
}

// Closes the GIF and removes the temporary file unless the write got through.
class TemporaryGif {
public:
    explicit TemporaryGif(std::string path) : path_(std::move(path)) {}
    ~TemporaryGif() {
        if (gif) EGifCloseFile(gif, nullptr);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryGif(const TemporaryGif&) = delete;
    TemporaryGif& operator=(const TemporaryGif&) = delete;

    bool Close(std::string* error) {
        int code = 0;
        const int result = EGifCloseFile(gif, &code);
        gif = nullptr;
        if (result == GIF_ERROR) {
            *error = std::string("cannot finish the file: ") + GifErrorString(code);
            return false;
        }
        return true;
    }
    void Keep() { kept_ = true; }

    GifFileType* gif = nullptr;

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace

int GifDelayCentiseconds(int delayMs) { return std::clamp((delayMs + 5) / 10, 0, 0xFFFF); }

bool WriteAnimatedGif(const std::string& path, int width, int height, const std::vector<GifPatch>& frames,
                      std::string* error) {
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        *error = "the picture has no size";
        return false;
    }
    if (frames.empty()) {
        *error = "no frames";
        return false;
    }
    for (const GifPatch& frame : frames) {
        if (!Valid(frame, width, height)) {
            *error = "a frame lies outside the picture";
            return false;
        }
    }

    std::uint64_t total = 0;
    for (const GifPatch& frame : frames) total += std::uint64_t(frame.width) * std::uint64_t(frame.height);
    const std::uint64_t step = std::max<std::uint64_t>(1, (total + kMostSamples - 1) / kMostSamples);
    Histogram histogram;
    std::uint64_t position = 0;
    for (const GifPatch& frame : frames) {
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* line = frame.pixels + std::ptrdiff_t(y) * frame.stride;
            // Continue the sampling pattern across lines and frames so that no small frame is skipped
            // for ever.
            std::uint64_t x = (step - position % step) % step;
            for (; x < std::uint64_t(frame.width); x += step) histogram.Add(line[x]);
            position += std::uint64_t(frame.width);
        }
    }
    const std::vector<std::array<int, 3>> palette = MakePalette(histogram);
    ColourMap map(palette);

    std::string temporaryPath = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporaryPath.data());
    if (descriptor < 0) {
        *error = "cannot create a file beside " + path;
        return false;
    }
    TemporaryGif file(temporaryPath);
    ::fchmod(descriptor, 0644);
    int code = 0;
    file.gif = EGifOpenFileHandle(descriptor, &code);
    if (!file.gif) {
        ::close(descriptor);
        *error = std::string("cannot open the file: ") + GifErrorString(code);
        return false;
    }
    GifFileType* gif = file.gif;
    EGifSetGifVersion(gif, true);

    std::vector<GifColorType> colours(kPaletteSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(palette[i][0]), GifByteType(palette[i][1]), GifByteType(palette[i][2])};
    ColorMapObject* colourMap = GifMakeMapObject(kPaletteSize, colours.data());
    const bool headerWritten = colourMap && EGifPutScreenDesc(gif, width, height, 8, 0, colourMap) != GIF_ERROR;
    GifFreeMapObject(colourMap);
    if (!headerWritten) {
        *error = "cannot write the picture header";
        return false;
    }
    // Play the hand over and over, as a viewer expects of a recording.
    const GifByteType loopForEver[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loopForEver) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        *error = "cannot write the loop block";
        return false;
    }

    // What a viewer shows after each frame, as palette indexes.
    std::vector<GifByteType> shown(std::size_t(width) * std::size_t(height), GifByteType(kKeepIndex));
    std::vector<GifByteType> line;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const GifPatch& frame = frames[f];
        GraphicsControlBlock control{};
        // Each later frame is only the part that changed: what lies around it stays.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = GifDelayCentiseconds(frame.delayMs);
        control.TransparentColor = f == 0 ? NO_TRANSPARENT_COLOR : kKeepIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR ||
            EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) == GIF_ERROR) {
            *error = "cannot write a frame header";
            return false;
        }
        line.resize(std::size_t(frame.width));
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* pixels = frame.pixels + std::ptrdiff_t(y) * frame.stride;
            GifByteType* shownLine =
                shown.data() + std::size_t(frame.top + y) * std::size_t(width) + std::size_t(frame.left);
            for (int x = 0; x < frame.width; ++x) {
                const GifByteType index = map.IndexOf(pixels[x]);
                line[std::size_t(x)] = f != 0 && shownLine[x] == index ? GifByteType(kKeepIndex) : index;
                shownLine[x] = index;
            }
            if (EGifPutLine(gif, line.data(), frame.width) == GIF_ERROR) {
                *error = "cannot write a frame (disk full?)";
                return false;
            }
        }
    }
    if (!file.Close(error)) return false;
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        *error = "cannot rename the finished file to " + path;
        return false;
    }
    file.Keep();
    return true;
}

}  // namespace kavra
