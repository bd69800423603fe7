#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ui/layout/menu_layout.h"
#include "ui/layout/window_layout.h"

namespace kavra {
namespace {

struct SizeCase {
    int windowSize;
    int workW, workH;
    int tableW, tableH;
    double scaleX, scaleY, scaleK;
};

TEST(WindowLayout, SizesAndFactors) {
    const SizeCase cases[] = {
        {1, 1920, 1040, 760, 500, 1.0, 1.0, 1.0},
        {3, 1920, 1040, 990, 650, 1.3, 1.3, 1.3},
        {4, 1920, 1040, 1290, 850, 1.7, 1.7, 1.7},
        {5, 1920, 1040, 1520, 1000, 2.0, 2.0, 2.0},
        {2, 1920, 1040, 1920, 1040, 1920.0 / 760, 2.08, 2.08},
        {2, 1366, 728, 1366, 728, 1366.0 / 760, 1.456, 1366.0 / 760},
        {0, 1920, 1040, 760, 500, 1.0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowSize);
        const LayoutValues l = LayoutForWindowSize(c.windowSize, c.workW, c.workH);
        EXPECT_EQ(l.TableW, c.tableW);
        EXPECT_EQ(l.TableH, c.tableH);
        EXPECT_DOUBLE_EQ(l.ScaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(l.ScaleY, c.scaleY);
    }
    // ScaleK is the smaller factor: 1366 x 728 gives 1.456 from the height.
    EXPECT_DOUBLE_EQ(LayoutForWindowSize(2, 1366, 728).ScaleK, 1.456);
    EXPECT_DOUBLE_EQ(LayoutForWindowSize(2, 1920, 1040).ScaleK, 2.08);
}

TEST(WindowLayout, FullScreenLeavesRoomForTheWindowFrame) {
    // A caption bar of 20 pixels and 1-pixel borders around a 1366 x 768 work area: the client area
    // shrinks by the frame, so the buttons at the bottom stay on the screen.
    const FrameMargins frame{1, 20, 1, 1};
    const LayoutValues full = LayoutForWindowSize(2, 1366, 768, frame);
    EXPECT_EQ(full.TableW, 1364);
    EXPECT_EQ(full.TableH, 747);
    EXPECT_DOUBLE_EQ(full.ScaleY, 747.0 / 500);
    EXPECT_DOUBLE_EQ(full.ScaleK, full.ScaleY);
    // The fixed sizes keep their client size whatever the frame.
    for (int size : {1, 3, 4, 5}) {
        const LayoutValues fixed = LayoutForWindowSize(size, 1920, 1080, frame);
        EXPECT_EQ(fixed.TableW, LayoutForWindowSize(size, 1920, 1080).TableW) << size;
        EXPECT_EQ(fixed.TableH, LayoutForWindowSize(size, 1920, 1080).TableH) << size;
    }
}

TEST(WindowLayout, CardSizesFollowScale) {
    struct Case {
        int size;
        int w, h;
        bool wide;
        int cardW, cardH, variant;
    };
    const Case cases[] = {
        {1, 0, 0, true, 71, 96, 1},         {1, 0, 0, false, 71, 96, 1},       {4, 0, 0, false, 104, 163, 0},
        {3, 0, 0, true, 92, 125, 0},        {5, 0, 0, true, 146, 198, 2},      {5, 0, 0, false, 126, 198, 2},
        {2, 1920, 1040, true, 146, 198, 2}, {2, 1366, 728, true, 103, 140, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const CardSize card = CardSizeFor(LayoutForWindowSize(c.size, c.w, c.h), c.wide);
        EXPECT_EQ(card.CardW, c.cardW);
        EXPECT_EQ(card.CardH, c.cardH);
        EXPECT_EQ(card.Variant, c.variant);
    }
}

TEST(WindowLayout, PlacementCentresOnStretchedBox) {
    const LayoutValues full = LayoutForWindowSize(2, 1920, 1040);
    // ScaleX 2.526.. > ScaleK 2.08: the element is centred in its stretched design box,
    // 455 (180 x 2.526..) + 89 (0.446.. x 200).
    EXPECT_EQ(PlaceX(full, 180, 400), 544);
    // With ScaleY = ScaleK the term is zero: 12 x 2.08 = 24.96.
    EXPECT_EQ(PlaceY(full, 12, 70), 25);
    const LayoutValues small = LayoutForWindowSize(1, 0, 0);
    EXPECT_EQ(PlaceX(small, 205, 350), 205);
    // Halves round to even.
    const LayoutValues medium = LayoutForWindowSize(3, 0, 0);
    EXPECT_EQ(Scale(medium, 5), 6);    // 6.5 -> 6
    EXPECT_EQ(Scale(medium, 15), 20);  // 19.5 -> 20
    EXPECT_EQ(PlaceRect(small, 10, 178, 200, 274), (PixelRect{10, 178, 190, 96}));
}

TEST(WindowLayout, SizesOfferedByScreen) {
    EXPECT_TRUE(WindowSizeOffered(1, 640, 480));
    EXPECT_TRUE(WindowSizeOffered(2, 640, 480));
    EXPECT_TRUE(WindowSizeOffered(3, 990, 670));
    EXPECT_FALSE(WindowSizeOffered(3, 990, 669));
    EXPECT_FALSE(WindowSizeOffered(4, 1366, 768));
    EXPECT_TRUE(WindowSizeOffered(5, 1920, 1080));
}

TEST(MenuLayout, SmallWindowGeometry) {
    const MenuGeometry menu = ComputeMenuGeometry(LayoutForWindowSize(1, 0, 0), false);
    EXPECT_EQ(menu.ButtonHeight, 30);
    EXPECT_EQ(menu.Rows[0], (PixelRect{180, 265, 400, 30}));
    EXPECT_EQ(menu.Rows[4].top, 385);
    EXPECT_EQ(menu.Header, (PixelRect{180, 225, 400, 30}));
    EXPECT_EQ(menu.NewPlayer, (PixelRect{280, 425, 200, 30}));
    EXPECT_EQ(menu.Exit, (PixelRect{330, 465, 100, 30}));
    EXPECT_EQ(menu.Caption, (PixelRect{180, 12, 400, 70}));
    EXPECT_EQ(menu.CandleLeft.left, 60);
    EXPECT_EQ(menu.CandleRight.left, 600);
    EXPECT_FALSE(menu.ClocksShown);
}

TEST(MenuLayout, CalendarMovesCandlesInwards) {
    const LayoutValues l = LayoutForWindowSize(1, 0, 0);
    const MenuGeometry without = ComputeMenuGeometry(l, false);
    const MenuGeometry with = ComputeMenuGeometry(l, true);
    EXPECT_EQ(without.CandleLeft.left - with.CandleLeft.left, 20);
    EXPECT_EQ(with.CandleRight.left - without.CandleRight.left, 20);
}

TEST(MenuLayout, ClocksOnlyInLargeWindows) {
    struct Case {
        int size;
        int w, h;
        bool shown;
    };
    const Case cases[] = {{1, 0, 0, false},      {3, 0, 0, false},      {4, 0, 0, true},      {5, 0, 0, true},
                          {2, 1920, 1040, true}, {2, 1366, 728, false}, {2, 1290, 900, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(MenuClocksShown(LayoutForWindowSize(c.size, c.w, c.h)), c.shown);
    }
    // Large window: the clock hangs under the left candlestick (grown: left 140, bottom 378), half-way
    // to "Top Ten" (top 450): 7 pixels to the left, 36 - 36 below.
    const MenuGeometry menu = ComputeMenuGeometry(LayoutForWindowSize(5, 0, 0), false);
    EXPECT_EQ(menu.CandleLeft.left, 140);
    EXPECT_EQ(menu.CandleLeft.bottom(), 378);
    EXPECT_EQ(menu.TopTen.top, 450);
    EXPECT_EQ(menu.Clock.left, 133);
    EXPECT_EQ(menu.Clock.top, 378);
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The animations, candlesticks and calendar cards keep their own size up to the middle window and
// grow with the larger ones (a full screen of 1280 x 1024 among them, where the buttons grow by
// 1.68), where they stay clear of the buttons, the headings and each other, and the clock and the
// board still hang between each candlestick and the button under it.
TEST(MenuLayout, PicturesGrowWithTheLargerWindows) {
    struct Picture {
        const char* name;
        int ownWidth, ownHeight;
        PixelRect (*of)(const MenuGeometry&);
    };
    const Picture pictures[] = {
        {"left animation", kMenuAnimationWidth, kMenuAnimationHeight, [](const MenuGeometry& m) { return m.AnimationLeft; }},
        {"right animation", kMenuAnimationWidth, kMenuAnimationHeight,
         [](const MenuGeometry& m) { return m.AnimationRight; }},
        {"left candlestick", kCandlestickWidth, kCandlestickHeight, [](const MenuGeometry& m) { return m.CandleLeft; }},
        {"right candlestick", kCandlestickWidth, kCandlestickHeight, [](const MenuGeometry& m) { return m.CandleRight; }},
        {"left calendar card", kCalendarCardWidth, kCalendarCardHeight,
         [](const MenuGeometry& m) { return m.CalendarCards[0]; }},
        {"right calendar card", kCalendarCardWidth, kCalendarCardHeight,
         [](const MenuGeometry& m) { return m.CalendarCards[1]; }},
    };
    const struct {
        int size, workW, workH;
    } windows[] = {{1, 0, 0}, {3, 0, 0}, {2, 1280, 1000}, {4, 0, 0}, {5, 0, 0}, {2, 1920, 1040}};
    for (const bool calendar : {false, true}) {
        std::vector<int> lastWidths(std::size(pictures), 0);
        for (const auto& w : windows) {
            const LayoutValues l = LayoutForWindowSize(w.size, w.workW, w.workH);
            const MenuGeometry m = ComputeMenuGeometry(l, calendar);
            const bool grows = w.size != 1 && w.size != 3;
            // The cards stand on the menu only with the calendar, which moves the candlesticks aside.
            const std::size_t shown = calendar ? std::size(pictures) : std::size(pictures) - 2;
            for (std::size_t i = 0; i < shown; ++i) {
                const Picture& p = pictures[i];
                SCOPED_TRACE(::testing::Message() << "size " << w.size << ", " << p.name << (calendar ? ", calendar" : ""));
                const PixelRect r = p.of(m);
                if (!grows) {
                    EXPECT_EQ(r.width, p.ownWidth);
                    EXPECT_EQ(r.height, p.ownHeight);
                } else {
                    EXPECT_GE(r.width, p.ownWidth * 6 / 5);
                    // The animations stop above the mp3 player's buttons and the candlesticks above
                    // the clocks; the calendar cards grow with the window.
                    if (i >= 4) {
                        EXPECT_GT(r.width, lastWidths[i]);
                    }
                    // Not stretched: the picture keeps its shape.
                    EXPECT_NEAR(double(r.height) / r.width, double(p.ownHeight) / p.ownWidth, 0.02);
                }
                lastWidths[i] = r.width;
                EXPECT_GE(r.left, 0);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.right(), l.TableW);
                EXPECT_LE(r.bottom(), l.TableH);
                // (The club title's box is wider than its lettering: the cards' corners reach into it
                // in every size, as designed.)
                for (const PixelRect& other :
                     {m.Title, m.Caption, m.Header, m.NewPlayer, m.Exit, m.History, m.Mode, m.Rows[0], m.Rows[4]}) {
                    EXPECT_FALSE(Overlap(r, other)) << other.left << "," << other.top;
                }
                for (std::size_t j = 0; j < shown; ++j) {
                    if (j == i) continue;
                    EXPECT_FALSE(Overlap(r, pictures[j].of(m))) << pictures[j].name;
                }
            }
            if (grows) {
                // The animations grow as much as the rest of the menu, as far as the mp3 player's
                // buttons under them leave room.
                EXPECT_LE(m.AnimationLeft.width, RoundEven(kMenuAnimationWidth * l.ScaleK));
                EXPECT_LE(m.AnimationLeft.bottom(), Mp3ButtonPlaces(l)[0].top);
                for (const auto& [display, candle, button] :
                     {std::tuple{m.Clock, m.CandleLeft, m.TopTen}, std::tuple{m.Board, m.CandleRight, m.Options}}) {
                    if (!m.ClocksShown) break;
                    EXPECT_GE(display.top, candle.bottom());
                    EXPECT_LE(display.bottom(), button.top);
                }
            }
        }
    }
}

// The mp3 player's buttons are shown from a factor of 1.5, where the menu's pictures grow: they
// keep their corner, and the grown card fan above them leaves them clear, as every button does.
TEST(MenuLayout, Mp3ButtonsStayClearOfTheCardFan) {
    const struct {
        int size, workW, workH;
    } windows[] = {{4, 0, 0}, {5, 0, 0}, {2, 1280, 1000}, {2, 1920, 1040}};
    for (const auto& w : windows) {
        SCOPED_TRACE(::testing::Message() << "size " << w.size << " " << w.workW << "x" << w.workH);
        const LayoutValues l = LayoutForWindowSize(w.size, w.workW, w.workH);
        const MenuGeometry m = ComputeMenuGeometry(l, false);
        const std::array<PixelRect, 3> places = Mp3ButtonPlaces(l);
        for (const PixelRect& place : places) {
            EXPECT_EQ(place.top, l.TableH - 70);
            EXPECT_LE(place.right(), l.TableW);
            for (const PixelRect& other : {m.AnimationLeft, m.AnimationRight, m.Exit, m.NewPlayer, m.History, m.TopTen,
                                           m.Rows[4]}) {
                EXPECT_FALSE(Overlap(place, other)) << place.left << " vs " << other.left << "," << other.top;
            }
        }
    }
}

TEST(MenuLayout, FontsBySize) {
    EXPECT_EQ(MenuButtonFontHeight(LayoutForWindowSize(1, 0, 0), 100), 20);
    EXPECT_EQ(MenuButtonFontHeight(LayoutForWindowSize(5, 0, 0), 100), 36);
    const ClubFontChoice small = ClubRowFont(LayoutForWindowSize(1, 0, 0), 100, 100);
    EXPECT_TRUE(small.useSpecial1);
    EXPECT_EQ(small.height, 11);
    EXPECT_FALSE(small.bold);
    const ClubFontChoice large = ClubRowFont(LayoutForWindowSize(5, 0, 0), 100, 150);
    EXPECT_FALSE(large.useSpecial1);
    EXPECT_EQ(large.height, 48);
    EXPECT_TRUE(large.bold);
}

}  // namespace
}  // namespace kavra
