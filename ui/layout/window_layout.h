// Window sizes and the mapping of the 760 x 500 design table to pixels.
#pragma once

namespace kavra {

inline constexpr int kDesignWidth = 760;
inline constexpr int kDesignHeight = 500;
inline constexpr int kFullScreenSize = 2;
inline constexpr int kSmallWindowSize = 1;

// The layout values every drawing routine reads: client size and the three factors.
struct LayoutValues {
    int WindowSize = kSmallWindowSize;
    int TableW = kDesignWidth;
    int TableH = kDesignHeight;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double ScaleK = 1.0;
};

// Rounds to nearest with halves to even, the rounding every layout formula uses.
int RoundEven(double value);

// The frame a window manager draws around the client area: caption bar and borders, in pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Values for WindowSize 1..5; the work area is used only for full screen (2), whose client area is
// the work area less the window's frame, so that the whole window fits on the screen. An
// out-of-range size counts as the small window.
LayoutValues LayoutForWindowSize(int windowSize, int workAreaWidth, int workAreaHeight, const FrameMargins& frame = {});

// Whether the options list offers the size on a screen of this size (1 and 2 always).
bool WindowSizeOffered(int windowSize, int screenWidth, int screenHeight);

// Hands are recorded as GIFs only in the small window: at every other size the options dialog
// greys the choice out, so a recording there would be one the player cannot stop.
inline bool GifRecordingOffered(int windowSize) { return windowSize == kSmallWindowSize; }

int Scale(const LayoutValues& layout, double value);
int PlaceX(const LayoutValues& layout, double x, double w);
int PlaceY(const LayoutValues& layout, double y, double h);
// Elements that are never scaled (menu animations, candlesticks) are centred on their stretched box.
int PlaceXUnscaled(const LayoutValues& layout, double x, double w);
int PlaceYUnscaled(const LayoutValues& layout, double y, double h);
// The same centring for an element scaled by its own factor (1: unscaled, ScaleK: as PlaceX).
int PlaceXBy(const LayoutValues& layout, double x, double w, double factor);
int PlaceYBy(const LayoutValues& layout, double y, double h, double factor);
// round(x * ScaleX) and round(y * ScaleY): the "x" and "y" of the menu layout.
int StretchX(const LayoutValues& layout, double x);
int StretchY(const LayoutValues& layout, double y);

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const PixelRect&) const = default;
};

// A design rectangle (l, t, r, b) placed on the window.
PixelRect PlaceRect(const LayoutValues& layout, int l, int t, int r, int b);

struct CardSize {
    int CardW = 71;
    int CardH = 96;
    int Variant = 1;  // 1 small pictures, 0 medium, 2 large
};
CardSize CardSizeFor(const LayoutValues& layout, bool wideCardSet);

// FontSize(n, kind) = round(n x percent / 100) for the user's scale percentage of the kind.
int FontSize(double n, int scalePercent);

}  // namespace kavra
