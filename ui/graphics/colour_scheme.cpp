/*
 * Recolours the red-drawn button skins into a colour scheme and answers the painter's per-height
 * lookups: middle-row colour tables, cap widths, row insets, skin stems and focus mark colours.
 * TransformColour works per pixel colour: the scheme's channel mapping first, then lightening
 * towards white. Heights fall into three bands: up to 30, up to 45, and anything above.
 */
#include "ui/graphics/colour_scheme.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace kavra {

namespace {

// std::nearbyint rounds in the current floating-point mode, which by default sends halves to the
// even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Each table holds h - 1 colours (29, 44, 59), one per row, read as 0xRRGGBB through RgbFromHex.
constexpr std::array<std::uint32_t, 29> kRows30 = {
    0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999, 0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575,
    0xB86C6C, 0xB46363, 0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000, 0xA10000, 0xAA0000,
    0xB20000, 0xBB0000, 0xC30000, 0xCC0000, 0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000};

constexpr std::array<std::uint32_t, 44> kRows45 = {
    0x800000, 0x0B0000, 0x845D5D, 0xEFB4B4, 0xE9AFAF, 0xE3A9A9, 0xDDA2A2, 0xD79C9C, 0xD29696, 0xCE9090, 0xC98B8B,
    0xC48585, 0xC17F7F, 0xBD7979, 0xBA7373, 0xB76D6D, 0xB56767, 0xB26161, 0xB25B5B, 0xB05555, 0xB04F4F, 0xAF4A4A,
    0x992222, 0x880000, 0x8D0000, 0x930000, 0x990000, 0x9E0000, 0xA40000, 0xAA0000, 0xAF0000, 0xB50000, 0xBB0000,
    0xC00000, 0xC60000, 0xCC0000, 0xD10000, 0xD70000, 0xDD0000, 0xE30000, 0xE80000, 0xEE0000, 0xF40000, 0x800000};

constexpr std::array<std::uint32_t, 59> kRows60 = {
    0x800000, 0x090000, 0x835E5E, 0xF3B7B7, 0xEDB2B2, 0xE8AEAE, 0xE4A9A9, 0xE0A5A5, 0xDB9F9F, 0xD69C9C,
    0xD29797, 0xCE9393, 0xCA8E8E, 0xC78A8A, 0xC48686, 0xC18181, 0xBE7D7D, 0xBD7878, 0xB97474, 0xB76F6F,
    0xB56B6B, 0xB46666, 0xB16161, 0xB05D5D, 0xAF5959, 0xAE5454, 0xAD5050, 0xAC4B4B, 0xAC4747, 0x962121,
    0x840000, 0x880000, 0x8C0000, 0x900000, 0x940000, 0x990000, 0x9D0000, 0xA10000, 0xA50000, 0xAA0000,
    0xAE0000, 0xB20000, 0xB60000, 0xBB0000, 0xBF0000, 0xC30000, 0xC80000, 0xCC0000, 0xD00000, 0xD40000,
    0xD90000, 0xDD0000, 0xE10000, 0xE50000, 0xEA0000, 0xEE0000, 0xF20000, 0xF60000, 0x800000};

// Pixels this far from pure red are the alternative skins' own colours (outline, shine).
constexpr double kNataKeepDistance = 180.0;

// Moves a channel light percent of the way to 255: 200 with light 50 gives 227.5, rounded to 228.
int Lighten(int channel, int light) { return RoundHalfEven(channel + (255 - channel) * light / 100.0); }

}  // namespace

Rgb TransformColour(Rgb c, TColorSB scheme, int light, bool nata) {
    // This is the distance from pure red (255, 0, 0). Only with nata can a colour be kept, and
    // keeping skips just the DCards mapping and the lightening, not the other schemes' channel
    // swaps.
    const bool keep = nata && std::sqrt(double((c.r - 255) * (c.r - 255) + c.g * c.g + c.b * c.b)) >= kNataKeepDistance;
    Rgb out = c;
    switch (scheme) {
        case DRed:
            break;
        case DGreen:
            // (200, 50, 30) becomes (50, 200, 30) here, and (30, 50, 200) under DNavy.
            out = {c.g, c.r, c.b};
            break;
        case DBlue:
            out = {c.b, c.r, c.r};
            break;
        case DNavy:
            out = {c.b, c.g, c.r};
            break;
        case DYellow:
            out = {c.r, c.r, c.b};
            break;
        case DViolet:
            out = {c.r, c.g, c.r};
            break;
        case DOrang:
            // Only colours whose red beats both other channels change: (200, 50, 30) gives b = 21
            // and g = 21 + round(179 * 0.4) = 93, so (200, 93, 21).
            if (c.g < c.r && c.b < c.r) {
                const int b = RoundHalfEven(0.7 * c.b);
                out = {c.r, b + RoundHalfEven(std::abs(c.r - b) * 0.4), b};
            }
            break;
        case DCards:
            if (keep) break;
            out = nata ? Rgb{RoundHalfEven(0.6 * c.r), RoundHalfEven(0.7 * c.g), c.r}
                       : Rgb{RoundHalfEven(0.7 * c.r), 0, c.r};
            break;
    }
    if (light > 0 && !keep) {
        out = {Lighten(out.r, light), Lighten(out.g, light), Lighten(out.b, light)};
    }
    return out;
}

std::span<const std::uint32_t> RowTable(int height) {
    switch (height) {
        case 30:
            return kRows30;
        case 45:
            return kRows45;
        case 60:
            return kRows60;
        default:
            return {};
    }
}

bool IsNominalHeight(int height) { return height == 30 || height == 45 || height == 60; }

int CapWidthFor(int height) {
    // Cap width grows in proportion within the band: height 40 gives 13 * 40 / 45 = 11.56, rounded
    // to 12.
    if (height <= 30) return RoundHalfEven(8.0 * height / 30);
    if (height <= 45) return RoundHalfEven(13.0 * height / 45);
    return RoundHalfEven(17.0 * height / 60);
}

int RowInsetFor(int height) {
    if (height <= 30) return 8;
    if (height <= 45) return 13;
    return 17;
}

const char* SkinStem(int height, bool nata) {
    if (height <= 30) return nata ? "Q29" : "R29";
    if (height <= 45) return nata ? "Q44" : "R44";
    return nata ? "Q59" : "R59";
}

Rgb FocusOutlineColour(TColorSB scheme) {
    switch (scheme) {
        case DRed:
        case DYellow:
            return {255, 200, 200};
        case DGreen:
            return {200, 200, 255};
        case DBlue:
        case DNavy:
            return {200, 255, 200};
        case DViolet:
            return {255, 255, 200};
        case DOrang:
            return {255, 128, 64};
        case DCards:
            return {200, 175, 50};
    }
    // Reached only by a value outside the named schemes, which falls back to the DRed colours.
    return {255, 200, 200};
}

Rgb FocusDotColour(TColorSB scheme) {
    switch (scheme) {
        case DRed:
            return {255, 255, 0};
        case DYellow:
            return {255, 0, 0};
        case DGreen:
        case DBlue:
            return {0, 0, 255};
        case DNavy:
            return {0, 128, 0};
        case DViolet:
        case DOrang:
            return {255, 255, 255};
        case DCards:
            return {220, 179, 255};
    }
    return {255, 255, 0};
}

}  // namespace kavra
