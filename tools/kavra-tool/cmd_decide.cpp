// kavra-tool decide: the computer player's estimate and choice for one seat, from the shell.
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command_registry.h"
#include "engine/computer_player.h"
#include "engine/random.h"

namespace kavra::tool {
namespace {

// Used both as the hint for missing options and as the help text given to the registry.
constexpr const char* kUsage =
    "decide --hole C1 C2 C3 C4 [--board B1 ...] --opponents K --facing-bet yes|no [--seed S]";

// std::from_chars into an unsigned type accepts no sign. An overflow sets an error code, and the
// end check rejects trailing text: "12x" stops at 'x' and yields nothing. Empty text is rejected
// explicitly.
std::optional<std::uint64_t> ParseNumber(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Each of the five known options may appear at most once. Its values are the plain words that
// follow it, up to the next word starting with "--".
int RunDecide(const std::vector<std::string>& args) {
    // Each option takes the words up to the next option.
    std::map<std::string, std::vector<std::string>> options;
    std::string current;
    for (const std::string& word : args) {
        if (word.rfind("--", 0) == 0) {
            if (word != "--hole" && word != "--board" && word != "--opponents" && word != "--facing-bet" &&
                word != "--seed") {
                return UsageError("decide: unknown option '" + word + "'");
            }
            if (options.count(word)) return UsageError("decide: option " + word + " given twice");
            current = word;
            // Creates an empty entry, so an option given with no values still counts as present
            // for the required check. It is then caught by the size checks.
            options[current];
        } else if (current.empty()) {
            // A value before any option has no option to belong to.
            return UsageError("decide: unexpected argument '" + word + "'");
        } else {
            options[current].push_back(word);
        }
    }
    for (const char* required : {"--hole", "--opponents", "--facing-bet"}) {
        if (!options.count(required))
            return UsageError(std::string("decide: missing ") + required + "; usage: " + kUsage);
    }
    // Checked before any `[0]` below, which is what makes reading the first value of these options
    // valid.
    for (const char* single : {"--opponents", "--facing-bet", "--seed"}) {
        if (options.count(single) && options[single].size() != 1) {
            return UsageError(std::string("decide: ") + single + " takes exactly one value");
        }
    }

    SeatView view;
    const auto& hole = options["--hole"];
    // The hole is checked against kHoleCards, and the board size is then limited to 0, 3, 4 or 5
    // before any card is read.
    if (hole.size() != kHoleCards) return UsageError("decide: --hole needs exactly 4 cards");
    const std::vector<std::string> board = options.count("--board") ? options["--board"] : std::vector<std::string>{};
    if (board.size() != 0 && board.size() != 3 && board.size() != 4 && board.size() != 5) {
        return UsageError("decide: --board needs 0, 3, 4 or 5 cards");
    }
    std::vector<CardText> seen;
    // `seen` is shared by hole and board, so a card is a duplicate across both lists. Hole cards
    // are read first, so a board card that repeats a hole card is the one reported. The lambda
    // returns kExitOk or a UsageError status.
    auto readCard = [&](const std::string& word, CardText& out) {
        const std::optional<CardText> card = ParseCard(word);
        if (!card) return UsageError("decide: unknown card '" + word + "'");
        for (const CardText& other : seen) {
            if (other == *card) return UsageError("decide: card '" + word + "' given twice");
        }
        seen.push_back(*card);
        out = *card;
        return kExitOk;
    };
    for (std::size_t i = 0; i < hole.size(); ++i) {
        if (const int status = readCard(hole[i], view.hole[i]); status != kExitOk) return status;
    }
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (const int status = readCard(board[i], view.board[i]); status != kExitOk) return status;
    }
    // The street is the number of board cards: 0, 3, 4 or 5.
    view.street = static_cast<int>(board.size());

    const std::optional<std::uint64_t> opponents = ParseNumber(options["--opponents"][0]);
    // Only 1 to 3 opponents are accepted. The range check runs on the unsigned value before the
    // narrowing cast.
    if (!opponents || *opponents < 1 || *opponents > 3) return UsageError("decide: --opponents must be 1, 2 or 3");
    view.opponents = static_cast<int>(*opponents);

    const std::string& facing = options["--facing-bet"][0];
    if (facing != "yes" && facing != "no") return UsageError("decide: --facing-bet must be yes or no");
    view.facingBet = facing == "yes";

    // Both clocks live until the end of the function, so the reference handed to Random stays
    // valid. Without --seed the system clock is used. With it, a SteppingClock started from the
    // seed is used instead.
    SystemSeedClock systemClock;
    std::optional<SteppingClock> steppingClock;
    if (options.count("--seed")) {
        const std::optional<std::uint64_t> seed = ParseNumber(options["--seed"][0]);
        if (!seed) return UsageError("decide: --seed must be a whole number from 0 to 18446744073709551615");
        steppingClock.emplace(*seed);
    }
    Random random(steppingClock ? static_cast<SeedClock&>(*steppingClock) : static_cast<SeedClock&>(systemClock));
    const ComputerChoice choice = DecideForView(view, random);
    // Prints the win estimate to six decimals and the choice code on one line.
    std::printf("W=%.6f code=%d\n", choice.winEstimate, choice.code);
    return kExitOk;
}

const CommandRegistration kRegistration("decide", kUsage, RunDecide);

}  // namespace
}  // namespace kavra::tool
