/*
 * Writes the hand lines and the closing summary as JSON text with players 1 to 4 as keys; SignHand
 * chains each hand's finished line into the signature the summary prints.
 */
#include "hand_report.h"

#include <sstream>

#include "simulation.h"

namespace kavra {

namespace {

void ChipsObject(std::ostringstream& out, const PlayerChips& chips) {
    out << '{';
    for (int player = 1; player <= 4; ++player)
        out << (player > 1 ? "," : "") << '"' << player << "\":" << chips[static_cast<std::size_t>(player - 1)];
    out << '}';
}

}  // namespace

std::string HandReport(int hand, const TableState& t, const std::vector<ReportedAction>& actions,
                       const PlayerChips& chips) {
    std::ostringstream line;
    line << "{\"hand\":" << hand << ",\"board\":[";
    bool first = true;
    for (int place = 1; place <= kBoardCards; ++place) {
        // Undealt places are skipped, so a hand that ended before the river lists fewer than five
        // board cards.
        if (t.BoardText[place] == kNoCard) continue;
        line << (first ? "" : ",") << '"' << AsciiOfCard(t.BoardText[place]) << '"';
        first = false;
    }
    line << "],\"actions\":[";
    for (std::size_t i = 0; i < actions.size(); ++i)
        line << (i ? "," : "") << "{\"player\":" << actions[i].player << ",\"code\":" << actions[i].code << '}';
    line << "],\"chips\":";
    ChipsObject(line, chips);
    return line.str();
}

// The brace and line break are added before hashing, so the signed text is the whole finished
// line; the previous signature goes to Fnv1a with it.
std::uint64_t SignHand(const std::string& report, std::uint64_t signature) { return Fnv1a(report + "}\n", signature); }

std::string SummaryReport(int hands, const PlayerChips& chips, std::uint64_t signature) {
    std::ostringstream summary;
    summary << "{\"hands\":" << hands << ",\"chips\":";
    ChipsObject(summary, chips);
    summary << ",\"signature\":" << signature << '}';
    return summary.str();
}

}  // namespace kavra
