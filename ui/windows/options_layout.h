// Measures the options dialog's files share.
#pragma once

namespace kavra::options_layout {

inline constexpr int kControlFont = 14;
inline constexpr int kRowHeight = 24;
// The four cards shown for a face set: ace, king, queen and jack of different suits.
inline constexpr int kSampleHeight = 130;

}  // namespace kavra::options_layout
