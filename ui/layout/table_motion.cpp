/*
 * Turns card-table motion into pixel lists: straight flights one pixel per step on the longer
 * axis, waits between steps for the speed setting, centred growth frames for a board card, x slots
 * for a hand, and a greedy chip split of a stack. Every fractional position goes through
 * RoundHalfEven, which sets to-nearest rounding only for its own call and then restores the
 * caller's mode. FlightPacer is the only part with state: its step count carries on from one
 * flight to the next.
 */
#include "ui/layout/table_motion.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace kavra {
int RoundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

std::vector<PixelPoint> FlightSteps(int x0, int y0, int x1, int y1) {
    std::vector<PixelPoint> steps;
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    if (dx == 0 && dy == 0) return steps;  // a flight to where it stands has nothing to show
    // A nonzero move with dx >= dy means x1 - x0 is never zero here. For example, (0,0) to (4,1)
    // gives y 0.25, 0.5, 0.75 and 1, which round to the points (1,0), (2,0), (3,1) and (4,1).
    if (dx >= dy) {
        const int direction = x1 > x0 ? 1 : -1;
        for (int x = x0 + direction;; x += direction) {
            const double y = static_cast<double>(y1 - y0) * (x - x0) / (x1 - x0) + y0;
            steps.push_back({x, RoundHalfEven(y)});
            if (x == x1) break;
        }
    } else {
        const int direction = y1 > y0 ? 1 : -1;
        for (int y = y0 + direction;; y += direction) {
            const double x = static_cast<double>(x1 - x0) * (y - y0) / (y1 - y0) + x0;
            steps.push_back({RoundHalfEven(x), y});
            if (y == y1) break;
        }
    }
    return steps;
}

int FlightPacer::WaitAfterStepMs(int gameSpeed) {
    ++steps_;
    switch (gameSpeed) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 3:
            // Speed 3 waits 1 ms on every second step and speed 4 on every third, counted across
            // flights.
            return steps_ % 2 == 0 ? 1 : 0;
        case 4:
            return steps_ % 3 == 0 ? 1 : 0;
        default:
            return 0;
    }
}

int SpeedPreviewIntervalMs(int gameSpeed) {
    static constexpr std::array<int, 6> kIntervals{110, 95, 80, 65, 40, 25};
    // A speed below 1 counts as 1 and one above 6 counts as 6; speed 3 gives 80 ms.
    const int index = gameSpeed < kSlowestGameSpeed ? 0 : gameSpeed > kFastestGameSpeed ? 5 : gameSpeed - 1;
    return kIntervals[static_cast<std::size_t>(index)];
}

std::vector<GrowFrame> GrowCardFrames(int x, int y, int cardW, int cardH) {
    std::vector<GrowFrame> frames;
    for (int w = 2; w <= cardW - 2; ++w) {
        const int h = RoundHalfEven(w * 1.35);
        frames.push_back({RoundHalfEven(x + (cardW - w) / 2.0), RoundHalfEven(y + (cardH - h) / 2.0), w, h});
    }
    return frames;
}

std::vector<int> CardSlots(int a, int b, int n, int cardW) {
    std::vector<int> slots;
    if (n <= 0) return slots;
    const int step = cardW + 3;
    const double width = b - a;
    const double each = width / n;
    if (each >= step) {
        for (int i = 1; i <= n; ++i) {
            slots.push_back(RoundHalfEven(a + RoundHalfEven(width / 2) - n * step / 2.0 + (i - 1) * step));
        }
    } else if (n == 1) {
        slots.push_back(a);  // one card wider than its span: it starts at the span's left
    } else {
        // For example, cardW 71, span 0..150 and n 3 give step 74, each 50 and overlap trunc(50 -
        // 12) = 38, so the slots are 0, 38 and 76, and the last card ends at 147.
        const int overlap = static_cast<int>(std::trunc(each - (step - each) / (n - 1)));
        for (int i = 1; i <= n; ++i) slots.push_back(a + (i - 1) * overlap);
    }
    return slots;
}

std::vector<int> SplitChips(std::int32_t amount) {
    std::vector<int> chips;
    if (amount <= 0) return chips;
    // The split is greedy: 137 gives 100, 25, 10, 1, 1.
    for (int chip : kChipDenominations) {
        while (amount >= chip) {
            chips.push_back(chip);
            amount -= chip;
        }
    }
    return chips;
}

}  // namespace kavra
