/*
 * Turns the window's layout values into the pixel boxes of the main menu, and picks the menu's
 * fonts. Positions start from design coordinates mapped by the Stretch, Scale and Place helpers.
 * Pictures grow only from kMenuPicturesGrowFrom on. Grown animations and candlesticks are then
 * limited by the mp3 buttons and clocks beneath them, read from Mp3ButtonPlaces and
 * MenuClocksShown.
 */
#include "ui/layout/menu_layout.h"

#include <algorithm>

namespace kavra {

namespace {

PixelRect Box(int left, int top, int width, int height) { return {left, top, width, height}; }

constexpr int kSideIconDesignSize = 36;
constexpr int kSideIconStep = 46;
// The clock hangs this far above the middle of the gap under its candlestick.
constexpr int kClockDrop = 36;
constexpr double kCandleDesignTop = 30;
constexpr double kCalendarDesignY = 95;
constexpr double kAnimationDesignTop = 290;
// Room kept between a grown animation and the mp3 player's buttons under it.
constexpr int kMp3ButtonGap = 6;
constexpr double kCalendarDesignX[2] = {150, 550};

// Grown candlesticks keep their design top and grow downwards as far as the clock under them
// leaves room: it hangs half-way to "Top Ten" and needs twice its drop above that button.
double CandleScaleFor(const LayoutValues& l, double pictureScale) {
    // Room runs from the candle's design top to Top Ten's top, less twice kClockDrop. The clamp
    // keeps a candlestick between its design size and the picture scale.
    if (pictureScale <= 1.0 || !MenuClocksShown(l)) return pictureScale;
    const double room = StretchY(l, 225) - 2 * kClockDrop - StretchY(l, kCandleDesignTop);
    return std::clamp(room / kCandlestickHeight, 1.0, pictureScale);
}

}  // namespace

bool MenuClocksShown(const LayoutValues& layout) {
    // Full screen shows the clocks only when the table exceeds 1290 by 850 pixels.
    if (layout.WindowSize == 4 || layout.WindowSize == 5) return true;
    return layout.WindowSize == kFullScreenSize && layout.TableW > 1290 && layout.TableH > 850;
}

double MenuPictureScale(const LayoutValues& layout) {
    return layout.ScaleK >= kMenuPicturesGrowFrom ? layout.ScaleK : 1.0;
}

MenuGeometry ComputeMenuGeometry(const LayoutValues& layout, bool calendarShown) {
    MenuGeometry menu;
    const auto& l = layout;
    // Title, rows, medals and menu buttons all step by this one height, so stacked rows touch.
    const int hb = RoundEven(l.ScaleK * 30);
    menu.ButtonHeight = hb;

    menu.Title = Box(StretchX(l, 230), StretchY(l, 90) - Scale(l, 5), StretchX(l, 300), 3 * hb);
    const int rowsTop = StretchY(l, 265);
    for (int i = 0; i < kClubRows; ++i) {
        menu.Rows[i] = Box(StretchX(l, 180), rowsTop + i * hb, StretchX(l, 400), hb);
    }
    menu.Header = Box(StretchX(l, 180), rowsTop - hb - Scale(l, 10), StretchX(l, 400), hb);
    menu.NewPlayer = Box(StretchX(l, 280), rowsTop + 5 * hb + Scale(l, 10), StretchX(l, 200), hb);
    for (int i = 0; i < 3; ++i) {
        menu.Medals[i] = Box(StretchX(l, 230), StretchY(l, 90) + i * hb, StretchX(l, 300), hb);
    }
    const int menuButtonWidth = StretchX(l, 100);
    menu.TopTen = Box(StretchX(l, 40), StretchY(l, 225), menuButtonWidth, hb);
    menu.Options = Box(StretchX(l, 620), StretchY(l, 225), menuButtonWidth, hb);
    menu.History = Box(StretchX(l, 40), StretchY(l, 255), menuButtonWidth, hb);
    menu.Mode = Box(StretchX(l, 620), StretchY(l, 255), menuButtonWidth, hb);
    menu.Exit = Box(StretchX(l, 330), StretchY(l, 465), menuButtonWidth, hb);

    menu.Caption = Box(PlaceX(l, 180, 400), PlaceY(l, 12, 70), Scale(l, 400), Scale(l, 70));
    menu.ClubTitle = Box(PlaceX(l, 205, 350), PlaceY(l, 183, 40), Scale(l, 350), Scale(l, 40));

    const double f = MenuPictureScale(l);
    menu.PictureScale = f;
    // Grown, the animations keep their design top and stop above the mp3 player's buttons, which
    // the windows they grow in show at the bottom left.
    double a = f;
    if (f > 1.0) {
        // The mp3 buttons sit at a fixed distance above the table bottom. On a short table the
        // room can fall below the design height, and the clamp then holds the animation at scale
        // 1.
        const double room = Mp3ButtonPlaces(l)[0].top - kMp3ButtonGap - StretchY(l, kAnimationDesignTop);
        a = std::clamp(room / kMenuAnimationHeight, 1.0, f);
    }
    const int animationWidth = RoundEven(kMenuAnimationWidth * a);
    const int animationHeight = RoundEven(kMenuAnimationHeight * a);
    const int animationTop = a > 1.0 ? StretchY(l, kAnimationDesignTop)
                                     : PlaceYBy(l, kAnimationDesignTop, kMenuAnimationHeight, a);
    menu.AnimationLeft = Box(PlaceXBy(l, 7, kMenuAnimationWidth, a), animationTop, animationWidth, animationHeight);
    menu.AnimationRight = Box(PlaceXBy(l, 592, kMenuAnimationWidth, a), animationTop, animationWidth, animationHeight);

    // With the calendar shown, the candlesticks move 20 design units outward, the left one to 40
    // and the right one to 620.
    const int candleShift = calendarShown ? 20 : 0;
    const double c = CandleScaleFor(l, f);
    menu.CandleScale = c;
    const int candleWidth = RoundEven(kCandlestickWidth * c);
    const int candleHeight = RoundEven(kCandlestickHeight * c);
    const int candleTop = c > 1.0 ? StretchY(l, kCandleDesignTop) : PlaceYBy(l, kCandleDesignTop, kCandlestickHeight, c);
    menu.CandleLeft = Box(PlaceXBy(l, 60 - candleShift, kCandlestickWidth, c), candleTop, candleWidth, candleHeight);
    menu.CandleRight = Box(PlaceXBy(l, 600 + candleShift, kCandlestickWidth, c), candleTop, candleWidth, candleHeight);

    for (int i = 0; i < 2; ++i) {
        menu.CalendarCards[static_cast<std::size_t>(i)] =
            Box(PlaceXBy(l, kCalendarDesignX[i], kCalendarCardWidth, f), PlaceYBy(l, kCalendarDesignY, kCalendarCardHeight, f),
                RoundEven(kCalendarCardWidth * f), RoundEven(kCalendarCardHeight * f));
    }

    // Clock boxes are computed even when ClocksShown is false.
    menu.ClocksShown = MenuClocksShown(l);
    const auto clockBelow = [&](const PixelRect& candle, const PixelRect& button) {
        // Candle bottom 200 and button top 260 give a clock top of 200 + 30 - 36 = 194, with its
        // left 7 pixels left of the candle.
        const int gap = button.top - candle.bottom();
        return Box(candle.left - 7, candle.bottom() + RoundEven(gap / 2.0) - kClockDrop, kClockWidth, kClockHeight);
    };
    menu.Clock = clockBelow(menu.CandleLeft, menu.TopTen);
    menu.Board = clockBelow(menu.CandleRight, menu.Options);

    // Side icons: a short column in each upper corner, outside the candlesticks.
    const int iconSize = Scale(l, kSideIconDesignSize);
    for (int i = 0; i < kSideIcons; ++i) {
        const bool left = i < 4;
        const int slot = left ? i : i - 4;
        // The right column mirrors the left margin in a 760-wide design: 760 - 10 - 36 = 714. Slot
        // 2 starts at design y 12 + 2 * 46 = 104.
        const double designX = left ? 10 : 760 - 10 - kSideIconDesignSize;
        menu.SideIcons[i] = Box(PlaceX(l, designX, kSideIconDesignSize),
                                PlaceY(l, 12 + slot * kSideIconStep, kSideIconDesignSize), iconSize, iconSize);
    }
    return menu;
}

std::array<PixelRect, 3> Mp3ButtonPlaces(const LayoutValues& layout) {
    constexpr int kLefts[3] = {10, 75, 140};
    constexpr int kAboveBottom = 70;
    std::array<PixelRect, 3> places;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Lefts and size are fixed pixels, not scaled. The top is 70 pixels above the table's
        // bottom, so TableH 600 gives 530.
        places[i] = Box(kLefts[i], layout.TableH - kAboveBottom, kMp3ButtonSize, kMp3ButtonSize);
    }
    return places;
}

int MenuButtonFontHeight(const LayoutValues& layout, int decorScalePercent) {
    // The small window keeps the full font height; every other size takes 90 percent.
    const double f = layout.WindowSize == kSmallWindowSize ? 1.0 : 0.9;
    return RoundEven(FontSize(20, decorScalePercent) * layout.ScaleK * f);
}

ClubFontChoice ClubRowFont(const LayoutValues& layout, int fixedScalePercent, int conewScalePercent) {
    ClubFontChoice choice;
    // The small window uses Special1 at a fixed 11, regardless of ScaleK.
    if (layout.WindowSize == kSmallWindowSize) {
        choice.useSpecial1 = true;
        choice.height = FontSize(11, fixedScalePercent);
        choice.bold = false;
    } else {
        choice.useSpecial1 = false;
        choice.height = FontSize(RoundEven(layout.ScaleK * 16), conewScalePercent);
        choice.bold = true;
    }
    return choice;
}

}  // namespace kavra
