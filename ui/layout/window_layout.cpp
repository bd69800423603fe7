/*
 * Maps the 760 x 500 design table onto the chosen window. LayoutForWindowSize picks the client
 * size and the ScaleX, ScaleY and ScaleK factors, and the Scale, Place and Stretch helpers turn
 * design coordinates into pixels from them. Positions stretch with ScaleX or ScaleY while sizes
 * grow with ScaleK, so an element keeps its proportions and is centred on its stretched box. The
 * fixed sizes 3 to 5 come from one table, used both for the layout and for whether a size is
 * offered.
 */
#include "ui/layout/window_layout.h"

#include <cmath>

namespace kavra {

namespace {

struct FixedSize {
    int width;
    int height;
    double factor;
    int screenWidthNeeded;
    int screenHeightNeeded;
};

// Sizes 1, 3, 4, 5; size 2 (full screen) follows the work area. The screen must leave 20 pixels
// for the caption below the client area.
FixedSize FixedSizeFor(int windowSize) {
    switch (windowSize) {
        case 3:
            return {990, 650, 1.3, 990, 670};
        case 4:
            return {1290, 850, 1.7, 1290, 870};
        case 5:
            return {1520, 1000, 2.0, 1520, 1020};
        default:
            return {kDesignWidth, kDesignHeight, 1.0, 0, 0};
    }
}

}  // namespace

// std::nearbyint follows the current floating-point rounding mode, which is to-nearest-even by
// default; unlike RoundHalfEven, it does not set that mode itself.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

LayoutValues LayoutForWindowSize(int windowSize, int workAreaWidth, int workAreaHeight, const FrameMargins& frame) {
    LayoutValues layout;
    if (windowSize < 1 || windowSize > 5) windowSize = kSmallWindowSize;
    layout.WindowSize = windowSize;
    workAreaWidth -= frame.left + frame.right;
    workAreaHeight -= frame.top + frame.bottom;
    if (windowSize == kFullScreenSize && workAreaWidth > 0 && workAreaHeight > 0) {
        layout.TableW = workAreaWidth;
        layout.TableH = workAreaHeight;
        layout.ScaleX = static_cast<double>(workAreaWidth) / kDesignWidth;
        layout.ScaleY = static_cast<double>(workAreaHeight) / kDesignHeight;
        // ScaleK is the smaller factor, so scaled elements fit both ways: a 1280 x 800 client
        // gives ScaleX 1.684, ScaleY 1.6 and ScaleK 1.6.
        layout.ScaleK = layout.ScaleX <= layout.ScaleY ? layout.ScaleX : layout.ScaleY;
        return layout;
    }
    // A full screen with no usable work area falls back to the small window's values, while
    // WindowSize stays 2.
    if (windowSize == kFullScreenSize) windowSize = kSmallWindowSize;
    const FixedSize size = FixedSizeFor(windowSize);
    layout.TableW = size.width;
    layout.TableH = size.height;
    layout.ScaleX = layout.ScaleY = layout.ScaleK = size.factor;
    return layout;
}

bool WindowSizeOffered(int windowSize, int screenWidth, int screenHeight) {
    if (windowSize == 1 || windowSize == kFullScreenSize) return true;
    if (windowSize < 1 || windowSize > 5) return false;
    const FixedSize size = FixedSizeFor(windowSize);
    return screenWidth >= size.screenWidthNeeded && screenHeight >= size.screenHeightNeeded;
}

int Scale(const LayoutValues& layout, double value) { return RoundEven(value * layout.ScaleK); }

int PlaceX(const LayoutValues& layout, double x, double w) {
    // For example, ScaleX 2, ScaleK 1.6, x 100 and w 50 give 200 + round(0.4 x 50 / 2) = 210, so
    // the 80-pixel element sits centred in the stretched box 200..300.
    return RoundEven(x * layout.ScaleX) + RoundEven((layout.ScaleX - layout.ScaleK) * w / 2);
}

int PlaceY(const LayoutValues& layout, double y, double h) {
    return RoundEven(y * layout.ScaleY) + RoundEven((layout.ScaleY - layout.ScaleK) * h / 2);
}

int PlaceXUnscaled(const LayoutValues& layout, double x, double w) { return PlaceXBy(layout, x, w, 1.0); }

int PlaceYUnscaled(const LayoutValues& layout, double y, double h) { return PlaceYBy(layout, y, h, 1.0); }

int PlaceXBy(const LayoutValues& layout, double x, double w, double factor) {
    return RoundEven(x * layout.ScaleX) + RoundEven((layout.ScaleX - factor) * w / 2);
}

int PlaceYBy(const LayoutValues& layout, double y, double h, double factor) {
    return RoundEven(y * layout.ScaleY) + RoundEven((layout.ScaleY - factor) * h / 2);
}

int StretchX(const LayoutValues& layout, double x) { return RoundEven(x * layout.ScaleX); }
int StretchY(const LayoutValues& layout, double y) { return RoundEven(y * layout.ScaleY); }

PixelRect PlaceRect(const LayoutValues& layout, int l, int t, int r, int b) {
    PixelRect rect;
    rect.left = PlaceX(layout, l, r - l);
    rect.top = PlaceY(layout, t, b - t);
    rect.width = Scale(layout, r - l);
    rect.height = Scale(layout, b - t);
    return rect;
}

CardSize CardSizeFor(const LayoutValues& layout, bool wideCardSet) {
    // Below 1.3 the small pictures keep their own size, and from 2.0 the large ones keep theirs;
    // in between, the medium pictures are scaled, so ScaleK 1.7 with the wide set gives 121 x 163.
    if (layout.ScaleK < 1.3) return {71, 96, 1};
    if (layout.ScaleK < 2.0) return {Scale(layout, wideCardSet ? 71 : 61), Scale(layout, 96), 0};
    return {wideCardSet ? 146 : 126, 198, 2};
}

int FontSize(double n, int scalePercent) { return RoundEven(n * scalePercent / 100.0); }

}  // namespace kavra
