#pragma once
// The JSON lines the headless copies of a networked table print: one per hand and a closing
// summary, with players by their table numbers 1..4. Every copy of one game prints the same hand
// lines, so the signature over them is the same on every copy.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "table_state.h"

namespace kavra {

struct ReportedAction {
    int player = 0;
    int code = 0;
};

using PlayerChips = std::array<std::int32_t, 4>;  // chips of players 1..4

// {"hand":n,"board":[...],"actions":[...],"chips":{"1":..,...} without its closing brace, so a copy
// may append fields that differ between copies (the names) after the signed part.
std::string HandReport(int hand, const TableState& table, const std::vector<ReportedAction>& actions,
                       const PlayerChips& chips);
// The signature after one more hand: the report closed and ended with a line break.
std::uint64_t SignHand(const std::string& report, std::uint64_t signature);
// {"hands":n,"chips":{...},"signature":s}
std::string SummaryReport(int hands, const PlayerChips& chips, std::uint64_t signature);

}  // namespace kavra
