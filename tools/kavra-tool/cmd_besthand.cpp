// kavra-tool besthand C1 C2 C3 C4 B1 B2 B3 B4 B5: the best 2+3 hand of four hole cards and a board.
#include <iostream>
#include <set>

#include "command_registry.h"
#include "engine/cards.h"
#include "engine/hand_eval.h"

namespace kavra::tool {
namespace {

// Takes exactly nine card texts, the first four the hole cards and the last five the board, and
// rejects unknown or repeated cards before evaluating.
int RunBestHand(const std::vector<std::string>& args) {
    if (args.size() != 9)
        return UsageError("besthand needs 4 hole cards and 5 board cards, got " + std::to_string(args.size()));
    CardText text[9];
    std::uint8_t rank[9];
    std::set<int> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto card = ParseCard(args[i]);
        if (!card) return UsageError("unknown card '" + args[i] + "'");
        // Repeats are found by card number, so two spellings of the same card count as one.
        if (!seen.insert(CardNumberOfText(*card)).second) return UsageError("duplicate card '" + args[i] + "'");
        text[i] = *card;
        rank[i] = RankOfText(*card);
    }
    // text + 4 and rank + 4 pass the board as the last five entries of the same arrays.
    const BestHandResult best = BestHand(text, rank, text + 4, rank + 4);
    // Prints the category number, then each value byte, then the two hole and three board
    // positions that make the hand, then its English name.
    std::cout << int(best.value.category);
    for (std::uint8_t v : best.value.value) std::cout << ' ' << int(v);
    std::cout << " hole=" << int(best.holePlaces[0]) << ',' << int(best.holePlaces[1])
              << " board=" << int(best.boardPlaces[0]) << ',' << int(best.boardPlaces[1]) << ','
              << int(best.boardPlaces[2]) << " name=" << HandNameEnglish(best.value) << '\n';
    return kExitOk;
}

const CommandRegistration registration{
    "besthand", "besthand C1 C2 C3 C4 B1 B2 B3 B4 B5   best hand of 2 hole + 3 board cards", RunBestHand};

}  // namespace
}  // namespace kavra::tool
