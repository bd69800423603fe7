#pragma once
// The four-line message strip of a network table: chat lines and notices, coloured by the player
// who sent them. Plain C++; the view measures text (in scaled units) and draws the lines.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kavra::lan {

struct StripColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const StripColour&, const StripColour&) = default;
};

// The colour of each player's lines; other senders keep the colour the slot had.
StripColour SenderColour(int sender, StripColour previous);

class MessageStrip {
public:
    static constexpr int kLines = 4;
    static constexpr double kMaxWidth = 85;  // scaled units
    static constexpr int kMaxCharactersCut = 12;

    struct Line {
        std::string text;   // UTF-8, as the board shows it
        std::string whole;  // the line as it was written, for reading in full
        StripColour colour;
    };

    // Width of a text as it will be drawn, in scaled units; without one, nothing is shortened.
    std::function<double(std::string_view utf8)> measure;

    // Adds a line: the first empty slot, or after moving the others up when all four are used.
    void Add(int sender, std::string_view utf8Text);
    // Emptied when the first hand of a game is set up.
    void Clear() { lines_ = {}; }
    const std::array<Line, kLines>& lines() const { return lines_; }

private:
    std::string Shortened(std::string_view utf8Text) const;
    std::array<Line, kLines> lines_{};
};

}  // namespace kavra::lan
