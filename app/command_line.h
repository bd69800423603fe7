// The few options the game answers on the command line before it opens a window, so that they
// work without a display.
#pragma once

#include <optional>
#include <ostream>

namespace kavra {

// "--version" and "--help" (also "-h") are answered on `out`; the result is the exit status then.
// Nothing for any other command line: the window opens, and Qt reads its own options.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace kavra
