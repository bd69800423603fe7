/*
 * Compares TableGeometryFor with fixed pixel rectangles for the layouts that LayoutForWindowSize
 * yields, so any change in scaling or placement shows up as an exact mismatch. The first test
 * covers window sizes 1, 3, 4 and 5 with a zero work area, and size 2 with a 1920 by 1040 work
 * area. The second compares the deck with the last argument false and then true, and places the
 * turn timers of seats 1 and 3. The third checks the red star's x and y against a given panel
 * width.
 */
#include <gtest/gtest.h>

#include "ui/table/table_geometry.h"

namespace kavra {
namespace {

TEST(TableGeometry, ElementsInEveryWindowSize) {
    struct Case {
        int windowSize;
        int workW, workH;
        PixelRect hand4, panel1, centre, call;
        int cardW, cardH;
    } cases[] = {
        {1, 0, 0, {285, 395, 190, 96}, {28, 300, 155, 95}, {205, 140, 350, 220}, {570, 430, 170, 30}, 71, 96},
        {3, 0, 0, {370, 514, 247, 125}, {36, 390, 202, 124}, {266, 182, 455, 286}, {741, 559, 221, 39}, 92, 125},
        {4, 0, 0, {484, 672, 323, 163}, {48, 510, 264, 162}, {348, 238, 595, 374}, {969, 731, 289, 51}, 121, 163},
        {5, 0, 0, {570, 790, 380, 198}, {56, 600, 310, 190}, {410, 280, 700, 440}, {1140, 860, 340, 60}, 146, 198},
        // Full screen 1920 x 1040: stretched more across than the elements are scaled.
        {2,
         1920,
         1040,
         {762, 822, 395, 198},
         {106, 624, 322, 198},
         {596, 291, 728, 458},
         {1440, 894, 429, 62},
         146,
         198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowSize);
        // Only size 2 passes a nonzero work area; the other sizes pass 0, 0.
        const TableGeometry g = TableGeometryFor(LayoutForWindowSize(c.windowSize, c.workW, c.workH), true, false);
        EXPECT_EQ(g.hand[4], c.hand4);
        EXPECT_EQ(g.seatPanel[1], c.panel1);
        EXPECT_EQ(g.centre, c.centre);
        EXPECT_EQ(g.button[2], c.call);
        EXPECT_EQ(g.card.CardW, c.cardW);
        EXPECT_EQ(g.card.CardH, c.cardH);
    }
}

TEST(TableGeometry, DeckMovesLeftAtNetworkTablesAndTimersSitBesideTheBars) {
    const LayoutValues small = LayoutForWindowSize(1, 0, 0);
    // With the last argument true, the deck's x drops from 598 to 503, a move of 95 pixels, while
    // its y and size stay the same.
    EXPECT_EQ(TableGeometryFor(small, true, false).deck, (PixelRect{598, 3, 100, 170}));
    EXPECT_EQ(TableGeometryFor(small, true, true).deck, (PixelRect{503, 3, 100, 170}));
    const TableGeometry g = TableGeometryFor(small, true, false);
    EXPECT_EQ(g.turnTimer[1], (PixelRect{193, 278, 20, 20}));
    EXPECT_EQ(g.turnTimer[3], (PixelRect{544, 278, 20, 20}));
}

TEST(TableGeometry, RedStarByScale) {
    struct Case {
        int windowSize;
        int panelWidth;
        StarPlace expected;
    } cases[] = {{1, 155, {65, 52, true}}, {3, 202, {89, 72, true}}, {5, 310, {130, 104, true}}};
    for (const Case& c : cases) {
        // Only x and y are compared; the expected flag is not checked.
        const StarPlace star = RedStarPlace(LayoutForWindowSize(c.windowSize, 0, 0), c.panelWidth);
        EXPECT_EQ(star.x, c.expected.x) << c.windowSize;
        EXPECT_EQ(star.y, c.expected.y) << c.windowSize;
    }
}

}  // namespace
}  // namespace kavra
