// How readable a colour is over another: the contrast ratio of their relative luminances (1 to 21),
// as the accessibility guidelines measure it. Text below kReadableContrast over its ground is hard
// to read for many players.
#pragma once

#include <QColor>

namespace kavra {

inline constexpr double kReadableContrast = 4.5;
// Below this even large bold text is hard to make out.
inline constexpr double kLeastContrast = 3.0;

double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& first, const QColor& second);

// `wanted` when it is readable over `ground`, else whichever of `wanted` and `fallback` reads better.
QColor ReadableInk(const QColor& wanted, const QColor& fallback, const QColor& ground);

}  // namespace kavra
