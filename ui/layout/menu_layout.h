// Where every element of the main menu stands for the current window size.
#pragma once

#include <array>

#include "ui/layout/window_layout.h"

namespace kavra {

inline constexpr int kMenuAnimationWidth = 160;
inline constexpr int kMenuAnimationHeight = 200;
inline constexpr int kCandlestickWidth = 100;
inline constexpr int kCandlestickHeight = 200;
// The calendar cards' own size (the pictures of the calendar library).
inline constexpr int kCalendarCardWidth = 60;
inline constexpr int kCalendarCardHeight = 100;
// From this factor on (the two largest windows, and full screens from about 1150 x 750) the
// menu's pictures (the animations, the candlesticks with their flames, the calendar cards) grow
// with the window; below it they keep their own size, which still suits buttons grown by a third.
inline constexpr double kMenuPicturesGrowFrom = 1.5;
inline constexpr int kClockWidth = 115;
inline constexpr int kClockHeight = 64;
inline constexpr int kClubRows = 5;
inline constexpr int kSideIcons = 8;

struct MenuGeometry {
    int ButtonHeight = 30;  // Hb
    PixelRect Title;
    std::array<PixelRect, kClubRows> Rows;
    PixelRect Header;
    PixelRect NewPlayer;
    std::array<PixelRect, 3> Medals;
    PixelRect TopTen;
    PixelRect Options;
    PixelRect History;
    PixelRect Mode;
    PixelRect Exit;
    PixelRect Caption;
    PixelRect ClubTitle;
    PixelRect AnimationLeft;   // GifMenu1
    PixelRect AnimationRight;  // GifMenu2
    PixelRect CandleLeft;      // ImageSvLeft
    PixelRect CandleRight;     // ImageSvRight
    double PictureScale = 1.0;  // of the animations and the calendar cards
    double CandleScale = 1.0;   // of the candlesticks and their flames
    std::array<PixelRect, 2> CalendarCards;  // left, right
    bool ClocksShown = false;
    PixelRect Clock;  // ImClock1
    PixelRect Board;  // ImClock2
    std::array<PixelRect, kSideIcons> SideIcons;
};

// The clock and the board fit only into the larger windows.
bool MenuClocksShown(const LayoutValues& layout);

// The factor of the menu's pictures: ScaleK from kMenuPicturesGrowFrom on, else 1.
double MenuPictureScale(const LayoutValues& layout);

MenuGeometry ComputeMenuGeometry(const LayoutValues& layout, bool calendarShown);

// The mp3 player's three buttons (play, next, volume), 61 pixels square, at x 10, 75 and 140, 70
// pixels above the bottom; the grown card fan above them leaves them clear.
inline constexpr int kMp3ButtonSize = 61;
std::array<PixelRect, 3> Mp3ButtonPlaces(const LayoutValues& layout);

// Height of the large-font menu buttons: round(FontSize(20) x ScaleK x f), f 1 in the small window.
int MenuButtonFontHeight(const LayoutValues& layout, int decorScalePercent);

// Club rows and panels: the fixed-pitch font and its height for the window size.
struct ClubFontChoice {
    bool useSpecial1 = true;  // special font 1 in the small window, special font 2 otherwise
    int height = 11;
    bool bold = false;
};
ClubFontChoice ClubRowFont(const LayoutValues& layout, int fixedScalePercent, int conewScalePercent);

}  // namespace kavra
