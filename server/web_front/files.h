#pragma once
// The web front's own files: its style sheet and its icon. Compiled in, so the pages need nothing
// from disk and nothing from elsewhere.
#include <string_view>

namespace kavra::server::web_front {

extern const std::string_view kStyleSheet;
extern const std::string_view kIcon;

}  // namespace kavra::server::web_front
