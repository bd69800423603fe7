// Where every element of the card table sits for a window size: plain numbers from the 760 x 500
// design table, so that the geometry of all five window sizes is tested without a window.
#pragma once

#include <array>

#include "ui/layout/window_layout.h"

namespace kavra {

struct TableGeometry {
    LayoutValues layout;
    CardSize card;
    std::array<PixelRect, 5> hand{};  // index 1..4
    std::array<PixelRect, 5> seatPanel{};
    std::array<PixelRect, 5> speechBar{};
    std::array<PixelRect, 5> turnTimer{};
    std::array<PixelRect, 4> button{};  // the action buttons at index 1..3
    PixelRect centre;
    PixelRect infoPanel;
    PixelRect deck;
    PixelRect memo;
};

// `networked` moves the deck 95 design pixels to the left, as network and online tables have it.
TableGeometry TableGeometryFor(const LayoutValues& layout, bool wideCardSet, bool networked);

// Chip bet spots and board card places inside the table centre, in design units.
inline constexpr std::array<int, 5> kBetSpotX{0, 0, 133, 308, 133};
inline constexpr std::array<int, 5> kBetSpotY{0, 110, 50, 110, 220};
inline constexpr std::array<int, 6> kBoardCardX{0, 50, 95, 140, 185, 230};
inline constexpr int kBoardCardY = 60;
inline constexpr int kFlightPictureWidth = 42;
inline constexpr int kFlightPictureHeight = 90;

// Where the red star of a seat panel stands; `shown` is false below ScaleK 1.
struct StarPlace {
    int x = 0;
    int y = 0;
    bool shown = true;
};
StarPlace RedStarPlace(const LayoutValues& layout, int panelWidth);

}  // namespace kavra
