#include "ui/layout/menu_layout.h"

namespace kavra {

namespace {

PixelRect Box(int left, int top, int width, int height) { return {left, top, width, height}; }

constexpr int kSideIconDesignSize = 36;
constexpr int kSideIconStep = 46;

}  // namespace

bool MenuClocksShown(const LayoutValues& layout) {
    if (layout.WindowSize == 4 || layout.WindowSize == 5) return true;
    return layout.WindowSize == kFullScreenSize && layout.TableW > 1290 && layout.TableH > 850;
}

MenuGeometry ComputeMenuGeometry(const LayoutValues& layout, bool calendarShown) {
    MenuGeometry menu;
    const auto& l = layout;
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

    const int animationTop = PlaceYUnscaled(l, 290, kMenuAnimationHeight);
    menu.AnimationLeft =
        Box(PlaceXUnscaled(l, 7, kMenuAnimationWidth), animationTop, kMenuAnimationWidth, kMenuAnimationHeight);
    menu.AnimationRight =
        Box(PlaceXUnscaled(l, 592, kMenuAnimationWidth), animationTop, kMenuAnimationWidth, kMenuAnimationHeight);

    const int candleShift = calendarShown ? 20 : 0;
    const int candleTop = PlaceYUnscaled(l, 30, kCandlestickHeight);
    menu.CandleLeft =
        Box(PlaceXUnscaled(l, 60 - candleShift, kCandlestickWidth), candleTop, kCandlestickWidth, kCandlestickHeight);
    menu.CandleRight =
        Box(PlaceXUnscaled(l, 600 + candleShift, kCandlestickWidth), candleTop, kCandlestickWidth, kCandlestickHeight);

    menu.ClocksShown = MenuClocksShown(l);
    const auto clockBelow = [&](const PixelRect& candle, const PixelRect& button) {
        const int gap = button.top - candle.bottom();
        return Box(candle.left - 7, candle.bottom() + RoundEven(gap / 2.0) - 36, kClockWidth, kClockHeight);
    };
    menu.Clock = clockBelow(menu.CandleLeft, menu.TopTen);
    menu.Board = clockBelow(menu.CandleRight, menu.Options);

    // Side icons: a short column in each upper corner, outside the candlesticks.
    const int iconSize = Scale(l, kSideIconDesignSize);
    for (int i = 0; i < kSideIcons; ++i) {
        const bool left = i < 4;
        const int slot = left ? i : i - 4;
        const double designX = left ? 10 : 760 - 10 - kSideIconDesignSize;
        menu.SideIcons[i] = Box(PlaceX(l, designX, kSideIconDesignSize),
                                PlaceY(l, 12 + slot * kSideIconStep, kSideIconDesignSize), iconSize, iconSize);
    }
    return menu;
}

int MenuButtonFontHeight(const LayoutValues& layout, int decorScalePercent) {
    const double f = layout.WindowSize == kSmallWindowSize ? 1.0 : 0.9;
    return RoundEven(FontSize(20, decorScalePercent) * layout.ScaleK * f);
}

ClubFontChoice ClubRowFont(const LayoutValues& layout, int fixedScalePercent, int conewScalePercent) {
    ClubFontChoice choice;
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
