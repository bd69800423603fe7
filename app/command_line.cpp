/*
 * Answers --version and --help before any window or display is needed. AnswerCommandLine scans
 * every argument after the program name, and the first one it recognizes decides the answer.
 */
#include "app/command_line.h"

#include <string_view>

namespace kavra {

namespace {

constexpr std::string_view kUsage =
    "Usage: kavra [--version | --help]\n"
    "\n"
    "Kavra is community-card poker at a table of four: four hole cards each, a hand\n"
    "of exactly two of them and three of the five community cards, fixed-limit\n"
    "betting. Without options the game window opens.\n"
    "\n"
    "  --version  print the version and exit\n"
    "  -h, --help print this help and exit\n"
    "\n"
    "Environment:\n"
    "  KAVRA_DIRECTORY     the address of the web services' directory\n"
    "  KAVRA_START_SCREEN  \"menu\" skips the intro\n"
    "\n"
    "The manual is built into the game: press the help button in the main menu.\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out) {
    // For example, "kavra -x --help" passes over -x, prints the usage and returns 0.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--version") {
            out << "Kavra " << KAVRA_VERSION << "\n";
            return 0;
        }
        if (option == "--help" || option == "-h") {
            out << kUsage;
            return 0;
        }
    }
    // With no recognized option the result is nullopt, and the caller goes on to open the window.
    return std::nullopt;
}

}  // namespace kavra
