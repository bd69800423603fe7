/*
 * Computes relative luminance and the contrast ratio as the accessibility guidelines define them,
 * and picks the more readable of two ink colours over a ground.
 */
#include "ui/render/contrast.h"

#include <algorithm>
#include <cmath>

namespace kavra {

namespace {

double Linear(double channel) {
    // Undoes the sRGB gamma on a 0..1 channel: a straight line up to 0.03928 and a 2.4 power curve
    // above it.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first), b = RelativeLuminance(second);
    // The 0.05 offsets bound the ratio: black on white gives (1+0.05)/(0+0.05) = 21, and equal
    // colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableInk(const QColor& wanted, const QColor& fallback, const QColor& ground) {
    const double wantedContrast = ContrastRatio(wanted, ground);
    if (wantedContrast >= kReadableContrast) return wanted;
    // The fallback wins only when it is strictly better; on a tie `wanted` is kept.
    return ContrastRatio(fallback, ground) > wantedContrast ? fallback : wanted;
}

}  // namespace kavra
