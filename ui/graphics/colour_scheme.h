// Colour schemes of the owner-drawn button: every skin is drawn in red and recoloured per scheme.
#pragma once

#include <cstdint>
#include <span>

namespace kavra {

enum TColorSB : std::uint8_t { DRed, DGreen, DBlue, DNavy, DYellow, DViolet, DOrang, DCards };
enum THeightSB : std::uint8_t { D30, D45, D60 };

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb RgbFromHex(std::uint32_t hex) {
    return {static_cast<int>((hex >> 16) & 0xFF), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)};
}

// Scheme transform, then lightening by `light` percent towards white. With `nata` (the alternative
// skin set) colours far from pure red keep their look under DCards and under the lightening.
Rgb TransformColour(Rgb colour, TColorSB scheme, int light, bool nata);

// The row colours of the middle of a 30, 45 or 60 pixel button (rows 1 .. h - 1); empty otherwise.
std::span<const std::uint32_t> RowTable(int height);

// Nominal heights: cap width and the first/last column of the row lines.
int CapWidthFor(int height);
int RowInsetFor(int height);  // c0: 8, 13 or 17
bool IsNominalHeight(int height);

// Skin picture stem for the height: "R29", "R44", "R59" (or "Q.." with the alternative set).
const char* SkinStem(int height, bool nata);

// Focus mark colours by scheme.
Rgb FocusOutlineColour(TColorSB scheme);
Rgb FocusDotColour(TColorSB scheme);

}  // namespace kavra
