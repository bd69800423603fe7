// The table's pixel motion: flight paths and pacing, growing cards, card slots, chip stacks.
#include <gtest/gtest.h>

#include "ui/layout/table_motion.h"

namespace kavra {
namespace {

// From (100, 100) to (103, 110) y changes by 10 and x by 3, so there are 10 steps, one per y
// pixel. x is 100 + 3k/10 rounded: k = 1 gives 100, k = 2 gives 101. The start is left out and the
// end is included.
TEST(Flight, StepsAlongTheLongerAxisWithRoundedOtherAxis) {
    const std::vector<PixelPoint> steps = FlightSteps(100, 100, 103, 110);
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0], (PixelPoint{100, 101}));
    EXPECT_EQ(steps[1], (PixelPoint{101, 102}));
    EXPECT_EQ(steps.back(), (PixelPoint{103, 110}));
    // A leftward flight counts its steps along x: 50 → 40 is 10 steps.
    const std::vector<PixelPoint> left = FlightSteps(50, 10, 40, 12);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_EQ(left.back(), (PixelPoint{40, 12}));
    EXPECT_TRUE(FlightSteps(5, 5, 5, 5).empty());
}

TEST(Flight, WaitsBySpeedAndTheCounterRunsAcrossFlights) {
    struct Case {
        int speed, steps, totalWaitMs;
    } cases[] = {{1, 300, 600}, {2, 300, 300}, {3, 300, 150}, {4, 300, 100}, {5, 300, 0}, {6, 300, 0}};
    for (const Case& c : cases) {
        FlightPacer pacer;
        int total = 0;
        for (int i = 0; i < c.steps; ++i) total += pacer.WaitAfterStepMs(c.speed);
        EXPECT_EQ(total, c.totalWaitMs) << "speed " << c.speed;
    }
    FlightPacer pacer;  // two flights of two steps at speed 4 wait once, on the third step overall
    EXPECT_EQ(pacer.WaitAfterStepMs(4) + pacer.WaitAfterStepMs(4), 0);
    EXPECT_EQ(pacer.WaitAfterStepMs(4), 1);
    EXPECT_EQ(SpeedPreviewIntervalMs(1), 110);
    EXPECT_EQ(SpeedPreviewIntervalMs(6), 25);
}

TEST(Drawing, GrowingCardFramesCardSlotsAndChips) {
    const std::vector<GrowFrame> frames = GrowCardFrames(0, 0, 71, 96);
    ASSERT_EQ(frames.size(), 68u);
    EXPECT_EQ(frames.back().width, 69);
    EXPECT_EQ(frames.back().height, 93);

    // For five cards of width 71 across 190, the step is (190 − 71) / 4 = 29.75, kept as 29.
    EXPECT_EQ(CardSlots(0, 190, 5, 71), (std::vector<int>{0, 29, 58, 87, 116}));
    EXPECT_EQ(CardSlots(0, 190, 2, 71), (std::vector<int>{21, 95}));
    EXPECT_EQ(CardSlots(0, 60, 1, 71), (std::vector<int>{0}));
    EXPECT_TRUE(CardSlots(0, 190, 0, 71).empty());

    // Chips are taken largest first: 137 gives 100, leaving 37; then 25, leaving 12; then 10,
    // leaving 2; then two 1s.
    EXPECT_EQ(SplitChips(137), (std::vector<int>{100, 25, 10, 1, 1}));
    EXPECT_EQ(100 - ChipTop(100, 5), 47);
    EXPECT_TRUE(SplitChips(0).empty());
}

}  // namespace
}  // namespace kavra
