// Pixel motion of the card table: flight paths and their pacing, growing board cards, card slots of
// a hand and the chips a stack is drawn with. Plain functions, no Qt.
#pragma once

#include <cstdint>
#include <vector>

namespace kavra {

// The card speed setting's range.
inline constexpr int kSlowestGameSpeed = 1;
inline constexpr int kFastestGameSpeed = 6;
// Chip pictures a stack is drawn with, largest first.
inline constexpr int kChipDenominations[] = {100, 50, 25, 10, 5, 1};

// Rounds to nearest with halves to even, as every layout and flight formula does.
int RoundHalfEven(double value);

// Flights move one pixel per step on the longer axis; these are the points after the start point.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};
std::vector<PixelPoint> FlightSteps(int x0, int y0, int x1, int y1);

// The wait after each flight step by the speed setting; the step counter runs on across flights.
class FlightPacer {
public:
    int WaitAfterStepMs(int gameSpeed);
    // Whether the speed needs the 1 ms timer resolution while flying.
    static bool NeedsFineTimer(int gameSpeed) { return gameSpeed != 5; }

private:
    std::int64_t steps_ = 0;
};

// The preview timer of the speed window by speed 1..6.
int SpeedPreviewIntervalMs(int gameSpeed);

// The frames of a board card growing from its centre: w = 2 .. cardW - 2, h = round(w x 1.35).
struct GrowFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
std::vector<GrowFrame> GrowCardFrames(int x, int y, int cardW, int cardH);

// x positions of n cards in the span a..b (centred with 3 pixels apart, or overlapping evenly).
std::vector<int> CardSlots(int a, int b, int n, int cardW);

// The chips a stack is drawn with, largest first (100, 50, 25, 10, 5, 1).
std::vector<int> SplitChips(std::int32_t amount);
// Top of the k-th chip (1-based) of a stack whose base is at `base`.
constexpr int ChipTop(int base, int k) { return base - 7 * k - 12; }

}  // namespace kavra
